/*
 * Tests how the desktop forms reach beyond themselves: turning a command string into the address
 * it opens, turning a pipe-separated file filter into Qt's filter form, the real Qt dialogs the
 * dialog service shows, and the busy cursor. Where only the request matters, ScriptedDialogs
 * records the dialog calls. The real-dialog tests open actual modal windows. They rely on onModal
 * or a similar zero-delay timer, queued before the blocking call, which fires inside the modal
 * dialog's own event loop, looks at the window and closes it, so the timer must always be queued
 * before the dialog is opened.
 */
#include "desktop/forms/dialogservice.h"
#include "desktop/forms/opener.h"
#include "platform/busycursor.h"
#include "testsupport/scripteddialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <stdexcept>
#include <thread>

using namespace calvetra;

class TestForms : public QObject {
    Q_OBJECT
private slots:
    void opener_buildsAddresses_data();
    void opener_buildsAddresses();
    void opener_goesThroughTheDialogService();
    void fileFilter_inTheToolkitsForm_data();
    void fileFilter_inTheToolkitsForm();
    void realFileDialog_showsTheDescriptionsAsWritten_data();
    void realFileDialog_showsTheDescriptionsAsWritten();
    void realMessageBox_plainOneShowsNoTitle();
    void realDialogs_giveTheKeyboardBackToTheOwner_data();
    void realDialogs_giveTheKeyboardBackToTheOwner();
    void busyCursor_coversTheWorkAlone_data();
    void busyCursor_coversTheWorkAlone();
    void busyCursor_offTheWindowsThreadDoesNothing();
};

namespace {

// Runs `look` on the modal dialog once it is open, then closes it with `close`;
// any other modal window is closed unseen, so that the test cannot hang on it.
template <class Dialog, class Look, class Close>
void onModal(Look look, Close close)
{
    // A zero-delay timer fires once an event loop runs, and here that loop is the modal dialog's
    // exec, so the dialog is already open when the lambda runs.
    QTimer::singleShot(0, [look, close] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        // With a modal of another type, or none, look is skipped; whatever the test collects keeps
        // its starting value and the comparisons fail instead of the test blocking.
        if (!dialog) {
            if (QWidget *other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        look(*dialog);
        close(*dialog);
    });
}

}

void TestForms::opener_buildsAddresses_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QUrl>("url");
    // One pair of surrounding quotes is removed and a local path becomes a file URL; in the mailto
    // row the blanks are encoded as %20 while commas and colons stay.
    QTest::newRow("quoted path with blanks")
        << QStringLiteral("\"/opt/My Coins/Guida.pdf\"") << QUrl::fromLocalFile(QStringLiteral("/opt/My Coins/Guida.pdf"));
    QTest::newRow("bare web address")
        << QStringLiteral("https://www.calvetra.example") << QUrl(QStringLiteral("https://www.calvetra.example"));
    QTest::newRow("quoted mail link, unencoded text")
        << QStringLiteral("\"mailto:a@b.example?subject=Software Calvetra&body=Salve, ciao:\"")
        << QUrl(QStringLiteral("mailto:a@b.example?subject=Software%20Calvetra&body=Salve,%20ciao:"));
    QTest::newRow("only one pair of quotes is stripped")
        << QStringLiteral("\"\"/tmp/x\"\"") << QUrl::fromLocalFile(QStringLiteral("\"/tmp/x\""));
    // The command is never split at blanks or semicolons: the whole quoted text is one file name.
    QTest::newRow("shell characters stay part of the file name")
        << QStringLiteral("\"/tmp/a; rm -rf b.pdf\"") << QUrl::fromLocalFile(QStringLiteral("/tmp/a; rm -rf b.pdf"));
}

void TestForms::opener_buildsAddresses()
{
    QFETCH(QString, command);
    QFETCH(QUrl, url);
    QCOMPARE(urlForCommand(command), url);
}

void TestForms::opener_goesThroughTheDialogService()
{
    test::ScriptedDialogs dialogs;
    // One openUrl call is scripted; the recorded call then carries the address as its text.
    dialogs.expectOpenUrl();
    openCommand(QStringLiteral("https://www.calvetra.example"));
    VERIFY_DIALOGS_DONE(dialogs);
    QCOMPARE(dialogs.calls().first().text, QStringLiteral("https://www.calvetra.example"));
}

void TestForms::fileFilter_inTheToolkitsForm_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("toolkit");
    // The filter alternates description and pattern list at each |; each pair becomes the
    // description followed by its patterns in brackets, semicolons turned into blanks, and pairs
    // are joined by ;;. For example *.jpg;*.jpeg becomes (*.jpg *.jpeg).
    QTest::newRow("two entries, patterns split at semicolons")
        << QStringLiteral("Immagine JPEG (*.jpg; *.jpeg)|*.jpg;*.jpeg|Immagine Bitmap (*.bmp)|*.bmp")
        << QStringLiteral("Immagine JPEG (*.jpg; *.jpeg) (*.jpg *.jpeg);;Immagine Bitmap (*.bmp) (*.bmp)");
    // "*.*" would hide every file without an extension.
    QTest::newRow("a description alone offers every file")
        << QStringLiteral("Tutti i file (*.*)") << QStringLiteral("Tutti i file (*.*) (*)");
}

void TestForms::fileFilter_inTheToolkitsForm()
{
    QFETCH(QString, filter);
    QFETCH(QString, toolkit);
    QCOMPARE(toolkitFilter(filter), toolkit);
}

void TestForms::realFileDialog_showsTheDescriptionsAsWritten_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("entry"); // the entry the dialog starts on and the file is chosen with
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("file");
    // shown is what the dialog's type box must list: the descriptions alone, without the pattern
    // list the toolkit form appends.
    QTest::newRow("photo open, second entry")
        << QStringLiteral("Immagine JPEG (*.jpg; *.jpeg)|*.jpg;*.jpeg|Immagine Bitmap (*.bmp)|*.bmp") << 1
        << QStringList{QStringLiteral("Immagine JPEG (*.jpg; *.jpeg)"), QStringLiteral("Immagine Bitmap (*.bmp)")}
        << QStringLiteral("moneta.bmp");
    QTest::newRow("photo save") << QStringLiteral("File Jpeg (*.jpg)|*.jpg") << 0
                                << QStringList{QStringLiteral("File Jpeg (*.jpg)")} << QStringLiteral("moneta.jpg");
    // LEGGIMI has no extension, so it can be chosen only because the entry offers every file.
    QTest::newRow("attachment, every file") << QStringLiteral("Tutti i file (*.*)") << 0
                                            << QStringList{QStringLiteral("Tutti i file (*.*)")}
                                            << QStringLiteral("LEGGIMI");
}

void TestForms::realFileDialog_showsTheDescriptionsAsWritten()
{
    QFETCH(QString, filter);
    QFETCH(int, entry);
    QFETCH(QStringList, shown);
    QFETCH(QString, file);
    // The file must exist before the dialog opens so that selectFile can pick it and the choice
    // returns its path.
    QTemporaryDir folder;
    const QString path = folder.filePath(file);
    QFile made(path);
    QVERIFY(made.open(QIODevice::WriteOnly));
    made.close();

    QStringList offered;
    int startedOn = -1;
    onModal<QFileDialog>(
        [&](QFileDialog &dialog) {
            // fileTypeCombo is the object name of the type box in Qt's widget-based file dialog;
            // if no such child is found, offered stays empty and startedOn stays -1, and the
            // comparisons below fail.
            if (auto *types = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"))) {
                for (int i = 0; i < types->count(); ++i)
                    offered << types->itemText(i);
                startedOn = types->currentIndex();
            }
        },
        [path](QFileDialog &dialog) {
            dialog.selectFile(path);
            // accept is invoked through the meta-object, so the dialog ends as if the selected
            // file had been confirmed.
            QMetaObject::invokeMethod(&dialog, "accept");
        });
    FileDialogRequest request;
    request.title = QStringLiteral("Selezionare un file");
    request.filter = filter;
    request.filterIndex = entry;
    // openFile blocks in the dialog's loop until the queued timer has looked at it and accepted
    // it; the choice must carry the chosen path and the entry it started on.
    const FileDialogChoice choice = dialogs().openFile(nullptr, request);
    QCOMPARE(offered, shown);
    QCOMPARE(startedOn, entry);
    QCOMPARE(choice.path, path);
    QCOMPARE(choice.filterIndex, entry);
}

// The title is one blank: left empty, the window system would show the
// application's name there.
void TestForms::realMessageBox_plainOneShowsNoTitle()
{
    // Starts with a title the box is not meant to have, so the check fails if the timer never saw
    // the box.
    QString title = QStringLiteral("not seen");
    QString text;
    int buttons = 0;
    onModal<QMessageBox>(
        [&](QMessageBox &box) {
            title = box.windowTitle();
            text = box.text();
            buttons = int(box.buttons().size());
        },
        [](QMessageBox &box) { box.button(QMessageBox::Ok)->click(); });
    dialogs().showMessage(nullptr, QStringLiteral("Modifica della password completata con successo."));
    QCOMPARE(title, QStringLiteral(" "));
    QCOMPARE(text, QStringLiteral("Modifica della password completata con successo."));
    // One button only, the OK that the close step clicks.
    QCOMPARE(buttons, 1);
}

void TestForms::realDialogs_giveTheKeyboardBackToTheOwner_data()
{
    QTest::addColumn<int>("kind");
    // OpenUrl has no row: the switch below opens nothing for it, so there would be no window to
    // close from the keyboard.
    QTest::newRow("plain message box") << int(test::DialogCall::Message);
    QTest::newRow("message dialog") << int(test::DialogCall::MessageDlg);
    QTest::newRow("open dialog") << int(test::DialogCall::OpenFile);
    QTest::newRow("save dialog") << int(test::DialogCall::SaveFile);
    QTest::newRow("print dialog") << int(test::DialogCall::PrintDialog);
}

// Each dialog closed from the keyboard: the window it was opened over is
// the active one again, with the focus on the button that opened it.
void TestForms::realDialogs_giveTheKeyboardBackToTheOwner()
{
    QFETCH(int, kind);
    QWidget owner;
    owner.resize(300, 100);
    // A second control gives the open dialog an owner inside the window that is not the focused
    // button.
    auto *other = new QPushButton(QStringLiteral("Altro"), &owner);
    auto *opener = new QPushButton(QStringLiteral("Apri"), &owner);
    opener->move(0, 40);
    owner.show();
    // The window must be active and the opener focused before any dialog opens, since both are
    // checked again after it closes.
    owner.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &owner);
    opener->setFocus(Qt::TabFocusReason);
    QVERIFY(other->isVisible());

    bool closed = false;
    // Runs inside the dialog's loop: it waits for the dialog window to be active, sends Escape,
    // and sets closed only if Escape alone hid it. A dialog still visible is closed anyway so the
    // test never hangs.
    QTimer::singleShot(0, [&closed] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (QTest::qWaitForWindowActive(modal)) {
            QTest::keyClick(modal->windowHandle(), Qt::Key_Escape);
            closed = !modal->isVisible();
        }
        if (modal->isVisible())
            modal->close();
    });
    switch (test::DialogCall::Kind(kind)) {
    case test::DialogCall::Message:
        dialogs().showMessage(&owner, QStringLiteral("Testo"));
        break;
    case test::DialogCall::MessageDlg:
        dialogs().messageDlg(&owner, QStringLiteral("Testo"), MsgDlgType::Confirmation, MsgDlgButtons::YesNo);
        break;
    case test::DialogCall::OpenFile: // opened over another control of the window
        // Opened over the other button, yet the focus must come back to the opener that held it.
        dialogs().openFile(other, {});
        break;
    case test::DialogCall::SaveFile:
        dialogs().saveFile(opener, {});
        break;
    case test::DialogCall::PrintDialog: {
        QPrinter printer;
        dialogs().printDialog(&owner, printer);
        break;
    }
    // Listed so the switch covers every kind; no dialog opens here.
    case test::DialogCall::OpenUrl:
        break;
    }
    QVERIFY(closed);
    // QTRY_COMPARE retries until the window is active again or it times out, since activation can
    // come back after the call has returned.
    QTRY_COMPARE(QApplication::activeWindow(), &owner);
    QCOMPARE(QApplication::focusWidget(), opener);
}

namespace {
bool busyCursorShown()
{
    // Only the top of the override-cursor stack is read, so a wait cursor under another cursor
    // counts as not shown.
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}
}

void TestForms::busyCursor_coversTheWorkAlone_data()
{
    QTest::addColumn<bool>("fails");
    QTest::newRow("work done") << false;
    QTest::newRow("work failed") << true;
}

// Over the work, nested or not, and gone after it whichever way it ended;
// a cursor the program had set before stays.
void TestForms::busyCursor_coversTheWorkAlone()
{
    QFETCH(bool, fails);
    // A cursor set before the work; BusyCursor must push over it and leave it on top when it ends.
    QGuiApplication::setOverrideCursor(QCursor(Qt::PointingHandCursor));
    QList<bool> during;
    try {
        // Each BusyCursor shows the wait cursor while it lives; the inner one ending must leave
        // the outer one's wait cursor in place.
        const BusyCursor busy;
        during << busyCursorShown();
        {
            const BusyCursor inner;
            during << busyCursorShown();
        }
        during << busyCursorShown();
        // The throw ends the outer BusyCursor before the catch runs, and that must remove the wait
        // cursor just as a normal end does.
        if (fails)
            throw std::runtime_error("the work failed");
    } catch (const std::runtime_error &) {
    }
    // All three samples, before, inside and after the nested one, saw the wait cursor.
    QCOMPARE(during, QList<bool>(3, true));
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
    // One restore removes the test's own cursor and leaves none, which shows no wait cursor was
    // left on the stack.
    QGuiApplication::restoreOverrideCursor();
    QVERIFY(!QGuiApplication::overrideCursor());
}

// A picture decoded ahead on a worker thread keeps nobody waiting.
void TestForms::busyCursor_offTheWindowsThreadDoesNothing()
{
    // The BusyCursor lives and ends on a thread of its own, joined before the check; no override
    // cursor may have been set.
    std::thread([] { const BusyCursor busy; }).join();
    QVERIFY(!QGuiApplication::overrideCursor());
}

QTEST_MAIN(TestForms)
#include "tst_forms.moc"
