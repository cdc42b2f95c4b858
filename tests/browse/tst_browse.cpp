/*
 * Tests the printed summary list: its report design, how the number of list lines sizes the memo
 * and the data band, how a prepared report shares the lines out over pages, and printing to a PDF
 * through scripted print dialogs. The report-level tests build the design with listReportDesign,
 * fill it with numberedLines through fillListReport, then call prepare before reading prepared().
 * The printing tests call printList with a ScriptedDialogs object that answers the print dialog
 * with a PDF path, an empty path, or a path that cannot be written, and the PDF is read back as
 * text with pdfText.
 */
#include "browse/stampalista.h"
#include "desktop/report/printing.h"
#include "desktop/report/report.h"
#include "testsupport/pdftext.h"
#include "testsupport/scripteddialogs.h"
#include "testsupport/testfolder.h"

#include <QProcess>
#include <QRegularExpression>

#include <QtTest>

using namespace calvetra;
using namespace calvetra::report;

namespace {

// The message printList must show, as an error with OK and Cancel, when the pages cannot be
// written.
const QString kPrintFailed = QStringLiteral("Attenzione: si è verificato un errore durante la stampa.");
// Passed as the title to fillListReport and printList; the PDF test expects it exactly once, ahead
// of the first line.
const QString kTitle = QStringLiteral("Catalogo monete da 1 centesimo");

// Lines of summary-line width, each with a tag of its own ("R00042") to find it again.
QStringList numberedLines(int count)
{
    QStringList lines;
    // For i = 42 the tag is "Cod. R00042", 11 characters, padded with blanks to 146 and followed
    // by "2002", so every line is 150 characters wide; five digits hold every i up to 99999,
    // enough for the 100000-line case.
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("Cod. R%1").arg(i, 5, 10, QLatin1Char('0')).leftJustified(146, u' ')
                     + QStringLiteral("2002");
    return lines;
}

// Design, fill and prepare must run in this order, since prepared() is read only after prepare.
Report preparedList(int count)
{
    Report list = listReportDesign();
    fillListReport(list, kTitle, numberedLines(count));
    list.prepare();
    return list;
}

// The index of the named band within the first design page, which is the value PlacedBand::band
// holds in the prepared pages; -1 when no band has that name.
int bandIndex(const Report &list, const char *name)
{
    const Page &page = list.prepared().design[0];
    for (std::size_t b = 0; b < page.bands.size(); ++b) {
        if (page.bands[b].name == QLatin1String(name))
            return int(b);
    }
    return -1;
}

using test::pdfText;

}

class TestBrowse : public QObject {
    Q_OBJECT
private slots:
    void listDesign();
    void heightsFollowTheLines_data();
    void heightsFollowTheLines();
    void pagesHoldEveryLineOnce_data();
    void pagesHoldEveryLineOnce();
    void printedPdfHoldsTheList();
    void printedTextStaysInPlace();
    void cancelledDialogPrintsNothing();
    void failureIsToldAndNothingPrinted_data();
    void failureIsToldAndNothingPrinted();
    void dialogsAreNeverUnderTheBusyCursor_data();
    void dialogsAreNeverUnderTheBusyCursor();
};

void TestBrowse::listDesign()
{
    Report list = listReportDesign();
    QCOMPARE(list.name(), QStringLiteral("Riepilogo dati"));
    const Page &page = list.page(u"Page");
    QCOMPARE(page.orientation, QPageLayout::Landscape);
    QCOMPARE(page.marginsMm, QMarginsF(10, 10, 10, 10));
    // 1046.93 by 718.11 are 277 by 190 mm at 96 pixels per inch: a landscape A4 sheet, 297 by 210
    // mm, less the two 10 mm margins each way.
    QVERIFY(std::abs(page.printableArea().width() - 1046.92981) < 0.001);
    QVERIFY(std::abs(page.printableArea().height() - 718.11) < 0.01);

    const ReportObject &lines = list.memo(u"txtRiepilogo");
    QCOMPARE(lines.font.family, QStringLiteral("Courier New"));
    QCOMPARE(lines.font.pixelSize, 10.66667);
    QCOMPARE(lines.lineHeight, 12.822);
    // The list lines are printed as they are, unlike txtPagina, whose [DATE] is replaced when the
    // report runs.
    QVERIFY(!lines.expressions);
    QCOMPARE(list.memo(u"txtTitolo").text(), QStringLiteral("Riepilogo"));
    QCOMPARE(list.memo(u"txtTitolo").fill, QColor(112, 128, 144));
    QCOMPARE(list.memo(u"txtPagina").text(), QStringLiteral("Stampa eseguita in data [DATE]"));
    QVERIFY(list.memo(u"txtPagina").expressions);
    // Only the data band may break across pages; the title and the date line always stay whole.
    QVERIFY(list.band(u"MasterData").allowSplit);
    QVERIFY(!list.band(u"ReportTitle").allowSplit && !list.band(u"Footer").allowSplit);
}

void TestBrowse::heightsFollowTheLines_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<double>("memo");
    QTest::newRow("empty list") << 0 << 0.0;
    // The memo is 12.822 high per line, so 100000 lines give 1282200.
    QTest::newRow("one line") << 1 << 12.822;
    QTest::newRow("a hundred thousand lines") << 100000 << 1282200.0;
}

void TestBrowse::heightsFollowTheLines()
{
    QFETCH(int, lines);
    QFETCH(double, memo);
    Report list = listReportDesign();
    fillListReport(list, kTitle, numberedLines(lines));
    QVERIFY(std::abs(list.memo(u"txtRiepilogo").height() - memo) < 1e-6);
    // The data band is always the memo plus 10, even for an empty list.
    QVERIFY(std::abs(list.band(u"MasterData").height - (memo + 10)) < 1e-6);
    QCOMPARE(list.memo(u"txtRiepilogo").lines.size(), lines);
    QCOMPARE(list.memo(u"txtTitolo").text(), kTitle);
}

void TestBrowse::pagesHoldEveryLineOnce_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<QList<int>>("perPage");
    // The first page holds 53 lines under the title, every other page 56.
    QTest::newRow("empty list") << 0 << QList<int>{0};
    QTest::newRow("three lines") << 3 << QList<int>{3};
    // 52 lines still fit on the first page but the date line does not, so a second page carries
    // only the band's foot and the footer, with no lines.
    QTest::newRow("no room left for the date") << 52 << QList<int>{52, 0};
    QTest::newRow("a full first page") << 53 << QList<int>{53, 0};
    QTest::newRow("one line over") << 54 << QList<int>{53, 1};
    // 53 + 56 + 41 = 150.
    QTest::newRow("three pages") << 150 << QList<int>{53, 56, 41};
    // 109 = 53 + 56 fills two pages exactly; the third holds the data band's last 10 units and the
    // date line.
    QTest::newRow("only the band's foot on the last page") << 109 << QList<int>{53, 56, 0};
    // An empty list checks only the first page's 53 lines; the page count is then not compared.
    QTest::newRow("many pages") << 10000 << QList<int>{};
}

void TestBrowse::pagesHoldEveryLineOnce()
{
    QFETCH(int, lines);
    QFETCH(QList<int>, perPage);
    const Report list = preparedList(lines);
    const PreparedReport &prepared = list.prepared();
    if (perPage.isEmpty())
        perPage.append(53);
    else
        QCOMPARE(prepared.pageCount(), perPage.size());

    const int title = bandIndex(list, "ReportTitle");
    const int master = bandIndex(list, "MasterData");
    const int footer = bandIndex(list, "Footer");
    int next = 0;
    for (int p = 0; p < prepared.pageCount(); ++p) {
        // Lines must run on from page to page with no gap and no repeat; a page without lines is
        // exempt from the first-line check.
        const LineRange range = prepared.memoLines(p, u"txtRiepilogo");
        if (range.count > 0)
            QCOMPARE(range.first, next);
        if (p < perPage.size())
            QCOMPARE(range.count, perPage[p]);
        next += range.count;

        const auto &bands = prepared.pages[std::size_t(p)].bands;
        const bool last = p == prepared.pageCount() - 1;
        // The title band appears on the first page alone and the footer on the last alone.
        QCOMPARE(std::count_if(bands.begin(), bands.end(), [&](const PlacedBand &b) { return b.band == title; }),
                 p == 0 ? 1 : 0);
        QCOMPARE(std::count_if(bands.begin(), bands.end(), [&](const PlacedBand &b) { return b.band == footer; }),
                 last ? 1 : 0);
        if (last) {
            // The date line follows the list at once.
            const PlacedBand &date = bands.back();
            QCOMPARE(date.band, footer);
            if (bands.size() > 1) {
                const PlacedBand &before = bands[bands.size() - 2];
                QCOMPARE(before.band, master);
                // to - from is the height of the part of the band placed on this page, so the date
                // starts exactly where the list ends.
                QVERIFY(std::abs(date.top - (before.top + before.to - before.from)) < 1e-6);
            }
        }
        // Nothing runs past the page's foot.
        for (const PlacedBand &b : bands)
            QVERIFY(b.top + b.to - b.from <= prepared.design[0].printableArea().height() + 1e-6);
    }
    // The sum of lines over all pages equals the input, so every line was printed exactly once.
    QCOMPARE(next, lines);
}

void TestBrowse::printedPdfHoldsTheList()
{
    SKIP_WITHOUT_PDFTOTEXT();
    test::TestFolder folder;
    const QString pdf = folder.file(QStringLiteral("lista.pdf"));
    test::ScriptedDialogs dialogs;
    dialogs.expectPrintDialog(pdf);
    printList(nullptr, kTitle, numberedLines(150));
    VERIFY_DIALOGS_DONE(dialogs);

    const QString text = pdfText(pdf);
    // pdftotext ends each page with a form feed, and 150 lines take three pages (53, 56, 41).
    QCOMPARE(text.count(u'\f'), 3);
    QCOMPARE(text.count(kTitle), 1);
    QVERIFY(text.indexOf(kTitle) < text.indexOf(QStringLiteral("R00000")));
    // Every tag, in PDF order, must equal R00000 to R00149 in turn: none lost, repeated or out of
    // place.
    static const QRegularExpression tag(QStringLiteral("R\\d{5}"));
    QStringList tags;
    for (auto it = tag.globalMatch(text); it.hasNext();)
        tags << it.next().captured();
    QStringList expected;
    for (int i = 0; i < 150; ++i)
        expected << QStringLiteral("R%1").arg(i, 5, 10, QLatin1Char('0'));
    QCOMPARE(tags, expected);
    // dateExpressionValue gives what [DATE] becomes in txtPagina.
    const QString date = QStringLiteral("Stampa eseguita in data ") + dateExpressionValue();
    QCOMPARE(text.count(date), 1);
    QVERIFY(text.indexOf(date) > text.indexOf(QStringLiteral("R00149")));
}

// Every word of a two-page list where the report engine has always put it:
// the places were recorded from a PDF of the same list, so a change in how
// text is drawn cannot move a glyph unnoticed.
void TestBrowse::printedTextStaysInPlace()
{
    SKIP_WITHOUT_PDFTOTEXT();
    test::TestFolder folder;
    Report list = listReportDesign();
    fillListReport(list, kTitle, numberedLines(70));
    // A fixed date, so that the centred date line stands at the same place every day.
    list.memo(u"txtPagina").setText(QStringLiteral("Stampa eseguita in data 05/03/2026"));
    list.prepare();
    const QString pdf = folder.file(QStringLiteral("lista.pdf"));
    // Exported straight to PDF, with no print dialog.
    list.exportPdf(pdf);

    // placesDifferingFrom describes each word lying more than 0.01 away from its recorded place;
    // an empty result means all match.
    const QString differences =
        test::placesDifferingFrom(QStringLiteral(CALVETRA_TEST_DATA "/list_print_places.txt"), pdf, 0.01);
    QVERIFY2(differences.isEmpty(), qPrintable(differences));
}

void TestBrowse::cancelledDialogPrintsNothing()
{
    test::TestFolder folder;
    test::ScriptedDialogs dialogs;
    // An empty path answers the dialog as cancelled.
    dialogs.expectPrintDialog(QString());
    printList(nullptr, kTitle, numberedLines(3));
    VERIFY_DIALOGS_DONE(dialogs);
    QVERIFY(dialogs.messages().isEmpty());
    // Neither a PDF nor any other file was left in the folder.
    QVERIFY(QDir(folder.path()).isEmpty());
}

void TestBrowse::failureIsToldAndNothingPrinted_data()
{
    QTest::addColumn<QString>("target");
    // The PDF cannot be created because its parent folder is a file.
    QTest::newRow("parent of the PDF is a regular file") << QStringLiteral("plain.txt/lista.pdf");
    QTest::newRow("a folder where the PDF should be") << QStringLiteral("folder");
}

void TestBrowse::failureIsToldAndNothingPrinted()
{
    QFETCH(QString, target);
    test::TestFolder folder;
    folder.write(QStringLiteral("plain.txt"), "text");
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder")));
    test::ScriptedDialogs dialogs;
    dialogs.expectPrintDialog(folder.file(target));
    // The failure message is scripted before printList, which raises it.
    dialogs.expectMessageDlg(ModalResult::Ok, kPrintFailed);
    printList(nullptr, kTitle, numberedLines(3));
    VERIFY_DIALOGS_DONE(dialogs);
    QCOMPARE(dialogs.calls().last().type, MsgDlgType::Error);
    QCOMPARE(dialogs.calls().last().buttons, MsgDlgButtons::OkCancel);
    // The folder still holds only what the test put there: no partial PDF was left behind.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             (QStringList{QStringLiteral("folder"), QStringLiteral("plain.txt")}));
    QVERIFY(QDir(folder.file(QStringLiteral("folder"))).isEmpty());
}

void TestBrowse::dialogsAreNeverUnderTheBusyCursor_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("fails");
    QTest::newRow("printed") << QStringLiteral("lista.pdf") << false;
    QTest::newRow("failed: a folder where the PDF should be") << QStringLiteral("folder") << true;
}

// The busy cursor covers the sending of the pages alone: the print dialog
// and the error message wait for the user, and no busy cursor outlives the print.
void TestBrowse::dialogsAreNeverUnderTheBusyCursor()
{
    QFETCH(QString, target);
    QFETCH(bool, fails);
    test::TestFolder folder;
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder")));
    test::ScriptedDialogs dialogs;
    dialogs.expectPrintDialog(folder.file(target));
    if (fails)
        dialogs.expectMessageDlg(ModalResult::Ok, kPrintFailed);
    QList<bool> busyAtDialogs;
    // record registers itself again each time it runs, so it is called at every dialog in turn and
    // not only at the first.
    std::function<void()> record = [&] {
        busyAtDialogs << (QGuiApplication::overrideCursor() != nullptr);
        dialogs.onNextDialog(record);
    };
    dialogs.onNextDialog(record);
    printList(nullptr, kTitle, numberedLines(100));
    VERIFY_DIALOGS_DONE(dialogs);
    // One entry per dialog, the print dialog and, on failure, the error message, and none of them
    // was under an override cursor.
    QCOMPARE(busyAtDialogs, QList<bool>(fails ? 2 : 1, false));
    QVERIFY(!QGuiApplication::overrideCursor());
}

QTEST_MAIN(TestBrowse)
#include "tst_browse.moc"
