/*
 * Checks writeExportDocument, which writes a catalogue's rows as one HTML table on a single line,
 * in the windows-1252 code page. The table sits under a spreadsheet-namespace head that names the
 * sheet, with a bold header row and one row of 26 cells per card. Each test passes a Grid, a
 * callable that gives the text for any row and column, so the position of every cell can be read
 * back from the bytes written. The cases cover trimming, escaping and encoding of cell text,
 * streaming a large catalogue in row order, and failed writes throwing FileError while leaving the
 * earlier file as it was.
 */
#include "cards/categorie.h"
#include "cards/foglioesportazione.h"
#include "cards/schedamoneta.h"
#include "platform/errors.h"
#include "testsupport/failingfiles.h"
#include "testsupport/testfolder.h"

#include <QtTest>

using namespace calvetra;

namespace {

// Descriptor of the one-cent catalogue, which gives the sheet name and the export file name used
// below.
const TDescrittoreCategoria &cent01()
{
    return descriptor(TCategoria::Cent_01);
}

// A grid of rows whose cells say where they stand, but for the given ones.
struct Grid {
    // Number of data rows, also passed to the writer as its row count.
    int rows;
    // Overrides keyed by (row, column). Any other cell reads "r<row>c<column>", so the last cell
    // of the third row is r2c25.
    QMap<QPair<int, int>, QString> cells;

    QString operator()(int row, int column) const
    {
        return cells.value({row, column}, QStringLiteral("r%1c%2").arg(row).arg(column));
    }
};

// Writes the grid as the one-cent export into a test folder and returns the bytes read back from
// disk.
QByteArray exported(const Grid &grid)
{
    test::TestFolder folder;
    const QString path = folder.file(QStringLiteral("export.xls"));
    writeExportDocument(path, cent01(), grid.rows, grid);
    return folder.read(QStringLiteral("export.xls"));
}

}

class TestExport : public QObject {
    Q_OBJECT
private slots:
    void document_headHeaderRowsAndTail();
    void document_cellsKeepEveryValue_data();
    void document_cellsKeepEveryValue();
    void document_largeCatalogueStreams();
    void document_failedWriteKeepsPreviousFile();
    void document_uncreatableFileFails();
};

void TestExport::document_headHeaderRowsAndTail()
{
    // Three data rows and no overrides, so every cell names its own place.
    const QByteArray document = exported({3, {}});
    // The whole document, head, rows and tail, is written without a single line break.
    QVERIFY(!document.contains('\n') && !document.contains('\r'));
    QVERIFY(document.startsWith("<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
                                "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
                                "xmlns=\"http://www.w3.org/TR/REC-html40\"><head><meta http-equiv=\"Content-Type\" "
                                "content=\"text/html; charset=windows-1252\"><!--[if gte mso 9]><xml>"));
    QVERIFY(document.contains("<x:Name>Catalogo Monete 1 Cent</x:Name>"));
    QVERIFY(document.contains("</head><body><table x:str><tr><td style=\"text-align: left; font-weight: bold;\" "
                              "width=350>Descrizione moneta</td>"));
    // The header text is written in the code page, so its accented letter is one byte.
    QVERIFY(document.contains("width=250>Rarit\xE0</td>"));
    QVERIFY(document.contains("width=120>Mancolista</td></tr>"));
    QVERIFY(document.endsWith("</td></tr></table></body></html>"));
    QVERIFY(document.contains("<tr><td style=\"text-align: left;\">r0c0</td>"));
    QVERIFY(document.contains("<td style=\"text-align: left;\">r2c25</td></tr></table>"));
    // Columns run from 0 to 25: a 27th cell would show up as r0c26.
    QVERIFY(!document.contains("r0c26"));

    // A header row and three data rows of 26 cells each.
    QCOMPARE(document.count("<tr>"), 4);
    QCOMPARE(document.count("</tr>"), 4);
    QCOMPARE(document.count("<td "), 4 * 26);
    QCOMPARE(document.count("</td>"), 4 * 26);
}

void TestExport::document_cellsKeepEveryValue_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("cell");

    // The value goes in row 0, column 7. The expected bytes are what must sit between that cell's
    // tags: text trimmed at both ends, with <, >, & and " escaped.
    QTest::newRow("trimmed, inner blanks kept") << QStringLiteral("  Due  parole \t") << QByteArray("Due  parole");
    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("markup escaped") << QStringLiteral("<b>x") << QByteArray("&lt;b&gt;x");
    QTest::newRow("ampersand and quotes") << QStringLiteral("Prezzo <5 & >2 \"circa\"")
                                          << QByteArray("Prezzo &lt;5 &amp; &gt;2 &quot;circa&quot;");
    // Characters the code page holds are written as their single bytes.
    QTest::newRow("want-list flag in the code page") << QStringLiteral("Sì") << QByteArray("S\xEC");
    QTest::newRow("euro sign in the code page") << QStringLiteral("2 €") << QByteArray("2 \x80");
    // A character outside the code page becomes a decimal character reference of its code point:
    // 337 here.
    QTest::newRow("outside the code page") << QStringLiteral("Kőszeg") << QByteArray("K&#337;szeg");
    // A character beyond the basic plane gets one reference to its full code point, not one for
    // each surrogate half.
    QTest::newRow("outside the basic plane") << QStringLiteral("\U0001F600") << QByteArray("&#128512;");
}

void TestExport::document_cellsKeepEveryValue()
{
    QFETCH(QString, value);
    QFETCH(QByteArray, cell);
    const QByteArray document = exported({1, {{{0, 7}, value}}});
    // Matching the neighbouring r0c6 and the opening of the next cell pins the value to exactly
    // column 7. The whole document is printed if the match fails.
    QVERIFY2(document.contains("r0c6</td><td style=\"text-align: left;\">" + cell + "</td><td"), document.constData());
}

void TestExport::document_largeCatalogueStreams()
{
    // Far more than the writer buffers at once, and past the size where it
    // starts the file's disk writes: every row arrives whole and in order.
    const int rows = 10000;
    const QByteArray document = exported({rows, {}});
    QCOMPARE(document.count("<tr>"), rows + 1);
    qsizetype at = 0;
    // Sampling every 997th row and searching on from the last hit checks order as well as
    // presence: a row out of place would not be found after the one before it.
    for (int row = 0; row < rows; row += 997) {
        at = document.indexOf("r" + QByteArray::number(row) + "c0<", at);
        QVERIFY(at > 0);
    }
    // 8 << 20 bytes is 8 MiB, so the output is checked to be well past the sizes the comment above
    // names.
    QVERIFY(document.size() > 8 << 20);
    QVERIFY(document.endsWith("r9999c25</td></tr></table></body></html>"));
}

void TestExport::document_failedWriteKeepsPreviousFile()
{
    test::TestFolder folder;
    const QString path = folder.file(cent01().exportFileName());
    folder.write(cent01().exportFileName(), "previous export");
    {
        // The limit lives only in this block, so the checks after it read the folder freely. 5000
        // rows need far more than 100000 bytes.
        const test::FileSizeLimit limit(100000);
        QVERIFY_THROWS_EXCEPTION(FileError, writeExportDocument(path, cent01(), 5000, Grid{5000, {}}));
    }
    QCOMPARE(folder.read(cent01().exportFileName()), QByteArray("previous export"));
    // The folder holds the export file alone, so no partial or temporary file is left beside it.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{cent01().exportFileName()});
}

void TestExport::document_uncreatableFileFails()
{
    test::TestFolder folder;
    // A regular file named "file" makes "file/export.xls" impossible to create, and the writer
    // must report that as FileError.
    folder.write(QStringLiteral("file"), "x");
    QVERIFY_THROWS_EXCEPTION(FileError,
                             writeExportDocument(folder.file(QStringLiteral("file/export.xls")), cent01(), 1, Grid{1, {}}));
}

QTEST_MAIN(TestExport)
#include "tst_export.moc"
