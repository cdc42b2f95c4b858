/*
 * Qt Test suite that checks the help texts and the help, splash and info forms. A test that opens
 * a modal form registers a callback with whenModalThenClose before making the blocking call, so
 * the callback can drive the form while it is open. ScriptedDialogs is told with expectOpenUrl how
 * many URL openings to expect, and the recorded calls are then checked in order.
 */
#include "platform/buildsettings.h"
#include "desktop/forms/linktext.h"
#include "desktop/forms/picturebox.h"
#include "help/frmguida.h"
#include "help/frminfo.h"
#include "help/frmsplash.h"
#include "help/helptexts.h"
#include "testsupport/modal.h"
#include "testsupport/scripteddialogs.h"
#include "testsupport/testfolder.h"

#include <QApplication>
#include <QtTest>

using namespace calvetra;

namespace {

using test::whenModalThenClose;

}

class TestHelp : public QObject {
    Q_OBJECT
private slots:
    void init();

    void menu_programHelpHoldsTheCardHelp();
    void help_linkOpensTheQuotedManualAndChangesColour();
    void splashAndInfo_linksOpenTheirAddresses();
};

void TestHelp::init()
{
    // Tests show and close windows in turn, and Qt would otherwise end the application once the
    // last window closed.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestHelp::menu_programHelpHoldsTheCardHelp()
{
    const QString help = programHelpText();
    // A leading CR or trailing LF would make the blank-line split below produce an empty first or
    // last paragraph.
    QVERIFY(!help.startsWith(u'\r') && !help.endsWith(u'\n'));
    const QStringList paragraphs = help.split(QStringLiteral("\r\n\r\n"));
    QCOMPARE(paragraphs.size(), 22);
    // Indexes 6 to 17 must be the card help, matching the 12 paragraphs counted next, so 6 + 12 +
    // 4 = 22.
    QCOMPARE(paragraphs.mid(6, 12), cardHelpParagraphs());
    QCOMPARE(cardHelpText().split(QStringLiteral("\r\n\r\n")).size(), 12);
    // Paragraph 20, the third from last, must show the first-access password between double
    // quotes.
    QVERIFY(paragraphs.at(20).contains(u'"' + QString::fromLatin1(settings::firstAccessPassword) + u'"'));
    QVERIFY(QString::fromLatin1(settings::firstAccessPassword).size() >= 8);
}

void TestHelp::help_linkOpensTheQuotedManualAndChangesColour()
{
    // The folder name contains spaces, so the opened URL must still turn back into the exact local
    // path checked at the end.
    test::TestFolder spaced(QStringLiteral("cartella con spazi XXXXXX"));
    test::ScriptedDialogs dialogs;
    dialogs.expectOpenUrl();
    QColor pressed, released;
    // Colours are read inside the callback because the form exists only while MostraGuida blocks.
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
    VERIFY_DIALOGS_DONE(dialogs);
    // The first recorded call, read as a file URL, must point to Guida.pdf inside the spaced
    // folder.
    QCOMPARE(QUrl(dialogs.calls().first().text).toLocalFile(), spaced.file(QStringLiteral("Guida.pdf")));
}

void TestHelp::splashAndInfo_linksOpenTheirAddresses()
{
    test::ScriptedDialogs dialogs;
    QWidget owner;
    dialogs.expectOpenUrl();
    whenModalThenClose([](QWidget *modal) {
        auto *splash = qobject_cast<TfrmSplash *>(modal);
        QVERIFY(splash);
        // The splash title begins with a space, like the info title checked below.
        QCOMPARE(splash->windowTitle().front(), QChar(u' '));
        QTest::mouseClick(splash->imgWeb, Qt::LeftButton);
    });
    TfrmSplash(&owner).exec();

    dialogs.expectOpenUrl();
    whenModalThenClose([](QWidget *modal) {
        auto *info = qobject_cast<TfrmInfo *>(modal);
        QVERIFY(info);
        QCOMPARE(info->windowTitle(), QStringLiteral(" Informazioni su Calvetra"));
        QTest::mouseClick(info->lnkWeb, Qt::LeftButton);
    });
    TfrmInfo(&owner).exec();

    VERIFY_DIALOGS_DONE(dialogs);
    const auto &calls = dialogs.calls();
    // Calls are kept in order, so the splash web address comes first and the info mail link
    // second.
    QCOMPARE(calls.at(0).text, QString::fromLatin1(settings::webAddress));
    QCOMPARE(QUrl(calls.at(1).text),
             QUrl(QStringLiteral("mailto:") + QString::fromLatin1(settings::contactMail)
                  + QStringLiteral("?subject=Software Calvetra&body=Salve, desidererei avere le seguenti "
                                   "informazioni sul software in oggetto:")));
    // mailLink must be wrapped in double quotes at both ends.
    QCOMPARE(TfrmInfo::mailLink().front(), QChar(u'"'));
    QCOMPARE(TfrmInfo::mailLink().back(), QChar(u'"'));
}

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
