#include "archive/frmallegacartella.h"
#include "archive/frmarchivio.h"
#include "desktop/forms/picturebox.h"
#include "shell/startup.h"
#include "testsupport/testfolder.h"

#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

using namespace calvetra;

// The keyboard after a file dialog of the real windows, driven as a
// keyboard user does: the opener pressed with Space, the path typed into
// the dialog's name field until its completer offers the file, then Enter.
class TestModalReturn : public QObject {
    Q_OBJECT
private slots:
    void init();
    void photoBrowse_keyboardIsBackOnTheOpener();
    void attachmentBrowse_keyboardIsBackOnTheOpener();
};

namespace {

// Types into the window as the keyboard does, so that an open completer
// popup gets the keys before the field under it.
void typeInto(QWindow *window, const QString &text)
{
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::KeyAction::Click, window, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Once the file dialog is open: types the path, waits for the completer to
// offer the file, and accepts with Enter while it is still open. A dialog
// not accepted so is cancelled, and any other modal window is closed
// unseen, so that the test cannot hang on it.
void acceptFileDialogByEnter(const QString &path, bool *completerWasOpen)
{
    QTimer::singleShot(0, [path, completerWasOpen] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog) {
            if (modal)
                modal->close();
            return;
        }
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (QTest::qWaitForWindowActive(dialog) && name && QTest::qWaitFor([name] { return name->hasFocus(); })) {
            typeInto(dialog->windowHandle(), path.chopped(1));
            *completerWasOpen = QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; });
            typeInto(dialog->windowHandle(), path.right(1));
            QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
        }
        if (dialog->isVisible()) {
            qWarning() << "the file dialog was not accepted; focus on" << QApplication::focusWidget();
            dialog->reject();
        }
    });
}

QString writePicture(const test::TestFolder &folder, const QString &name)
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString path = folder.file(name);
    picture.save(path, "JPG");
    return path;
}

void focusByKeyboard(QWidget *window, QWidget *control)
{
    window->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), window);
    control->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), control);
}

}

void TestModalReturn::init()
{
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestModalReturn::photoBrowse_keyboardIsBackOnTheOpener()
{
    test::TestFolder folder;
    const QString photo = writePicture(folder, QStringLiteral("moneta.jpg"));
    WindowSet windows{[] {}};
    TfrmArchivio *editor = windows.frmArchivio(TCategoria::Cent_01);
    editor->show();
    Picture *browse = editor->command(QStringLiteral("btnCaricaFoto"));
    focusByKeyboard(editor, browse);

    bool completerWasOpen = false;
    acceptFileDialogByEnter(photo, &completerWasOpen);
    QTest::keyClick(browse, Qt::Key_Space);
    QVERIFY(completerWasOpen);
    QCOMPARE(editor->photo().size(), QSize(40, 30)); // the file was taken
    QTRY_COMPARE(QApplication::activeWindow(), editor);
    QCOMPARE(QApplication::focusWidget(), browse);
}

void TestModalReturn::attachmentBrowse_keyboardIsBackOnTheOpener()
{
    test::TestFolder folder;
    folder.write(QStringLiteral("certificato.pdf"), "%PDF");
    WindowSet windows{[] {}};
    TfrmArchivio *editor = windows.frmArchivio(TCategoria::Cent_01);
    editor->show();
    Picture *attach = editor->command(QStringLiteral("cmdFile"));
    focusByKeyboard(editor, attach);

    bool checked = false;
    QTimer::singleShot(0, [&] {
        auto *window = qobject_cast<TfrmAllegaCartella *>(QApplication::activeModalWidget());
        QVERIFY(window);
        const auto closeAfter = qScopeGuard([window] { window->close(); });
        focusByKeyboard(window, window->btnSfoglia01);
        bool completerWasOpen = false;
        acceptFileDialogByEnter(folder.file(QStringLiteral("certificato.pdf")), &completerWasOpen);
        QTest::keyClick(window->btnSfoglia01, Qt::Key_Space);
        QVERIFY(completerWasOpen);
        QCOMPARE(window->txtFile01->text(), QStringLiteral("certificato.pdf"));
        QTRY_COMPARE(QApplication::activeWindow(), window);
        QCOMPARE(QApplication::focusWidget(), window->btnSfoglia01);
        checked = true;
    });
    QTest::keyClick(attach, Qt::Key_Space);
    QVERIFY(checked);
    QTRY_COMPARE(QApplication::activeWindow(), editor);
    QCOMPARE(QApplication::focusWidget(), attach);
}

QTEST_MAIN(TestModalReturn)
#include "tst_modalreturn.moc"
