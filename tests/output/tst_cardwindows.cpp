/*
 * Qt Test suite for the card print and print-preview dialogs, TfrmStampa and TfrmAnteprima, opened
 * over a card editor. Each test builds an Editor with padded field values and a red photo, then
 * builds a dialog with that editor as both its parent and its source. The test drives the dialog
 * by mouse, by keyboard, or through whenModal callbacks that run once a window goes modal.
 * ScriptedDialogs answers the print dialog with a PDF path inside the test folder and checks that
 * every queued answer was used. When pdftotext is available, pdfText extracts the printed page so
 * its text can be compared.
 */
#include "archive/frmarchivio.h"
#include "archive/testwiring.h"
#include "cards/cardphoto.h"
#include "desktop/forms/gradientbox.h"
#include "desktop/forms/picturebox.h"
#include "desktop/report/previewwindow.h"
#include "output/frmanteprima.h"
#include "output/frmstampa.h"
#include "output/reportscheda.h"
#include "testsupport/builders.h"
#include "testsupport/modal.h"
#include "testsupport/pdftext.h"
#include "testsupport/scripteddialogs.h"
#include "testsupport/testfolder.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

#include <QtTest>

using namespace calvetra;

// Lets TCategoria serve as a column type in the QTest data tables, so that addColumn and QFETCH
// accept it.
Q_DECLARE_METATYPE(calvetra::TCategoria)

namespace {

// ScriptedDialogs compares this text with the failure message character for character, accents
// included.
const QString kPrintFailed = QStringLiteral("Attenzione: si è verificato un errore durante la stampa.");

using test::pdfText;
using test::solidImage;

// The page's text without the footer, whose time moves on.
QString withoutFooter(QString text)
{
    // The pattern is static, so it is compiled once. It matches from the footer prefix up to the
    // end of its line and leaves the line break in place. For example, "Stampa eseguita in data
    // X\nfoo" becomes "\nfoo". Two prints made at different moments then compare equal.
    static const QRegularExpression footer(QStringLiteral("Stampa eseguita in data [^\\n]*"));
    return text.remove(footer);
}

// A card editor of one catalogue over its own program folder, with a card
// typed in and never saved.
struct Editor {
    // Members are built in declaration order. folder and wiring must exist before window, because
    // window's constructor takes wiring. In reverse order, window is also destroyed first.
    test::TestFolder folder;
    Wiring wiring{test::notingOpeners()};
    TfrmArchivio window;

    // The window is shown before it is filled. Every field gets a value padded with blanks and a
    // tab, so the tests can check that the report trims them.
    explicit Editor(TCategoria category = TCategoria::Cent_01)
        : window(category, wiring)
    {
        window.show();
        for (int i = 0; i < TfrmArchivio::FieldCount; ++i)
            window.setFieldText(i, QStringLiteral("  Valore %1 \t").arg(i + 1, 2, 10, QLatin1Char('0')));
        // Field 0 is overwritten with a description holding an accent and brackets. The report and
        // PDF checks look for this exact string once it is trimmed.
        window.setFieldText(0, QStringLiteral("  Città del Vaticano [2005]  "));
        // The red photo is what the dialog's picture and the report's imgLogo are compared
        // against.
        window.setPhoto(solidImage(Qt::red));
    }

    // Returns a snapshot of every field's text. Tests take one before opening a dialog and compare
    // it afterwards, to prove the dialog leaves the editor's fields unchanged.
    QStringList fields() const
    {
        QStringList texts;
        for (int i = 0; i < TfrmArchivio::FieldCount; ++i)
            texts << window.fieldText(i);
        return texts;
    }
};

using test::whenModal;

}

// Each private slot is one test. A slot ending in _data fills the table of rows that its namesake
// reads with QFETCH.
class TestCardWindows : public QObject {
    Q_OBJECT
private slots:
    void form_data();
    void form();
    void showCopiesTheCardPhoto();
    void showDecodesThePhotoForThePrintedBox();
    void printsTheCardOnScreen();
    void nothingPrinted_data();
    void nothingPrinted();
    void escapeClosesNothing_data();
    void escapeClosesNothing();
    void printFailureKeepsTheWindowOpen();
    void previewPrintsTheSamePage();
    void previewCommandsByTheKeyboard();
};

// There is one print row and one preview row, each over a different category. Each pictures entry
// is "name x y w h", which form() splits into an object name and a QRect.
void TestCardWindows::form_data()
{
    QTest::addColumn<bool>("preview");
    QTest::addColumn<TCategoria>("category");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("pictures");
    QTest::newRow("print, 1 cent") << false << TCategoria::Cent_01 << "frmStampaCent_01" << " Stampa scheda"
                                   << "Stampa" << QStringList{"imgLogo01 22 26 317 198"};
    QTest::newRow("preview, rare coins")
        << true << TCategoria::Monete_Rare << "frmAnteprimaMonete_Rare" << " Anteprima di stampa" << "Mostra anteprima"
        << QStringList{"imgSezione04 30 142 66 69", "icoInf02 112 142 209 67", "imgLogo01 280 31 51 81",
                       "icoInf01 28 28 225 83"};
}

// Both dialog types are held as CardPrintDialog, so one set of checks covers the shared members:
// btnAnnulla, btnStampa, shpSfondo, imgLogo and imgTemp. Only the name, the caption, the label of
// the print button and the decorative pictures differ between rows.
void TestCardWindows::form()
{
    QFETCH(bool, preview);
    QFETCH(TCategoria, category);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, button);
    QFETCH(QStringList, pictures);
    Editor editor(category);
    std::unique_ptr<CardPrintDialog> dialog;
    if (preview)
        dialog = std::make_unique<TfrmAnteprima>(&editor.window, editor.window);
    else
        dialog = std::make_unique<TfrmStampa>(&editor.window, editor.window);

    QCOMPARE(dialog->objectName(), name);
    QCOMPARE(dialog->windowTitle(), caption);
    QCOMPARE(dialog->size(), QSize(364, 287));
    QCOMPARE(dialog->parentWidget(), &editor.window);
    QCOMPARE(dialog->btnAnnulla->geometry(), QRect(18, 243, 145, 28));
    QCOMPARE(dialog->btnAnnulla->text(), QStringLiteral("Annulla"));
    QCOMPARE(dialog->btnStampa->geometry(), QRect(200, 243, 145, 28));
    QCOMPARE(dialog->btnStampa->text(), button);
    for (QPushButton *b : {dialog->btnAnnulla, dialog->btnStampa}) {
        // Neither button is default nor autoDefault, so Return alone does not press print or
        // cancel.
        QVERIFY(!b->isDefault() && !b->autoDefault());
        QCOMPARE(b->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(b->font().family(), QStringLiteral("Verdana"));
    }
    QCOMPARE(dialog->shpSfondo->geometry(), QRect(18, 18, 326, 215));
    // imgLogo and imgTemp exist but stay hidden in both dialogs.
    QVERIFY(dialog->imgLogo->isHidden() && dialog->imgTemp->isHidden());
    for (const QString &row : pictures) {
        // For example, "imgLogo01 22 26 317 198" splits into the name imgLogo01 and QRect(22, 26,
        // 317, 198).
        const QStringList p = row.split(u' ');
        const auto *picture = dialog->findChild<Picture *>(p[0]);
        // QVERIFY2 stops the test before a null picture is dereferenced, and its message names the
        // missing object.
        QVERIFY2(picture, qPrintable(p[0]));
        QCOMPARE(picture->geometry(), QRect(p[1].toInt(), p[2].toInt(), p[3].toInt(), p[4].toInt()));
        QVERIFY(!picture->isHidden() && !picture->source().isEmpty());
    }
    // Only the preview row has the shpSepara separator. In the print dialog findChild would return
    // null, so the check is limited to that row.
    if (preview)
        QCOMPARE(dialog->findChild<GradientBox *>(QStringLiteral("shpSepara"))->geometry(), QRect(26, 122, 311, 6));
}

// The dialog's imgLogo does not hold the editor's photo when the dialog is built; it gets the
// photo when shown.
void TestCardWindows::showCopiesTheCardPhoto()
{
    Editor editor;
    TfrmStampa dialog(&editor.window, editor.window);
    QVERIFY(dialog.imgLogo->image() != editor.window.photo());
    dialog.show();
    QCOMPARE(dialog.imgLogo->image(), solidImage(Qt::red));
    // A copy: a later picture in the editor does not reach the dialog.
    editor.window.setPhoto(solidImage(Qt::blue));
    QCOMPARE(dialog.imgLogo->image(), solidImage(Qt::red));
}

void TestCardWindows::showDecodesThePhotoForThePrintedBox()
{
    Editor editor;
    // A 4000 x 3000 JPEG is fitted into a 308 x 308 frame while keeping its shape: the width
    // becomes 308 and the height 3000 * 308 / 4000 = 231.
    editor.window.setCardPhoto(CardPhoto::fromBytes(test::jpegBytes(QSize(4000, 3000)), QSize(308, 308)));
    QCOMPARE(editor.window.photo().size(), QSize(308, 231));
    TfrmAnteprima dialog(&editor.window, editor.window);
    dialog.show();
    // The photo box, 188 x 76 mm, holds 2220 x 898 dots at 300 per inch: the
    // photo prints at that size, neither the frame's 308 pixels nor whole.
    QCOMPARE(dialog.imgLogo->image().size(), QSize(1197, 898));
}

// Printing goes to scheda.pdf in the test folder. The dialog then hides, the editor's fields stay
// as typed, and the filled report is read back field by field.
void TestCardWindows::printsTheCardOnScreen()
{
    Editor editor;
    const QStringList before = editor.fields();
    TfrmStampa dialog(&editor.window, editor.window);
    dialog.show();
    test::ScriptedDialogs dialogs;
    dialogs.expectPrintDialog(editor.folder.file(QStringLiteral("scheda.pdf")));
    QTest::mouseClick(dialog.btnStampa, Qt::LeftButton);
    // Fails unless every queued answer, here the one print dialog, was used.
    VERIFY_DIALOGS_DONE(dialogs);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(editor.fields(), before);

    // The filled report holds the values on screen, trimmed, and the photo.
    QCOMPARE(dialog.repDocumento.memo(u"txtDescrizione").text(), QStringLiteral("Città del Vaticano [2005]"));
    QCOMPARE(dialog.repDocumento.memo(u"txtNote").text(), QStringLiteral("Valore 25"));
    QCOMPARE(dialog.repDocumento.memo(u"txtCodice").text(), QStringLiteral("Valore 02"));
    QCOMPARE(dialog.repDocumento.picture(u"imgLogo").picture, solidImage(Qt::red));
    // Only the prefix of the footer is checked, because the rest of it changes with the time of
    // printing.
    QVERIFY(dialog.repDocumento.memo(u"txtCalce").text().startsWith(QStringLiteral("Stampa eseguita in data ")));

    // The report checks above run everywhere. The rest needs pdftotext and is skipped without it.
    SKIP_WITHOUT_PDFTOTEXT();
    const QString text = pdfText(editor.folder.file(QStringLiteral("scheda.pdf")));
    // pdftotext ends each page with a form feed, so a single '\f' means the card printed on
    // exactly one page.
    QCOMPARE(text.count(u'\f'), 1);
    QVERIFY(text.contains(QStringLiteral("Città del Vaticano [2005]")));
    // Starts at 2 because field 0 holds the description instead of "Valore 01".
    for (int i = 2; i <= 25; ++i)
        QVERIFY(text.contains(QStringLiteral("Valore %1").arg(i, 2, 10, QLatin1Char('0'))));
}

void TestCardWindows::nothingPrinted_data()
{
    // True cancels with Annulla. False presses print and then cancels the print dialog.
    QTest::addColumn<bool>("cancelButton");
    QTest::newRow("Annulla") << true;
    QTest::newRow("print dialog cancelled") << false;
}

void TestCardWindows::nothingPrinted()
{
    QFETCH(bool, cancelButton);
    Editor editor;
    const QStringList before = editor.fields();
    TfrmStampa dialog(&editor.window, editor.window);
    dialog.show();
    test::ScriptedDialogs dialogs;
    // The row named for a cancelled print dialog queues it with an empty path. No answer is queued
    // for Annulla, so any dialog it opened would be left unanswered.
    if (!cancelButton)
        dialogs.expectPrintDialog(QString());
    QTest::mouseClick(cancelButton ? dialog.btnAnnulla : dialog.btnStampa, Qt::LeftButton);
    VERIFY_DIALOGS_DONE(dialogs);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(editor.fields(), before);
    // Either way, no PDF reaches the folder.
    QCOMPARE(QDir(editor.folder.path()).entryList(QStringList{QStringLiteral("*.pdf")}), QStringList());
}

void TestCardWindows::escapeClosesNothing_data()
{
    QTest::addColumn<bool>("preview");
    QTest::newRow("print") << false;
    QTest::newRow("preview") << true;
}

// The dialog runs through exec(), so it is modal. The callback runs inside that modal loop, and
// its final Annulla click is what ends exec(). Without that click the test would not return.
void TestCardWindows::escapeClosesNothing()
{
    QFETCH(bool, preview);
    Editor editor;
    const QStringList before = editor.fields();
    std::unique_ptr<CardPrintDialog> dialog;
    if (preview)
        dialog = std::make_unique<TfrmAnteprima>(&editor.window, editor.window);
    else
        dialog = std::make_unique<TfrmStampa>(&editor.window, editor.window);
    test::ScriptedDialogs dialogs;
    bool stayed = false;
    // stayed is read before Annulla is clicked, so it reflects the window after both Esc presses
    // only.
    whenModal([&](QWidget *modal) {
        QCOMPARE(modal, dialog.get());
        // Esc from the focused button and from the window itself.
        QWidget *focused = QApplication::focusWidget() ? QApplication::focusWidget() : modal;
        QTest::keyClick(focused, Qt::Key_Escape);
        QTest::keyClick(modal, Qt::Key_Escape);
        stayed = modal->isVisible();
        QTest::mouseClick(dialog->btnAnnulla, Qt::LeftButton);
    });
    dialog->exec();
    QVERIFY(stayed);
    // No dialog was queued, so done() being true also means Esc opened none; report() lists any
    // that did open.
    QVERIFY2(dialogs.done(), qPrintable(dialogs.report()));
    QCOMPARE(editor.fields(), before);
}

// A plain file, plain.txt, is used as if it were a folder. The path plain.txt/scheda.pdf therefore
// cannot be created and printing fails.
void TestCardWindows::printFailureKeepsTheWindowOpen()
{
    Editor editor;
    editor.folder.write(QStringLiteral("plain.txt"), "text");
    TfrmStampa dialog(&editor.window, editor.window);
    dialog.show();
    test::ScriptedDialogs dialogs;
    dialogs.expectPrintDialog(editor.folder.file(QStringLiteral("plain.txt/scheda.pdf")));
    // The error message is answered Ok. The two checks below then read its type and buttons from
    // the recorded calls.
    dialogs.expectMessageDlg(ModalResult::Ok, kPrintFailed);
    QTest::mouseClick(dialog.btnStampa, Qt::LeftButton);
    VERIFY_DIALOGS_DONE(dialogs);
    QCOMPARE(dialogs.calls().last().type, MsgDlgType::Error);
    QCOMPARE(dialogs.calls().last().buttons, MsgDlgButtons::OkCancel);
    // After the failure the dialog stays open, and the file used as a folder keeps its content.
    QVERIFY(dialog.isVisible());
    QCOMPARE(editor.folder.read(QStringLiteral("plain.txt")), QByteArray("text"));

    // The user can then cancel.
    QTest::mouseClick(dialog.btnAnnulla, Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
}

// The two queued answers are used in order: the first goes to the print dialog of TfrmStampa and
// the second to the print command inside the preview.
void TestCardWindows::previewPrintsTheSamePage()
{
    SKIP_WITHOUT_PDFTOTEXT();
    Editor editor;
    const QString printed = editor.folder.file(QStringLiteral("stampa.pdf"));
    const QString previewed = editor.folder.file(QStringLiteral("anteprima.pdf"));
    test::ScriptedDialogs dialogs;
    dialogs.expectPrintDialog(printed);
    dialogs.expectPrintDialog(previewed);
    {
        // The block ends the print dialog's life before the preview dialog is built.
        TfrmStampa dialog(&editor.window, editor.window);
        dialog.show();
        QTest::mouseClick(dialog.btnStampa, Qt::LeftButton);
    }

    TfrmAnteprima dialog(&editor.window, editor.window);
    dialog.show();
    bool seen = false;
    // The callback checks that the preview shows one page at zoom 1.0, then prints and closes.
    // Closing ends the preview's modal loop, so the mouse click that opened it returns.
    whenModal([&](QWidget *modal) {
        auto *preview = qobject_cast<report::PreviewWindow *>(modal);
        QVERIFY(preview);
        QCOMPARE(preview->view()->pageCount(), 1);
        QCOMPARE(preview->view()->zoomFactor(), 1.0);
        seen = true;
        preview->findChild<QAction *>(QStringLiteral("pbPrint"))->trigger();
        preview->findChild<QAction *>(QStringLiteral("pbClose"))->trigger();
    });
    QTest::mouseClick(dialog.btnStampa, Qt::LeftButton);
    QVERIFY(seen);
    VERIFY_DIALOGS_DONE(dialogs);
    QVERIFY(!dialog.isVisible());
    const QString text = pdfText(previewed);
    QVERIFY(text.contains(QStringLiteral("Città del Vaticano [2005]")));
    // Both PDFs are compared with their footers removed, because the two were printed at different
    // times.
    QCOMPARE(withoutFooter(text), withoutFooter(pdfText(printed)));
}

void TestCardWindows::previewCommandsByTheKeyboard()
{
    Editor editor;
    const QString printed = editor.folder.file(QStringLiteral("anteprima.pdf"));
    test::ScriptedDialogs dialogs;
    dialogs.expectPrintDialog(printed);
    TfrmAnteprima dialog(&editor.window, editor.window);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // Returns an empty string when nothing has focus, so the chain comparison fails with a
    // readable list instead of crashing.
    const auto focusName = [] {
        QWidget *focus = QApplication::focusWidget();
        return focus ? focus->accessibleName() : QString();
    };
    // press() sends each key to whichever widget has focus at that moment, as a keyboard user
    // would.
    const auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
    const QString print = QStringLiteral("Stampa il documento");
    const QString zoom = QStringLiteral("Scegli lo zoom della pagina");
    const QString fullScreen = QStringLiteral("Mostra l'anteprima a schermo intero");
    const QString close = QStringLiteral("Chiudi l'anteprima");

    bool seen = false;
    // The checks live in their own lambda. A failing QVERIFY returns early from keystrokes only,
    // and the cleanup in the whenModal callback still closes the menu and the preview.
    const auto keystrokes = [&](report::PreviewWindow *preview) {
        QCOMPARE(preview->windowTitle(), QStringLiteral("Anteprima - Scheda Moneta"));
        preview->activateWindow();
        QVERIFY(QTest::qWaitFor([preview] { return QApplication::activeWindow() == preview; }));
        // The four commands come first in the Tab chain, each named for
        // assistive tools by what it does, then the page.
        QStringList chain{focusName()};
        // The first name plus five Tabs give six entries. The sixth being print again shows that
        // focus wraps after the page.
        for (int i = 0; i < 5; ++i) {
            press(Qt::Key_Tab);
            chain << focusName();
        }
        QCOMPARE(chain, (QStringList{print, zoom, fullScreen, close, QStringLiteral("Pagina del documento"), print}));
        for (const QString &name : {print, zoom, fullScreen, close}) {
            // If several widgets share a name, the last one found is kept. If none matches,
            // command stays null and QVERIFY stops the test.
            QWidget *command = nullptr;
            for (QWidget *w : preview->findChildren<QWidget *>()) {
                if (w->accessibleName() == name)
                    command = w;
            }
            QVERIFY(command);
            // A button, or for full screen a toggle, with its action.
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(command);
            const QStringList actions = iface->actionInterface()->actionNames();
            QVERIFY2(actions.contains(QAccessibleActionInterface::pressAction())
                         || actions.contains(QAccessibleActionInterface::toggleAction()),
                     qPrintable(name));
        }

        // Space prints through the print dialog.
        QCOMPARE(focusName(), print);
        // Space on the print command opens the print dialog, which uses the queued answer and
        // writes anteprima.pdf.
        press(Qt::Key_Space);
        QVERIFY(QFileInfo::exists(printed));

        // Enter on Zoom opens its levels; the keyboard picks one.
        press(Qt::Key_Tab);
        QCOMPARE(focusName(), zoom);
        press(Qt::Key_Return);
        auto *levels = preview->findChild<QMenu *>();
        QVERIFY(levels && levels->isVisible());
        // One Down then Return picks the next level in the menu, which the check below expects to
        // be zoom 0.5.
        QTest::keyClick(levels, Qt::Key_Down);
        QTest::keyClick(levels, Qt::Key_Return);
        QVERIFY(!levels->isVisible());
        QCOMPARE(preview->view()->zoomFactor(), 0.5);
        // So does its press action, for assistive tools.
        QAccessible::queryAccessibleInterface(QApplication::focusWidget())
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(levels->isVisible());
        QTest::keyClick(levels, Qt::Key_Escape);
        QVERIFY(!levels->isVisible());

        // Full screen and back.
        press(Qt::Key_Tab);
        QCOMPARE(focusName(), fullScreen);
        // Space turns full screen on and Return turns it off again, so both keys act on the
        // toggle.
        press(Qt::Key_Space);
        QVERIFY(preview->isFullScreen());
        press(Qt::Key_Return);
        QVERIFY(!preview->isFullScreen());

        press(Qt::Key_Tab);
        QCOMPARE(focusName(), close);
        // seen is set only after every earlier check has passed, because a failed check returns
        // from keystrokes before this line.
        seen = true;
        press(Qt::Key_Return);
        QVERIFY(!preview->isVisible());
    };
    // The callback runs whether keystrokes finished or stopped early. Closing the preview ends its
    // modal loop.
    whenModal([&](QWidget *modal) {
        auto *preview = qobject_cast<report::PreviewWindow *>(modal);
        QVERIFY(preview);
        keystrokes(preview);
        // A failed check leaves no window waiting.
        if (auto *levels = preview->findChild<QMenu *>())
            levels->close();
        preview->close();
    });
    // Space on the print button opens the preview. The call returns only after the preview closes.
    QTest::keyClick(dialog.btnStampa, Qt::Key_Space);
    QVERIFY(seen);
    VERIFY_DIALOGS_DONE(dialogs);
    QVERIFY(!dialog.isVisible());
}

// QTEST_MAIN creates the application and runs every slot. The .moc include is needed because the
// Q_OBJECT class is declared in this file.
QTEST_MAIN(TestCardWindows)
#include "tst_cardwindows.moc"
