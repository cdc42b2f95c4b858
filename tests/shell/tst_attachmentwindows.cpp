/*
 * Checks that the card editor's attachments and webcam commands open their modal windows as
 * children of the editor, carrying the catalogue token in lowercase (Monete_Rare shows
 * "monete_rare", Cent_20 shows "cent_20"), and that each window is freed once it closes. Each test
 * builds a WindowSet in a fresh test folder and registers a modal handler before clicking the
 * command. The handler runs while the window is modal, checks it, and then applies or closes it.
 * The scripted dialogs must end with nothing left pending.
 */
#include "archive/frmallegacartella.h"
#include "archive/frmarchivio.h"
#include "archive/frmwebcam.h"
#include "desktop/forms/picturebox.h"
#include "shell/startup.h"
#include "testsupport/modal.h"
#include "testsupport/scripteddialogs.h"
#include "testsupport/testfolder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace calvetra;

// The card editor's attachments and webcam commands, through the openers
// that the start-up wires.
class TestAttachmentWindows : public QObject {
    Q_OBJECT
private slots:
    void attachments_openForTheShownCardAndApplyIntoIt();
    void webcam_opensWithTheCatalogueToken();
};

void TestAttachmentWindows::attachments_openForTheShownCardAndApplyIntoIt()
{
    test::TestFolder folder;
    test::ScriptedDialogs dialogs;
    // The exit callback does nothing, so no window can end the test run.
    WindowSet windows{[] {}};
    TfrmArchivio *editor = windows.frmArchivio(TCategoria::Monete_Rare);
    editor->show();
    // The blanks around the name check that the attachments window receives it trimmed, since
    // txtFile01 is compared to "certificato.pdf".
    editor->lblFile01->setText(QStringLiteral(" certificato.pdf "));
    editor->lblDesc01->setText(QStringLiteral("Certificato"));

    bool checked = false;
    // Registered before the click, because the click does not return until the modal window
    // closes, and this handler is what ends it.
    test::whenModal([&](QWidget *modal) {
        auto *window = qobject_cast<TfrmAllegaCartella *>(modal);
        QVERIFY(window);
        QCOMPARE(window->parentWidget(), editor);
        QCOMPARE(window->lblMemory->text(), QStringLiteral("monete_rare"));
        QCOMPARE(window->txtFile01->text(), QStringLiteral("certificato.pdf"));
        QVERIFY(window->btnApri01->isEnabled());
        // Only a row holding a file gets an enabled open button; row two is empty.
        QVERIFY(!window->btnApri02->isEnabled());
        window->txtDesc02->setText(QStringLiteral("Bordo"));
        checked = true;
        QTest::mouseClick(window->btnApplica, Qt::LeftButton);
    });
    QTest::mouseClick(editor->command(QStringLiteral("cmdFile")), Qt::LeftButton);
    QVERIFY(checked);
    // Applying writes the rows back into the editor, so the label is now trimmed too and row two
    // holds the description typed in the window.
    QCOMPARE(editor->lblFile01->text(), QStringLiteral("certificato.pdf"));
    QCOMPARE(editor->lblDesc02->text(), QStringLiteral("Bordo"));
    QVERIFY(editor->findChildren<QDialog *>().isEmpty()); // freed when it closed
    VERIFY_DIALOGS_DONE(dialogs);
}

void TestAttachmentWindows::webcam_opensWithTheCatalogueToken()
{
    test::TestFolder folder;
    test::ScriptedDialogs dialogs;
    WindowSet windows{[] {}};
    TfrmArchivio *editor = windows.frmArchivio(TCategoria::Cent_20);
    editor->show();
    const QImage photo = editor->photo();

    bool checked = false;
    test::whenModalThenClose([&](QWidget *modal) {
        auto *window = qobject_cast<TfrmWebCam *>(modal);
        QVERIFY(window);
        QCOMPARE(window->parentWidget(), editor);
        QCOMPARE(window->lblMemory->text(), QStringLiteral("cent_20"));
        checked = true;
    });
    QTest::mouseClick(editor->command(QStringLiteral("btnWebcam")), Qt::LeftButton);
    QVERIFY(checked);
    // The webcam window is closed without taking a picture, so the editor's photo must be
    // unchanged.
    QCOMPARE(editor->photo(), photo);
    QVERIFY(editor->findChildren<QDialog *>().isEmpty());
    VERIFY_DIALOGS_DONE(dialogs);
}

QTEST_MAIN(TestAttachmentWindows)
#include "tst_attachmentwindows.moc"
