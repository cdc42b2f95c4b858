/*
 * Drives the program's windows through WindowSet as a user would: login against a password file
 * written in a temporary folder, changing that password, the main menu's pictures and the card
 * editors' commands. Program bundles a test folder, scripted dialogs that check expected messages,
 * and a WindowSet whose exit callback counts exits; start() shows the login window, and the tests
 * then click or type. Expected messages are compared as exact texts, and each test checks that the
 * scripted dialogs are done. One test runs other program binaries in a child process under a file
 * size limit, checking that a failed write is reported instead of ending the process.
 */
#include "platform/buildsettings.h"
#include "desktop/forms/gradientbox.h"
#include "desktop/forms/picturebox.h"
#include "archive/frmarchivio.h"
#include "cards/schedamoneta.h"
#include "browse/frmtrova.h"
#include "passwords/crypt.h"
#include "shell/frmavvio.h"
#include "shell/frmcambiapassword.h"
#include "shell/frmpassword.h"
#include "help/frmguida.h"
#include "help/frminfo.h"
#include "help/frmsplash.h"
#include "help/helptexts.h"
#include "passwords/passwordstore.h"
#include "shell/startup.h"
#include "testsupport/failingfiles.h"
#include "testsupport/modal.h"
#include "testsupport/scripteddialogs.h"
#include "testsupport/testfolder.h"
#include "testsupport/typing.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>

using namespace calvetra;

namespace {

// These are the message texts the scripted dialogs expect, compared exactly, so any change to the
// program's wording must be mirrored here.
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

// Writes the password file in the section and key the program reads, with the value in the form
// EncryptHex produces, so the test never handles the encoding itself; lines end in CRLF.
void storePassword(const test::TestFolder &folder, const QString &plain)
{
    folder.write(QStringLiteral("unins000.dll"),
                 "[Accesso]\r\nValore=" + EncryptHex(plain).toLatin1() + "\r\n");
}

using test::whenModalThenClose;

// A program with its windows and a recorded exit.
struct Program {
    // Declared before windows, so the folder and dialogs exist when the windows are built and
    // outlive them, since members are destroyed in reverse order.
    test::TestFolder folder;
    test::ScriptedDialogs dialogs;
    // Counts calls of the exit callback; tests compare this count instead of letting the process
    // end.
    int exits = 0;
    WindowSet windows{[this] { ++exits; }};

    TfrmPassword *login() const { return windows.frmPassword(); }
    TfrmCambiaPassword *change() const { return windows.frmCambiaPassword(); }
    TfrmAvvio *menu() const { return windows.frmAvvio(); }

    void start()
    {
        // The wait makes sure the login window is exposed before any typing reaches it.
        windows.start();
        QVERIFY(QTest::qWaitForWindowExposed(login()));
    }
};

// Opens the change window from the login window and waits until it is active, so typing goes into
// it.
void openChange(Program &p)
{
    QTest::mouseClick(p.login()->btnCambiaPassword, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowActive(p.change()));
}

// Types the old password, the new one and its confirmation into the change window.
void typeChange(TfrmCambiaPassword *c, const QString &old, const QString &fresh, const QString &confirmation)
{
    typeText(c->txtPasswordOld, old);
    typeText(c->txtPasswordNew, fresh);
    typeText(c->txtConferma, confirmation);
}

}

class TestShell : public QObject {
    Q_OBJECT
private slots:
    void init();

    void startup_onlyTheLoginWindowIsVisible();
    void startup_fileSizeLimitFailsTheWriteInsteadOfEndingTheProgram_data();
    void startup_fileSizeLimitFailsTheWriteInsteadOfEndingTheProgram();
    void login_okFollowsTheTypedText();
    void login_wrongPasswordEmptiesTheEdit();
    void login_acceptsNormalisedPassword_data();
    void login_acceptsNormalisedPassword();
    void login_unreadableStoreKeepsTheWindowAsItWas();
    void login_passwordFileWithAByteOrderMark();
    void login_enterConfirmsOnlyANonBlankPassword();
    void login_exitTerminates();

    void change_okNeedsThreeNonBlankTexts();
    void change_enterCyclesThroughTheEdits();
    void change_refusedKeepsThePassword_data();
    void change_refusedKeepsThePassword();
    void change_success();
    void change_newPasswordTheStoreCannotHold_data();
    void change_newPasswordTheStoreCannotHold();
    void change_failedWriteKeepsThePasswordFile();
    void change_keepsTheByteOrderMark();
    void change_closeReturnsToLoginUnchanged();

    void menu_helpShowsTheProgramHelp();
    void menu_cataloguePicturesOpenTheirEditor();
    void menu_cardEditorsAreWiredInBothDirections();
    void editor_printPreviewAndExportOpenTheirCatalogueWindows();
    void editor_findingWindowsOpenForTheirCatalogue_data();
    void editor_findingWindowsOpenForTheirCatalogue();
    void menu_exitAndCloseTerminate();
    void menu_siteAndLinksOpenTheirAddresses();
};

void TestShell::init()
{
    // Runs before each test; without it, closing the last visible window would quit the
    // application in the middle of a test.
    QApplication::setQuitOnLastWindowClosed(false);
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
    // After start only the login window is visible; the menu and the editors stay hidden.
    QCOMPARE(visible, QWidgetList{p.login()});
    // The ten card editors exist and have built none of their fields yet.
    int editors = 0;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (qobject_cast<TfrmArchivio *>(w)) {
            ++editors;
            // An editor with no line edits has not built its fields yet.
            QVERIFY(w->findChildren<QLineEdit *>().isEmpty());
        }
    }
    QCOMPARE(editors, 10);
    // The logo comes finished from the build, at its size.
    const auto *logo = p.login()->findChild<Picture *>(QStringLiteral("imgLogo"));
    QVERIFY(logo && logo->hasImage());
    QCOMPARE(logo->image().size(), QSize(328, 160));
    // The centre pixel of the 328×160 logo must be fully opaque.
    QCOMPARE(qAlpha(logo->image().pixel(164, 80)), 255);
    QCOMPARE(p.login()->windowTitle(), QStringLiteral(" Calvetra - Accesso"));
    QCOMPARE(p.login()->size(), QSize(388, 405));
    QCOMPARE(QApplication::focusWidget(), p.login()->txtPassword);
    QVERIFY(p.login()->effPassword->isVisible());
    QVERIFY(!p.login()->cmdOK->isEnabled());
}

void TestShell::startup_fileSizeLimitFailsTheWriteInsteadOfEndingTheProgram_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("file");
    QTest::addColumn<qint64>("size"); // -1: no such file
    // The saving program saves a third card into a file of two, and quits
    // with 0 once the access error was shown.
    QTest::newRow("card editor's save") << QStringLiteral(CALVETRA_SAVING_PROGRAM) << 0
                                        << QStringLiteral("Archivio_Monete_Cent_01.pro") << qint64(2 * TSchedaMoneta::RecordSize);
    // When the installer cannot write the manual, it is expected to exit with 1 and leave no such
    // file behind.
    QTest::newRow("installer's manual") << QStringLiteral(CALVETRA_INSTALLER) << 1 << QStringLiteral("Guida.pdf")
                                        << qint64(-1);
}

void TestShell::startup_fileSizeLimitFailsTheWriteInsteadOfEndingTheProgram()
{
    QFETCH(QString, program);
    QFETCH(int, exitCode);
    QFETCH(QString, file);
    QFETCH(qint64, size);
    test::TestFolder folder;
    // Seeds the cent-01 archive with two blank records, so a third record from the saving program
    // would grow it past the limit; the expected size stays at two records.
    folder.write(QStringLiteral("Archivio_Monete_Cent_01.pro"), TSchedaMoneta().encode().repeated(2));

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    // The modifier runs in the child after fork and before exec, so the limit and the signal
    // disposition apply only to the started program.
    process.setChildProcessModifier([] {
        // Started as a shell starts it: the signal at its default, which ends
        // the process, and room for part of one more record only.
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        // Reading the limits first keeps the hard limit as it is, and only the soft limit is
        // lowered to 8192 bytes.
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 8192;
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    process.start(program, {folder.path()});
    QVERIFY(process.waitForFinished(120000));
    const QByteArray errors = process.readAllStandardError();
    // A normal exit shows that the process was not ended by SIGXFSZ, even though that signal is
    // left at its default action.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    // On a wrong exit code, the child's standard error is printed with the failure.
    QVERIFY2(process.exitCode() == exitCode, errors.constData());
    const QFileInfo info(folder.file(file));
    QCOMPARE(info.exists() ? info.size() : qint64(-1), size);
}

void TestShell::login_okFollowsTheTypedText()
{
    Program p;
    p.start();
    // Blanks alone leave OK disabled; one letter enables it, and removing that letter disables it
    // again.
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
    // The message is expected before the click, since the scripted dialog answers it during the
    // click.
    p.dialogs.expectMessage(kWrong);
    typeText(p.login()->txtPassword, QStringLiteral("monete2003"));
    QTest::mouseClick(p.login()->cmdOK, Qt::LeftButton);
    VERIFY_DIALOGS_DONE(p.dialogs);
    // A refused password empties the edit, disables OK and puts focus back in it, and the menu
    // stays hidden.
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
    // Typed text is trimmed and compared ignoring case, so "  Monete2002 " matches "MONETE2002".
    // An accented letter must be the same letter: "cittè" differs from "CITTÉ" by its accent,
    // while "cittÉ" matches.
    QTest::newRow("small letters and blanks") << "MONETE2002" << "  Monete2002 " << true;
    QTest::newRow("accented letter in other case") << "CITTÉ" << "cittè" << false;
    QTest::newRow("accented letter as stored") << "CITTÉ" << "cittÉ" << true;
    // Without a password file no typed text is accepted, and the refusal shows the wrong-password
    // message, not the read error.
    QTest::newRow("no password file") << "" << "anything" << false;
    // As an earlier version stored "中文中文": characters without a byte never match.
    QTest::newRow("characters the store cannot hold") << "????" << "中文中文" << false;
}

void TestShell::login_acceptsNormalisedPassword()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    Program p;
    // An empty stored value means no password file is written at all.
    if (!stored.isEmpty())
        storePassword(p.folder, stored);
    p.start();
    if (!accepted)
        p.dialogs.expectMessage(kWrong);
    typeText(p.login()->txtPassword, typed);
    QTest::mouseClick(p.login()->cmdOK, Qt::LeftButton);
    VERIFY_DIALOGS_DONE(p.dialogs);
    QCOMPARE(p.menu()->isVisible(), accepted);
    QCOMPARE(p.login()->isVisible(), !accepted);
    // Neither outcome calls the exit callback.
    QCOMPARE(p.exits, 0);
}

void TestShell::login_unreadableStoreKeepsTheWindowAsItWas()
{
    Program p;
    // A value that cannot be read back in the stored form gives the read-error message instead of
    // a refusal.
    p.folder.write(QStringLiteral("unins000.dll"), "[Accesso]\r\nValore=4 41\r\n");
    p.start();
    p.dialogs.expectMessage(kReadError);
    typeText(p.login()->txtPassword, QStringLiteral("segreta"));
    QTest::mouseClick(p.login()->cmdOK, Qt::LeftButton);
    VERIFY_DIALOGS_DONE(p.dialogs);
    // After a read error the typed text stays in the edit.
    QCOMPARE(p.login()->txtPassword->text(), QStringLiteral("segreta"));
    QVERIFY(p.login()->isVisible());
}

void TestShell::login_passwordFileWithAByteOrderMark()
{
    // As an editor that adds a UTF-8 byte-order mark saves the file.
    Program p;
    // The password must still be found when the file begins with a UTF-8 byte-order mark.
    p.folder.write(QStringLiteral("unins000.dll"),
                   "\xEF\xBB\xBF[Accesso]\r\nValore=" + EncryptHex(QStringLiteral("MONETE2002")).toLatin1() + "\r\n");
    p.start();
    typeText(p.login()->txtPassword, QStringLiteral("monete2002"));
    QTest::mouseClick(p.login()->cmdOK, Qt::LeftButton);
    VERIFY_DIALOGS_DONE(p.dialogs);
    QVERIFY(p.menu()->isVisible());
    QVERIFY(!p.login()->isVisible());
}

void TestShell::login_enterConfirmsOnlyANonBlankPassword()
{
    Program p;
    storePassword(p.folder, QStringLiteral("MONETE2002"));
    p.start();
    typeText(p.login()->txtPassword, QStringLiteral("   "));
    // Return on a blank password shows no message and leaves focus in the edit; the dialogs being
    // done proves nothing was asked.
    QTest::keyClick(p.login()->txtPassword, Qt::Key_Return);
    VERIFY_DIALOGS_DONE(p.dialogs);
    QCOMPARE(QApplication::focusWidget(), p.login()->txtPassword);

    // Cleared first, since typing adds to the blanks already in the edit.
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
    // The exit button calls the exit callback exactly once.
    QCOMPARE(p.exits, 1);
}

void TestShell::change_okNeedsThreeNonBlankTexts()
{
    Program p;
    p.start();
    openChange(p);
    QVERIFY(p.change()->isVisible());
    // The change window replaces the login window rather than opening over it.
    QVERIFY(!p.login()->isVisible());
    TfrmCambiaPassword *c = p.change();
    QCOMPARE(c->focusWidget(), c->txtPasswordOld);
    QVERIFY(c->effPasswordOld->isVisible());
    typeText(c->txtPasswordOld, QStringLiteral("a"));
    typeText(c->txtPasswordNew, QStringLiteral("b"));
    QVERIFY(!c->cmdOK->isEnabled());
    // OK needs all three edits to be non-blank, so a confirmation of blanks only keeps it
    // disabled.
    typeText(c->txtConferma, QStringLiteral(" "));
    QVERIFY(!c->cmdOK->isEnabled());
    typeText(c->txtConferma, QStringLiteral("c"));
    QVERIFY(c->cmdOK->isEnabled());
    // The visible effect follows the edit last typed into: the confirmation's effect shows and the
    // old password's effect hides.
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
    // Starting on the old-password edit, each Return moves focus one edit on, wrapping from the
    // confirmation back to the old password.
    const QList<QLineEdit *> cycle = {c->txtPasswordNew, c->txtConferma, c->txtPasswordOld, c->txtPasswordNew};
    for (QLineEdit *next : cycle) {
        QTest::keyClick(c->focusWidget(), Qt::Key_Return);
        QCOMPARE(c->focusWidget(), next);
    }
    VERIFY_DIALOGS_DONE(p.dialogs);
}

void TestShell::change_refusedKeepsThePassword_data()
{
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("left"); // what the old, new and confirmation edits hold afterwards
    QTest::addColumn<QString>("focus");
    // A wrong old password empties only the old edit and focuses it. A confirmation that differs
    // only in case ("Nuova" against "nuova") empties both new edits and focuses the new one.
    QTest::newRow("wrong old password") << "sbagliata" << "nuova" << "nuova" << kOldWrong
                                        << QStringList{QString(), "nuova", "nuova"} << "txtPasswordOld";
    QTest::newRow("mismatched confirmation") << "monete2002" << "Nuova" << "nuova" << kMismatch
                                             << QStringList{"monete2002", QString(), QString()} << "txtPasswordNew";
}

void TestShell::change_refusedKeepsThePassword()
{
    QFETCH(QString, oldPassword);
    QFETCH(QString, newPassword);
    QFETCH(QString, confirmation);
    QFETCH(QString, message);
    QFETCH(QStringList, left);
    QFETCH(QString, focus);
    Program p;
    storePassword(p.folder, QStringLiteral("MONETE2002"));
    p.start();
    openChange(p);
    TfrmCambiaPassword *c = p.change();
    typeChange(c, oldPassword, newPassword, confirmation);
    p.dialogs.expectMessage(message);
    QTest::mouseClick(c->cmdOK, Qt::LeftButton);
    VERIFY_DIALOGS_DONE(p.dialogs);
    QCOMPARE((QStringList{c->txtPasswordOld->text(), c->txtPasswordNew->text(), c->txtConferma->text()}), left);
    QCOMPARE(c->focusWidget()->objectName(), focus);
    // After either refusal OK is disabled, because at least one edit is now empty.
    QVERIFY(!c->cmdOK->isEnabled());
    // The stored password must be unchanged.
    QCOMPARE(readPassword(), QStringLiteral("MONETE2002"));
}

void TestShell::change_success()
{
    Program p;
    // The comment line and the extra section around [Accesso] check that only the Valore line is
    // rewritten.
    p.folder.write(QStringLiteral("unins000.dll"),
                   "; installed\r\n[Accesso]\r\nValore=" + EncryptHex(QStringLiteral("MONETE2002")).toLatin1()
                       + "\r\n[Altro]\r\nChiave=1\r\n");
    p.start();
    openChange(p);
    TfrmCambiaPassword *c = p.change();
    // " Collezione " and "Collezione" confirm each other after trimming, and the stored value
    // becomes "COLLEZIONE".
    typeChange(c, QStringLiteral("monete2002"), QStringLiteral(" Collezione "), QStringLiteral("Collezione"));
    p.dialogs.expectMessage(kChanged);
    QTest::mouseClick(c->cmdOK, Qt::LeftButton);
    VERIFY_DIALOGS_DONE(p.dialogs);
    QVERIFY(!c->isVisible());
    QVERIFY(p.login()->isVisible());
    // A successful change closes the change window and returns to the login window with an empty
    // edit.
    QCOMPARE(p.login()->txtPassword->text(), QString());
    QCOMPARE(p.folder.read(QStringLiteral("unins000.dll")),
             "; installed\r\n[Accesso]\r\nValore=" + EncryptHex(QStringLiteral("COLLEZIONE")).toLatin1()
                 + "\r\n[Altro]\r\nChiave=1\r\n");

    // The old password is refused from now on, the new one accepted in any case.
    p.dialogs.expectMessage(kWrong);
    // Both attempts are made before the check: the old password raises the expected message, and
    // the new one in mixed case opens the menu.
    typeText(p.login()->txtPassword, QStringLiteral("monete2002"));
    QTest::mouseClick(p.login()->cmdOK, Qt::LeftButton);
    typeText(p.login()->txtPassword, QStringLiteral("cOLLEZIONE"));
    QTest::mouseClick(p.login()->cmdOK, Qt::LeftButton);
    VERIFY_DIALOGS_DONE(p.dialogs);
    QVERIFY(p.menu()->isVisible());
}

void TestShell::change_newPasswordTheStoreCannotHold_data()
{
    QTest::addColumn<QString>("fresh");
    QTest::addColumn<bool>("accepted");
    // Texts that Windows-1252 can hold are accepted; any character outside it is refused, even a
    // single one among Latin letters.
    QTest::newRow("accented letters") << "Città àèìòù ÿ" << true;
    QTest::newRow("Windows-1252 signs above 255") << "€ Œ š “ ” …" << true;
    QTest::newRow("Chinese") << "中文中文中文中文" << false;
    QTest::newRow("one Greek letter among Latin") << "monetaα" << false;
    QTest::newRow("Cyrillic") << "монета" << false;
}

void TestShell::change_newPasswordTheStoreCannotHold()
{
    QFETCH(QString, fresh);
    QFETCH(bool, accepted);
    Program p;
    storePassword(p.folder, QStringLiteral("MONETE2002"));
    const QByteArray before = p.folder.read(QStringLiteral("unins000.dll"));
    p.start();
    openChange(p);
    TfrmCambiaPassword *c = p.change();
    typeChange(c, QStringLiteral("monete2002"), fresh, fresh);
    // A new password the store cannot hold is reported with the confirmation-mismatch message.
    p.dialogs.expectMessage(accepted ? kChanged : kMismatch);
    QTest::mouseClick(c->cmdOK, Qt::LeftButton);
    VERIFY_DIALOGS_DONE(p.dialogs);
    if (!accepted) {
        // On refusal the file keeps its bytes, and the new edits are emptied with focus on the
        // first of them.
        QCOMPARE(p.folder.read(QStringLiteral("unins000.dll")), before);
        QCOMPARE(c->txtPasswordOld->text(), QStringLiteral("monete2002"));
        QCOMPARE(c->txtPasswordNew->text(), QString());
        QCOMPARE(c->txtConferma->text(), QString());
        QCOMPARE(c->focusWidget(), c->txtPasswordNew);
        return;
    }
    // The password set opens the gate, and the old one no longer does.
    QVERIFY(p.login()->isVisible());
    p.dialogs.expectMessage(kWrong);
    typeText(p.login()->txtPassword, QStringLiteral("monete2002"));
    QTest::mouseClick(p.login()->cmdOK, Qt::LeftButton);
    // The password just set must open the menu when typed as it was set.
    typeText(p.login()->txtPassword, fresh);
    QTest::mouseClick(p.login()->cmdOK, Qt::LeftButton);
    VERIFY_DIALOGS_DONE(p.dialogs);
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
    typeChange(c, QStringLiteral("monete2002"), QStringLiteral("nuova"), QStringLiteral("nuova"));
    p.dialogs.expectMessage(kChangeError);
    {
        // The scope sets the file size limit to zero only during the click, so the write fails
        // with the change-error message; the limit is lifted before the checks read the file.
        const test::FileSizeLimit noRoom(0);
        QTest::mouseClick(c->cmdOK, Qt::LeftButton);
    }
    VERIFY_DIALOGS_DONE(p.dialogs);
    // After a failed write the window stays open with its texts, and the file keeps its old bytes.
    QVERIFY(c->isVisible());
    QCOMPARE(c->txtPasswordNew->text(), QStringLiteral("nuova"));
    QCOMPARE(p.folder.read(QStringLiteral("unins000.dll")), before);
}

void TestShell::change_keepsTheByteOrderMark()
{
    Program p;
    p.folder.write(QStringLiteral("unins000.dll"),
                   "\xEF\xBB\xBF[Accesso]\r\nValore=" + EncryptHex(QStringLiteral("MONETE2002")).toLatin1() + "\r\n");
    p.start();
    openChange(p);
    TfrmCambiaPassword *c = p.change();
    typeText(c->txtPasswordOld, QStringLiteral("monete2002"));
    typeText(c->txtPasswordNew, QStringLiteral("collezione"));
    typeText(c->txtConferma, QStringLiteral("collezione"));
    p.dialogs.expectMessage(kChanged);
    QTest::mouseClick(c->cmdOK, Qt::LeftButton);
    VERIFY_DIALOGS_DONE(p.dialogs);
    // The byte-order mark at the start is kept when the value is rewritten.
    QCOMPARE(p.folder.read(QStringLiteral("unins000.dll")),
             "\xEF\xBB\xBF[Accesso]\r\nValore=" + EncryptHex(QStringLiteral("COLLEZIONE")).toLatin1() + "\r\n");

    typeText(p.login()->txtPassword, QStringLiteral("collezione"));
    QTest::mouseClick(p.login()->cmdOK, Qt::LeftButton);
    VERIFY_DIALOGS_DONE(p.dialogs);
    QVERIFY(p.menu()->isVisible());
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
    // Closing the change window empties the login edit, which held "abc", refocuses it, and leaves
    // the file untouched.
    QTest::mouseClick(p.change()->cmdEsci, Qt::LeftButton);
    QVERIFY(!p.change()->isVisible());
    QVERIFY(p.login()->isVisible());
    QCOMPARE(p.login()->txtPassword->text(), QString());
    QCOMPARE(p.login()->focusWidget(), p.login()->txtPassword);
    QCOMPARE(p.folder.read(QStringLiteral("unins000.dll")), before);

    // Every showing starts with empty edits.
    openChange(p);
    // Reopening shows empty edits and a disabled OK, whatever was typed before closing.
    QCOMPARE(p.change()->txtPasswordOld->text(), QString());
    QVERIFY(!p.change()->cmdOK->isEnabled());
}

void TestShell::menu_helpShowsTheProgramHelp()
{
    Program p;
    QString title, text;
    bool readOnly = false;
    // The handler is armed before the click, reads the help window while it is modal, and then
    // closes it.
    whenModalThenClose([&](QWidget *modal) {
        auto *help = qobject_cast<TfrmGuida *>(modal);
        QVERIFY(help);
        QCOMPARE(help->parentWidget(), p.menu());
        title = help->lblTitolo->text();
        text = help->txtGuida->toPlainText();
        readOnly = help->txtGuida->isReadOnly();
    });
    // clicked() is called directly rather than through the mouse, so the menu need not be shown.
    p.menu()->picture("imgGuida")->clicked();
    QCOMPARE(title, QStringLiteral("Uno sguardo a Calvetra."));
    QVERIFY(readOnly);
    // The help text is split at blank lines, and the paragraphs must match, in order, the 22 from
    // programHelpParagraphs.
    const QStringList shown = text.split(QStringLiteral("\n\n"));
    QCOMPARE(shown.size(), 22);
    QCOMPARE(shown, programHelpParagraphs());
    // After closing, the help window no longer exists under the menu.
    QVERIFY(p.menu()->findChildren<TfrmGuida *>().isEmpty());
}

void TestShell::menu_cataloguePicturesOpenTheirEditor()
{
    Program p;
    // Two pictures can open the same category's editor: imgEuro_02 and appEuro_02 both open
    // Euro_02.
    const struct {
        const char *picture;
        TCategoria category;
    } cases[] = {{"imgEuro_02", TCategoria::Euro_02}, {"appEuro_02", TCategoria::Euro_02},
                 {"imgCent_01", TCategoria::Cent_01}, {"appAltri", TCategoria::Altri_Valori},
                 {"imgRarita", TCategoria::Monete_Rare}, {"appCent_50", TCategoria::Cent_50}};
    for (const auto &c : cases) {
        p.menu()->show();
        TfrmArchivio *editor = p.windows.frmArchivio(c.category);
        // Hiding the editor first makes the visibility check depend on this click alone.
        editor->hide();
        Picture *picture = p.menu()->picture(c.picture);
        QVERIFY2(picture, c.picture);
        QTest::mouseClick(picture, Qt::LeftButton);
        QVERIFY(editor->isVisible());
        // Only the clicked category's editor is visible, and the menu has hidden.
        for (TCategoria other : kCategories)
            QCOMPARE(p.windows.frmArchivio(other)->isVisible(), other == c.category);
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
        // Each editor is found both by its category and by its descriptor's SiglaCategoria.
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
    // Closing an editor brings the menu back without calling the exit callback.
    rare->close();
    QVERIFY(!rare->isVisible());
    QVERIFY(p.menu()->isVisible());
    QCOMPARE(p.exits, 0);
}

void TestShell::editor_printPreviewAndExportOpenTheirCatalogueWindows()
{
    Program p;
    TfrmArchivio *editor = p.windows.frmArchivio(TCategoria::Cent_50);
    editor->show();
    QStringList opened;
    // Arms a zero-delay timer that fires inside the next modal loop; it records the window's
    // object name and title, checks its parent and closes it. It must be armed before each click,
    // because the click blocks until the window closes.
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
    closeWhenModal();
    QTest::mouseClick(editor->command(QStringLiteral("cmdEsporta")), Qt::LeftButton);
    // The three windows carry the catalogue in their names, such as frmStampaCent_50, and opened
    // in the order clicked.
    QCOMPARE(opened, (QStringList{QStringLiteral("frmStampaCent_50| Stampa scheda"),
                                  QStringLiteral("frmAnteprimaCent_50| Anteprima di stampa"),
                                  QStringLiteral("frmExpCent_50| Esporta catalogo monete da 50 centesimi in Microsoft Excel")}));
    // Each window was freed after closing, so no dialogs remain under the editor.
    QVERIFY(editor->findChildren<QDialog *>().isEmpty());
    VERIFY_DIALOGS_DONE(p.dialogs);
}

void TestShell::editor_findingWindowsOpenForTheirCatalogue_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("window");
    // Object names differ in form between commands: the search window has no underscore before the
    // catalogue, while the others do.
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
    // Same check as VERIFY_DIALOGS_DONE, printing the dialogs' report on failure.
    QVERIFY2(p.dialogs.done(), qPrintable(p.dialogs.report()));
}

void TestShell::menu_exitAndCloseTerminate()
{
    Program p;
    p.menu()->show();
    // Both the exit picture and closing the menu call the exit callback, so the count goes to 1
    // and then 2.
    QTest::mouseClick(p.menu()->picture("imgEsci"), Qt::LeftButton);
    QCOMPARE(p.exits, 1);
    p.menu()->close();
    QCOMPARE(p.exits, 2);
}

void TestShell::menu_siteAndLinksOpenTheirAddresses()
{
    Program p;
    // The site picture is expected to request a URL whose text is the configured web address.
    p.dialogs.expectOpenUrl();
    QTest::mouseClick(p.menu()->picture("imgSito"), Qt::LeftButton);
    VERIFY_DIALOGS_DONE(p.dialogs);
    QCOMPARE(p.dialogs.calls().at(0).text, QString::fromLatin1(settings::webAddress));

    // The copyright and information pictures open the windows whose own links
    // the help suite follows.
    whenModalThenClose([](QWidget *modal) { QVERIFY(qobject_cast<TfrmSplash *>(modal)); });
    // Each handler is armed just before its picture is clicked, and it checks the modal window's
    // type before closing it.
    p.menu()->picture("imgCopyright")->clicked();
    whenModalThenClose([](QWidget *modal) { QVERIFY(qobject_cast<TfrmInfo *>(modal)); });
    p.menu()->picture("imgInfo")->clicked();
    VERIFY_DIALOGS_DONE(p.dialogs);
}

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
