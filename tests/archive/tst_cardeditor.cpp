/*
 * Tests the card editor window and its wiring: layout, fonts, hints, keyboard movement and combos,
 * saving cards as fixed-size records in the catalogue's card file with each photo stored under its
 * card number, moving between cards, and loading, exporting and zooming photos. EditorOf gives
 * each test its own folder, scripted dialogs, wiring and an active shown window. Every expected
 * dialog is queued before the click that raises it, and VERIFY_DIALOGS_DONE checks that all were
 * used. WatchedEditor routes the card file through a logging file, which is used to test the order
 * of lock, write, sync and unlock. Two child processes saving at once check that card numbers are
 * never shared.
 */
#include "appendingeditor.h"
#include "archive/testwiring.h"
#include "cards/archiviocategoria.h"
#include "cards/messaggi.h"
#include "cards/archiviofoto.h"
#include "archive/frmarchivio.h"
#include "archive/frmzoom.h"
#include "desktop/forms/formbuilder.h"
#include "desktop/forms/picturebox.h"
#include "help/frmguida.h"
#include "help/helptexts.h"
#include "testsupport/builders.h"
#include "testsupport/failingfiles.h"
#include "testsupport/hover.h"
#include "testsupport/records.h"
#include "testsupport/scripteddialogs.h"
#include "testsupport/testfolder.h"
#include "testsupport/typing.h"
#include "testsupport/watchedcardfile.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QtTest>
#include <sys/file.h>

using namespace calvetra;

namespace {

// The exact message texts the scripted dialogs expect after an insert, after an update, and when
// there are no cards to move to.
const QString kInserted = QStringLiteral("La scheda corrente è stata inserita in archivio.");
const QString kUpdated = QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.");
const QString kEmpty = QStringLiteral("L'archivio non contiene nessuna scheda.");
// The 1-cent catalogue's card file, at the top of the test folder; the tests write, cut, lock or
// replace it with a directory.
const QString kCardFile = QStringLiteral("Archivio_Monete_Cent_01.pro");

using test::cardRecords;
using test::cardWith;
using test::fieldBytes;
using test::kRecordSize;
using test::noisyImage;
using test::solidImage;

using test::typeText;

// The stored photo of card n. The number is a qint64 so that cards past 2^32 get their full number
// in the file name.
QString photoPathIn(const test::TestFolder &folder, qint64 n)
{
    return folder.file(QStringLiteral("Foto_Monete/Moneta_Cent_01_%1.jpg").arg(n));
}

// The wiring takes the whole opener set or does not build: leaving one out
// of the set, or the set itself, is a compile error.
template <class... Given>
concept BuildOpeners = requires(Given... given) { Wiring::Openers{given...}; };
using AnyOpener = Wiring::Opener::Function;
// Six openers build the set.
static_assert(BuildOpeners<AnyOpener, AnyOpener, AnyOpener, AnyOpener, AnyOpener, AnyOpener>);
// Five do not.
static_assert(!BuildOpeners<AnyOpener, AnyOpener, AnyOpener, AnyOpener, AnyOpener>);
// Neither an Opener nor a Wiring can be made without arguments. All four checks run when this file
// compiles, not when the tests run.
static_assert(!std::is_default_constructible_v<Wiring::Opener>);
static_assert(!std::is_default_constructible_v<Wiring>);

// The set with the opener at `empty` (in declaration order) built from an empty function.
Wiring::Openers openersWithEmpty(int empty)
{
    const auto opener = [empty](int i) {
        return i == empty ? AnyOpener() : AnyOpener([](TfrmArchivio &) {});
    };
    return {opener(0), opener(1), opener(2), opener(3), opener(4), opener(5)};
}

// Samples only the centre pixel, which is enough for the solid test pictures. A null image is
// never a match, so a photo that failed to load cannot pass.
bool sameColour(const QImage &image, QColor color)
{
    return !image.isNull() && QColor(image.pixel(image.width() / 2, image.height() / 2)) == color;
}

// A card editor whose card file writes what it is asked into a log.
class WatchedEditor : public TfrmArchivio {
public:
    using TfrmArchivio::TfrmArchivio;
    const std::shared_ptr<test::CardFileLog> log = std::make_shared<test::CardFileLog>();

protected:
    // Replaces only the file object. The path is still the catalogue's card-file path, so the
    // records land where cardFile() reads them.
    std::unique_ptr<ArchivioCategoria> openCardFile() override
    {
        return ApriArchivio(cardFilePath(descriptor()), std::make_unique<test::WatchedCardFile>(log));
    }
};

// One 1-cent card editor over its own program folder and scripted dialogs.
template <class Window = TfrmArchivio>
struct EditorOf {
    test::TestFolder folder;
    test::ScriptedDialogs dialogs;
    Wiring wiring{test::notingOpeners()};
    Window window{TCategoria::Cent_01, wiring};

    // Shows the window and waits until it is active. Focus checks such as focusWidget() depend on
    // an active window.
    EditorOf()
    {
        window.show();
        // Without a window manager to do it, nothing else activates the window.
        window.activateWindow();
        // QVERIFY inside a constructor only returns from the constructor on failure, and it still
        // records the test as failed.
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    // Looks up a command control by its object name and clicks it with the left button.
    void click(const char *command) { QTest::mouseClick(window.command(QString::fromLatin1(command)), Qt::LeftButton); }

    // Fills the four required fields in the order the save checks them: description, code, country
    // and year. These are field indices 0 to 3.
    void fillRequired(const QString &descrizione = QStringLiteral("Moneta"))
    {
        window.txtDescrizione->setText(descrizione);
        window.txtCodice->setText(QStringLiteral("IT-01"));
        window.txtNazione->setText(QStringLiteral("Italia"));
        window.txtAnno->setText(QStringLiteral("2002"));
    }

    // Reads the whole card file, so callers can compare it byte for byte with cardRecords(n).
    QByteArray cardFile() const { return folder.read(kCardFile); }
    QString photoPath(qint64 n) const { return photoPathIn(folder, n); }
    // The screen shows the placeholder when the displayed photo equals imgBianco's image.
    bool showsPlaceholder() const { return window.photo() == window.imgBianco->image(); }
};
using Editor = EditorOf<>;

}

// Slots are grouped by prefix: window, wiring, save, duplicate, new, navigate and photo. Each
// _data slot supplies the rows for its twin.
class TestCardEditor : public QObject {
    Q_OBJECT
private slots:
    void init();

    void window_captionFieldsAndLimits();
    void wiring_refusesAnEmptyOpener_data();
    void wiring_refusesAnEmptyOpener();
    void window_fieldsCaptionsAndListsInTheirFonts();
    void window_showingEmptiesTheCard();
    void window_closingTellsTheMenuAndHides();
    void window_hintsInTheStatusLine();
    void window_backgroundClearsTheHint_data();
    void window_backgroundClearsTheHint();
    void window_enterCyclesThroughTheFields();
    void window_comboKeepsTypedTextAndMarksNoItem();
    void window_cardHelp();
    void window_comboStoresWhatIsTyped_data();
    void window_comboStoresWhatIsTyped();

    void save_requiredFieldsInOrder_data();
    void save_requiredFieldsInOrder();
    void save_appendsThenOverwrites();
    void save_overwriteTouchesOnlyItsRecord();
    void save_cardFileThatCannotBeOpened();
    void save_onAFullDiskLeavesTheCardFileAsItWas();
    void save_cardNoLongerInTheFileIsAppended_data();
    void save_cardNoLongerInTheFileIsAppended();
    void save_cardFileLockedElsewhereFailsWithinASecond_data();
    void save_cardFileLockedElsewhereFailsWithinASecond();
    void save_photoThatCannotBeStoredStaysOnScreen();
    void save_failedPhotoWriteKeepsThePreviousPhoto();
    void save_thenEnterEmptiesOnlyTheScreen();
    void save_photoKeepsItsBytesAndIsWrittenOnce();
    void save_cardWithoutPhotoStoresThePlaceholderAsShown();
    void save_twoRunningCopiesNeverShareACard();
    void save_isOnTheDiskBeforeItIsReported_data();
    void save_isOnTheDiskBeforeItIsReported();
    void save_failedSyncIsAnAccessError();
    void save_cardNumbersPast32Bits();

    void duplicate_onANewCardOnlyWarns();
    void duplicate_makesANewCardWithTheSameData();
    void new_emptiesWithoutAsking();

    void navigate_overThreeCards_data();
    void navigate_overThreeCards();
    void navigate_emptyOrMissingFile_data();
    void navigate_emptyOrMissingFile();
    void navigate_strayBytesAreNeverShown();
    void navigate_cardFileThatCannotBeOpened();
    void navigate_copiesTheCardAndItsPhoto();
    void navigate_unknownFlagKeepsTheCheckBox();

    void photo_loadFromFile();
    void photo_loadOfABrokenFileChangesNothing_data();
    void photo_loadOfABrokenFileChangesNothing();
    void photo_saveToFile();
    void photo_failedExportKeepsThePicture();
    void photo_clearAndZoom();
    void photo_cameraPhotoLoadsShowsAndZooms();
};

// Runs before each test function. It keeps the application running when a test closes or hides its
// last visible window.
void TestCardEditor::init()
{
    QApplication::setQuitOnLastWindowClosed(false);
}

// widths holds each field's maximum length in cardFields() order. Anno is index 3 with width 20,
// so typing 25 nines leaves 20.
void TestCardEditor::window_captionFieldsAndLimits()
{
    Editor e;
    QCOMPARE(e.window.objectName(), QStringLiteral("frmArchivio_Cent_01"));
    QCOMPARE(e.window.windowTitle(), QStringLiteral(" Calvetra - Catalogo monete da 1 centesimo"));
    QCOMPARE(e.wiring.cardEditor(TCategoria::Cent_01), &e.window);
    const int widths[] = {120, 30, 50, 20, 50, 50, 50, 50, 50, 50, 120, 50, 50, 50, 50, 50, 120, 120, 120, 50, 50,
                          30, 30, 30, 250};
    for (int i = 0; i < TfrmArchivio::FieldCount; ++i) {
        QWidget *field = e.window.field(i);
        QCOMPARE(field->objectName(), QStringLiteral("txt") + QLatin1String(cardFields()[std::size_t(i)].name));
        // For a combo, the length limit is on its line edit; a plain field is itself the
        // QLineEdit.
        QLineEdit *edit = qobject_cast<QComboBox *>(field) ? static_cast<QComboBox *>(field)->lineEdit()
                                                           : static_cast<QLineEdit *>(field);
        QCOMPARE(edit->maxLength(), widths[i]);
    }
    typeText(e.window.txtAnno, QString(25, u'9'));
    QCOMPARE(e.window.txtAnno->text(), QString(20, u'9'));
    QCOMPARE(e.window.txtRarita->count(), 7);
    QCOMPARE(e.window.txtMateriale->itemText(11), QStringLiteral("Zinco"));
    QCOMPARE(e.window.chkMancolista->text(), QStringLiteral("Includi in Mancolista"));
    QCOMPARE(e.window.panInfo->text(), QStringLiteral("Pronto per archiviare una nuova scheda..."));
    QVERIFY(!e.window.lblFile01->isVisible());
    QVERIFY(!e.window.imgBianco->isVisible());
    QCOMPARE(e.window.imgBianco->image().size(), QSize(308, 308));

    // A second editor, for another catalogue, on the same wiring. Its title, hint text and
    // placeholder image come from its own descriptor.
    TfrmArchivio altri(TCategoria::Altri_Valori, e.wiring);
    QCOMPARE(altri.windowTitle(), QStringLiteral(" Calvetra - Catalogo monete altri valori"));
    QCOMPARE(TfrmArchivio::hint(QStringLiteral("cmdMancolista"), altri.descriptor()),
             QStringLiteral("Visualizza la mancolista delle monete di altri valori."));
    // Its controls, reached as the other windows of its catalogue reach them.
    QCOMPARE(e.wiring.cardEditor(TCategoria::Altri_Valori), &altri);
    QVERIFY(altri.imgBianco->image() != e.window.imgBianco->image());
}

// Rows by index, in the order the openers are declared: search, want list, slide show, print,
// preview, export.
void TestCardEditor::wiring_refusesAnEmptyOpener_data()
{
    QTest::addColumn<int>("empty");
    QTest::newRow("search") << 0;
    QTest::newRow("want list") << 1;
    QTest::newRow("slide show") << 2;
    QTest::newRow("print") << 3;
    QTest::newRow("preview") << 4;
    QTest::newRow("export") << 5;
}

void TestCardEditor::wiring_refusesAnEmptyOpener()
{
    QFETCH(int, empty);
    // Building the set with one empty opener throws, whichever position it is in.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, openersWithEmpty(empty));
    // The same set with every opener given builds a wiring.
    Wiring wiring{openersWithEmpty(-1)};
    // No editor has been built on this new wiring, so it finds none for the 1-cent catalogue.
    QCOMPARE(wiring.cardEditor(TCategoria::Cent_01), nullptr);
}

// Fields use bold Verdana 12. Each caption uses plain Verdana 12 and is sized to its size hint.
// Combo lists use the field font, with each row one text line high.
void TestCardEditor::window_fieldsCaptionsAndListsInTheirFonts()
{
    Editor e;
    const QFont fieldFont = uiFont(QStringLiteral("Verdana"), 12, true);
    const QFont captionFont = uiFont(QStringLiteral("Verdana"), 12);
    int captions = 0;
    for (int i = 0; i < TfrmArchivio::FieldCount; ++i) {
        QWidget *field = e.window.field(i);
        QCOMPARE(field->font(), fieldFont);
        const QString name = QLatin1String(cardFields()[std::size_t(i)].name);
        if (auto *caption = e.window.findChild<QLabel *>(QStringLiteral("lbl") + name)) {
            QCOMPARE(caption->font(), captionFont);
            QCOMPARE(caption->size(), caption->sizeHint());
            ++captions;
        }
        // A combo's list, made when it is first shown, lists in the field's font.
        if (auto *combo = qobject_cast<QComboBox *>(field)) {
            QCOMPARE(combo->lineEdit()->font(), fieldFont);
            combo->showPopup();
            QCOMPARE(combo->view()->font(), fieldFont);
            // The first row's height must equal one line of the field font, so the list adds no
            // extra row spacing.
            QCOMPARE(combo->view()->sizeHintForRow(0), QFontMetrics(fieldFont).height());
            combo->hidePopup();
        }
    }
    QCOMPARE(captions, TfrmArchivio::FieldCount - 1); // the description has a banner instead
    QCOMPARE(e.window.chkMancolista->font(), fieldFont);
    // The card number uses a larger bold Verdana, and the status line uses Tahoma.
    QCOMPARE(e.window.lblPosizione->font(), uiFont(QStringLiteral("Verdana"), 14, true));
    QCOMPARE(e.window.panInfo->font(), uiFont(QStringLiteral("Tahoma"), 12));
}

// Hiding and showing the window again empties everything: all fields, the check box, the
// attachment labels, the card number and the photo. Focus returns to the description.
void TestCardEditor::window_showingEmptiesTheCard()
{
    Editor e;
    e.window.showCard(cardWith(QStringLiteral("Vecchia"), wantListYes()), 7);
    e.window.lblFile01->setText(QStringLiteral("allegato.pdf"));
    e.window.setPhoto(solidImage(Qt::red));
    e.window.hide();
    e.window.show();
    for (int i = 0; i < TfrmArchivio::FieldCount; ++i)
        QCOMPARE(e.window.fieldText(i), QString());
    QVERIFY(!e.window.chkMancolista->isChecked());
    QCOMPARE(e.window.lblFile01->text(), QString());
    QCOMPARE(e.window.lblPosizione->text(), QString());
    QVERIFY(e.showsPlaceholder());
    QCOMPARE(e.window.focusWidget(), e.window.txtDescrizione);
}

// Both cmdEsci and the window's own close emit closed once each and hide the window. Unsaved text
// raises no question, since the dialog script stays empty.
void TestCardEditor::window_closingTellsTheMenuAndHides()
{
    Editor e;
    QSignalSpy closed(&e.window, &TfrmArchivio::closed);
    e.window.txtNote->setText(QStringLiteral("non salvata"));
    e.click("cmdEsci");
    QCOMPARE(closed.count(), 1);
    QVERIFY(!e.window.isVisible());
    e.window.show();
    e.window.close(); // the window's own close box does the same
    QCOMPARE(closed.count(), 2);
    VERIFY_DIALOGS_DONE(e.dialogs);
}

// Hovering a command shows its hint. txtNote has no hint of its own and leaves the last one in
// place. The check box has its own hint, and the photo clears the line. The want-list hint names
// the 1-cent catalogue.
void TestCardEditor::window_hintsInTheStatusLine()
{
    Editor e;
    test::hover(e.window.command(QStringLiteral("cmdSalva")));
    QCOMPARE(e.window.panInfo->text(), QStringLiteral("Salva la scheda in archivio."));
    test::hover(e.window.txtNote);
    QCOMPARE(e.window.panInfo->text(), QStringLiteral("Salva la scheda in archivio."));
    test::hover(e.window.chkMancolista);
    QCOMPARE(e.window.panInfo->text(),
             QStringLiteral("Spunta questa casella per includere la moneta corrente nella mancolista."));
    test::hover(e.window.imgFoto);
    QCOMPARE(e.window.panInfo->text(), QString());
    test::hover(e.window.command(QStringLiteral("cmdMancolista")));
    QCOMPARE(e.window.panInfo->text(), QStringLiteral("Visualizza la mancolista delle monete da 1 centesimo."));
}

void TestCardEditor::window_backgroundClearsTheHint_data()
{
    QTest::addColumn<QString>("over"); // a control of the window, or the window itself
    QTest::addColumn<QPoint>("at");    // in that control; (-1, -1) for its centre
    QTest::addColumn<bool>("cleared");
    const QPoint centre(-1, -1);
    // Rows marked true are background parts: the window, the card, the number box, captions and
    // the banner. Rows marked false are the banner box beside the banner, the separator line, a
    // field and a combo's edit.
    QTest::newRow("the window outside the card") << "frmArchivio_Cent_01" << QPoint(4, 4) << true;
    QTest::newRow("the card's background") << "panContainer" << QPoint(2, 2) << true;
    QTest::newRow("the card number's box") << "lblPosizione" << centre << true;
    QTest::newRow("a caption on the section") << "lblCodice" << QPoint(3, 3) << true;
    QTest::newRow("a caption of the lowest row") << "lblNote" << QPoint(3, 3) << true;
    QTest::newRow("the description banner") << "icoDescrizione" << centre << true;
    QTest::newRow("the banner's box, beside the banner") << "bkgNome" << QPoint(3, 40) << false;
    QTest::newRow("the line under the banner") << "linSepara" << QPoint(300, 1) << false;
    QTest::newRow("a field") << "txtCodice" << centre << false;
    QTest::newRow("a combo edit") << "txtRarita" << QPoint(10, 10) << false;
}

// cmdEsci's hint is set first, so that a cleared line and a kept hint can be told apart.
void TestCardEditor::window_backgroundClearsTheHint()
{
    QFETCH(QString, over);
    QFETCH(QPoint, at);
    QFETCH(bool, cleared);
    Editor e;
    // The first row names the window by its object name, so the window itself is the target.
    QWidget *target = over == e.window.objectName() ? &e.window : e.window.findChild<QWidget *>(over);
    QVERIFY2(target, qPrintable(over));
    test::hover(e.window.command(QStringLiteral("cmdEsci")));
    const QString hint = QStringLiteral("Esci da questa schermata di lavoro.");
    QCOMPARE(e.window.panInfo->text(), hint);
    test::hover(target, at);
    QCOMPARE(e.window.panInfo->text(), cleared ? QString() : hint);
}

// Return in the last field wraps to the description. Shift or Ctrl with Return or Enter still
// moves forward. In a combo's edit Return moves on to the next field. No field gains text from the
// keys.
void TestCardEditor::window_enterCyclesThroughTheFields()
{
    Editor e;
    QTest::keyClick(e.window.txtNote, Qt::Key_Return);
    QCOMPARE(e.window.focusWidget(), e.window.txtDescrizione);
    QTest::keyClick(e.window.txtCodice, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(e.window.focusWidget(), e.window.txtNazione);
    QTest::keyClick(e.window.txtQuotazione, Qt::Key_Enter, Qt::ControlModifier);
    QCOMPARE(e.window.focusWidget(), e.window.txtRaffigurazione);
    // Through a combo edit and out of it.
    e.window.txtTiratura->setFocus();
    QTest::keyClick(e.window.txtTiratura, Qt::Key_Return);
    QCOMPARE(e.window.focusWidget(), e.window.txtTipologia);
    QTest::keyClick(e.window.focusWidget(), Qt::Key_Return);
    QCOMPARE(e.window.focusWidget(), e.window.txtMateriale);
    for (int i = 0; i < TfrmArchivio::FieldCount; ++i)
        QCOMPARE(e.window.fieldText(i), QString());
}

// After focus leaves and comes back, the combo marks no item (index -1) but keeps its text. Text
// typed in a combo is not added as an item, since the count stays 12, yet RaccogliScheda reads it.
void TestCardEditor::window_comboKeepsTypedTextAndMarksNoItem()
{
    Editor e;
    QComboBox *combo = e.window.txtCondizioni;
    combo->setCurrentIndex(3);
    QCOMPARE(combo->currentText(), QStringLiteral("Bellissimo (BB)"));
    e.window.txtNote->setFocus();
    combo->setFocus();
    QCOMPARE(combo->currentIndex(), -1);
    QCOMPARE(combo->currentText(), QStringLiteral("Bellissimo (BB)"));

    e.window.txtMateriale->setFocus();
    typeText(e.window.txtMateriale, QStringLiteral("Bimetallica"));
    QTest::keyClick(e.window.focusWidget(), Qt::Key_Return);
    e.window.txtMateriale->setFocus();
    QCOMPARE(e.window.txtMateriale->currentText(), QStringLiteral("Bimetallica"));
    QCOMPARE(e.window.txtMateriale->count(), 12);
    QCOMPARE(e.window.RaccogliScheda().Materiale, QStringLiteral("Bimetallica"));
}

void TestCardEditor::window_cardHelp()
{
    Editor e;
    QString title, text;
    // A zero timer runs inside the modal loop that the click starts. It reads the help window and
    // closes it, which lets the click return.
    QTimer::singleShot(0, [&] {
        auto *help = qobject_cast<TfrmGuida *>(QApplication::activeModalWidget());
        QVERIFY(help);
        title = help->lblTitolo->text();
        text = help->txtGuida->toPlainText();
        help->close();
    });
    e.click("cmdGuida");
    QCOMPARE(title, QStringLiteral("App Catalogo monete."));
    // The help text is compared paragraph by paragraph, split on blank lines.
    QCOMPARE(text.split(QStringLiteral("\n\n")), cardHelpParagraphs());
}

// One row per required field. The index is the first one left empty, and the warning is the one
// expected for it.
void TestCardEditor::save_requiredFieldsInOrder_data()
{
    QTest::addColumn<int>("empty"); // index of the first empty required field
    QTest::addColumn<QString>("warning");
    QTest::newRow("description") << 0
                                 << "Attenzione: per salvare la scheda è necessario indicare la descrizione della moneta.";
    QTest::newRow("code") << 1 << "Attenzione: per salvare la scheda è necessario indicare il codice della moneta.";
    QTest::newRow("country") << 2 << "Attenzione: per salvare la scheda è necessario indicare la nazione della moneta.";
    QTest::newRow("year") << 3
                          << "Attenzione: per salvare la scheda è necessario indicare l'anno di conio della moneta.";
}

// Blanks alone count as empty. Only the first empty field's warning appears, focus moves to that
// field, and no card file is created.
void TestCardEditor::save_requiredFieldsInOrder()
{
    QFETCH(int, empty);
    QFETCH(QString, warning);
    Editor e;
    e.fillRequired();
    // Blanks alone count as empty; the fields after it are empty too and still only one warning comes.
    e.window.setFieldText(empty, QStringLiteral("   "));
    for (int i = empty + 1; i < 4; ++i)
        e.window.setFieldText(i, QString());
    e.dialogs.expectMessageDlg(ModalResult::Ok, warning);
    e.click("cmdSalva");
    VERIFY_DIALOGS_DONE(e.dialogs);
    QCOMPARE(e.dialogs.calls().first().type, MsgDlgType::Warning);
    QCOMPARE(e.window.focusWidget(), e.window.field(empty));
    QVERIFY(!QFileInfo::exists(e.folder.file(kCardFile)));
}

// The first save appends card 1. The record holds trimmed text cut to the field width, so a
// 300-character description becomes 250, while the screen keeps what was typed. The photo is
// stored under number 1. A second save overwrites card 1, and a new card becomes card 2 with the
// 308 × 308 placeholder as its photo.
void TestCardEditor::save_appendsThenOverwrites()
{
    Editor e;
    e.fillRequired();
    // Typed after the existing "Moneta". The record's bytes for these letters are checked just
    // below.
    typeText(e.window.txtDescrizione, QStringLiteral(" à€"));
    e.window.txtNote->setText(QStringLiteral("  graffio sul dritto  "));
    e.window.txtRarita->setEditText(QStringLiteral("Moneta rara (R)"));
    e.window.chkMancolista->setChecked(true);
    e.window.lblDesc03->setText(QString(300, u'd'));
    e.window.setPhoto(solidImage(Qt::blue, QSize(64, 48)));

    e.dialogs.expectMessageDlg(ModalResult::Ok, kInserted);
    e.click("cmdSalva");
    VERIFY_DIALOGS_DONE(e.dialogs);
    QCOMPARE(e.dialogs.calls().first().type, MsgDlgType::Information);
    QCOMPARE(e.window.lblPosizione->text(), QStringLiteral("1"));
    QByteArray bytes = e.cardFile();
    QCOMPARE(bytes.size(), kRecordSize);
    QCOMPARE(fieldBytes(bytes, "Descrizione"), QByteArray("Moneta \xE0\x80"));
    QCOMPARE(fieldBytes(bytes, "Note"), QByteArray("graffio sul dritto"));
    QCOMPARE(fieldBytes(bytes, "Rarita"), QByteArray("Moneta rara (R)"));
    // The flag's bytes for a checked box. After unchecking, the same field holds "No".
    QCOMPARE(fieldBytes(bytes, "Mancolista"), QByteArray("\x53\xEC"));
    QCOMPARE(fieldBytes(bytes, "Desc03"), QByteArray(250, 'd'));
    QCOMPARE(e.window.txtNote->text(), QStringLiteral("  graffio sul dritto  "));
    QCOMPARE(e.window.lblDesc03->text().size(), 300);
    const QImage stored = readPicture(e.photoPath(1));
    QCOMPARE(stored.size(), QSize(64, 48));

    // Saving again rewrites card 1 in place.
    e.window.txtNazione->setText(QStringLiteral("San Marino"));
    e.window.chkMancolista->setChecked(false);
    e.dialogs.expectMessageDlg(ModalResult::Ok, kUpdated);
    e.click("cmdSalva");
    VERIFY_DIALOGS_DONE(e.dialogs);
    bytes = e.cardFile();
    QCOMPARE(bytes.size(), kRecordSize);
    QCOMPARE(fieldBytes(bytes, "Nazione"), QByteArray("San Marino"));
    QCOMPARE(fieldBytes(bytes, "Mancolista"), QByteArray("No"));
    QCOMPARE(e.window.lblPosizione->text(), QStringLiteral("1"));

    // A new card goes after it, with the placeholder as its photo.
    e.click("cmdNuovo");
    e.fillRequired(QStringLiteral("Seconda"));
    e.dialogs.expectMessageDlg(ModalResult::Ok, kInserted);
    e.click("cmdSalva");
    QCOMPARE(e.window.lblPosizione->text(), QStringLiteral("2"));
    QCOMPARE(e.cardFile().size(), 2 * kRecordSize);
    QCOMPARE(readPicture(e.photoPath(2)).size(), QSize(308, 308));
    VERIFY_DIALOGS_DONE(e.dialogs);
}

// Saving card 2 of 3 rewrites only the middle record. Records 1 and 3 match the originals byte for
// byte.
void TestCardEditor::save_overwriteTouchesOnlyItsRecord()
{
    Editor e;
    e.folder.write(kCardFile, cardRecords(3));
    e.window.showCard(cardWith(QStringLiteral("Moneta 2")), 2);
    e.window.txtZecca->setText(QStringLiteral("Roma"));
    e.dialogs.expectMessageDlg(ModalResult::Ok, kUpdated);
    e.click("cmdSalva");
    VERIFY_DIALOGS_DONE(e.dialogs);
    const QByteArray after = e.cardFile();
    QCOMPARE(after.left(kRecordSize), cardRecords(3).left(kRecordSize));
    QCOMPARE(after.mid(2 * kRecordSize), cardRecords(3).mid(2 * kRecordSize));
    QCOMPARE(fieldBytes(after.mid(kRecordSize, kRecordSize), "Zecca"), QByteArray("Roma"));
}

// A directory stands where the card file should be. The save fails with an Error dialog, no number
// is given and no photo is written. The screen keeps its data, and focus goes to btnFocus.
void TestCardEditor::save_cardFileThatCannotBeOpened()
{
    Editor e;
    QVERIFY(QDir().mkdir(e.folder.file(kCardFile)));
    e.fillRequired();
    e.dialogs.expectMessageDlg(ModalResult::Ok, ErroreAccessoArchivio());
    e.click("cmdSalva");
    VERIFY_DIALOGS_DONE(e.dialogs);
    QCOMPARE(e.dialogs.calls().first().type, MsgDlgType::Error);
    QCOMPARE(e.window.lblPosizione->text(), QString());
    QVERIFY(QFileInfo(e.folder.file(kCardFile)).isDir());
    QVERIFY(!QFileInfo::exists(e.photoPath(1)));
    QCOMPARE(e.window.txtDescrizione->text(), QStringLiteral("Moneta"));
    QCOMPARE(e.window.focusWidget(), e.window.btnFocus);
}

void TestCardEditor::save_onAFullDiskLeavesTheCardFileAsItWas()
{
    Editor e;
    // After the failed save the card file equals its two records exactly, so nothing of the
    // partial third record remains.
    e.folder.write(kCardFile, cardRecords(2));
    e.fillRequired(QStringLiteral("Terza"));
    e.dialogs.expectMessageDlg(ModalResult::Ok, ErroreAccessoArchivio());
    {
        // Room for part of the third record only.
        const test::FileSizeLimit full(8192);
        e.click("cmdSalva");
    }
    VERIFY_DIALOGS_DONE(e.dialogs);
    QCOMPARE(e.dialogs.calls().first().type, MsgDlgType::Error);
    QCOMPARE(e.cardFile().size(), 2 * test::kRecordSize);
    QCOMPARE(e.cardFile(), cardRecords(2));
    QCOMPARE(e.window.lblPosizione->text(), QString());
    QVERIFY(!QFileInfo::exists(e.photoPath(3)));

    // With room again the same card is saved as card 3, right after card 2.
    e.dialogs.expectMessageDlg(ModalResult::Ok, kInserted);
    e.click("cmdSalva");
    VERIFY_DIALOGS_DONE(e.dialogs);
    QCOMPARE(e.window.lblPosizione->text(), QStringLiteral("3"));
    QCOMPARE(e.cardFile().left(2 * test::kRecordSize), cardRecords(2));
    QCOMPARE(e.cardFile().size(), 3 * test::kRecordSize);
    QCOMPARE(fieldBytes(e.cardFile().mid(2 * test::kRecordSize), "Descrizione"), QByteArray("Terza"));
}

void TestCardEditor::save_cardNoLongerInTheFileIsAppended_data()
{
    QTest::addColumn<int>("left"); // cards left in the file once it is cut
    QTest::newRow("file cut to 3 cards") << 3;
    QTest::newRow("file cut to 0 cards") << 0;
}

void TestCardEditor::save_cardNoLongerInTheFileIsAppended()
{
    // Card 5 of 8 on screen, then the file is cut outside the program (a
    // backup put back): the save appends the card with its edits after the
    // last card left, as a new card, and no card of zero bytes appears.
    QFETCH(int, left);
    Editor e;
    e.folder.write(kCardFile, cardRecords(8));
    e.click("cmdPrimo");
    for (int i = 0; i < 4; ++i)
        e.click("cmdAvanti");
    QCOMPARE(e.window.lblPosizione->text(), QStringLiteral("5"));
    QCOMPARE(e.window.txtDescrizione->text(), QStringLiteral("Moneta 5"));
    typeText(e.window.txtNote, QStringLiteral("graffio"));
    e.window.setPhoto(solidImage(Qt::red, QSize(41, 29)));
    // The file is cut while the editor still shows card 5. With left 3 the save appends card 4;
    // with 0 it appends card 1. Photo 5 is never written.
    QVERIFY(QFile::resize(e.folder.file(kCardFile), left * kRecordSize));

    e.dialogs.expectMessageDlg(ModalResult::Ok, kInserted);
    e.click("cmdSalva");
    VERIFY_DIALOGS_DONE(e.dialogs);
    const QString number = QString::number(left + 1);
    QCOMPARE(e.window.lblPosizione->text(), number);
    const QByteArray bytes = e.cardFile();
    QCOMPARE(bytes.size(), (left + 1) * kRecordSize);
    QCOMPARE(bytes.left(left * kRecordSize), cardRecords(left));
    const TSchedaMoneta saved = TSchedaMoneta::decode(bytes.mid(left * kRecordSize));
    QCOMPARE(saved.Descrizione, QStringLiteral("Moneta 5"));
    QCOMPARE(saved.Note, QStringLiteral("graffio"));
    QCOMPARE(QImageReader(e.photoPath(left + 1)).size(), QSize(41, 29));
    QVERIFY(!QFileInfo::exists(e.photoPath(5)));

    // From now on it is that card: a second save overwrites it.
    e.dialogs.expectMessageDlg(ModalResult::Ok, kUpdated);
    e.click("cmdSalva");
    VERIFY_DIALOGS_DONE(e.dialogs);
    QCOMPARE(e.window.lblPosizione->text(), number);
    QCOMPARE(e.cardFile(), bytes);
}

void TestCardEditor::save_cardFileLockedElsewhereFailsWithinASecond_data()
{
    QTest::addColumn<bool>("otherProcess"); // else another opening of the file in this process
    QTest::addColumn<QString>("label");
    QTest::newRow("another opening, new card") << false << QString();
    QTest::newRow("another opening, card 2") << false << QStringLiteral("2");
    QTest::newRow("another process, new card") << true << QString();
    QTest::newRow("another process, card 2") << true << QStringLiteral("2");
}

void TestCardEditor::save_cardFileLockedElsewhereFailsWithinASecond()
{
    // Another program holds the card file locked: the save waits a second at
    // most, then fails with the access error, and the file keeps its bytes.
    QFETCH(bool, otherProcess);
    QFETCH(QString, label);
    Editor e;
    e.folder.write(kCardFile, cardRecords(3));
    QFile opened(e.folder.file(kCardFile));
    QProcess holder;
    // With otherProcess, a shell opens the card file on fd 9, where "$0" is the path passed after
    // the script. It takes an exclusive flock, prints "held", then sleeps with the lock kept.
    if (otherProcess) {
        if (QStandardPaths::findExecutable(QStringLiteral("flock")).isEmpty())
            QSKIP("no flock command here");
        // The shell holds the file open and locked, then becomes the sleep
        // that keeps it so: killing the process lets go of the lock.
        holder.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"),
                                                 QStringLiteral("exec 9<\"$0\" && flock -x 9 && echo held && exec sleep 30"),
                                                 e.folder.file(kCardFile)});
        // Waits for "held", which the shell prints only after flock returns, so the lock is in
        // place before the save starts.
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readLine(), QByteArray("held\n"));
    } else {
        QVERIFY(opened.open(QIODevice::ReadOnly));
        // A second opening in this process. flock locks belong to the open file description, so
        // the editor's own opening conflicts with this one.
        QCOMPARE(::flock(opened.handle(), LOCK_EX | LOCK_NB), 0);
    }
    e.fillRequired(QStringLiteral("Non salvata"));
    e.window.lblPosizione->setText(label);
    e.dialogs.expectMessageDlg(ModalResult::Ok, ErroreAccessoArchivio());
    QElapsedTimer waited;
    waited.start();
    e.click("cmdSalva");
    const qint64 elapsed = waited.elapsed();
    VERIFY_DIALOGS_DONE(e.dialogs);
    // The limit is 2000 ms, which allows for the one-second wait plus the time the save itself
    // takes.
    QVERIFY2(elapsed < 2000, qPrintable(QStringLiteral("the save took %1 ms").arg(elapsed)));
    QCOMPARE(e.dialogs.calls().first().type, MsgDlgType::Error);
    // The label is kept whether the card was new or card 2. No record is changed and no photo 4 is
    // written.
    QCOMPARE(e.window.lblPosizione->text(), label);
    QCOMPARE(e.cardFile(), cardRecords(3));
    QVERIFY(!QFileInfo::exists(e.photoPath(4)));
    if (otherProcess) {
        holder.kill();
        holder.waitForFinished();
    }
}

// A plain file stands where the photo folder should be. The record is still saved and reported
// first; a second Warning then mentions the photo, and the new photo stays on screen.
void TestCardEditor::save_photoThatCannotBeStoredStaysOnScreen()
{
    Editor e;
    // A file where the photo folder should be.
    e.folder.write(QStringLiteral("Foto_Monete"), "not a folder");
    e.fillRequired();
    e.window.setPhoto(solidImage(Qt::green));
    e.dialogs.expectMessageDlg(ModalResult::Ok, kInserted);
    e.dialogs.expectMessageDlg(ModalResult::Ok);
    e.click("cmdSalva");
    VERIFY_DIALOGS_DONE(e.dialogs);
    const test::DialogCall warning = e.dialogs.calls().at(1);
    QCOMPARE(warning.type, MsgDlgType::Warning);
    QVERIFY(warning.text.startsWith(QStringLiteral("Attenzione:")));
    QVERIFY(warning.text.contains(QStringLiteral("foto")));
    QCOMPARE(e.cardFile().size(), kRecordSize);
    QCOMPARE(e.window.lblPosizione->text(), QStringLiteral("1"));
    QVERIFY(sameColour(e.window.photo(), Qt::green));
}

// The first save stores a yellow photo. The second save's limit leaves room for the record and for
// about the old photo's size, but not for a noisy 600 × 600 JPEG. The old photo file keeps its
// bytes, no second file is left, and the noisy picture stays on screen.
void TestCardEditor::save_failedPhotoWriteKeepsThePreviousPhoto()
{
    Editor e;
    e.fillRequired();
    e.window.setPhoto(solidImage(Qt::yellow, QSize(200, 200)));
    e.dialogs.expectMessageDlg(ModalResult::Ok, kInserted);
    e.click("cmdSalva");
    const QByteArray before = e.folder.read(QStringLiteral("Foto_Monete/Moneta_Cent_01_1.jpg"));
    QVERIFY(!before.isEmpty());

    // Room for the record, not for a new photo.
    const QImage noisy = noisyImage(QSize(600, 600));
    e.window.setPhoto(noisy);
    e.dialogs.expectMessageDlg(ModalResult::Ok, kUpdated);
    e.dialogs.expectMessageDlg(ModalResult::Ok);
    {
        const test::FileSizeLimit limit(kRecordSize + before.size() + 1000);
        e.click("cmdSalva");
    }
    VERIFY_DIALOGS_DONE(e.dialogs);
    QCOMPARE(e.folder.read(QStringLiteral("Foto_Monete/Moneta_Cent_01_1.jpg")), before);
    QCOMPARE(QDir(e.folder.file(QStringLiteral("Foto_Monete"))).entryList(QDir::Files).size(), 1);
    QCOMPARE(e.window.photo(), noisy);
}

// After a save, focus sits on the hidden btnFocus. Shift+Return there changes nothing, and Space
// empties the screen but not the stored record.
void TestCardEditor::save_thenEnterEmptiesOnlyTheScreen()
{
    Editor e;
    e.fillRequired(QStringLiteral("Da tenere"));
    e.dialogs.expectMessageDlg(ModalResult::Ok, kInserted);
    e.click("cmdSalva");
    QCOMPARE(e.window.focusWidget(), e.window.btnFocus);
    QTest::keyClick(e.window.btnFocus, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(e.window.txtDescrizione->text(), QStringLiteral("Da tenere"));
    QTest::keyClick(e.window.btnFocus, Qt::Key_Space);
    QCOMPARE(e.window.txtDescrizione->text(), QString());
    QCOMPARE(fieldBytes(e.cardFile(), "Descrizione"), QByteArray("Da tenere"));
    // Tab from there goes on into the card, never back to the hidden button.
    QCOMPARE(e.window.btnFocus->focusPolicy(), Qt::NoFocus);
    VERIFY_DIALOGS_DONE(e.dialogs);
}

// A card not yet inserted cannot be duplicated. Only the warning appears, and the data stays on
// screen.
void TestCardEditor::duplicate_onANewCardOnlyWarns()
{
    Editor e;
    e.fillRequired();
    e.dialogs.expectMessageDlg(
        ModalResult::Ok,
        QStringLiteral("Attenzione: la duplicazione di una scheda può avvenire soltanto dopo che questa è stata "
                       "inserita in archivio."));
    e.click("cmdDuplica");
    VERIFY_DIALOGS_DONE(e.dialogs);
    QCOMPARE(e.window.txtDescrizione->text(), QStringLiteral("Moneta"));
}

// Duplicating card 5 keeps its fields and want-list flag but drops the attachments, the number and
// the photo. Saving the copy then appends it as card 6 with an empty File01.
void TestCardEditor::duplicate_makesANewCardWithTheSameData()
{
    Editor e;
    e.folder.write(kCardFile, cardRecords(5));
    TSchedaMoneta five = cardWith(QStringLiteral("Moneta 5"), wantListYes());
    five.File01 = QStringLiteral("bordo.jpg");
    five.Desc01 = QStringLiteral("Il bordo");
    e.window.showCard(five, 5);
    e.window.setPhoto(solidImage(Qt::red));
    e.dialogs.expectMessageDlg(ModalResult::Ok,
                               QStringLiteral("E' ora possibile apportare le proprie modifiche alla scheda corrente.\n\r\n\r"
                                              "Al termine premere Salva per inserire la scheda in archivio."));
    e.click("cmdDuplica");
    VERIFY_DIALOGS_DONE(e.dialogs);
    QCOMPARE(e.window.txtDescrizione->text(), QStringLiteral("Moneta 5"));
    QVERIFY(e.window.chkMancolista->isChecked());
    QCOMPARE(e.window.lblFile01->text(), QString());
    QCOMPARE(e.window.lblDesc01->text(), QString());
    QCOMPARE(e.window.lblPosizione->text(), QString());
    QVERIFY(e.showsPlaceholder());
    QCOMPARE(e.window.focusWidget(), e.window.txtDescrizione);

    e.dialogs.expectMessageDlg(ModalResult::Ok, kInserted);
    e.click("cmdSalva");
    QCOMPARE(e.window.lblPosizione->text(), QStringLiteral("6"));
    const QByteArray bytes = e.cardFile();
    QCOMPARE(bytes.left(5 * kRecordSize), cardRecords(5));
    QCOMPARE(fieldBytes(bytes.mid(5 * kRecordSize), "File01"), QByteArray());
    QCOMPARE(fieldBytes(bytes.mid(5 * kRecordSize), "Mancolista"), QByteArray("\x53\xEC"));
}

// New empties the card without a question, even when there are unsaved edits.
void TestCardEditor::new_emptiesWithoutAsking()
{
    Editor e;
    e.window.showCard(cardWith(QStringLiteral("Moneta 3")), 3);
    e.window.txtNote->setText(QStringLiteral("modifica non salvata"));
    e.click("cmdNuovo");
    VERIFY_DIALOGS_DONE(e.dialogs);
    QCOMPARE(e.window.txtNote->text(), QString());
    QCOMPARE(e.window.lblPosizione->text(), QString());
    QCOMPARE(e.window.focusWidget(), e.window.txtDescrizione);
}

// Each row starts from a label (empty means a new card) and gives the label expected after the
// command. With 3 cards, label 4 and Previous gives 3; label 5 gives an access error and keeps 5.
// Next from 3 or from 9 keeps the label without a dialog. First ignores a label that is text.
void TestCardEditor::navigate_overThreeCards_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("expected"); // the label afterwards
    QTest::addColumn<bool>("accessError");
    QTest::newRow("first from new") << "" << "cmdPrimo" << "1" << false;
    QTest::newRow("last from new") << "" << "cmdUltimo" << "3" << false;
    QTest::newRow("next from new") << "" << "cmdAvanti" << "1" << false;
    QTest::newRow("previous from new") << "" << "cmdIndietro" << "1" << false;
    QTest::newRow("next from 1") << "1" << "cmdAvanti" << "2" << false;
    QTest::newRow("next at the last") << "3" << "cmdAvanti" << "3" << false;
    QTest::newRow("next beyond the end") << "9" << "cmdAvanti" << "9" << false;
    QTest::newRow("previous from 2") << "2" << "cmdIndietro" << "1" << false;
    QTest::newRow("previous at 1") << "1" << "cmdIndietro" << "1" << false;
    QTest::newRow("previous from count + 1") << "4" << "cmdIndietro" << "3" << false;
    QTest::newRow("previous from count + 2") << "5" << "cmdIndietro" << "5" << true;
    QTest::newRow("next from 0") << "0" << "cmdAvanti" << "1" << false;
    QTest::newRow("previous from 0") << "0" << "cmdIndietro" << "0" << true;
    QTest::newRow("next from negative") << "-2" << "cmdAvanti" << "-2" << true;
    QTest::newRow("next from text") << "abc" << "cmdAvanti" << "abc" << true;
    QTest::newRow("previous from text") << "abc" << "cmdIndietro" << "abc" << true;
    QTest::newRow("first ignores text") << "abc" << "cmdPrimo" << "1" << false;
    QTest::newRow("last from 1") << "1" << "cmdUltimo" << "3" << false;
}

// When the label changes, the screen shows card "Moneta N" and the unsaved note is gone. Otherwise
// the screen is untouched. Moving never changes the card file.
void TestCardEditor::navigate_overThreeCards()
{
    QFETCH(QString, label);
    QFETCH(QString, command);
    QFETCH(QString, expected);
    QFETCH(bool, accessError);
    Editor e;
    e.folder.write(kCardFile, cardRecords(3));
    e.window.lblPosizione->setText(label);
    e.window.txtNote->setText(QStringLiteral("sullo schermo"));
    if (accessError)
        e.dialogs.expectMessageDlg(ModalResult::Ok, ErroreAccessoArchivio());
    e.click(command.toLatin1().constData());
    VERIFY_DIALOGS_DONE(e.dialogs);
    QCOMPARE(e.window.lblPosizione->text(), expected);
    if (expected != label) {
        QCOMPARE(e.window.txtDescrizione->text(), QStringLiteral("Moneta ") + expected);
        QCOMPARE(e.window.txtNote->text(), QString());
    } else {
        QCOMPARE(e.window.txtNote->text(), QStringLiteral("sullo schermo"));
    }
    QCOMPARE(e.cardFile(), cardRecords(3));
}

// A missing card file, or one shorter than a single record. Each row says whether the no-cards
// message appears and what the label becomes.
void TestCardEditor::navigate_emptyOrMissingFile_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("emptyMessage");
    QTest::newRow("missing: first") << false << "" << "cmdPrimo" << "" << true;
    QTest::newRow("missing: previous at 1") << false << "1" << "cmdIndietro" << "1" << false;
    QTest::newRow("short file: next empties the label") << true << "2" << "cmdAvanti" << "" << true;
    QTest::newRow("short file: next from new") << true << "" << "cmdAvanti" << "" << true;
    QTest::newRow("short file: last keeps the label") << true << "2" << "cmdUltimo" << "2" << true;
    QTest::newRow("short file: previous keeps the label") << true << "5" << "cmdIndietro" << "5" << true;
    QTest::newRow("short file: previous from text") << true << "abc" << "cmdIndietro" << "abc" << true;
}

void TestCardEditor::navigate_emptyOrMissingFile()
{
    QFETCH(bool, fileExists);
    QFETCH(QString, label);
    QFETCH(QString, command);
    QFETCH(QString, expected);
    QFETCH(bool, emptyMessage);
    Editor e;
    if (fileExists)
        e.folder.write(kCardFile, QByteArray(100, 'x')); // shorter than one record
    e.window.lblPosizione->setText(label);
    if (emptyMessage)
        e.dialogs.expectMessageDlg(ModalResult::Ok, kEmpty);
    e.click(command.toLatin1().constData());
    VERIFY_DIALOGS_DONE(e.dialogs);
    if (emptyMessage)
        QCOMPARE(e.dialogs.calls().first().type, MsgDlgType::Information);
    QCOMPARE(e.window.lblPosizione->text(), expected);
    // The card file exists afterwards in every row, including the rows that started without it.
    QVERIFY(QFileInfo::exists(e.folder.file(kCardFile)));
}

// 100 trailing bytes are less than one record and never count as a card. Last is card 2, and Next
// from 2 stays on card 2.
void TestCardEditor::navigate_strayBytesAreNeverShown()
{
    Editor e;
    e.folder.write(kCardFile, cardRecords(2) + QByteArray(100, '\x41'));
    e.click("cmdUltimo");
    QCOMPARE(e.window.lblPosizione->text(), QStringLiteral("2"));
    e.click("cmdAvanti");
    QCOMPARE(e.window.lblPosizione->text(), QStringLiteral("2"));
    QCOMPARE(e.window.txtDescrizione->text(), QStringLiteral("Moneta 2"));
    VERIFY_DIALOGS_DONE(e.dialogs);
}

// With a directory in place of the card file, every move command raises the access error and
// leaves card 2 on screen.
void TestCardEditor::navigate_cardFileThatCannotBeOpened()
{
    Editor e;
    QVERIFY(QDir().mkdir(e.folder.file(kCardFile)));
    e.window.showCard(cardWith(QStringLiteral("A schermo")), 2);
    for (const char *command : {"cmdPrimo", "cmdIndietro", "cmdAvanti", "cmdUltimo"}) {
        e.dialogs.expectMessageDlg(ModalResult::Ok, ErroreAccessoArchivio());
        e.click(command);
        VERIFY_DIALOGS_DONE(e.dialogs);
        QCOMPARE(e.window.lblPosizione->text(), QStringLiteral("2"));
        QCOMPARE(e.window.txtDescrizione->text(), QStringLiteral("A schermo"));
    }
    QVERIFY(QFileInfo(e.folder.file(kCardFile)).isDir());
}

// Reading a card trims the description and the attachment names, and keeps a combo text that is
// not one of its items. It sets the want-list flag and loads the stored photo at its own size.
void TestCardEditor::navigate_copiesTheCardAndItsPhoto()
{
    Editor e;
    TSchedaMoneta first = cardWith(QStringLiteral("  Prima  "), wantListYes());
    first.Contorno = QStringLiteral("Bordo fuori lista");
    first.File02 = QStringLiteral(" nota.pdf ");
    e.folder.write(kCardFile, first.encode() + cardWith(QStringLiteral("Seconda")).encode());
    QVERIFY(QDir().mkdir(e.folder.file(QStringLiteral("Foto_Monete"))));
    QVERIFY(solidImage(Qt::magenta, QSize(90, 60)).save(e.photoPath(1)));

    e.click("cmdPrimo");
    QCOMPARE(e.window.txtDescrizione->text(), QStringLiteral("Prima"));
    QCOMPARE(e.window.txtContorno->currentText(), QStringLiteral("Bordo fuori lista"));
    QCOMPARE(e.window.lblFile02->text(), QStringLiteral("nota.pdf"));
    QVERIFY(e.window.chkMancolista->isChecked());
    QCOMPARE(e.window.photo().size(), QSize(90, 60));

    // Card 2 has no photo file: the placeholder, with no message.
    e.click("cmdAvanti");
    QVERIFY(!e.window.chkMancolista->isChecked());
    QVERIFY(e.showsPlaceholder());
    VERIFY_DIALOGS_DONE(e.dialogs);
}

// Card 1's flag checks the box. Card 2's empty flag leaves it checked. After the box is unchecked,
// card 3's "sì" leaves it unchecked, so a flag other than the checked value does not change the
// box.
void TestCardEditor::navigate_unknownFlagKeepsTheCheckBox()
{
    Editor e;
    e.folder.write(kCardFile, cardWith(QStringLiteral("Uno"), wantListYes()).encode()
                                  + cardWith(QStringLiteral("Due"), QString()).encode()
                                  + cardWith(QStringLiteral("Tre"), QStringLiteral("sì")).encode());
    e.click("cmdPrimo");
    QVERIFY(e.window.chkMancolista->isChecked());
    e.click("cmdAvanti");
    QVERIFY(e.window.chkMancolista->isChecked());
    e.window.chkMancolista->setChecked(false);
    e.click("cmdAvanti");
    QVERIFY(!e.window.chkMancolista->isChecked());
}

// A cancelled dialog keeps the placeholder. A loaded BMP is shown but not stored until the card is
// saved. The next dialog opens on the last file chosen. On save, the photo is stored as JPEG at
// 120 × 80 under card 1.
void TestCardEditor::photo_loadFromFile()
{
    Editor e;
    const QString bmp = e.folder.file(QStringLiteral("moneta.bmp"));
    QVERIFY(solidImage(Qt::cyan, QSize(120, 80)).save(bmp));

    e.dialogs.expectOpenFile(QString()); // cancelled
    e.click("btnCaricaFoto");
    QVERIFY(e.showsPlaceholder());
    const FileDialogRequest asked = e.dialogs.lastFileDialog();
    QCOMPARE(asked.title, QStringLiteral("Selezionare un file di immagine in formato Jpeg o Bitmap."));
    QCOMPARE(asked.filter, QStringLiteral("Immagine JPEG (*.jpg; *.jpeg)|*.jpg;*.jpeg|Immagine Bitmap (*.bmp)|*.bmp"));

    e.dialogs.expectOpenFile(bmp);
    e.click("btnCaricaFoto");
    QVERIFY(sameColour(e.window.photo(), Qt::cyan));
    QVERIFY(!QFileInfo::exists(e.photoPath(1)));
    e.dialogs.expectOpenFile(QString());
    e.click("btnCaricaFoto");
    QCOMPARE(e.dialogs.lastFileDialog().fileName, bmp);

    // Stored as JPEG under the card's number once the card is saved.
    e.fillRequired();
    e.dialogs.expectMessageDlg(ModalResult::Ok, kInserted);
    e.click("cmdSalva");
    VERIFY_DIALOGS_DONE(e.dialogs);
    QCOMPARE(QImageReader(e.photoPath(1)).format(), QByteArray("jpeg"));
    QCOMPARE(QImageReader(e.photoPath(1)).size(), QSize(120, 80));
}

// The truncated JPEG is the first half of a valid noisy 300 × 300 JPEG.
void TestCardEditor::photo_loadOfABrokenFileChangesNothing_data()
{
    QTest::addColumn<QByteArray>("content");
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        noisyImage(QSize(300, 300)).save(&buffer, "JPG");
    }
    QTest::newRow("truncated JPEG") << jpeg.left(jpeg.size() / 2);
    QTest::newRow("text file") << QByteArray("this is not a picture");
    QTest::newRow("empty file") << QByteArray();
}

// Loading any broken file leaves the red 40 × 30 picture on screen and raises no dialog.
void TestCardEditor::photo_loadOfABrokenFileChangesNothing()
{
    QFETCH(QByteArray, content);
    Editor e;
    e.window.setPhoto(solidImage(Qt::red));
    e.folder.write(QStringLiteral("rotta.jpg"), content);
    e.dialogs.expectOpenFile(e.folder.file(QStringLiteral("rotta.jpg")));
    e.click("btnCaricaFoto");
    VERIFY_DIALOGS_DONE(e.dialogs);
    QVERIFY(sameColour(e.window.photo(), Qt::red));
    QCOMPARE(e.window.photo().size(), QSize(40, 30));
}

// The export dialog proposes Foto.jpg and asks before overwriting. The file is written as JPEG,
// and the store folder is not created.
void TestCardEditor::photo_saveToFile()
{
    Editor e;
    e.window.setPhoto(solidImage(Qt::darkGreen, QSize(50, 50)));
    const QString target = e.folder.file(QStringLiteral("esportata.jpg"));
    e.dialogs.expectSaveFile(target);
    e.click("btnSalvaFoto");
    VERIFY_DIALOGS_DONE(e.dialogs);
    const FileDialogRequest asked = e.dialogs.lastFileDialog();
    QCOMPARE(asked.title, QStringLiteral("Selezionare la cartella in cui si desidera salvare il file Jpeg."));
    QCOMPARE(asked.filter, QStringLiteral("File Jpeg (*.jpg)|*.jpg"));
    QCOMPARE(asked.fileName, QStringLiteral("Foto.jpg"));
    QVERIFY(asked.confirmOverwrite);
    QCOMPARE(QImageReader(target).format(), QByteArray("jpeg"));
    QVERIFY(!QFileInfo::exists(e.folder.file(QStringLiteral("Foto_Monete"))));
}

// The first target lies under a regular file, and the second has an extension with no image
// format. Each raises the warning and leaves the picture unchanged.
void TestCardEditor::photo_failedExportKeepsThePicture()
{
    Editor e;
    e.window.setPhoto(solidImage(Qt::darkBlue));
    e.folder.write(QStringLiteral("file"), "x");
    for (const QString &target : {e.folder.file(QStringLiteral("file/foto.jpg")),
                                  e.folder.file(QStringLiteral("foto.senzaformato"))}) {
        e.dialogs.expectSaveFile(target);
        e.dialogs.expectMessageDlg(ModalResult::Ok,
                                   QStringLiteral("Attenzione: non è stato possibile salvare la foto nel file indicato."));
        e.click("btnSalvaFoto");
        VERIFY_DIALOGS_DONE(e.dialogs);
        QVERIFY(sameColour(e.window.photo(), Qt::darkBlue));
    }
}

void TestCardEditor::photo_clearAndZoom()
{
    Editor e;
    e.window.setPhoto(solidImage(Qt::red, QSize(80, 60)));
    QImage zoomed;
    bool closedByClick = false;
    // A zero timer runs inside the zoom window's modal loop. It records the shown image and clicks
    // the photo, closing the window itself if the click did not, so the loop always ends.
    QTimer::singleShot(0, [&] {
        auto *zoom = qobject_cast<TfrmZoom *>(QApplication::activeModalWidget());
        QVERIFY(zoom);
        QCOMPARE(zoom->windowTitle(), QStringLiteral(" Fai clic sulla foto per chiudere questa finestra"));
        zoomed = zoom->imgFoto->image();
        QTest::mouseClick(zoom->imgFoto, Qt::LeftButton);
        closedByClick = !zoom->isVisible();
        if (!closedByClick)
            zoom->close();
    });
    e.click("btnZoomFoto");
    QCOMPARE(zoomed, solidImage(Qt::red, QSize(80, 60)));
    QVERIFY(closedByClick);
    // The zoom window is not left behind as a child of the editor.
    QVERIFY(e.window.findChildren<TfrmZoom *>().isEmpty());

    e.click("btnCancFoto");
    QVERIFY(e.showsPlaceholder());
    VERIFY_DIALOGS_DONE(e.dialogs);
}

void TestCardEditor::window_comboStoresWhatIsTyped_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("picked"); // an item then picked from the list, if any
    QTest::addColumn<QByteArray>("stored");
    // Typed text is stored exactly as typed, even when it begins an item or matches one in another
    // case. Picking from the list after typing stores the picked item.
    QTest::newRow("start of an item") << "Tipologia" << "Moneta" << "" << QByteArray("Moneta");
    QTest::newRow("two letters") << "Materiale" << "ar" << "" << QByteArray("ar");
    QTest::newRow("an item in lower case") << "Materiale" << "argento" << "" << QByteArray("argento");
    QTest::newRow("an item without its grade") << "Rarita" << "Moneta rara" << "" << QByteArray("Moneta rara");
    QTest::newRow("typed, then picked") << "Contorno" << "Li" << "Liscio con scanalatura"
                                        << QByteArray("Liscio con scanalatura");
}

// Return in the combo moves focus away. The saved field bytes and the combo's text both equal the
// expected value.
void TestCardEditor::window_comboStoresWhatIsTyped()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, picked);
    QFETCH(QByteArray, stored);
    Editor e;
    e.fillRequired();
    auto *combo = e.window.findChild<QComboBox *>(QStringLiteral("txt") + field);
    QVERIFY(combo);
    typeText(combo, typed);
    if (!picked.isEmpty()) {
        combo->showPopup();
        QAbstractItemView *list = combo->view();
        // Selects the picked item's row in the open list, and Return on the list accepts it.
        list->setCurrentIndex(list->model()->index(combo->findText(picked), 0));
        QTest::keyClick(list, Qt::Key_Return);
    }
    QTest::keyClick(combo, Qt::Key_Return);
    QVERIFY(e.window.focusWidget() != combo);
    e.dialogs.expectMessageDlg(ModalResult::Ok, kInserted);
    e.click("cmdSalva");
    VERIFY_DIALOGS_DONE(e.dialogs);
    QCOMPARE(fieldBytes(e.cardFile(), field.toLatin1().constData()), stored);
    QCOMPARE(combo->currentText(), QString::fromLatin1(stored));
}

void TestCardEditor::save_photoKeepsItsBytesAndIsWrittenOnce()
{
    Editor e;
    // A JPEG as a camera writes it. It is stored byte for byte, with no decoding and encoding in
    // between.
    const QByteArray camera = test::jpegBytes(QSize(900, 600), {.quality = 95});
    e.folder.write(QStringLiteral("camera.jpg"), camera);
    e.dialogs.expectOpenFile(e.folder.file(QStringLiteral("camera.jpg")));
    e.click("btnCaricaFoto");
    e.fillRequired();
    e.dialogs.expectMessageDlg(ModalResult::Ok, kInserted);
    e.click("cmdSalva");
    VERIFY_DIALOGS_DONE(e.dialogs);
    QCOMPARE(e.folder.read(QStringLiteral("Foto_Monete/Moneta_Cent_01_1.jpg")), camera);

    // Saved again as it is on screen, then read back and saved: only the
    // record is written. A photo file written now would fail and be reported.
    {
        const test::FileSizeLimit limit(test::kRecordSize + 512);
        e.window.txtZecca->setText(QStringLiteral("Roma"));
        e.dialogs.expectMessageDlg(ModalResult::Ok, kUpdated);
        e.click("cmdSalva");
        e.click("cmdPrimo");
        e.dialogs.expectMessageDlg(ModalResult::Ok, kUpdated);
        e.click("cmdSalva");
    }
    VERIFY_DIALOGS_DONE(e.dialogs);
    QCOMPARE(fieldBytes(e.cardFile(), "Zecca"), QByteArray("Roma"));
    QCOMPARE(e.folder.read(QStringLiteral("Foto_Monete/Moneta_Cent_01_1.jpg")), camera);

    // A BMP is encoded at its first save and not again.
    const QString bmp = e.folder.file(QStringLiteral("scansione.bmp"));
    QVERIFY(test::detailedPicture(QSize(300, 200)).save(bmp));
    e.dialogs.expectOpenFile(bmp);
    e.click("btnCaricaFoto");
    e.dialogs.expectMessageDlg(ModalResult::Ok, kUpdated);
    e.click("cmdSalva");
    const QByteArray encoded = e.folder.read(QStringLiteral("Foto_Monete/Moneta_Cent_01_1.jpg"));
    QCOMPARE(QImageReader(e.photoPath(1)).size(), QSize(300, 200));
    {
        const test::FileSizeLimit limit(test::kRecordSize + 512);
        e.dialogs.expectMessageDlg(ModalResult::Ok, kUpdated);
        e.click("cmdSalva");
    }
    VERIFY_DIALOGS_DONE(e.dialogs);
    QCOMPARE(e.folder.read(QStringLiteral("Foto_Monete/Moneta_Cent_01_1.jpg")), encoded);

    // A store deleted outside the program gets the photo back at the next save.
    QVERIFY(QDir(e.folder.file(QStringLiteral("Foto_Monete"))).removeRecursively());
    // After the photo store is deleted, the next save writes the same encoded bytes again.
    e.dialogs.expectMessageDlg(ModalResult::Ok, kUpdated);
    e.click("cmdSalva");
    VERIFY_DIALOGS_DONE(e.dialogs);
    QCOMPARE(e.folder.read(QStringLiteral("Foto_Monete/Moneta_Cent_01_1.jpg")), encoded);
}

// A card saved without a photo stores the 308 × 308 placeholder and reads it back from a JPEG
// file. The placeholder's corners are fully transparent, but the stored photo's corners are near
// white, with every channel above 240.
void TestCardEditor::save_cardWithoutPhotoStoresThePlaceholderAsShown()
{
    Editor e;
    e.fillRequired();
    e.dialogs.expectMessageDlg(ModalResult::Ok, kInserted);
    e.click("cmdSalva");
    e.click("cmdPrimo");
    VERIFY_DIALOGS_DONE(e.dialogs);
    QVERIFY(e.window.cardPhoto().isJpegFile()); // read back from the store
    const QImage shown = e.window.photo();
    QCOMPARE(shown.size(), QSize(308, 308));
    // The placeholder's transparent rounded corners show the white frame behind them.
    QCOMPARE(e.window.imgBianco->image().pixelColor(1, 1).alpha(), 0);
    for (const QPoint corner : {QPoint(1, 1), QPoint(306, 1), QPoint(1, 306), QPoint(306, 306)}) {
        const QColor c = shown.pixelColor(corner);
        QVERIFY2(qMin(qMin(c.red(), c.green()), c.blue()) > 240, qPrintable(c.name()));
    }
}

void TestCardEditor::save_twoRunningCopiesNeverShareACard()
{
    // Two copies of the program on one folder, each saving 200 new cards at
    // the same time: every card gets a number of its own, and its photo is
    // its own card's.
    constexpr int kEach = 200;
    test::TestFolder folder;
    const QStringList tags{QStringLiteral("A"), QStringLiteral("B")};
    std::vector<std::unique_ptr<QProcess>> copies;
    for (const QString &tag : tags) {
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // A helper program whose path is set at build time. Its arguments are the folder, the tag
        // and the number of cards to save.
        process->start(QStringLiteral(CALVETRA_APPENDING_EDITOR), {folder.path(), tag, QString::number(kEach)});
        QVERIFY(process->waitForStarted());
        copies.push_back(std::move(process));
    }
    // Both copies must report "ready" before either gets "go", so their saves run at the same
    // time.
    for (const auto &process : copies) {
        while (!process->canReadLine())
            QVERIFY2(process->waitForReadyRead(60000), "an editor process never got ready");
        QCOMPARE(process->readLine(), QByteArray("ready\n"));
    }
    for (const auto &process : copies)
        process->write("go\n");
    for (const auto &process : copies)
        QVERIFY(process->waitForBytesWritten());
    for (const auto &process : copies) {
        QVERIFY(process->waitForFinished(120000));
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(process->exitCode(), 0);
    }

    const QByteArray bytes = folder.read(kCardFile);
    // The file holds exactly 400 records, one for each card saved by the two copies.
    QCOMPARE(bytes.size(), 2 * kEach * kRecordSize);
    QSet<QString> seen;
    for (int n = 1; n <= 2 * kEach; ++n) {
        const QString description = TSchedaMoneta::decode(bytes.mid((n - 1) * kRecordSize, kRecordSize)).Descrizione;
        QVERIFY2(!seen.contains(description), qPrintable(description + QStringLiteral(" saved twice")));
        seen.insert(description);
        // Splits the description at its blank. "B 7" gives tag B and card 7, whose photo must be
        // 23 × 40; "A 12" must be 28 × 24.
        const qsizetype blank = description.indexOf(u' ');
        const QSize expected = test::photoSizeOf(description.left(blank), description.mid(blank + 1).toInt());
        QVERIFY2(QImageReader(photoPathIn(folder, n)).size() == expected,
                 qPrintable(QStringLiteral("card %1 (%2) has another card's photo").arg(n).arg(description)));
    }
    // Every description of both copies appears, so no card was lost.
    for (const QString &tag : tags) {
        for (int i = 1; i <= kEach; ++i)
            QVERIFY(seen.contains(test::appendedDescription(tag, i)));
    }
}

void TestCardEditor::save_isOnTheDiskBeforeItIsReported_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("message");
    QTest::newRow("new card") << QString() << kInserted;
    QTest::newRow("card 2") << QStringLiteral("2") << kUpdated;
}

// The log is captured when the message appears. Lock, write, sync and unlock must all have
// happened, in that order, before the user is told.
void TestCardEditor::save_isOnTheDiskBeforeItIsReported()
{
    QFETCH(QString, label);
    QFETCH(QString, message);
    EditorOf<WatchedEditor> e;
    e.folder.write(kCardFile, cardRecords(3));
    e.fillRequired(QStringLiteral("Salvata"));
    e.window.lblPosizione->setText(label);
    QStringList atTheMessage;
    // Runs when the next dialog opens, before it is answered, so the snapshot shows what happened
    // before the message.
    e.dialogs.onNextDialog([&] { atTheMessage = e.window.log->events; });
    e.dialogs.expectMessageDlg(ModalResult::Ok, message);
    e.click("cmdSalva");
    VERIFY_DIALOGS_DONE(e.dialogs);
    // Written, synced and the lock let go, all before the message.
    QCOMPARE(atTheMessage, (QStringList{"lock", "write", "sync", "unlock"}));
}

// A failed sync is reported as the access error, for a new card and for card 2 alike. The label is
// kept, the file keeps its two records, and no photo 2 or 3 is written.
void TestCardEditor::save_failedSyncIsAnAccessError()
{
    EditorOf<WatchedEditor> e;
    e.folder.write(kCardFile, cardRecords(2));
    e.window.log->failSync = true;
    for (const QString &label : {QString(), QStringLiteral("2")}) {
        e.fillRequired(QStringLiteral("Non salvata"));
        e.window.lblPosizione->setText(label);
        e.dialogs.expectMessageDlg(ModalResult::Ok, ErroreAccessoArchivio());
        e.click("cmdSalva");
        VERIFY_DIALOGS_DONE(e.dialogs);
        QCOMPARE(e.window.lblPosizione->text(), label);
        // Nothing is said to be saved, and the cards are as they were.
        QCOMPARE(e.cardFile(), cardRecords(2));
        QVERIFY(!QFileInfo::exists(e.photoPath(3)));
        QVERIFY(!QFileInfo::exists(e.photoPath(2)));
    }
}

void TestCardEditor::save_cardNumbersPast32Bits()
{
    // A sparse file of 2^32 + 5 cards, card 6 of them written: a count of
    // 32 bits takes it for 5 cards and appends over card 6.
    const qint64 cards = (qint64(1) << 32) + 5;
    Editor e;
    e.folder.write(kCardFile, cardRecords(6));
    {
        QFile file(e.folder.file(kCardFile));
        // Resizes the file to 2^32 + 5 records, most of them holes. The test is skipped where the
        // file system cannot hold such a file.
        if (!file.open(QIODevice::ReadWrite) || !file.resize(cards * kRecordSize))
            QSKIP("this file system holds no sparse file of 14 TB");
    }
    // Last shows the full count. The new card becomes cards + 1, its photo is named with that
    // 64-bit number, and the first six records stay intact.
    e.click("cmdUltimo");
    QCOMPARE(e.window.lblPosizione->text(), QString::number(cards));
    e.click("cmdNuovo");
    e.fillRequired(QStringLiteral("Dopo l'ultima"));
    e.dialogs.expectMessageDlg(ModalResult::Ok, kInserted);
    e.click("cmdSalva");
    VERIFY_DIALOGS_DONE(e.dialogs);
    QCOMPARE(e.window.lblPosizione->text(), QString::number(cards + 1));
    QVERIFY(QFileInfo::exists(e.photoPath(cards + 1)));
    QFile file(e.folder.file(kCardFile));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.size(), (cards + 1) * kRecordSize);
    QCOMPARE(file.read(6 * kRecordSize), cardRecords(6));
    QVERIFY(file.seek(cards * kRecordSize));
    QCOMPARE(fieldBytes(file.read(kRecordSize), "Descrizione"), QByteArray("Dopo l'ultima"));
}

void TestCardEditor::photo_cameraPhotoLoadsShowsAndZooms()
{
    Editor e;
    // 48 megapixels, past what Qt decodes whole by default.
    const QByteArray camera = test::jpegBytes(QSize(8000, 6000), {.quality = 80});
    e.folder.write(QStringLiteral("camera.jpg"), camera);
    e.dialogs.expectOpenFile(e.folder.file(QStringLiteral("camera.jpg")));
    e.click("btnCaricaFoto");
    QCOMPARE(e.window.cardPhoto().size(), QSize(8000, 6000));
    QCOMPARE(e.window.photo().size(), QSize(308, 231));

    QSize zoomed;
    QSize zoomArea;
    QTimer::singleShot(0, [&] {
        auto *zoom = qobject_cast<TfrmZoom *>(QApplication::activeModalWidget());
        QVERIFY(zoom);
        zoomed = zoom->imgFoto->image().size();
        zoomArea = zoom->imgFoto->pixelSize();
        zoom->close();
    });
    e.click("btnZoomFoto");
    QVERIFY(zoomArea.width() > 308);
    // The zoom shows the picture scaled to fit its own area with the aspect ratio kept. That area
    // must be wider than the 308-pixel card view.
    QCOMPARE(zoomed, QSize(8000, 6000).scaled(zoomArea, Qt::KeepAspectRatio));

    // Stored as it came, and shown again when the card is read back.
    e.fillRequired();
    e.dialogs.expectMessageDlg(ModalResult::Ok, kInserted);
    e.click("cmdSalva");
    e.click("cmdNuovo");
    e.click("cmdPrimo");
    VERIFY_DIALOGS_DONE(e.dialogs);
    // Stored exactly as loaded. Reading card 1 back shows it again at 308 × 231, not as the
    // placeholder.
    QCOMPARE(e.folder.read(QStringLiteral("Foto_Monete/Moneta_Cent_01_1.jpg")), camera);
    QCOMPARE(e.window.photo().size(), QSize(308, 231));
    QVERIFY(!e.showsPlaceholder());
}

QTEST_MAIN(TestCardEditor)
#include "tst_cardeditor.moc"
