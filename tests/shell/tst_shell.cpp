#include "platform/buildsettings.h"
#include "platform/errors.h"
#include "platform/forms/gradientbox.h"
#include "platform/forms/linktext.h"
#include "platform/forms/picture.h"
#include "archive/frmarchivio.h"
#include "browse/frmtrova.h"
#include "shell/crypt.h"
#include "shell/frmavvio.h"
#include "shell/frmcambiapassword.h"
#include "shell/frmpassword.h"
#include "help/frmguida.h"
#include "help/frminfo.h"
#include "help/frmsplash.h"
#include "help/helptexts.h"
#include "shell/passwordstore.h"
#include "shell/startup.h"
#include "testsupport/failingfiles.h"
#include "testsupport/modal.h"
#include "testsupport/scripteddialogs.h"
#include "testsupport/testfolder.h"
#include "testsupport/typing.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace calvetra;

namespace {

const QString kWrong = QStringLiteral("Attenzione: password errata.");
const QString kReadError = QStringLiteral("Attenzione: si è verificato un errore durante la procedura di lettura "
                                          "della password. Si consiglia di reinstallare il software.");
const QString kOldWrong = QStringLiteral("Attenzione: vecchia password errata.");
const QString kMismatch = QStringLiteral("Attenzione: la nuova password non è stata confermata correttamente. E' "
                                         "necessario reinserire entrambi i valori.");
const QString kChanged = QStringLiteral("Modifica della password completata con successo.");
const QString kChangeError = QStringLiteral("Attenzione: si è verificato un errore durante la procedura di modifica "
                                            "della password. Si consiglia di reinstallare il software.");

using test::typeText;

void storePassword(const test::TestFolder &folder, const QString &plain)
{
    folder.write(QStringLiteral("unins000.dll"),
                 "[Accesso]\r\nValore=" + EncryptHex(plain).toLatin1() + "\r\n");
}

using test::whenModalThenClose;

// A program with its windows and a recorded exit.
struct Program {
    test::TestFolder folder;
    test::ScriptedDialogs dialogs;
    int exits = 0;
    WindowSet windows{[this] { ++exits; }};

    TfrmPassword *login() const { return windows.frmPassword(); }
    TfrmCambiaPassword *change() const { return windows.frmCambiaPassword(); }
    TfrmAvvio *menu() const { return windows.frmAvvio(); }

    void start()
    {
        windows.start();
        QVERIFY(QTest::qWaitForWindowExposed(login()));
    }
};

void openChange(Program &p)
{
    QTest::mouseClick(p.login()->btnCambiaPassword, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowActive(p.change()));
}

}

class TestShell : public QObject {
    Q_OBJECT
private slots:
    void init();

    void crypt_scramblesTwoUpperDigitsPerCharacter();
    void crypt_roundTripsEveryCode();
    void crypt_readsUnusualValues_data();
    void crypt_readsUnusualValues();
    void crypt_badPairFails_data();
    void crypt_badPairFails();

    void store_missingFileOrKeyIsAnEmptyPassword();
    void store_writesNormalisedPasswordIntoMissingFile();
    void store_normalisesOnlyAsciiLetters_data();
    void store_normalisesOnlyAsciiLetters();

    void startup_onlyTheLoginWindowIsVisible();
    void login_okFollowsTheTypedText();
    void login_wrongPasswordEmptiesTheEdit();
    void login_acceptsNormalisedPassword_data();
    void login_acceptsNormalisedPassword();
    void login_unreadableStoreKeepsTheWindowAsItWas();
    void login_enterConfirmsOnlyANonBlankPassword();
    void login_exitTerminates();

    void change_okNeedsThreeNonBlankTexts();
    void change_enterCyclesThroughTheEdits();
    void change_wrongOldPassword();
    void change_mismatchedConfirmation();
    void change_success();
    void change_failedWriteKeepsThePasswordFile();
    void change_closeReturnsToLoginUnchanged();

    void menu_helpShowsTheProgramHelp();
    void menu_programHelpHoldsTheCardHelp();
    void menu_cataloguePicturesOpenTheirEditor();
    void menu_cardEditorsAreWiredInBothDirections();
    void editor_printAndPreviewOpenTheirCatalogueWindows();
    void editor_findingWindowsOpenForTheirCatalogue_data();
    void editor_findingWindowsOpenForTheirCatalogue();
    void menu_exitAndCloseTerminate();
    void menu_siteAndLinksOpenTheirAddresses();
    void help_linkOpensTheQuotedManualAndChangesColour();
};

void TestShell::init()
{
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestShell::crypt_scramblesTwoUpperDigitsPerCharacter()
{
    const ScramblerKey key{0xA1B2, 52845, 22719};
    const QString hex = EncryptHex(QStringLiteral("PASSWORD1"), key);
    QCOMPARE(hex.size(), 18);
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]+$")).match(hex).hasMatch());
    // The first character is masked with the seed's high byte.
    QCOMPARE(hex.left(2).toInt(nullptr, 16), int('P' ^ 0xA1));
    QCOMPARE(EncryptHex(QStringLiteral("PASSWORD1"), key), hex);
    QCOMPARE(EncryptHex(QStringLiteral("PASSXYZ"), key).left(8), hex.left(8));
    QVERIFY(EncryptHex(QStringLiteral("PASSXYZ"), key).mid(8, 2) != hex.mid(8, 2));
    QCOMPARE(EncryptHex(QString(), key), QString());
}

void TestShell::crypt_roundTripsEveryCode()
{
    QString all;
    for (int c = 0; c < 256; ++c)
        all += QChar(char16_t(c));
    QCOMPARE(DecryptHex(EncryptHex(all)), all);
}

void TestShell::crypt_readsUnusualValues_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("plain");
    const QString hex = EncryptHex(QStringLiteral("MONETE"));
    QTest::newRow("lower-case digits") << hex.toLower() << QStringLiteral("MONETE");
    QTest::newRow("odd length ignores the last digit") << hex + u'7' << QStringLiteral("MONETE");
    QTest::newRow("one digit") << QStringLiteral("A") << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TestShell::crypt_readsUnusualValues()
{
    QFETCH(QString, stored);
    QFETCH(QString, plain);
    QCOMPARE(DecryptHex(stored), plain);
    QCOMPARE(EncryptHex(DecryptHex(stored)), stored.left(stored.size() / 2 * 2).toUpper());
}

void TestShell::crypt_badPairFails_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("blank and digit") << QStringLiteral("AB 1");
    QTest::newRow("sign") << QStringLiteral("-1");
    QTest::newRow("letter past F") << QStringLiteral("0G");
    QTest::newRow("bad pair at the end") << (EncryptHex(QStringLiteral("ABC")) + QStringLiteral("Z0"));
}

void TestShell::crypt_badPairFails()
{
    QFETCH(QString, stored);
    QVERIFY_THROWS_EXCEPTION(ConversionError, DecryptHex(stored));
}

void TestShell::store_missingFileOrKeyIsAnEmptyPassword()
{
    test::TestFolder folder;
    QCOMPARE(readPassword(), QString());
    folder.write(QStringLiteral("unins000.dll"), "[Altro]\r\nValore=4142\r\n");
    QCOMPARE(readPassword(), QString());
}

void TestShell::store_writesNormalisedPasswordIntoMissingFile()
{
    test::TestFolder folder;
    writePassword(QStringLiteral("  nuova Città  "));
    QCOMPARE(readPassword(), QStringLiteral("NUOVA CITTà"));
    QCOMPARE(folder.read(QStringLiteral("unins000.dll")),
             "[Accesso]\r\nValore=" + EncryptHex(QStringLiteral("NUOVA CITTà")).toLatin1() + "\r\n");
}

void TestShell::store_normalisesOnlyAsciiLetters_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("normalised");
    QTest::newRow("small letters") << "monete" << "MONETE";
    QTest::newRow("blanks and controls around") << " \tMonete\r\n" << "MONETE";
    QTest::newRow("accented letter kept") << "é" << "é";
    QTest::newRow("euro sign keeps its one byte") << "€5" << QString(QChar(0x80)) + u'5';
}

void TestShell::store_normalisesOnlyAsciiLetters()
{
    QFETCH(QString, typed);
    QFETCH(QString, normalised);
    QCOMPARE(normalisePassword(typed), normalised);
    QCOMPARE(DecryptHex(EncryptHex(normalisePassword(typed))), normalised);
}

void TestShell::startup_onlyTheLoginWindowIsVisible()
{
    Program p;
    p.start();
    QWidgetList visible;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible())
            visible << w;
    }
    QCOMPARE(visible, QWidgetList{p.login()});
    QCOMPARE(p.login()->windowTitle(), QStringLiteral(" Calvetra - Accesso"));
    QCOMPARE(p.login()->size(), QSize(388, 405));
    QCOMPARE(QApplication::focusWidget(), p.login()->txtPassword);
    QVERIFY(p.login()->effPassword->isVisible());
    QVERIFY(!p.login()->cmdOK->isEnabled());
}

void TestShell::login_okFollowsTheTypedText()
{
    Program p;
    p.start();
    typeText(p.login()->txtPassword, QStringLiteral("  "));
    QVERIFY(!p.login()->cmdOK->isEnabled());
    typeText(p.login()->txtPassword, QStringLiteral("x"));
    QVERIFY(p.login()->cmdOK->isEnabled());
    QTest::keyClick(p.login()->txtPassword, Qt::Key_Backspace);
    QVERIFY(!p.login()->cmdOK->isEnabled());
}

void TestShell::login_wrongPasswordEmptiesTheEdit()
{
    Program p;
    storePassword(p.folder, QStringLiteral("MONETE2002"));
    p.start();
    p.dialogs.expectMessage(kWrong);
    typeText(p.login()->txtPassword, QStringLiteral("monete2003"));
    QTest::mouseClick(p.login()->cmdOK, Qt::LeftButton);
    QVERIFY2(p.dialogs.done(), qPrintable(p.dialogs.report()));
    QCOMPARE(p.login()->txtPassword->text(), QString());
    QVERIFY(!p.login()->cmdOK->isEnabled());
    QCOMPARE(QApplication::focusWidget(), p.login()->txtPassword);
    QVERIFY(p.login()->isVisible());
    QVERIFY(!p.menu()->isVisible());
}

void TestShell::login_acceptsNormalisedPassword_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("small letters and blanks") << "MONETE2002" << "  Monete2002 " << true;
    QTest::newRow("accented letter in other case") << "CITTÉ" << "cittè" << false;
    QTest::newRow("accented letter as stored") << "CITTÉ" << "cittÉ" << true;
    QTest::newRow("no password file") << "" << "anything" << false;
}

void TestShell::login_acceptsNormalisedPassword()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    Program p;
    if (!stored.isEmpty())
        storePassword(p.folder, stored);
    p.start();
    if (!accepted)
        p.dialogs.expectMessage(kWrong);
    typeText(p.login()->txtPassword, typed);
    QTest::mouseClick(p.login()->cmdOK, Qt::LeftButton);
    QVERIFY2(p.dialogs.done(), qPrintable(p.dialogs.report()));
    QCOMPARE(p.menu()->isVisible(), accepted);
    QCOMPARE(p.login()->isVisible(), !accepted);
    QCOMPARE(p.exits, 0);
}

void TestShell::login_unreadableStoreKeepsTheWindowAsItWas()
{
    Program p;
    p.folder.write(QStringLiteral("unins000.dll"), "[Accesso]\r\nValore=4 41\r\n");
    p.start();
    p.dialogs.expectMessage(kReadError);
    typeText(p.login()->txtPassword, QStringLiteral("segreta"));
    QTest::mouseClick(p.login()->cmdOK, Qt::LeftButton);
    QVERIFY2(p.dialogs.done(), qPrintable(p.dialogs.report()));
    QCOMPARE(p.login()->txtPassword->text(), QStringLiteral("segreta"));
    QVERIFY(p.login()->isVisible());
}

void TestShell::login_enterConfirmsOnlyANonBlankPassword()
{
    Program p;
    storePassword(p.folder, QStringLiteral("MONETE2002"));
    p.start();
    typeText(p.login()->txtPassword, QStringLiteral("   "));
    QTest::keyClick(p.login()->txtPassword, Qt::Key_Return);
    QVERIFY2(p.dialogs.done(), qPrintable(p.dialogs.report()));
    QCOMPARE(QApplication::focusWidget(), p.login()->txtPassword);

    p.login()->txtPassword->clear();
    typeText(p.login()->txtPassword, QStringLiteral("monete2002"));
    QTest::keyClick(p.login()->txtPassword, Qt::Key_Return);
    QVERIFY(p.menu()->isVisible());
    QVERIFY(!p.login()->isVisible());
}

void TestShell::login_exitTerminates()
{
    Program p;
    p.start();
    QTest::mouseClick(p.login()->cmdEsci, Qt::LeftButton);
    QCOMPARE(p.exits, 1);
}

void TestShell::change_okNeedsThreeNonBlankTexts()
{
    Program p;
    p.start();
    openChange(p);
    QVERIFY(p.change()->isVisible());
    QVERIFY(!p.login()->isVisible());
    TfrmCambiaPassword *c = p.change();
    QCOMPARE(c->focusWidget(), c->txtPasswordOld);
    QVERIFY(c->effPasswordOld->isVisible());
    typeText(c->txtPasswordOld, QStringLiteral("a"));
    typeText(c->txtPasswordNew, QStringLiteral("b"));
    QVERIFY(!c->cmdOK->isEnabled());
    typeText(c->txtConferma, QStringLiteral(" "));
    QVERIFY(!c->cmdOK->isEnabled());
    typeText(c->txtConferma, QStringLiteral("c"));
    QVERIFY(c->cmdOK->isEnabled());
    QVERIFY(c->effConferma->isVisible());
    QVERIFY(!c->effPasswordOld->isVisible());
    c->txtPasswordNew->clear();
    QVERIFY(!c->cmdOK->isEnabled());
}

void TestShell::change_enterCyclesThroughTheEdits()
{
    Program p;
    p.start();
    openChange(p);
    TfrmCambiaPassword *c = p.change();
    const QList<QLineEdit *> cycle = {c->txtPasswordNew, c->txtConferma, c->txtPasswordOld, c->txtPasswordNew};
    for (QLineEdit *next : cycle) {
        QTest::keyClick(c->focusWidget(), Qt::Key_Return);
        QCOMPARE(c->focusWidget(), next);
    }
    QVERIFY2(p.dialogs.done(), qPrintable(p.dialogs.report()));
}

void TestShell::change_wrongOldPassword()
{
    Program p;
    storePassword(p.folder, QStringLiteral("MONETE2002"));
    p.start();
    openChange(p);
    TfrmCambiaPassword *c = p.change();
    typeText(c->txtPasswordOld, QStringLiteral("sbagliata"));
    typeText(c->txtPasswordNew, QStringLiteral("nuova"));
    typeText(c->txtConferma, QStringLiteral("nuova"));
    p.dialogs.expectMessage(kOldWrong);
    QTest::mouseClick(c->cmdOK, Qt::LeftButton);
    QVERIFY2(p.dialogs.done(), qPrintable(p.dialogs.report()));
    QCOMPARE(c->txtPasswordOld->text(), QString());
    QCOMPARE(c->txtPasswordNew->text(), QStringLiteral("nuova"));
    QCOMPARE(c->txtConferma->text(), QStringLiteral("nuova"));
    QCOMPARE(c->focusWidget(), c->txtPasswordOld);
    QVERIFY(!c->cmdOK->isEnabled());
    QCOMPARE(readPassword(), QStringLiteral("MONETE2002"));
}

void TestShell::change_mismatchedConfirmation()
{
    Program p;
    storePassword(p.folder, QStringLiteral("MONETE2002"));
    p.start();
    openChange(p);
    TfrmCambiaPassword *c = p.change();
    typeText(c->txtPasswordOld, QStringLiteral("monete2002"));
    typeText(c->txtPasswordNew, QStringLiteral("Nuova"));
    typeText(c->txtConferma, QStringLiteral("nuova"));
    p.dialogs.expectMessage(kMismatch);
    QTest::mouseClick(c->cmdOK, Qt::LeftButton);
    QVERIFY2(p.dialogs.done(), qPrintable(p.dialogs.report()));
    QCOMPARE(c->txtPasswordOld->text(), QStringLiteral("monete2002"));
    QCOMPARE(c->txtPasswordNew->text(), QString());
    QCOMPARE(c->txtConferma->text(), QString());
    QCOMPARE(c->focusWidget(), c->txtPasswordNew);
    QCOMPARE(readPassword(), QStringLiteral("MONETE2002"));
}

void TestShell::change_success()
{
    Program p;
    p.folder.write(QStringLiteral("unins000.dll"),
                   "; installed\r\n[Accesso]\r\nValore=" + EncryptHex(QStringLiteral("MONETE2002")).toLatin1()
                       + "\r\n[Altro]\r\nChiave=1\r\n");
    p.start();
    openChange(p);
    TfrmCambiaPassword *c = p.change();
    typeText(c->txtPasswordOld, QStringLiteral("monete2002"));
    typeText(c->txtPasswordNew, QStringLiteral(" Collezione "));
    typeText(c->txtConferma, QStringLiteral("Collezione"));
    p.dialogs.expectMessage(kChanged);
    QTest::mouseClick(c->cmdOK, Qt::LeftButton);
    QVERIFY2(p.dialogs.done(), qPrintable(p.dialogs.report()));
    QVERIFY(!c->isVisible());
    QVERIFY(p.login()->isVisible());
    QCOMPARE(p.login()->txtPassword->text(), QString());
    QCOMPARE(p.folder.read(QStringLiteral("unins000.dll")),
             "; installed\r\n[Accesso]\r\nValore=" + EncryptHex(QStringLiteral("COLLEZIONE")).toLatin1()
                 + "\r\n[Altro]\r\nChiave=1\r\n");

    // The old password is refused from now on, the new one accepted in any case.
    p.dialogs.expectMessage(kWrong);
    typeText(p.login()->txtPassword, QStringLiteral("monete2002"));
    QTest::mouseClick(p.login()->cmdOK, Qt::LeftButton);
    typeText(p.login()->txtPassword, QStringLiteral("cOLLEZIONE"));
    QTest::mouseClick(p.login()->cmdOK, Qt::LeftButton);
    QVERIFY2(p.dialogs.done(), qPrintable(p.dialogs.report()));
    QVERIFY(p.menu()->isVisible());
}

void TestShell::change_failedWriteKeepsThePasswordFile()
{
    Program p;
    storePassword(p.folder, QStringLiteral("MONETE2002"));
    const QByteArray before = p.folder.read(QStringLiteral("unins000.dll"));
    p.start();
    openChange(p);
    TfrmCambiaPassword *c = p.change();
    typeText(c->txtPasswordOld, QStringLiteral("monete2002"));
    typeText(c->txtPasswordNew, QStringLiteral("nuova"));
    typeText(c->txtConferma, QStringLiteral("nuova"));
    p.dialogs.expectMessage(kChangeError);
    {
        const test::FileSizeLimit noRoom(0);
        QTest::mouseClick(c->cmdOK, Qt::LeftButton);
    }
    QVERIFY2(p.dialogs.done(), qPrintable(p.dialogs.report()));
    QVERIFY(c->isVisible());
    QCOMPARE(c->txtPasswordNew->text(), QStringLiteral("nuova"));
    QCOMPARE(p.folder.read(QStringLiteral("unins000.dll")), before);
}

void TestShell::change_closeReturnsToLoginUnchanged()
{
    Program p;
    storePassword(p.folder, QStringLiteral("MONETE2002"));
    const QByteArray before = p.folder.read(QStringLiteral("unins000.dll"));
    p.start();
    typeText(p.login()->txtPassword, QStringLiteral("abc"));
    openChange(p);
    typeText(p.change()->txtPasswordOld, QStringLiteral("monete2002"));
    QTest::mouseClick(p.change()->cmdEsci, Qt::LeftButton);
    QVERIFY(!p.change()->isVisible());
    QVERIFY(p.login()->isVisible());
    QCOMPARE(p.login()->txtPassword->text(), QString());
    QCOMPARE(p.login()->focusWidget(), p.login()->txtPassword);
    QCOMPARE(p.folder.read(QStringLiteral("unins000.dll")), before);

    // Every showing starts with empty edits.
    openChange(p);
    QCOMPARE(p.change()->txtPasswordOld->text(), QString());
    QVERIFY(!p.change()->cmdOK->isEnabled());
}

void TestShell::menu_helpShowsTheProgramHelp()
{
    Program p;
    QString title, text;
    bool readOnly = false;
    whenModalThenClose([&](QWidget *modal) {
        auto *help = qobject_cast<TfrmGuida *>(modal);
        QVERIFY(help);
        QCOMPARE(help->parentWidget(), p.menu());
        title = help->lblTitolo->text();
        text = help->txtGuida->toPlainText();
        readOnly = help->txtGuida->isReadOnly();
    });
    p.menu()->picture("imgGuida")->clicked();
    QCOMPARE(title, QStringLiteral("Uno sguardo a Calvetra."));
    QVERIFY(readOnly);
    const QStringList shown = text.split(QStringLiteral("\n\n"));
    QCOMPARE(shown.size(), 22);
    QCOMPARE(shown, programHelpParagraphs());
    QVERIFY(p.menu()->findChildren<TfrmGuida *>().isEmpty());
}

void TestShell::menu_programHelpHoldsTheCardHelp()
{
    const QString help = programHelpText();
    QVERIFY(!help.startsWith(u'\r') && !help.endsWith(u'\n'));
    const QStringList paragraphs = help.split(QStringLiteral("\r\n\r\n"));
    QCOMPARE(paragraphs.size(), 22);
    QCOMPARE(paragraphs.mid(6, 12), cardHelpParagraphs());
    QCOMPARE(cardHelpText().split(QStringLiteral("\r\n\r\n")).size(), 12);
    QVERIFY(paragraphs.at(20).contains(u'"' + QString::fromLatin1(settings::firstAccessPassword) + u'"'));
    QVERIFY(QString::fromLatin1(settings::firstAccessPassword).size() >= 8);
}

void TestShell::menu_cataloguePicturesOpenTheirEditor()
{
    Program p;
    const struct {
        const char *picture;
        TCategoria categoria;
    } cases[] = {{"imgEuro_02", TCategoria::Euro_02}, {"appEuro_02", TCategoria::Euro_02},
                 {"imgCent_01", TCategoria::Cent_01}, {"appAltri", TCategoria::Altri_Valori},
                 {"imgRarita", TCategoria::Monete_Rare}, {"appCent_50", TCategoria::Cent_50}};
    for (const auto &c : cases) {
        p.menu()->show();
        TfrmArchivio *editor = p.windows.frmArchivio(c.categoria);
        editor->hide();
        Picture *picture = p.menu()->picture(c.picture);
        QVERIFY2(picture, c.picture);
        QTest::mouseClick(picture, Qt::LeftButton);
        QVERIFY(editor->isVisible());
        for (TCategoria other : kCategories)
            QCOMPARE(p.windows.frmArchivio(other)->isVisible(), other == c.categoria);
        QVERIFY(!p.menu()->isVisible());
        editor->hide();
    }
}

void TestShell::menu_cardEditorsAreWiredInBothDirections()
{
    Program p;
    for (TCategoria c : kCategories) {
        TfrmArchivio *editor = p.windows.frmArchivio(c);
        QVERIFY(editor);
        QCOMPARE(p.windows.wiring().cardEditor(c), editor);
        QCOMPARE(p.windows.wiring().cardEditor(descriptor(c).SiglaCategoria), editor);
        QVERIFY(!editor->isVisible());
    }
    p.menu()->show();
    QTest::mouseClick(p.menu()->picture("appRarita"), Qt::LeftButton);
    TfrmArchivio *rare = p.windows.frmArchivio(TCategoria::Monete_Rare);
    QVERIFY(rare->isVisible());
    QVERIFY(!p.menu()->isVisible());
    QCOMPARE(rare->windowTitle(), QStringLiteral(" Calvetra - Catalogo monete rare"));
    rare->close();
    QVERIFY(!rare->isVisible());
    QVERIFY(p.menu()->isVisible());
    QCOMPARE(p.exits, 0);
}

void TestShell::editor_printAndPreviewOpenTheirCatalogueWindows()
{
    Program p;
    TfrmArchivio *editor = p.windows.frmArchivio(TCategoria::Cent_50);
    editor->show();
    QStringList opened;
    auto closeWhenModal = [&] {
        QTimer::singleShot(0, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            QVERIFY(modal);
            opened << modal->objectName() + u'|' + modal->windowTitle();
            QCOMPARE(modal->parentWidget(), editor);
            modal->close();
        });
    };
    closeWhenModal();
    QTest::mouseClick(editor->command(QStringLiteral("cmdStampa")), Qt::LeftButton);
    closeWhenModal();
    QTest::mouseClick(editor->command(QStringLiteral("cmdAnteprima")), Qt::LeftButton);
    QCOMPARE(opened, (QStringList{QStringLiteral("frmStampaCent_50| Stampa scheda"),
                                  QStringLiteral("frmAnteprimaCent_50| Anteprima di stampa")}));
    QVERIFY(editor->findChildren<QDialog *>().isEmpty());
    QVERIFY2(p.dialogs.done(), qPrintable(p.dialogs.report()));
}

void TestShell::editor_findingWindowsOpenForTheirCatalogue_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("window");
    QTest::newRow("search") << "cmdTrova" << "frmTrovaMonete_Rare";
    QTest::newRow("want list") << "cmdMancolista" << "frmMancolista_Monete_Rare";
    QTest::newRow("slide show") << "cmdSlideshow" << "frmSlideshow_Monete_Rare";
}

void TestShell::editor_findingWindowsOpenForTheirCatalogue()
{
    QFETCH(QString, command);
    QFETCH(QString, window);
    Program p;
    TfrmArchivio *editor = p.windows.frmArchivio(TCategoria::Monete_Rare);
    editor->show();
    bool seen = false;
    whenModalThenClose([&](QWidget *modal) {
        seen = true;
        QCOMPARE(modal->objectName(), window);
        QCOMPARE(modal->parentWidget(), editor);
        // The search window holds its catalogue's token, by which it finds the editor again.
        if (auto *trova = qobject_cast<TfrmTrova *>(modal))
            QCOMPARE(trova->lblMemory->text(), QStringLiteral("monete_rare"));
    });
    QTest::mouseClick(editor->command(command), Qt::LeftButton);
    QVERIFY(seen);
    QVERIFY(editor->findChildren<QDialog *>().isEmpty());
    QVERIFY2(p.dialogs.done(), qPrintable(p.dialogs.report()));
}

void TestShell::menu_exitAndCloseTerminate()
{
    Program p;
    p.menu()->show();
    QTest::mouseClick(p.menu()->picture("imgEsci"), Qt::LeftButton);
    QCOMPARE(p.exits, 1);
    p.menu()->close();
    QCOMPARE(p.exits, 2);
}

void TestShell::menu_siteAndLinksOpenTheirAddresses()
{
    Program p;
    const QString web = QString::fromLatin1(settings::webAddress);
    p.dialogs.expectOpenUrl();
    QTest::mouseClick(p.menu()->picture("imgSito"), Qt::LeftButton);

    p.dialogs.expectOpenUrl();
    whenModalThenClose([](QWidget *modal) {
        auto *splash = qobject_cast<TfrmSplash *>(modal);
        QVERIFY(splash);
        QCOMPARE(splash->windowTitle().front(), QChar(u' '));
        QTest::mouseClick(splash->imgWeb, Qt::LeftButton);
    });
    p.menu()->picture("imgCopyright")->clicked();

    p.dialogs.expectOpenUrl();
    whenModalThenClose([](QWidget *modal) {
        auto *info = qobject_cast<TfrmInfo *>(modal);
        QVERIFY(info);
        QCOMPARE(info->windowTitle(), QStringLiteral(" Informazioni su Calvetra"));
        QTest::mouseClick(info->lnkWeb, Qt::LeftButton);
    });
    p.menu()->picture("imgInfo")->clicked();

    QVERIFY2(p.dialogs.done(), qPrintable(p.dialogs.report()));
    const auto &calls = p.dialogs.calls();
    QCOMPARE(calls.at(0).text, web);
    QCOMPARE(calls.at(1).text, web);
    QCOMPARE(QUrl(calls.at(2).text),
             QUrl(QStringLiteral("mailto:") + QString::fromLatin1(settings::contactMail)
                  + QStringLiteral("?subject=Software Calvetra&body=Salve, desidererei avere le seguenti "
                                   "informazioni sul software in oggetto:")));
    QCOMPARE(TfrmInfo::mailLink().front(), QChar(u'"'));
    QCOMPARE(TfrmInfo::mailLink().back(), QChar(u'"'));
}

void TestShell::help_linkOpensTheQuotedManualAndChangesColour()
{
    test::TestFolder spaced(QStringLiteral("cartella con spazi XXXXXX"));
    test::ScriptedDialogs dialogs;
    dialogs.expectOpenUrl();
    QColor pressed, released;
    whenModalThenClose([&](QWidget *modal) {
        auto *help = qobject_cast<TfrmGuida *>(modal);
        QVERIFY(help);
        QTest::mousePress(help->imgPDF, Qt::LeftButton);
        pressed = help->lnkWeb->currentColor();
        QTest::mouseRelease(help->imgPDF, Qt::LeftButton);
        released = help->lnkWeb->currentColor();
    });
    QWidget owner;
    MostraGuida(&owner, QStringLiteral("Titolo"), QStringLiteral("Testo"));
    QCOMPARE(pressed, QColor(0xFF, 0xA5, 0x00));
    QCOMPARE(released, QColor(0x00, 0x00, 0x8B));
    QVERIFY2(dialogs.done(), qPrintable(dialogs.report()));
    QCOMPARE(QUrl(dialogs.calls().first().text).toLocalFile(), spaced.file(QStringLiteral("Guida.pdf")));
}

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
