/*
 * Checks the coin card report end to end: its design (page setup, object kinds, geometry in
 * millimetres, drawing order), how fillCardReport places record values, the photo and a dated
 * footer into named objects, and how the prepared card prints. Each test builds a fresh design
 * with cardReportDesign and fills it. Tests that check output then call prepare before rendering
 * page 0 at kDpi or exporting a PDF. Pixel checks go through pixelAt and coloursIn, which turn
 * printable-area millimetres into page pixels. The format settings set up in initTestCase are
 * shared by every test; the footer test swaps them out and puts them back.
 */
#include "desktop/report/report.h"
#include "output/reportscheda.h"
#include "platform/formats.h"
#include "testsupport/pdftext.h"
#include "testsupport/testfolder.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace calvetra;
using namespace calvetra::report;

// Needed so ObjectKind can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(ObjectKind)

namespace {

// Puts the same string in all CardValueCount slots, for tests that only need the values to be
// equal, empty or alike.
std::array<QString, CardValueCount> allValues(const QString &value)
{
    std::array<QString, CardValueCount> values;
    values.fill(value);
    return values;
}

constexpr double kDpi = 300;

// A point of the printable area, in mm, as a pixel of a page rendered at kDpi.
QPoint pixelAt(double xMm, double yMm)
{
    const double perMm = kDpi / 25.4;
    // The 10 mm added to each axis is the page margin checked in cardDesign, because the rendered
    // image includes the margins; e.g. (1, 14) mm gives (11 * 11.81, 24 * 11.81), which truncates
    // to pixel (129, 283).
    return QPoint(int((xMm + 10) * perMm), int((yMm + 10) * perMm));
}

// The colours met in a rectangle of the printable area (mm).
QSet<QRgb> coloursIn(const QImage &page, double left, double top, double right, double bottom)
{
    QSet<QRgb> colours;
    const QPoint from = pixelAt(left, top);
    const QPoint to = pixelAt(right, bottom);
    // Both corners are inclusive, so a rectangle always samples at least one pixel.
    for (int y = from.y(); y <= to.y(); ++y)
        for (int x = from.x(); x <= to.x(); ++x)
            colours.insert(page.pixel(x, y) | 0xff000000u);
    return colours;
}

// Fills with a fixed date and time, then prepares before rendering, the same order every output
// test here follows.
QImage renderedCard(const std::array<QString, CardValueCount> &values, const QImage &photo)
{
    Report card = cardReportDesign();
    fillCardReport(card, values, photo, QDate(2026, 3, 5), QTime(9, 7, 3));
    card.prepare();
    return card.renderPage(0, kDpi);
}

}

// Each private slot is a QtTest case; a slot ending in _data supplies the rows that the slot of
// the same name runs once per row.
class TestOutput : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cardDesign();
    void geometryInMillimetres_data();
    void geometryInMillimetres();
    void filledObjectsByName_data();
    void filledObjectsByName();
    void valuesAreTrimmedOnly_data();
    void valuesAreTrimmedOnly();
    void footerInRegionalFormats_data();
    void footerInRegionalFormats();
    void photoFitsOnWhite_data();
    void photoFitsOnWhite();
    void emptyPictureLeavesTheBoxWhite();
    void overflowingTextIsClipped_data();
    void overflowingTextIsClipped();
    void missingObjectIsAnError();
    void printedTextStaysInPlace();
};

void TestOutput::initTestCase()
{
    // Sets up the format settings that fillCardReport uses for the footer; this runs once, before
    // every other slot.
    ImpostaFormati();
}

void TestOutput::cardDesign()
{
    Report card = cardReportDesign();
    QCOMPARE(card.name(), QStringLiteral("Scheda Moneta"));
    QCOMPARE(card.pages().size(), std::size_t(1));
    const Page &page = card.pages()[0];
    QCOMPARE(page.name, QStringLiteral("Page1"));
    QCOMPARE(page.orientation, QPageLayout::Portrait);
    QCOMPARE(page.paper, QPageSize::A4);
    QCOMPARE(page.marginsMm, QMarginsF(10, 10, 10, 10));
    QVERIFY(page.bands.empty());

    QMap<ObjectKind, int> kinds;
    for (const ReportObject &o : page.objects) {
        ++kinds[o.kind];
        // Every object lies inside the printable area, 190 x 277 mm.
        QVERIFY2(o.geometry.left() >= 0 && o.geometry.top() >= 0, qPrintable(o.name));
        // The limits allow for rounding in unitsToMm: the widest objects end at 1 + 188 = 189 mm
        // and the footer strip ends lowest, at 270 + 5.8 = 275.8 mm.
        QVERIFY2(unitsToMm(o.geometry.right()) <= 189.01 && unitsToMm(o.geometry.bottom()) <= 275.81, qPrintable(o.name));
        if (o.kind == ObjectKind::Memo) {
            QVERIFY2(o.clipped && o.gapX == 2 && o.gapY == 1 && !o.expressions, qPrintable(o.name));
            QVERIFY2(o.font.family == QLatin1String("Arial") && !o.font.bold && o.font.colour == Qt::black,
                     qPrintable(o.name));
        }
        if (o.kind == ObjectKind::Shape)
            QVERIFY2(o.frame.visible && o.frame.width == 1 && o.frame.colour == Qt::black, qPrintable(o.name));
        if (o.kind == ObjectKind::Picture)
            QVERIFY2(o.fill == Qt::white && !o.frame.visible, qPrintable(o.name));
    }
    // 50 memos + 27 shapes + 2 pictures = 79, so no object of any other kind is on the page.
    QCOMPARE(page.objects.size(), std::size_t(79));
    QCOMPARE(kinds[ObjectKind::Memo], 50);
    QCOMPARE(kinds[ObjectKind::Shape], 27);
    QCOMPARE(kinds[ObjectKind::Picture], 2);

    // Drawing order: each strip before the text on it, the last row last.
    QCOMPARE(page.objects.front().name, QStringLiteral("Shape10"));
    QCOMPARE(page.objects[2].name, QStringLiteral("shpNumFatt"));
    QCOMPARE(page.objects[3].name, QStringLiteral("txtDescrizione"));
    QCOMPARE(page.objects[9].name, QStringLiteral("Shape23"));
    QCOMPARE(page.objects[10].name, QStringLiteral("txtCalce"));
    QCOMPARE(page.objects.back().name, QStringLiteral("txtSpessore"));

    // picture() returns both the image and whether it is drawn centred in its box.
    const QImage euro = card.picture(u"imgEuro").picture;
    QCOMPARE(euro.size(), QSize(48, 49));
    QVERIFY(!card.picture(u"imgEuro").centred);
    QVERIFY(card.picture(u"imgLogo").centred);
}

void TestOutput::geometryInMillimetres_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRectF>("mm");
    QTest::addColumn<double>("fontPixels");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<int>("align");

    // Objects without a fill are expected to hold a default-constructed, invalid QColor.
    const QColor none;
    // Non-memo rows carry 0 font pixels and -1 alignment; those columns are only read for memos.
    QTest::newRow("title strip") << "shpNumFatt" << QRectF(1, 1, 188, 10) << 0.0 << QColor(0xB0C4DE) << -1;
    QTest::newRow("description") << "txtDescrizione" << QRectF(3, 3.2, 184, 6) << 16.0 << none << int(HAlign::Centre);
    QTest::newRow("photo box") << "imgLogo" << QRectF(1, 14, 188, 76) << 0.0 << QColor(Qt::white) << -1;
    QTest::newRow("quotation box") << "Shape10" << QRectF(50, 92, 92, 8) << 0.0 << none << -1;
    QTest::newRow("euro sign") << "imgEuro" << QRectF(92, 93.8, 5, 5) << 0.0 << QColor(Qt::white) << -1;
    QTest::newRow("quotation") << "txtQuotazione" << QRectF(99, 93.8, 40.8, 5) << 14.66667 << none << int(HAlign::Left);
    QTest::newRow("first left caption") << "Memo22" << QRectF(1, 103, 74, 4) << 10.66667 << none << int(HAlign::Left);
    QTest::newRow("wide left caption") << "Memo2" << QRectF(1, 215, 75, 4) << 10.66667 << none << int(HAlign::Left);
    QTest::newRow("right value box") << "Shape26" << QRectF(97, 234, 92, 6) << 0.0 << none << -1;
    QTest::newRow("right value") << "txtSpessore" << QRectF(98, 235, 89.6, 4) << 10.66667 << none << int(HAlign::Left);
    QTest::newRow("notes strip") << "Shape15" << QRectF(1, 257, 188, 5.8) << 0.0 << QColor(0xE6E6FA) << -1;
    QTest::newRow("notes caption") << "titRaccomandazioni" << QRectF(2, 258, 185.8, 4.2) << 12.0 << none << int(HAlign::Centre);
    QTest::newRow("notes") << "txtNote" << QRectF(2, 264, 185.9, 4) << 10.66667 << none << int(HAlign::Left);
    QTest::newRow("footer strip") << "Shape23" << QRectF(1, 270, 188, 5.8) << 0.0 << QColor(0xFFD700) << -1;
    QTest::newRow("footer") << "txtCalce" << QRectF(2, 271, 185.8, 4.2) << 10.66667 << none << int(HAlign::Centre);
}

void TestOutput::geometryInMillimetres()
{
    QFETCH(QString, name);
    QFETCH(QRectF, mm);
    QFETCH(double, fontPixels);
    QFETCH(QColor, fill);
    QFETCH(int, align);
    Report card = cardReportDesign();
    const ReportObject *o = card.findObject(name);
    QVERIFY(o);
    const QRectF g = o->geometry;
    // A 0.01 mm tolerance absorbs the conversion from design units back to millimetres.
    QVERIFY2(std::abs(unitsToMm(g.left()) - mm.left()) < 0.01, qPrintable(QString::number(unitsToMm(g.left()))));
    QVERIFY2(std::abs(unitsToMm(g.top()) - mm.top()) < 0.01, qPrintable(QString::number(unitsToMm(g.top()))));
    QVERIFY2(std::abs(unitsToMm(g.width()) - mm.width()) < 0.01, qPrintable(QString::number(unitsToMm(g.width()))));
    QVERIFY2(std::abs(unitsToMm(g.height()) - mm.height()) < 0.01, qPrintable(QString::number(unitsToMm(g.height()))));
    QCOMPARE(o->fill, fill);
    if (o->kind == ObjectKind::Memo) {
        QCOMPARE(o->font.pixelSize, fontPixels);
        QCOMPARE(int(o->hAlign), align);
        // txtDescrizione is the only memo expected to be centred vertically; every other memo
        // aligns to the top.
        QCOMPARE(o->vAlign, name == QLatin1String("txtDescrizione") ? VAlign::Middle : VAlign::Top);
    }
}

void TestOutput::filledObjectsByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<ObjectKind>("kind");
    QTest::newRow("imgLogo") << "imgLogo" << ObjectKind::Picture;
    for (const char *memo :
         {"txtDescrizione", "txtCodice", "txtNazione", "txtAnno", "txtZecca", "txtPeriodo", "txtTiratura",
          "txtTipologia", "txtMateriale", "txtQuotazione", "txtRaffigurazione", "txtDisegnatore", "txtCatalogo",
          "txtLuogo", "txtColori", "txtContorno", "txtPossessore", "txtDritto", "txtVerso", "txtRarita",
          "txtCondizioni", "txtPeso", "txtDiametro", "txtSpessore", "txtNote", "txtCalce"})
        QTest::newRow(memo) << memo << ObjectKind::Memo;
}

void TestOutput::filledObjectsByName()
{
    QFETCH(QString, name);
    QFETCH(ObjectKind, kind);
    Report card = cardReportDesign();
    const ReportObject *o = card.findObject(name);
    QVERIFY(o);
    QCOMPARE(o->kind, kind);
    const auto &names = cardValueMemos();
    // imgLogo is the photo and txtCalce takes the date and time, so neither receives a record
    // value.
    if (name != QLatin1String("imgLogo") && name != QLatin1String("txtCalce")) {
        // The value memos are filled in record order: this one from its own field.
        std::array<QString, CardValueCount> values;
        // Slot i of the values array is meant for memo cardValueMemos()[i]; tagging each value
        // with its memo's name makes any shift in that order show up as the wrong name.
        for (int i = 0; i < CardValueCount; ++i)
            values[std::size_t(i)] = names[std::size_t(i)] + QStringLiteral(" value");
        fillCardReport(card, values, QImage(), QDate(2026, 1, 1), QTime(0, 0));
        QCOMPARE(card.memo(name).text(), name + QStringLiteral(" value"));
    }
}

void TestOutput::valuesAreTrimmedOnly_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("printed");
    // The rows show that only the ends are trimmed: inner blanks, bracketed text, accented letters
    // and a 300-character value come through unchanged.
    QTest::newRow("blanks at both ends") << "  Italia  " << "Italia";
    QTest::newRow("control characters at both ends") << "\t\x01Roma\r\n" << "Roma";
    QTest::newRow("inner blanks stay") << " San  Marino " << "San  Marino";
    QTest::newRow("blanks only") << "     " << "";
    QTest::newRow("brackets print as they are") << "[DATE] [Codice]" << "[DATE] [Codice]";
    QTest::newRow("accented letters") << " Città del Vaticano " << "Città del Vaticano";
    QTest::newRow("longer than the field, not cut") << QString(300, u'x') << QString(300, u'x');
}

void TestOutput::valuesAreTrimmedOnly()
{
    QFETCH(QString, value);
    QFETCH(QString, printed);
    Report card = cardReportDesign();
    fillCardReport(card, allValues(value), QImage(), QDate(2026, 1, 1), QTime(0, 0));
    card.prepare();
    // The check reads the prepared design, so the text must survive prepare as well; cardDesign
    // requires expressions to be off on every memo, and bracketed text stays literal.
    for (const ReportObject &o : card.prepared().design[0].objects) {
        if (std::find(cardValueMemos().begin(), cardValueMemos().end(), o.name) != cardValueMemos().end())
            QCOMPARE(o.text(), printed);
    }
}

void TestOutput::footerInRegionalFormats_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("footer");
    // Every row expects the same fixed sentence, with only the date and time written in the
    // locale's form; the Arabic row expects no direction marks and the Catalan row no bracketed
    // time zone, plus an hour without a leading zero.
    QTest::newRow("german: dot, 24 hours")
        << QLocale(QLocale::German, QLocale::Germany) << "Stampa eseguita in data 05.03.2026 alle ore 09:07:03";
    QTest::newRow("italian: slash")
        << QLocale(QLocale::Italian, QLocale::Italy) << "Stampa eseguita in data 05/03/2026 alle ore 09:07:03";
    QTest::newRow("arabic: right-to-left marks around the slash")
        << QLocale(QLocale::Arabic, QLocale::Comoros) << "Stampa eseguita in data 05/03/2026 alle ore 09:07:03";
    QTest::newRow("catalan: time zone in brackets")
        << QLocale(QLocale::Catalan, QLocale::Spain) << "Stampa eseguita in data 05/03/2026 alle ore 9:07:03";
}

void TestOutput::footerInRegionalFormats()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, footer);
    // The settings are restored before QCOMPARE, because a failing QCOMPARE returns at once and
    // would otherwise leave the locale's formats in place for the later tests.
    const FormatSettings saved = formatSettings();
    takeRegionalSettings(locale);
    Report card = cardReportDesign();
    fillCardReport(card, allValues(QString()), QImage(), QDate(2026, 3, 5), QTime(9, 7, 3));
    formatSettings() = saved;
    QCOMPARE(card.memo(u"txtCalce").text(), footer);
}

void TestOutput::photoFitsOnWhite_data()
{
    QTest::addColumn<QSize>("photoSize");
    QTest::addColumn<QRectF>("photoMm"); // where the photo lies in the 188 x 76 mm box
    // A 50 x 50 photo scales to 76 x 76 mm to fill the 76 mm height, centred at 1 + (188 - 76) / 2
    // = 57 mm; a 1880 x 380 photo fills the 188 mm width, with a height of 188 * 380 / 1880 = 38
    // mm, centred at 14 + (76 - 38) / 2 = 33 mm.
    QTest::newRow("square photo: a centred square") << QSize(50, 50) << QRectF(57, 14, 76, 76);
    QTest::newRow("wide photo: the full width") << QSize(1880, 380) << QRectF(1, 33, 188, 38);
}

void TestOutput::photoFitsOnWhite()
{
    QFETCH(QSize, photoSize);
    QFETCH(QRectF, photoMm);
    QImage photo(photoSize, QImage::Format_RGB32);
    photo.fill(Qt::red);
    const QImage page = renderedCard(allValues(QString()), photo);
    const QRgb red = qRgb(255, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    // Shrinking the probe by 0.3 mm on each side keeps it off the photo's edge pixels, which
    // rounding can blend with the white around them.
    QCOMPARE(coloursIn(page, photoMm.left() + 0.3, photoMm.top() + 0.3, photoMm.right() - 0.3, photoMm.bottom() - 0.3),
             QSet<QRgb>{red});
    // The rest of the box is white.
    if (photoMm.left() > 2)
        QCOMPARE(coloursIn(page, 1.3, 14.3, photoMm.left() - 0.3, 89.7), QSet<QRgb>{white});
    if (photoMm.top() > 15)
        QCOMPARE(coloursIn(page, 1.3, 14.3, 188.7, photoMm.top() - 0.3), QSet<QRgb>{white});
}

void TestOutput::emptyPictureLeavesTheBoxWhite()
{
    Report card = cardReportDesign();
    fillCardReport(card, allValues(QString()), QImage(), QDate(2026, 3, 5), QTime(9, 7, 3));
    // Filling with a null image leaves the picture null, and the rendered box must then be plain
    // white with nothing drawn on it.
    QVERIFY(card.picture(u"imgLogo").picture.isNull());
    const QImage page = renderedCard(allValues(QString()), QImage());
    QCOMPARE(coloursIn(page, 1.3, 14.3, 188.7, 89.7), QSet<QRgb>{qRgb(255, 255, 255)});
}

void TestOutput::overflowingTextIsClipped_data()
{
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QRectF>("probeMm"); // left, top, right, bottom: outside the memo, next to it
    QTest::addColumn<QColor>("background");
    // Between the value's frame and the next column, and past the page's
    // printable area: nothing but paper.
    QTest::newRow("owner, right") << "txtPossessore" << QRectF(QPointF(93.4, 249.2), QPointF(96.6, 252.8)) << QColor(Qt::white);
    // The probe runs past 189 mm, into the page's right margin, where only paper may show.
    QTest::newRow("notes, past the margin") << "txtNote" << QRectF(QPointF(189.4, 264.2), QPointF(199.5, 267.8)) << QColor(Qt::white);
    // A centred description spills to both sides: the strip shows around it.
    QTest::newRow("description, left") << "txtDescrizione" << QRectF(QPointF(1.4, 3.5), QPointF(2.8, 9)) << QColor(0xB0C4DE);
    QTest::newRow("quotation, right") << "txtQuotazione" << QRectF(QPointF(140.1, 93.9), QPointF(141.6, 98.7)) << QColor(Qt::white);
}

void TestOutput::overflowingTextIsClipped()
{
    QFETCH(QString, memo);
    QFETCH(QRectF, probeMm);
    QFETCH(QColor, background);
    auto values = allValues(QString());
    const auto &names = cardValueMemos();
    // The memo's position in cardValueMemos is its slot in the values array; 250 'W' characters
    // are far wider than any of these boxes.
    const auto at = std::find(names.begin(), names.end(), memo) - names.begin();
    values[std::size_t(at)] = QString(250, u'W');
    const QImage page = renderedCard(values, QImage());
    QCOMPARE(coloursIn(page, probeMm.left(), probeMm.top(), probeMm.right(), probeMm.bottom()),
             QSet<QRgb>{background.rgb()});
    // The text is there, up to the box's edge.
    const QRectF box = cardReportDesign().memo(memo).geometry;
    const double right = unitsToMm(box.right());
    const double middle = unitsToMm(box.center().y());
    // Black pixels just inside the box's right edge, around its vertical middle, show the text is
    // drawn up to the clip and not dropped.
    QVERIFY(coloursIn(page, right - 3, middle - 1, right - 0.8, middle + 1).contains(qRgb(0, 0, 0)));
}

void TestOutput::missingObjectIsAnError()
{
    // Removes txtNote from the stored JSON design and rebuilds the report from it; filling must
    // then throw a ReportError that names the missing object.
    QFile file(QStringLiteral(":/reports/scheda_moneta.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    QJsonArray pages = root.value(QLatin1String("pages")).toArray();
    QJsonObject page = pages[0].toObject();
    QJsonArray objects;
    for (const QJsonValue &o : page.value(QLatin1String("objects")).toArray()) {
        if (o.toObject().value(QLatin1String("name")).toString() != QLatin1String("txtNote"))
            objects.append(o);
    }
    page.insert(QStringLiteral("objects"), objects);
    pages[0] = page;
    root.insert(QStringLiteral("pages"), pages);
    Report card = Report::fromJson(QJsonDocument(root).toJson());
    try {
        fillCardReport(card, allValues(QStringLiteral("x")), QImage(), QDate(2026, 1, 1), QTime(0, 0));
        // Reached only if fillCardReport returns without throwing.
        QFAIL("a design without txtNote was filled");
    } catch (const ReportError &error) {
        QVERIFY2(QString::fromLatin1(error.what()).contains(QLatin1String("txtNote")), error.what());
    }
}

// Every word of a filled card where the report engine has always put it
// (centred, middle-aligned and left-aligned memos at all four sizes): the
// places were recorded from a PDF of the same card.
void TestOutput::printedTextStaysInPlace()
{
    // The macro guards the test, since the places are read back from the exported PDF's text.
    SKIP_WITHOUT_PDFTOTEXT();
    std::array<QString, CardValueCount> values;
    for (int i = 0; i < CardValueCount; ++i)
        values[std::size_t(i)] = QStringLiteral("Valore %1 àèìòù ÀÈÌÒÙ %2").arg(i).arg(cardValueMemos()[std::size_t(i)]);
    Report card = cardReportDesign();
    fillCardReport(card, values, QImage(), QDate(2026, 3, 5), QTime(9, 7, 3));
    // The time's form is the system's: fixed here, the footer is the same everywhere.
    card.memo(u"txtCalce").setText(QStringLiteral("Stampa eseguita in data 05/03/2026 alle ore 09:07:03"));
    card.prepare();
    test::TestFolder folder;
    const QString pdf = folder.file(QStringLiteral("scheda.pdf"));
    card.exportPdf(pdf);

    // Each word's place in the new PDF must match the recorded file within 0.01; any differences
    // come back as text for the failure message.
    const QString differences =
        test::placesDifferingFrom(QStringLiteral(CALVETRA_TEST_DATA "/card_report_places.txt"), pdf, 0.01);
    QVERIFY2(differences.isEmpty(), qPrintable(differences));
}

// QTEST_MAIN runs the slots in declaration order, initTestCase first; the moc include is needed
// because Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(TestOutput)
#include "tst_output.moc"
