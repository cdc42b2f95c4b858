/*
 * Tests the export window TfrmExp, which reads a category's card file into an ExportGridModel,
 * lets some cells be edited, and writes an HTML table for Excel in windows-1252. record and
 * threeCards build raw card files byte by byte, and documentPieces builds the expected document
 * tag by tag, so files can be compared byte for byte. Fixture owns a test folder, scripted dialogs
 * and the window; the card file must be in the folder before show(). FailingExportWindow and
 * WatchedExportWindow override openCardFile to hand the window a device that fails after a byte
 * limit, and to note the cursor when the file is opened.
 */
#include "cards/archiviocategoria.h"
#include "cards/foglioesportazione.h"
#include "cards/messaggi.h"
#include "cards/schedamoneta.h"
#include "desktop/forms/gradientbox.h"
#include "desktop/forms/palette.h"
#include "desktop/forms/picturebox.h"
#include "help/frmguida.h"
#include "output/exportgridmodel.h"
#include "output/frmexp.h"
#include "platform/cp1252.h"
#include "platform/text.h"
#include "testsupport/failingfiles.h"
#include "testsupport/hover.h"
#include "testsupport/modal.h"
#include "testsupport/scripteddialogs.h"
#include "testsupport/testfolder.h"
#include "testsupport/typing.h"

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <optional>

#include <QtTest>

using namespace calvetra;

// Registers both enums as metatypes so they can be QTest data columns.
Q_DECLARE_METATYPE(calvetra::TCategoria)
Q_DECLARE_METATYPE(calvetra::ModalResult)

namespace {

// Each message is matched character for character by ScriptedDialogs, line breaks included. The
// window must show exactly these texts.
const QString kAskExport = QStringLiteral("L'esportazione dei dati in Excel può richiedere diversi minuti a seconda del "
                                          "numero di schede presenti in archivio.\r\n\r\nSi vuole esportare i dati "
                                          "adesso?");
const QString kAskOpen =
    QStringLiteral("Le schede in archivio sono state esportate con successo.\r\n\r\nSi vuole aprire il file di Excel?");
const QString kExportFailed = QStringLiteral("Attenzione: il sistema non permette di esportare i dati.\n\r\n\rAccertarsi "
                                             "che il file di Excel non sia già aperto.");
// The card file and the export file of the 1-cent category, both placed in the fixture's folder.
const QString kCardFile = QStringLiteral("Archivio_Monete_Cent_01.pro");
const QString kExportFile = QStringLiteral("Archivio_Monete_Cent_01.xls");

// Finds a field by name with a linear search over cardFields(). It returns a reference into that
// list, which columnOf relies on. An unknown name calls qFatal and aborts the run, so a misspelt
// field in the test data cannot pass unnoticed.
const CardField &field(const char *name)
{
    for (const CardField &f : cardFields()) {
        if (qstrcmp(f.name, name) == 0)
            return f;
    }
    qFatal("no field %s", name);
}

using RawFields = QList<QPair<const char *, QByteArray>>;

// A record holding exactly these bytes after each field's length byte.
QByteArray record(const RawFields &fields, int lengthByte = -1)
{
    // Starts from RecordSize zero bytes. Each field gets its length byte at offset and its value
    // from offset + 1, and replace with an equal-length value keeps the record at RecordSize. For
    // example, {"Codice", "007"} writes 3 at Codice's offset, followed by the three digits. A
    // lengthByte of zero or more replaces the real length in every field.
    QByteArray bytes(TSchedaMoneta::RecordSize, '\0');
    for (const auto &[name, value] : fields) {
        const CardField &f = field(name);
        // The length is cast to char, so a length above 127 is stored as the same byte even though
        // char is signed.
        bytes[f.offset] = char(lengthByte >= 0 ? lengthByte : value.size());
        bytes.replace(f.offset + 1, value.size(), value);
    }
    return bytes;
}

// Three cards: blanks and a tab around a stored value, accents, markup, the
// euro sign, and a length byte larger than its field.
QByteArray threeCards()
{
    return record({{"Descrizione", "  Citt\xE0 del Vaticano 2005 \t"},
                   {"Codice", "007"},
                   {"Nazione", "Vaticano"},
                   {"Tiratura", "100.000"},
                   {"Rarita", "Rara"},
                   {"Mancolista", "S\xEC"}})
        + record({{"Descrizione", "<b>x"},
                  {"Quotazione", "2 \x80"},
                  {"Note", "Prezzo <5 & >2 \"circa\""},
                  {"Mancolista", "No"}})
        + [] {
              // The third card is patched after record() runs. Nazione gets length byte 255 and
              // width + 1 bytes, width 'N's followed by 'X', so the stored value runs one byte
              // past its field.
              QByteArray r = record({{"Descrizione", "Moneta"}, {"Mancolista", "No"}});
              const CardField &nazione = field("Nazione");
              r[nazione.offset] = char(255);
              r.replace(nazione.offset + 1, nazione.width + 1, QByteArray(nazione.width, 'N') + 'X');
              return r;
          }();
}

// The cells of a document row, by field name; every other cell is empty.
using Row = QMap<QByteArray, QByteArray>;

// These are the expected cells after loading and export. Blanks and the tab around the first
// description are gone; &, <, > and " become entities; other bytes are kept as single bytes.
// Nazione of the third card holds 50 'N's and no 'X', so the overlong length byte is cut back to
// the field.
QList<Row> threeCardsRows()
{
    return {
        {{"Descrizione", "Citt\xE0 del Vaticano 2005"},
         {"Codice", "007"},
         {"Nazione", "Vaticano"},
         {"Tiratura", "100.000"},
         {"Rarita", "Rara"},
         {"Mancolista", "S\xEC"}},
        {{"Descrizione", "&lt;b&gt;x"},
         {"Quotazione", "2 \x80"},
         {"Note", "Prezzo &lt;5 &amp; &gt;2 &quot;circa&quot;"},
         {"Mancolista", "No"}},
        {{"Descrizione", "Moneta"}, {"Nazione", QByteArray(50, 'N')}, {"Mancolista", "No"}},
    };
}

// The export document of the 1-cent catalogue, piece by piece as the
// spreadsheet expects it.
QByteArrayList documentPieces(const QList<Row> &rows)
{
    // The pieces are later joined with no separator, so the document has no line breaks between
    // tags. The fixed head counts 27 pieces, the header row 28 (one per field plus <tr> and
    // </tr>), each data row 28, and the tail 3.
    QByteArrayList pieces = {
        "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
        "xmlns=\"http://www.w3.org/TR/REC-html40\">",
        "<head>",
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">",
        "<!--[if gte mso 9]><xml>",
        "<x:ExcelWorkbook>",
        "<x:ExcelWorksheets>",
        "<x:ExcelWorksheet>",
        "<x:Name>Catalogo Monete 1 Cent</x:Name>",
        "<x:WorksheetOptions>",
        "<x:Selected/>",
        "<x:Panes>",
        "<x:Pane>",
        "<x:Number>1</x:Number>",
        "<x:ActiveRow>3</x:ActiveRow>",
        "</x:Pane>",
        "</x:Panes>",
        "<x:ProtectContents>False</x:ProtectContents>",
        "<x:ProtectObjects>False</x:ProtectObjects>",
        "<x:ProtectScenarios>False</x:ProtectScenarios>",
        "</x:WorksheetOptions>",
        "</x:ExcelWorksheet>",
        "</x:ExcelWorksheets>",
        "</x:ExcelWorkbook>",
        "</xml><![endif]-->",
        "</head>",
        "<body>",
        "<table x:str>",
    };
    // There are 26 header titles with their widths, in document order. The titles can differ from
    // the field names in columns below, for example "Rovescio" for Verso and "Stato di
    // conservazione" for Condizioni.
    static const QList<QPair<QByteArray, QByteArray>> header = {
        {"Descrizione moneta", "350"}, {"Codice moneta", "200"}, {"Nazione", "250"},
        {"Anno di conio", "200"}, {"Zecca", "250"}, {"Periodo di circolazione", "250"},
        {"Tiratura", "200"}, {"Tipologia", "250"}, {"Materiale", "250"},
        {"Quotazione", "200"}, {"Raffigurazione", "350"}, {"Disegnatore", "250"},
        {"Catalogo", "250"}, {"Luogo di conservazione", "250"}, {"Colori", "250"},
        {"Contorno", "250"}, {"Possessore", "250"}, {"Dritto", "250"},
        {"Rovescio", "250"}, {"Rarit\xE0", "250"}, {"Stato di conservazione", "250"},
        {"Peso", "200"}, {"Diametro", "200"}, {"Spessore", "200"},
        {"Note", "350"}, {"Mancolista", "120"},
    };
    static const char *const columns[] = {
        "Descrizione", "Codice",   "Nazione",    "Anno",       "Zecca",  "Periodo",    "Tiratura",
        "Tipologia",   "Materiale", "Quotazione", "Raffigurazione", "Disegnatore", "Catalogo", "Luogo",
        "Colori",      "Contorno", "Possessore", "Dritto",     "Verso",  "Rarita",     "Condizioni",
        "Peso",        "Diametro", "Spessore",   "Note",       "Mancolista",
    };
    pieces << "<tr>";
    for (const auto &[title, width] : header)
        pieces << "<td style=\"text-align: left; font-weight: bold;\" width=" + width + ">" + title + "</td>";
    pieces << "</tr>";
    for (const Row &row : rows) {
        pieces << "<tr>";
        for (const char *column : columns)
            pieces << "<td style=\"text-align: left;\">" + row.value(column) + "</td>";
        pieces << "</tr>";
    }
    pieces << "</table>" << "</body>" << "</html>";
    return pieces;
}

// An export window whose card file fails while it is read.
class FailingExportWindow : public TfrmExp {
public:
    // The category is fixed to Cent_01 and there is no parent. The window reads the given bytes
    // through FailingDevice instead of the folder.
    FailingExportWindow(const QByteArray &cards, qint64 readLimit)
        : TfrmExp(nullptr, TCategoria::Cent_01), m_cards(cards), m_readLimit(readLimit)
    {
    }

protected:
    std::unique_ptr<ArchivioCategoria> openCardFile() override
    {
        // readLimit is the number of bytes read before the device fails; -1 reads the whole file.
        // A limit of 4 * RecordSize + 100 gives four cards and part of a fifth.
        return std::make_unique<ArchivioCategoria>(std::make_unique<test::FailingDevice>(m_cards, m_readLimit));
    }

private:
    QByteArray m_cards;
    qint64 m_readLimit;
};

// True only while an override cursor is set and it is the wait cursor. With no override cursor,
// overrideCursor() returns null and the result is false.
bool busyCursorShown()
{
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

// Notes whether the busy cursor shows while the window reads its card file.
class WatchedExportWindow : public FailingExportWindow {
public:
    using FailingExportWindow::FailingExportWindow;
    bool busyWhileReading = false;

protected:
    std::unique_ptr<ArchivioCategoria> openCardFile() override
    {
        // Records the cursor at the moment the window asks for its card file, that is, before any
        // byte is read.
        busyWhileReading = busyCursorShown();
        return FailingExportWindow::openCardFile();
    }
};

// One export window over its own program folder and scripted dialogs; the
// card file is written before the window is shown.
struct Fixture {
    test::TestFolder folder;
    test::ScriptedDialogs dialogs;
    // window is declared last, so it is destroyed before the dialogs and the folder it may still
    // use.
    std::unique_ptr<TfrmExp> window;

    explicit Fixture(const QString &folderPattern = QString())
        : folder(folderPattern)
    {
    }

    // Builds a new window for the category and hands it to the other overload. That overload
    // replaces any earlier window, so calling show() again builds a fresh window that reads the
    // card file again.
    void show(TCategoria category = TCategoria::Cent_01) { show(std::make_unique<TfrmExp>(nullptr, category)); }
    void show(std::unique_ptr<TfrmExp> w)
    {
        window = std::move(w);
        window->show();
        // A failing QVERIFY here records the failure and returns from show() only; the calling
        // test goes on.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    ExportGridModel &grid() const { return window->records(); }
    QString cell(int row, int column) const { return grid().text(row, column); }

    void clickExport() { QTest::mouseClick(window->cmdEsporta, Qt::LeftButton); }

    // Export answering Yes to writing and No to opening.
    QByteArray exportDocument()
    {
        dialogs.expectMessageDlg(ModalResult::Yes, kAskExport);
        dialogs.expectMessageDlg(ModalResult::No, kAskOpen);
        clickExport();
        return folder.read(kExportFile);
    }

    // Opens the cell's editor, replaces its text by typing, and leaves the
    // editor open unless asked to confirm with Return.
    void type(int row, int column, const QString &text, bool confirm)
    {
        const QModelIndex index = grid().index(row, column);
        // F2 opens the editor of the current cell. indexWidget returns that editor while it is
        // open and null for a cell that opens none.
        window->grdRecords->setCurrentIndex(index);
        QTest::keyClick(window->grdRecords, Qt::Key_F2);
        QWidget *editor = window->grdRecords->indexWidget(index);
        QVERIFY2(editor, "no editor opened");
        // Ctrl+A selects the editor's text, so the typed text replaces it instead of being added.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        test::typeText(editor, text);
        if (confirm)
            QTest::keyClick(editor, Qt::Key_Return);
    }

    QString report() const { return dialogs.report(); }
};

int columnOf(const char *name)
{
    // Pointer difference in cardFields() gives the field's index. The +1 skips grid column 0, the
    // "N." column. For example, if Descrizione is the first field, it maps to column 1.
    return int(&field(name) - cardFields().data()) + 1;
}

// A cell the user typed into the grid: row, field, text.
struct Edit {
    int row;
    const char *field;
    QString text;
};
using Edits = QList<Edit>;

}

Q_DECLARE_METATYPE(Edits)

class TestExportWindow : public QObject {
    Q_OBJECT
private slots:
    void init();

    void window_data();
    void window();
    void window_hints();
    void window_help_data();
    void window_help();
    void window_exitIsTheWayOut();

    void grid_columns();
    void grid_modelHoldsUp();
    void grid_loads_data();
    void grid_loads();
    void grid_failedReadKeepsEarlierCards();
    void grid_cardFileThatCannotBeRead_data();
    void grid_cardFileThatCannotBeRead();
    void grid_loadsUnderTheBusyCursor_data();
    void grid_loadsUnderTheBusyCursor();

    void export_document_data();
    void export_document();
    void export_editsReachOnlyTheDocument();
    void export_storedBytesWriteAsTheirText_data();
    void export_storedBytesWriteAsTheirText();
    void export_answers_data();
    void export_answers();
    void export_failureKeepsThePreviousFile_data();
    void export_failureKeepsThePreviousFile();
};

void TestExportWindow::init()
{
    // Runs before every test, so closing a test's last window does not end the application.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestExportWindow::window_data()
{
    QTest::addColumn<TCategoria>("category");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("1 cent") << TCategoria::Cent_01 << "frmExpCent_01"
                            << " Esporta catalogo monete da 1 centesimo in Microsoft Excel";
    QTest::newRow("rare coins") << TCategoria::Monete_Rare << "frmExpMonete_Rare"
                                << " Esporta catalogo monete rare in Microsoft Excel";
}

void TestExportWindow::window()
{
    QFETCH(TCategoria, category);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    Fixture f;
    f.show(category);
    TfrmExp &w = *f.window;
    QCOMPARE(w.objectName(), name);
    QCOMPARE(w.windowTitle(), caption);
    QCOMPARE(w.size(), QSize(862, 560));
    // The window shows no close, minimise or maximise button, which leaves the Exit command as its
    // way out.
    QVERIFY(!(w.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint)));
    QCOMPARE(w.panContainer->geometry(), QRect(12, 13, 837, 533));

    const QList<QPair<QWidget *, QRect>> controls = {
        {w.shpSfondo, {8, 8, 821, 65}},    {w.imgLogo, {13, 13, 505, 55}},     {w.icoHand, {528, 32, 31, 25}},
        {w.cmdEsporta, {566, 15, 49, 50}}, {w.cmdGuida, {670, 13, 50, 55}},    {w.cmdEsci, {766, 15, 40, 50}},
        {w.grdRecords, {8, 80, 821, 409}}, {w.shpInfo, {8, 493, 821, 32}},
    };
    // QVERIFY2 names the failing control by its object name.
    for (const auto &[control, geometry] : controls) {
        QCOMPARE(control->parentWidget(), w.panContainer);
        QVERIFY2(control->geometry() == geometry, qPrintable(control->objectName()));
    }
    for (Picture *command : {w.cmdEsporta, w.cmdGuida, w.cmdEsci}) {
        // All three commands are clickable pictures with a hand cursor, not push buttons.
        QVERIFY(command->isClickable());
        QCOMPARE(command->cursor().shape(), Qt::PointingHandCursor);
    }
    QCOMPARE(w.shpSfondo->topColor(), QColor(Qt::white));
    QCOMPARE(w.shpInfo->topColor(), palette::kSlateBlue);
    QCOMPARE(w.panInfo->pos(), QPoint(14, 499));
    QCOMPARE(w.panInfo->font().family(), QStringLiteral("Tahoma"));
    QCOMPARE(w.panInfo->text(), QStringLiteral("Esportazione archivio in Microsoft Excel."));
    QCOMPARE(w.grdRecords->verticalHeader()->defaultSectionSize(), 21);
    QVERIFY(w.grdRecords->alternatingRowColors());
    VERIFY_DIALOGS_DONE(f.dialogs);
}

void TestExportWindow::window_hints()
{
    Fixture f;
    f.show();
    TfrmExp &w = *f.window;
    const QString design = QStringLiteral("Esportazione archivio in Microsoft Excel.");
    // The hovers run in the listed order, and each checks the hint line right after its hover.
    // Where the expected text equals the previous one, as with panInfo after cmdEsci, the hover
    // must leave the line unchanged. An empty text means the hover must clear it.
    const struct {
        QWidget *over;
        QPoint at;
        QString hint; // what the hint line then shows
    } moves[] = {
        {w.imgLogo, {20, 20}, design},
        {w.cmdEsporta, {20, 20}, QStringLiteral("Esporta l'archivio in formato Microsoft Excel.")},
        {w.icoHand, {10, 10}, QStringLiteral("Esporta l'archivio in formato Microsoft Excel.")},
        {w.grdRecords->viewport(), {50, 50}, QString()},
        {w.cmdGuida, {20, 20}, QStringLiteral("Visualizza la pagina della guida sensibile al contesto.")},
        {w.shpSfondo, {2, 2}, QString()},
        {w.cmdEsci, {20, 20}, QStringLiteral("Esci da questo ambiente di lavoro.")},
        {w.panInfo, {5, 5}, QStringLiteral("Esci da questo ambiente di lavoro.")},
        // The hint line is as wide as its text: right of it lies the strip.
        {w.shpInfo, {700, 16}, QString()},
        {w.cmdEsci, {20, 20}, QStringLiteral("Esci da questo ambiente di lavoro.")},
        {w.shpInfo, {2, 2}, QString()},
        {w.cmdEsci, {20, 20}, QStringLiteral("Esci da questo ambiente di lavoro.")},
        {w.panContainer, {3, 300}, QString()},
        {w.cmdEsci, {20, 20}, QStringLiteral("Esci da questo ambiente di lavoro.")},
        {&w, {4, 4}, QString()},
    };
    for (const auto &move : moves) {
        test::hover(move.over, move.at);
        QVERIFY2(w.panInfo->text() == move.hint,
                 qPrintable(move.over->objectName() + QStringLiteral(": ") + w.panInfo->text()));
    }
}

void TestExportWindow::window_help_data()
{
    QTest::addColumn<TCategoria>("category");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("phrase");
    QTest::newRow("1 cent") << TCategoria::Cent_01
                            << "Esportazione catalogo monete da 1 centesimo in Microsoft Excel." << "da 1 centesimo";
    QTest::newRow("rare coins") << TCategoria::Monete_Rare << "Esportazione catalogo monete rare in Microsoft Excel."
                                << "rare";
}

void TestExportWindow::window_help()
{
    QFETCH(TCategoria, category);
    QFETCH(QString, title);
    QFETCH(QString, phrase);
    Fixture f;
    f.show(category);
    QString shownTitle, shownText;
    QWidget *owner = nullptr;
    // The help window is modal. The callback captures its parent, title and text, and then closes
    // it so that the click returns.
    test::whenModalThenClose([&](QWidget *modal) {
        auto *guida = qobject_cast<TfrmGuida *>(modal);
        QVERIFY(guida);
        owner = guida->parentWidget();
        shownTitle = guida->lblTitolo->text();
        shownText = guida->txtGuida->toPlainText();
    });
    QTest::mouseClick(f.window->cmdGuida, Qt::LeftButton);
    QCOMPARE(owner, f.window.get());
    QCOMPARE(shownTitle, title);
    const QString text = QStringLiteral("Il pulsante Esporta archivio consente di esportare il catalogo delle monete ")
        + phrase
        + QStringLiteral(" in un foglio di lavoro di Microsoft Excel, che potrà essere aperto con qualsiasi software in "
                         "grado di gestire i file in formato XLS (ad esempio, con Open Office, Libre Office o Microsoft "
                         "Office).\r\n\r\nDopo aver aperto la finestra contenente la griglia dei dati, bisogna fare clic "
                         "sull'icona di Excel. Questa operazione crea in tempo reale un file in formato XLS contenente "
                         "le schede in archivio, che potrà essere aperto immediatamente rispondendo affermativamente al "
                         "messaggio di domanda che appare.\r\n\r\nA questo punto è sufficiente salvare il file sul "
                         "proprio disco fisso assegnandogli un nome qualsiasi.");
    // The expected text uses \r\n breaks; withDisplayLineBreaks converts them to the form shown
    // before comparing.
    QCOMPARE(shownText, withDisplayLineBreaks(text));
    VERIFY_DIALOGS_DONE(f.dialogs);
}

void TestExportWindow::window_exitIsTheWayOut()
{
    Fixture f;
    f.show();
    // Esc must not close the window; only the Exit command does.
    QTest::keyClick(f.window.get(), Qt::Key_Escape);
    QVERIFY(f.window->isVisible());
    QTest::mouseClick(f.window->cmdEsci, Qt::LeftButton);
    QVERIFY(!f.window->isVisible());
}

void TestExportWindow::grid_columns()
{
    Fixture f;
    f.show();
    // Column 0 "N." is followed by one title per field, 27 columns in all.
    const QStringList titles = {
        "N.", "Descrizione moneta", "Codice moneta", "Nazione", "Anno di conio", "Zecca", "Periodo di circolazione",
        "Tiratura", "Tipologia", "Materiale", "Quotazione", "Raffigurazione", "Disegnatore", "Catalogo",
        "Luogo di conservazione", "Colori", "Contorno", "Possessore", "Dritto", "Rovescio", "Rarità",
        "Stato di conservazione", "Peso", "Diametro", "Spessore", "Note", "Mancolista",
    };
    const QList<int> widths = {60,  250, 180, 200, 150, 200, 200, 180, 200, 200, 180, 250, 200, 200,
                               200, 200, 200, 200, 200, 200, 200, 200, 180, 180, 180, 300, 120};
    // Editability is checked by column index on row 0. Column 26, Mancolista, is read-only and is
    // used below.
    const QList<int> editable = {7, 11, 12, 13, 14, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25};
    const ExportGridModel &grid = f.grid();
    QCOMPARE(grid.columnCount(), 27);
    for (int column = 0; column < 27; ++column) {
        QCOMPARE(grid.headerData(column, Qt::Horizontal).toString(), titles[column]);
        QCOMPARE(f.window->grdRecords->columnWidth(column), widths[column]);
        const bool canEdit = grid.flags(grid.index(0, column)) & Qt::ItemIsEditable;
        QVERIFY2(canEdit == editable.contains(column), qPrintable(titles[column]));
    }

    // A read-only cell opens no editor.
    const QModelIndex flag = grid.index(0, 26);
    f.window->grdRecords->setCurrentIndex(flag);
    QTest::keyClick(f.window->grdRecords, Qt::Key_F2);
    QVERIFY(!f.window->grdRecords->indexWidget(flag));
}

void TestExportWindow::grid_modelHoldsUp()
{
    ExportGridModel grid;
    // The tester watches the model's signals and data through every load and setData below, and
    // fails the test on any inconsistency.
    QAbstractItemModelTester tester(&grid, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Wraps bytes in a QBuffer opened for read and write, owned by an ArchivioCategoria. Each one
    // passed to load() is a temporary destroyed at the end of the statement.
    auto over = [](const QByteArray &bytes) {
        auto buffer = std::make_unique<QBuffer>();
        buffer->setData(bytes);
        buffer->open(QIODevice::ReadWrite);
        return std::make_unique<ArchivioCategoria>(std::move(buffer));
    };
    grid.load(*over(threeCards()));
    QCOMPARE(grid.rowCount(), 3);
    // Column 7 accepts an edit. Column 1 refuses one, so setData returns false.
    QVERIFY(grid.setData(grid.index(1, 7), QStringLiteral("nuova")));
    QVERIFY(!grid.setData(grid.index(1, 1), QStringLiteral("sola lettura")));
    QCOMPARE(grid.data(grid.index(1, 7)).toString(), QStringLiteral("nuova"));
    // EditRole gives the stored text without escaping; the entities appear only in the document.
    QCOMPARE(grid.data(grid.index(1, 1), Qt::EditRole).toString(), QStringLiteral("<b>x"));
    // Loading an empty file replaces the edited cards with EmptyRows blank rows; grid_loads
    // expects 10.
    grid.load(*over(QByteArray()));
    QCOMPARE(grid.rowCount(), ExportGridModel::EmptyRows);
    QCOMPARE(grid.data(grid.index(1, 7)).toString(), QString());
    // Row 9 is the last of the ten blank rows, and it still accepts an edit.
    QVERIFY(grid.setData(grid.index(9, 25), QStringLiteral("in una riga vuota")));
    QCOMPARE(grid.text(9, 25), QStringLiteral("in una riga vuota"));
}

void TestExportWindow::grid_loads_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QByteArray>("cards");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("numbers"); // column 0 of the first rows

    // Whether the file is missing or empty, the grid shows 10 blank rows with no number in column
    // 0.
    QTest::newRow("missing file") << false << QByteArray() << 10 << QStringList{"", "", ""};
    QTest::newRow("empty file") << true << QByteArray() << 10 << QStringList{"", "", ""};
    QByteArray twelve;
    for (int i = 1; i <= 12; ++i)
        twelve += record({{"Descrizione", "Moneta " + QByteArray::number(i)}, {"Mancolista", i % 2 ? "S\xEC" : "No"}});
    QTest::newRow("twelve cards") << true << twelve << 12 << QStringList{"1", "2", "3"};
    // The 1000 trailing bytes do not add a row.
    QTest::newRow("a record cut short at the end is no card")
        << true << twelve + QByteArray(1000, 'x') << 12 << QStringList{"1", "2", "3"};
}

void TestExportWindow::grid_loads()
{
    QFETCH(bool, fileExists);
    QFETCH(QByteArray, cards);
    QFETCH(int, rows);
    QFETCH(QStringList, numbers);
    Fixture f;
    if (fileExists)
        f.folder.write(kCardFile, cards);
    f.show();
    // Even when the file was missing, showing the window leaves an empty card file in the folder.
    QVERIFY(QFileInfo::exists(f.folder.file(kCardFile)));
    QCOMPARE(f.folder.read(kCardFile), cards);
    QCOMPARE(f.grid().rowCount(), rows);
    for (int row = 0; row < numbers.size(); ++row)
        QCOMPARE(f.cell(row, 0), numbers[row]);
    for (int row = 0; row < rows; ++row) {
        // Integer division counts whole records only, so a trailing partial record gives no
        // description.
        const QString description = row < cards.size() / TSchedaMoneta::RecordSize
            ? QStringLiteral("Moneta %1").arg(row + 1)
            : QString();
        QCOMPARE(f.cell(row, 1), description);
        QCOMPARE(f.cell(row, 26), description.isEmpty() ? QString() : row % 2 ? QStringLiteral("No") : QStringLiteral("Sì"));
    }
    VERIFY_DIALOGS_DONE(f.dialogs);
}

void TestExportWindow::grid_failedReadKeepsEarlierCards()
{
    QByteArray twelve;
    for (int i = 1; i <= 12; ++i)
        twelve += record({{"Descrizione", "Moneta " + QByteArray::number(i)}});
    Fixture f;
    f.folder.write(kExportFile, "previous export");
    // The device gives four whole cards and a part of the fifth, then fails.
    f.dialogs.expectMessageDlg(ModalResult::Ok, ErroreAccessoArchivio());
    // The device fails 100 bytes into the fifth record. The grid still has 12 rows, of which only
    // the first four carry cards.
    f.show(std::make_unique<FailingExportWindow>(twelve, 4 * TSchedaMoneta::RecordSize + 100));
    VERIFY_DIALOGS_DONE(f.dialogs);
    QCOMPARE(f.dialogs.calls().first().type, MsgDlgType::Error);
    QCOMPARE(f.grid().rowCount(), 12);
    for (int row = 0; row < 12; ++row)
        QCOMPARE(f.cell(row, 1), row < 4 ? QStringLiteral("Moneta %1").arg(row + 1) : QString());

    // A grid that misses cards is never exported: the export tells why, each time.
    for (int click = 0; click < 2; ++click) {
        // Each export click shows the access error again, with OK and Cancel, and the earlier
        // export file stays as it was.
        f.dialogs.expectMessageDlg(ModalResult::Ok, ErroreAccessoArchivio());
        f.clickExport();
        VERIFY_DIALOGS_DONE(f.dialogs);
        QCOMPARE(f.dialogs.calls().last().type, MsgDlgType::Error);
        QCOMPARE(f.dialogs.calls().last().buttons, MsgDlgButtons::OkCancel);
    }
    QCOMPARE(f.folder.read(kExportFile), QByteArray("previous export"));
}

void TestExportWindow::grid_loadsUnderTheBusyCursor_data()
{
    QTest::addColumn<qint64>("readLimit");
    // -1 reads the whole file. RecordSize + 100 fails 100 bytes into the second card.
    QTest::newRow("read whole") << qint64(-1);
    QTest::newRow("read fails in the second card") << qint64(TSchedaMoneta::RecordSize + 100);
}

// The busy cursor covers the reading; the access error waits for the user,
// and no busy cursor outlives the loading.
void TestExportWindow::grid_loadsUnderTheBusyCursor()
{
    QFETCH(qint64, readLimit);
    const bool fails = readLimit >= 0;
    Fixture f;
    if (fails)
        f.dialogs.expectMessageDlg(ModalResult::Ok, ErroreAccessoArchivio());
    QList<bool> busyAtDialogs;
    // The callback runs when a dialog appears and notes the cursor at that moment. With the
    // failing row, the one error dialog must find no busy cursor; with the other row there is no
    // dialog at all.
    f.dialogs.onNextDialog([&] { busyAtDialogs << busyCursorShown(); });
    auto window = std::make_unique<WatchedExportWindow>(threeCards(), readLimit);
    const WatchedExportWindow *watched = window.get();
    f.show(std::move(window));
    VERIFY_DIALOGS_DONE(f.dialogs);
    QVERIFY(watched->busyWhileReading);
    QCOMPARE(busyAtDialogs, QList<bool>(fails ? 1 : 0, false));
    // Once loading is over, no override cursor is left, whether or not the read failed.
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestExportWindow::grid_cardFileThatCannotBeRead_data()
{
    QTest::addColumn<bool>("previousExport");
    QTest::newRow("no export yet") << false;
    QTest::newRow("a previous export") << true;
}

void TestExportWindow::grid_cardFileThatCannotBeRead()
{
    QFETCH(bool, previousExport);
    Fixture f;
    // A folder with the card file's name stands where the card file should be, so it cannot be
    // read as a file.
    QVERIFY(QDir().mkdir(f.folder.file(kCardFile)));
    if (previousExport)
        f.folder.write(kExportFile, "previous export");
    f.dialogs.expectMessageDlg(ModalResult::Ok, ErroreAccessoArchivio());
    f.show();
    VERIFY_DIALOGS_DONE(f.dialogs);
    // After the error, the grid falls back to 10 blank rows.
    QCOMPARE(f.grid().rowCount(), 10);
    QCOMPARE(f.cell(0, 0), QString());

    // Export is refused with the same error, answered Cancel this time. No export file is created,
    // and an earlier one keeps its content.
    f.dialogs.expectMessageDlg(ModalResult::Cancel, ErroreAccessoArchivio());
    f.clickExport();
    VERIFY_DIALOGS_DONE(f.dialogs);
    QCOMPARE(f.dialogs.calls().last().type, MsgDlgType::Error);
    QCOMPARE(QFileInfo::exists(f.folder.file(kExportFile)), previousExport);
    if (previousExport)
        QCOMPARE(f.folder.read(kExportFile), QByteArray("previous export"));
}

void TestExportWindow::export_document_data()
{
    QTest::addColumn<QByteArray>("cards");
    QTest::addColumn<QList<Row>>("rows");
    QTest::addColumn<int>("pieces");
    // Ten empty rows give 58 + 10 * 28 = 338 pieces; three cards give 58 + 3 * 28 = 142.
    QTest::newRow("no card: ten empty rows") << QByteArray() << QList<Row>(10) << 58 + 10 * 28;
    QTest::newRow("three cards") << threeCards() << threeCardsRows() << 142;
}

void TestExportWindow::export_document()
{
    QFETCH(QByteArray, cards);
    QFETCH(QList<Row>, rows);
    QFETCH(int, pieces);
    Fixture f;
    f.folder.write(kCardFile, cards);
    // The earlier export is longer than the new document. Comparing the whole file proves it is
    // replaced, not overwritten from the start.
    f.folder.write(kExportFile, QByteArray(300000, 'x')); // a longer previous export is replaced whole
    f.show();
    const QByteArrayList expected = documentPieces(rows);
    QCOMPARE(expected.size(), pieces);
    const QByteArray document = f.exportDocument();
    VERIFY_DIALOGS_DONE(f.dialogs);
    QCOMPARE(document, expected.join());
    QCOMPARE(f.folder.read(kCardFile), cards);
    // Only the card file and the export remain, so no side file is left behind.
    QCOMPARE(QDir(f.folder.path()).entryList(QDir::Files), (QStringList{kCardFile, kExportFile}));

    // Again with the grid unchanged: the same document.
    QCOMPARE(f.exportDocument(), document);
}

void TestExportWindow::export_editsReachOnlyTheDocument()
{
    Fixture f;
    f.folder.write(kCardFile, threeCards());
    f.show();
    // Typed text is kept untrimmed in the grid. The document trims it, "2.000.000  pezzi" keeping
    // its inner double blank.
    f.type(0, columnOf("Tiratura"), QStringLiteral("  2.000.000  pezzi "), true);
    // ő has no byte in windows-1252, so the document writes it as the numeric reference &#337;.
    f.type(2, columnOf("Possessore"), QStringLiteral("Kőszeg & <Figli>"), true);
    // Left open in its cell when the export starts.
    f.type(1, columnOf("Note"), QStringLiteral("Già \"rivista\""), false);
    // The Note editor is still open, yet the document holds its text, so the open edit is
    // committed when the export starts.
    QVERIFY(f.window->grdRecords->indexWidget(f.grid().index(1, columnOf("Note"))));
    QCOMPARE(f.cell(0, columnOf("Tiratura")), QStringLiteral("  2.000.000  pezzi "));

    QList<Row> rows = threeCardsRows();
    rows[0]["Tiratura"] = "2.000.000  pezzi";
    rows[2]["Possessore"] = "K&#337;szeg &amp; &lt;Figli&gt;";
    rows[1]["Note"] = "Gi\xE0 &quot;rivista&quot;";
    QCOMPARE(f.exportDocument(), documentPieces(rows).join());
    VERIFY_DIALOGS_DONE(f.dialogs);
    QCOMPARE(f.cell(1, columnOf("Note")), QStringLiteral("Già \"rivista\""));
    // Edits reach only the export document; the card file keeps its bytes.
    QCOMPARE(f.folder.read(kCardFile), threeCards());

    // A new window shows the cards as stored.
    f.show();
    QCOMPARE(f.cell(0, columnOf("Tiratura")), QStringLiteral("100.000"));
    QCOMPARE(f.cell(1, columnOf("Note")), QStringLiteral("Prezzo <5 & >2 \"circa\""));
}

// Each row loads a card file, applies edits, and checks that writing the rows from their stored
// bytes gives the same file as writing the text of each cell.
void TestExportWindow::export_storedBytesWriteAsTheirText_data()
{
    QTest::addColumn<QByteArray>("cards");
    QTest::addColumn<Edits>("edits");

    QByteArray everyByte;
    for (int b = 0x20; b <= 0xFF; ++b)
        everyByte += char(b);
    // everyByte holds the 224 bytes from 0x20 to 0xFF. Descrizione takes its last 120.
    QTest::newRow("every byte from blank to 0xFF") << record({{"Note", everyByte}, {"Descrizione", everyByte.right(120)}})
                                                   << Edits{};
    // Four markup characters at each of 13 places give 52 one-field cards.
    QByteArray markupEverywhere; // one card for each markup character at each place of a 13-byte value
    for (char markup : {'&', '<', '>', '"'}) {
        for (int at = 0; at < 13; ++at) {
            QByteArray value(13, 'x');
            value[at] = markup;
            markupEverywhere += record({{"Descrizione", value}});
        }
    }
    QTest::newRow("each markup character at each place") << markupEverywhere << Edits{};
    QTest::newRow("markup, apostrophe and a reference already written")
        << record({{"Descrizione", "&<>\"'"}, {"Note", "&amp; &#337; <td>\"\"</td>"}, {"Codice", "&"}}) << Edits{};
    // Spelt with their lengths: the values hold zero bytes.
    QTest::newRow("blanks and control bytes around and inside")
        << record({{"Descrizione", QByteArray(" \t\x01 a\x01" "b\x00" "c\x1F\x7F  \r\n\x00", 16)},
                   {"Nazione", "\x81\x8D\x8F\x90\x9D"},
                   {"Zecca", QByteArray(" \x00\x1F", 3)}})
        << Edits{};
    QTest::newRow("the cards of the window") << threeCards() << Edits{};
    // Edits in the order the cells are written and out of it, next to stored
    // cells, with characters the code page lacks, and one cleared.
    QTest::newRow("edited cells between stored ones")
        << threeCards()
        << Edits{{2, "Possessore", QStringLiteral("Kőszeg & <Figli> \U0001F600")},
                 {0, "Note", QStringLiteral("  nuova nota ")},
                 {0, "Tiratura", QStringLiteral("\"2.000\"")},
                 {1, "Note", QString()},
                 {2, "Disegnatore", QStringLiteral("Ré")}};
    QTest::newRow("no card: edits in empty rows")
        << QByteArray() << Edits{{0, "Tiratura", QStringLiteral("&")}, {9, "Note", QStringLiteral("ultima")}};
}

void TestExportWindow::export_storedBytesWriteAsTheirText()
{
    QFETCH(QByteArray, cards);
    QFETCH(Edits, edits);
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(cards);
    buffer->open(QIODevice::ReadWrite);
    ArchivioCategoria archivio(std::move(buffer));
    ExportGridModel grid;
    grid.load(archivio);
    for (const Edit &edit : edits)
        QVERIFY(grid.setData(grid.index(edit.row, columnOf(edit.field)), edit.text));

    test::TestFolder folder;
    const TDescrittoreCategoria &category = descriptor(TCategoria::Cent_01);
    const QString fromBytes = folder.file(QStringLiteral("bytes.xls"));
    const QString fromText = folder.file(QStringLiteral("text.xls"));
    // The first file is written by the grid from the stored bytes. The second is written from
    // grid.text of each cell, and column + 1 skips the "N." column.
    writeExportDocument(fromBytes, category, [&](FoglioEsportazione &document) { grid.writeRows(document); });
    writeExportDocument(fromText, category, grid.rowCount(),
                        [&](int row, int column) { return grid.text(row, column + 1); });
    QCOMPARE(folder.read(QStringLiteral("bytes.xls")), folder.read(QStringLiteral("text.xls")));
}

void TestExportWindow::export_answers_data()
{
    QTest::addColumn<ModalResult>("write");
    // In the open column, Ok means the second question is not expected; Cancel counts as a No to
    // either question.
    QTest::addColumn<ModalResult>("open"); // Ok: the question is not asked
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("opened");
    QTest::newRow("no to writing") << ModalResult::No << ModalResult::Ok << false << false;
    QTest::newRow("writing dismissed") << ModalResult::Cancel << ModalResult::Ok << false << false;
    QTest::newRow("no to opening") << ModalResult::Yes << ModalResult::No << true << false;
    QTest::newRow("opening dismissed") << ModalResult::Yes << ModalResult::Cancel << true << false;
    QTest::newRow("yes to opening") << ModalResult::Yes << ModalResult::Yes << true << true;
}

void TestExportWindow::export_answers()
{
    QFETCH(ModalResult, write);
    QFETCH(ModalResult, open);
    QFETCH(bool, written);
    QFETCH(bool, opened);
    // The folder name holds blanks, so the URL that is opened must encode them, as
    // QUrl::fromLocalFile does.
    Fixture f(QStringLiteral("calvetra export XXXXXX"));
    f.folder.write(kCardFile, threeCards());
    f.folder.write(kExportFile, "previous export");
    f.show();
    f.dialogs.expectMessageDlg(write, kAskExport);
    if (open != ModalResult::Ok)
        f.dialogs.expectMessageDlg(open, kAskOpen);
    if (opened)
        f.dialogs.expectOpenUrl();
    f.clickExport();
    VERIFY_DIALOGS_DONE(f.dialogs);
    // Both questions in this flow are Yes/No confirmations.
    for (const test::DialogCall &call : f.dialogs.calls()) {
        if (call.kind == test::DialogCall::MessageDlg) {
            QCOMPARE(call.type, MsgDlgType::Confirmation);
            QCOMPARE(call.buttons, MsgDlgButtons::YesNo);
        }
    }
    // The file keeps its earlier content exactly when nothing was written.
    QCOMPARE(f.folder.read(kExportFile) == "previous export", !written);
    if (written)
        QVERIFY(f.folder.read(kExportFile).endsWith("</tr></table></body></html>"));
    if (opened)
        QCOMPARE(f.dialogs.calls().last().text, QUrl::fromLocalFile(f.folder.file(kExportFile)).toString());
    QVERIFY(f.window->isVisible());
}

void TestExportWindow::export_failureKeepsThePreviousFile_data()
{
    QTest::addColumn<bool>("folderInItsPlace");
    QTest::newRow("a folder where the file belongs") << true;
    QTest::newRow("the disk fills up") << false;
}

void TestExportWindow::export_failureKeepsThePreviousFile()
{
    QFETCH(bool, folderInItsPlace);
    Fixture f;
    f.folder.write(kCardFile, threeCards());
    if (folderInItsPlace)
        QVERIFY(QDir().mkdir(f.folder.file(kExportFile)));
    else
        f.folder.write(kExportFile, "previous export");
    f.show();
    f.dialogs.expectMessageDlg(ModalResult::Yes, kAskExport);
    // The failure is shown with expectMessage, not with a question.
    f.dialogs.expectMessage(kExportFailed);
    {
        // The optional holds a size limit only in the full-disk row. The block ends the limit
        // before the checks read the folder.
        std::optional<test::FileSizeLimit> noRoom;
        if (!folderInItsPlace)
            noRoom.emplace(1000);
        f.clickExport();
    }
    VERIFY_DIALOGS_DONE(f.dialogs);
    if (folderInItsPlace)
        QVERIFY(QFileInfo(f.folder.file(kExportFile)).isDir());
    else
        QCOMPARE(f.folder.read(kExportFile), QByteArray("previous export"));
    // Nothing half written is left beside it.
    QCOMPARE(QDir(f.folder.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
             (QStringList{kCardFile, kExportFile}));
    // A failed export leaves the card file as it was.
    QCOMPARE(f.folder.read(kCardFile), threeCards());
}

// QTEST_MAIN creates the application and runs every slot. The .moc include is needed because the
// Q_OBJECT class is declared in this file.
QTEST_MAIN(TestExportWindow)
#include "tst_exportwindow.moc"
