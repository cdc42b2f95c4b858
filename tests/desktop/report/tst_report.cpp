/*
 * Tests the report engine: reading a JSON design, finding its objects by name and kind, laying
 * bands out on pages, replacing the date expression, and printing or exporting to PDF, including
 * failures and the preview window. A Report is built with fromJson, then prepare makes a
 * PreparedReport from it; prepared, print, renderPage and exportPdf work on that result, and
 * prepared throws before the first prepare. Pages are checked through the placements text, a count
 * of page objects in the PDF, the ink columns of a rendered image and word widths read back with
 * pdftotext. Dialogs go through ScriptedDialogs, told in order which dialogs to expect and how
 * they answer.
 */
#include "desktop/report/previewwindow.h"
#include "desktop/report/printing.h"
#include "desktop/report/report.h"
#include "testsupport/failingfiles.h"
#include "testsupport/scripteddialogs.h"
#include "testsupport/testfolder.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QToolBar>
#include <QtTest>

using namespace calvetra;
using namespace calvetra::report;

namespace {

// The text of the error message a failed print shows; guardPrinting and the preview's print
// command both expect it.
const QString kPrintFailed = QStringLiteral("Attenzione: si è verificato un errore durante la stampa.");

// A one-page A4 portrait design (printable area 190 x 277 mm, 1046.93 units
// high) with the given page content.
QByteArray design(const QString &content)
{
    // content is spliced in after the margins, which already end in a comma, so it must be the
    // page's remaining members; the added }]} closes the page, the pages list and the design.
    return (QStringLiteral(R"({"name": "Prova", "pages": [{"name": "P", "paper": "A4", "orientation": "portrait",
             "margins": [10, 10, 10, 10], )")
            + content + QStringLiteral("}]}"))
        .toUtf8();
}

QByteArray memoPage()
{
    // txtA is the only memo with expressions set, so only its [DATE] may be replaced; each kind
    // also appears once for the lookup tests.
    return design(QStringLiteral(R"("objects": [
        {"name": "txtA", "kind": "memo", "left": 0, "top": 0, "width": 200, "height": 20, "text": "[DATE]", "expressions": true},
        {"name": "txtB", "kind": "memo", "left": 0, "top": 30, "width": 200, "height": 20, "text": "[DATE] [x]"},
        {"name": "shpA", "kind": "shape", "left": 0, "top": 60, "width": 20, "height": 20},
        {"name": "imgA", "kind": "picture", "left": 0, "top": 90, "width": 20, "height": 20}])"));
}

// Each band part as "page band from-to".
QStringList placements(const PreparedReport &prepared)
{
    // Positions are written rounded to whole units, so a band part from 0 to 399.6 reads 0-400;
    // band names come from the first design page, as every test design has one page.
    QStringList parts;
    for (int p = 0; p < prepared.pageCount(); ++p) {
        for (const PlacedBand &b : prepared.pages[std::size_t(p)].bands) {
            parts << QStringLiteral("%1 %2 %3-%4")
                         .arg(p)
                         .arg(prepared.design[0].bands[std::size_t(b.band)].name)
                         .arg(b.from, 0, 'f', 0)
                         .arg(b.to, 0, 'f', 0);
        }
    }
    return parts;
}

int pdfPageCount(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // The newline after /Page keeps /Type /Pages from being counted; -1 means the file could not
    // be opened.
    static const QRegularExpression page(QStringLiteral("/Type /Page\\n"));
    return int(QString::fromLatin1(file.readAll()).count(page));
}

// The width in points of a word as pdftotext places it on the first page, or -1.
double pdfWordWidth(const QString &path, const QString &word)
{
    QProcess process;
    // pdftotext -bbox writes each word with its box in points to standard output; the width
    // returned is xMax minus xMin of the first box holding exactly the word, and output with no
    // such box gives -1.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    process.waitForFinished(60000);
    static const QRegularExpression box(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</word>"));
    auto it = box.globalMatch(QString::fromUtf8(process.readAllStandardOutput()));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(3) == word)
            return m.captured(2).toDouble() - m.captured(1).toDouble();
    }
    return -1;
}

// The columns of a page image that hold ink between two rows.
std::pair<int, int> inkColumns(const QImage &page, int fromRow, int toRow)
{
    // Starting outside the image means a region without ink returns left equal to the width and
    // right equal to -1.
    int left = page.width();
    int right = -1;
    for (int y = fromRow; y < toRow; ++y) {
        for (int x = 0; x < page.width(); ++x) {
            // A pixel counts as ink when its grey value is below 128 of 255.
            if (qGray(page.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return {left, right};
}

}

class TestReport : public QObject {
    Q_OBJECT
private slots:
    void designErrors_data();
    void designErrors();
    void lookupByNameAndKind();
    void layout_data();
    void layout();
    void dateExpressionOnlyWhereAllowed();
    void preparedReportIsACopy();
    void printThroughTheDialog_data();
    void printThroughTheDialog();
    void textPrintsAtTheDesignSize_data();
    void textPrintsAtTheDesignSize();
    void pdfThatCannotBeWritten_data();
    void pdfThatCannotBeWritten();
    void pdfWriteFailureKeepsPreviousFile();
    void guardPrinting_data();
    void guardPrinting();
    void previewOffersExactlyItsCommands();
    void previewPrintsThroughTheDialog();
};

void TestReport::designErrors_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message");
    // Each message need only be a part of the error text.
    QTest::newRow("not JSON") << QByteArray("{\"name\": ") << QStringLiteral("design");
    QTest::newRow("unknown key") << design(QStringLiteral(R"("objects": [{"name": "a", "kind": "memo", "left": 0,
        "top": 0, "width": 1, "height": 1, "wordwrap": true}])")) << QStringLiteral("unknown key \"wordwrap\"");
    QTest::newRow("key of another kind") << design(QStringLiteral(R"("objects": [{"name": "a", "kind": "shape",
        "left": 0, "top": 0, "width": 1, "height": 1, "text": "x"}])")) << QStringLiteral("unknown key \"text\"");
    QTest::newRow("name used twice") << design(QStringLiteral(R"("objects": [
        {"name": "a", "kind": "shape", "left": 0, "top": 0, "width": 1, "height": 1},
        {"name": "a", "kind": "memo", "left": 0, "top": 0, "width": 1, "height": 1}])")) << QStringLiteral("used twice");
    QTest::newRow("unknown kind") << design(QStringLiteral(R"("objects": [{"name": "a", "kind": "line", "left": 0,
        "top": 0, "width": 1, "height": 1}])")) << QStringLiteral("unknown kind");
    QTest::newRow("missing size") << design(QStringLiteral(R"("objects": [{"name": "a", "kind": "shape", "left": 0,
        "top": 0, "width": 1}])")) << QStringLiteral("\"height\" must be a number");
    QTest::newRow("bad colour") << design(QStringLiteral(R"("objects": [{"name": "a", "kind": "shape", "left": 0,
        "top": 0, "width": 1, "height": 1, "fill": "#12"}])")) << QStringLiteral("colour");
    // Even an empty objects list beside an empty bands list is refused.
    QTest::newRow("objects and bands on one page") << design(QStringLiteral(R"("objects": [], "bands": [])"))
                                                  << QStringLiteral("either objects or bands");
    // A picture whose source cannot be read fails while the design is read, not at prepare.
    QTest::newRow("missing drawing") << design(QStringLiteral(R"("objects": [{"name": "a", "kind": "picture",
        "left": 0, "top": 0, "width": 1, "height": 1, "source": ":/none.svg", "pixels": [4, 4]}])"))
                                    << QStringLiteral("cannot read the drawing");
}

void TestReport::designErrors()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    try {
        Report::fromJson(json);
        // Reached only if fromJson returned, which makes the row fail.
        QFAIL("the design was accepted");
    } catch (const ReportError &error) {
        QVERIFY2(QString::fromStdString(error.what()).contains(message), error.what());
    }
}

void TestReport::lookupByNameAndKind()
{
    Report report = Report::fromJson(memoPage());
    // findObject answers a missing name with null, while the typed accessors throw ReportError
    // both for a missing name and for an object of another kind.
    QVERIFY(report.findObject(u"missing") == nullptr);
    QCOMPARE(report.findObject(u"shpA")->kind, ObjectKind::Shape);
    QCOMPARE(&report.memo(u"txtA"), report.findObject(u"txtA"));
    QCOMPARE(&report.picture(u"imgA"), report.findObject(u"imgA"));
    QVERIFY_THROWS_EXCEPTION(ReportError, report.memo(u"missing"));
    QVERIFY_THROWS_EXCEPTION(ReportError, report.memo(u"shpA"));
    QVERIFY_THROWS_EXCEPTION(ReportError, report.picture(u"txtA"));
    // P names the page, not a band, so looking it up as a band throws.
    QVERIFY_THROWS_EXCEPTION(ReportError, report.band(u"P"));
    // No prepare has run, so there is no prepared report to return.
    QVERIFY_THROWS_EXCEPTION(ReportError, report.prepared());
}

void TestReport::layout_data()
{
    QTest::addColumn<QString>("bands");
    QTest::addColumn<QStringList>("expected");

    // 400 + 600 = 1000 units fit in the page's 1046.93, so both bands are placed whole on page 0.
    QTest::newRow("bands that fit share a page")
        << QStringLiteral(R"({"name": "A", "kind": "reportTitle", "height": 400},
                              {"name": "B", "kind": "masterData", "height": 600})")
        << QStringList{"0 A 0-400", "0 B 0-600"};
    // 600 + 600 = 1200 exceeds 1046.93 and B does not allow splitting, so it moves whole to page 1
    // and the 30-unit footer follows it there.
    QTest::newRow("a band that may not split starts a new page")
        << QStringLiteral(R"({"name": "A", "kind": "reportTitle", "height": 600},
                              {"name": "B", "kind": "masterData", "height": 600},
                              {"name": "C", "kind": "footer", "height": 30})")
        << QStringList{"0 A 0-600", "1 B 0-600", "1 C 0-30"};
    // Twenty lines of 100 units: the page holds 1046.93, so the break falls after the tenth line,
    // at 1000, never inside a line.
    QTest::newRow("a memo breaks between lines")
        << QStringLiteral(R"({"name": "A", "kind": "masterData", "height": 2000, "allowSplit": true, "objects": [
                              {"name": "m", "kind": "memo", "left": 0, "top": 0, "width": 100, "height": 2000,
                               "gapY": 0, "lineHeight": 100, "text": "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n16\n17\n18\n19\n20"}]})")
        << QStringList{"0 A 0-1000", "1 A 1000-2000"};
    // The shape spans 1000 to 1100, across the page end at 1046.93, so the break moves up to its
    // top at 1000.
    QTest::newRow("a shape across the break moves whole to the next page")
        << QStringLiteral(R"({"name": "A", "kind": "masterData", "height": 1500, "allowSplit": true, "objects": [
                              {"name": "s", "kind": "shape", "left": 0, "top": 1000, "width": 100, "height": 100}]})")
        << QStringList{"0 A 0-1000", "1 A 1000-1500"};
    // The title takes 47 units, leaving 999.93, which holds nine 100-unit lines; the band breaks
    // at 900 and the rest goes to page 1.
    QTest::newRow("a split band continues under a band above it")
        << QStringLiteral(R"({"name": "T", "kind": "reportTitle", "height": 47},
                              {"name": "A", "kind": "masterData", "height": 1200, "allowSplit": true, "objects": [
                              {"name": "m", "kind": "memo", "left": 0, "top": 0, "width": 100, "height": 1200,
                               "gapY": 0, "lineHeight": 100, "text": "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12"}]})")
        << QStringList{"0 T 0-47", "0 A 0-900", "1 A 900-1200"};
}

void TestReport::layout()
{
    QFETCH(QString, bands);
    QFETCH(QStringList, expected);
    // The band list is wrapped into the one page's bands array.
    Report report = Report::fromJson(design(QStringLiteral("\"bands\": [") + bands + u']'));
    report.prepare();
    QCOMPARE(placements(report.prepared()), expected);
}

void TestReport::dateExpressionOnlyWhereAllowed()
{
    Report report = Report::fromJson(memoPage());
    report.prepare();
    // The objects are read from the prepared copy of the design, where expressions have been
    // evaluated.
    const ReportObject &a = report.prepared().design[0].objects[0];
    const ReportObject &b = report.prepared().design[0].objects[1];
    // txtA allows expressions, so its text is exactly the date value with no bracket left; txtB
    // does not, so its text stays as written.
    QCOMPARE(a.text(), dateExpressionValue());
    QVERIFY(!a.text().contains(u'['));
    QCOMPARE(b.text(), QStringLiteral("[DATE] [x]"));
    // The design itself keeps the expression for the next run.
    QCOMPARE(report.memo(u"txtA").text(), QStringLiteral("[DATE]"));
}

void TestReport::preparedReportIsACopy()
{
    Report report = Report::fromJson(design(QStringLiteral(R"("bands": [
        {"name": "A", "kind": "masterData", "height": 10, "allowSplit": true, "objects": [
         {"name": "m", "kind": "memo", "left": 0, "top": 0, "width": 100, "height": 10, "gapY": 0, "lineHeight": 10}]}])")));
    QStringList lines;
    for (int i = 0; i < 250; ++i)
        lines << QString::number(i);
    report.memo(u"m").setLines(lines);
    report.memo(u"m").setHeight(2500);
    report.band(u"A").setHeight(2500);
    report.prepare();
    QCOMPARE(report.prepared().pageCount(), 3);

    // Changing the design after prepare must not reach the prepared report: it keeps three pages,
    // and page 2 still shows 42 lines from 208.
    report.memo(u"m").setLines({QStringLiteral("x")});
    report.memo(u"m").setHeight(10);
    report.band(u"A").setHeight(10);
    QCOMPARE(report.prepared().pageCount(), 3);
    QCOMPARE(report.prepared().memoLines(2, u"m"), (LineRange{208, 42}));

    report.prepare();
    QCOMPARE(report.prepared().pageCount(), 1);
    QCOMPARE(report.prepared().memoLines(0, u"m"), (LineRange{0, 1}));
}

void TestReport::printThroughTheDialog_data()
{
    QTest::addColumn<bool>("accepted");
    QTest::newRow("accepted") << true;
    QTest::newRow("cancelled") << false;
}

void TestReport::printThroughTheDialog()
{
    QFETCH(bool, accepted);
    test::TestFolder folder;
    const QString pdf = folder.file(QStringLiteral("out.pdf"));
    Report report = Report::fromJson(memoPage());
    report.prepare();
    test::ScriptedDialogs dialogs;
    // The cancelled row scripts the print dialog with no path; print must then return false and no
    // file may appear.
    dialogs.expectPrintDialog(accepted ? pdf : QString());
    QCOMPARE(report.print(nullptr), accepted);
    VERIFY_DIALOGS_DONE(dialogs);
    QCOMPARE(QFile::exists(pdf), accepted);
    // When accepted, the dialog's path receives a PDF with memoPage's one page.
    if (accepted)
        QCOMPARE(pdfPageCount(pdf), 1);
}

void TestReport::textPrintsAtTheDesignSize_data()
{
    QTest::addColumn<double>("units"); // the design's size: pixels at 96 per inch
    QTest::addColumn<double>("points");
    // Design units are pixels at 96 per inch, so a point is 96 / 72 = 4/3 of a unit: 9 pt is 12
    // units and 12 pt is 16.
    QTest::newRow("8 pt") << 10.66667 << 8.0;
    QTest::newRow("9 pt") << 12.0 << 9.0;
    QTest::newRow("11 pt") << 14.66667 << 11.0;
    QTest::newRow("12 pt") << 16.0 << 12.0;
}

void TestReport::textPrintsAtTheDesignSize()
{
    QFETCH(double, units);
    QFETCH(double, points);
    // The word has no blanks, so pdftotext reports it as one box.
    const QString word = QStringLiteral("QuotazioneRaffigurazioneMMMM");
    Report report = Report::fromJson(design(QStringLiteral(R"("objects": [{"name": "txtA", "kind": "memo", "left": 0,
        "top": 0, "width": 700, "height": 40, "font": {"family": "Arial", "size": %1}, "text": "%2"}])")
                                                .arg(units)
                                                .arg(word)));
    report.prepare();

    // The font's own metrics, at Arial's design grid of 2048 units per em,
    // where whole pixels lose nothing.
    QFont em(QStringLiteral("Arial"));
    em.setPixelSize(2048);
    // With hinting off, widths read at this size scale linearly to any point size.
    em.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF metrics(em);

    // On an image at 288 dpi a point is 4 pixels; the memo's box starts at
    // the 10 mm margin.
    const QImage page = report.renderPage(0, 288);
    // 10 mm at 288 dpi is 10 / 25.4 * 288 = 113.4, rounded to 113; the memo is 40 units high at
    // 288 / 96 = 3 image pixels each, so the rows scanned are 113 to 232.
    const int margin = qRound(10 / 25.4 * 288);
    const auto [left, right] = inkColumns(page, margin, margin + 40 * 3);
    // The expected ink width: the word's tight box, scaled from 2048 to the point size and then by
    // 4 pixels per point; the rendered ink must be within 2 pixels of it.
    const double ink = metrics.tightBoundingRect(word).width() / 2048 * points * 4;
    QVERIFY2(qAbs((right - left + 1) - ink) < 2.0,
             qPrintable(QStringLiteral("ink %1 px wide, the font gives %2 px").arg(right - left + 1).arg(ink)));

    // The PDF check needs pdftotext; without it the test stops as skipped after the image check
    // has passed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    test::TestFolder folder;
    report.exportPdf(folder.file(QStringLiteral("size.pdf")));
    const double printed = pdfWordWidth(folder.file(QStringLiteral("size.pdf")), word);
    // PDF widths are in points, so the word's advance at the point size is compared, within 0.2
    // percent.
    const double expected = metrics.horizontalAdvance(word) / 2048 * points;
    QVERIFY2(qAbs(printed / expected - 1) < 0.002,
             qPrintable(QStringLiteral("printed %1 pt wide: %2 pt; the font at %3 pt gives %4 pt")
                            .arg(printed)
                            .arg(printed / expected * points, 0, 'f', 3)
                            .arg(points)
                            .arg(expected)));
}

void TestReport::pdfThatCannotBeWritten_data()
{
    QTest::addColumn<QString>("name");
    // Each name cannot be written: a path under a regular file, the path of an existing folder, or
    // no name at all.
    QTest::newRow("parent is a regular file") << QStringLiteral("plain.txt/out.pdf");
    QTest::newRow("a folder stands there") << QStringLiteral("folder");
    QTest::newRow("no name") << QString();
}

void TestReport::pdfThatCannotBeWritten()
{
    QFETCH(QString, name);
    test::TestFolder folder;
    folder.write(QStringLiteral("plain.txt"), "text");
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder")));
    Report report = Report::fromJson(memoPage());
    report.prepare();
    // The no-name row passes an empty path rather than the folder's own path.
    QVERIFY_THROWS_EXCEPTION(ReportError, report.exportPdf(name.isEmpty() ? QString() : folder.file(name)));
    // The failed export must leave the folder as it was: plain.txt unchanged and no other entry,
    // not even a partial file.
    QCOMPARE(folder.read(QStringLiteral("plain.txt")), QByteArray("text"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             (QStringList{QStringLiteral("folder"), QStringLiteral("plain.txt")}));
}

void TestReport::pdfWriteFailureKeepsPreviousFile()
{
    test::TestFolder folder;
    folder.write(QStringLiteral("out.pdf"), "previous");
    Report report = Report::fromJson(memoPage());
    report.prepare();
    {
        // The export must throw while this limit lives; the limit ends with the block, before the
        // file is read back.
        const test::FileSizeLimit limit(1000);
        QVERIFY_THROWS_EXCEPTION(ReportError, report.exportPdf(folder.file(QStringLiteral("out.pdf"))));
    }
    // The old content survives and no other file is left beside it.
    QCOMPARE(folder.read(QStringLiteral("out.pdf")), QByteArray("previous"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("out.pdf")});
}

void TestReport::guardPrinting_data()
{
    QTest::addColumn<bool>("fails");
    QTest::newRow("work that fails") << true;
    QTest::newRow("work that succeeds") << false;
}

void TestReport::guardPrinting()
{
    QFETCH(bool, fails);
    test::ScriptedDialogs dialogs;
    // Only the failing row expects a dialog: the error message, answered with OK.
    if (fails)
        dialogs.expectMessageDlg(ModalResult::Ok, kPrintFailed);
    // guardPrinting runs the work, returns true when it ends normally and, when it throws
    // ReportError, shows the message and returns false.
    const bool finished = report::guardPrinting(nullptr, [&] {
        if (fails)
            throw ReportError("no printer");
    });
    QCOMPARE(finished, !fails);
    VERIFY_DIALOGS_DONE(dialogs);
    if (fails) {
        // The failure message is an error with OK and Cancel buttons.
        QCOMPARE(dialogs.calls().first().type, MsgDlgType::Error);
        QCOMPARE(dialogs.calls().first().buttons, MsgDlgButtons::OkCancel);
    }
}

void TestReport::previewOffersExactlyItsCommands()
{
    Report report = Report::fromJson(memoPage());
    report.prepare();
    // The preview gets its own shared copy of the prepared report.
    PreviewWindow window(std::make_shared<PreparedReport>(report.prepared()), nullptr);
    QVERIFY(window.isModal());
    QStringList commands;
    for (QAction *action : window.commands()->actions())
        commands << action->objectName();
    // Exactly these four commands, in this order, and nothing else on the command bar.
    QCOMPARE(commands, (QStringList{"pbPrint", "pbZoom", "pbFullScreen", "pbClose"}));
    // The preview opens at a custom zoom of 1.0, showing memoPage's one page.
    QCOMPARE(window.view()->zoomMode(), QPrintPreviewWidget::CustomZoom);
    QCOMPARE(window.view()->zoomFactor(), 1.0);
    QCOMPARE(window.view()->pageCount(), 1);

    window.show();
    // Close hides the window and ends it as accepted.
    window.findChild<QAction *>(QStringLiteral("pbClose"))->trigger();
    QVERIFY(!window.isVisible());
    QCOMPARE(window.result(), int(QDialog::Accepted));
}

void TestReport::previewPrintsThroughTheDialog()
{
    test::TestFolder folder;
    Report report = Report::fromJson(memoPage());
    report.prepare();
    PreviewWindow window(std::make_shared<PreparedReport>(report.prepared()), nullptr);
    window.show();
    test::ScriptedDialogs dialogs;
    // Scripted in order: a print to out.pdf, a print to a path under a regular file, which cannot
    // be written, and the error message that failure must show.
    dialogs.expectPrintDialog(folder.file(QStringLiteral("out.pdf")));
    dialogs.expectPrintDialog(folder.file(QStringLiteral("plain.txt/out.pdf")));
    dialogs.expectMessageDlg(ModalResult::Ok, kPrintFailed);
    // plain.txt becomes a regular file before the first trigger, so plain.txt/out.pdf cannot be
    // created.
    folder.write(QStringLiteral("plain.txt"), "text");

    QAction *print = window.findChild<QAction *>(QStringLiteral("pbPrint"));
    print->trigger();
    // The first print writes the one-page PDF.
    QCOMPARE(pdfPageCount(folder.file(QStringLiteral("out.pdf"))), 1);
    // A failed print is told and leaves the preview open.
    print->trigger();
    VERIFY_DIALOGS_DONE(dialogs);
    QVERIFY(window.isVisible());
}

QTEST_MAIN(TestReport)
#include "tst_report.moc"
