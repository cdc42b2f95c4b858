#pragma once
#include <QColor>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QRectF>
#include <QStringList>
#include <memory>
#include <stdexcept>
#include <vector>

class QPainter;
class QWidget;

// A small report engine: a report is a design held as data (pages, bands and
// objects at fixed places), filled by the program, laid out into pages and
// painted by one renderer to the printer, a PDF file, an image or the preview.
namespace calvetra::report {

// Report units are screen pixels at 96 per inch; paper and margins are in mm.
inline constexpr double kUnitsPerMm = 96.0 / 25.4;
constexpr double mmToUnits(double mm) { return mm * kUnitsPerMm; }
constexpr double unitsToMm(double units) { return units / kUnitsPerMm; }

// A design that cannot be read, a name the design lacks, or a page that could
// not reach the printer or the file.
class ReportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class ObjectKind { Memo, Shape, Picture };
enum class HAlign { Left, Centre, Right };
enum class VAlign { Top, Middle, Bottom };

struct ReportFont {
    QString family = QStringLiteral("Arial");
    double pixelSize = 13.33333; // pixels at 96 per inch
    bool bold = false;
    bool italic = false;
    QColor colour = Qt::black;
};

struct Frame {
    bool visible = false;
    QColor colour = Qt::black;
    double width = 1;
};

// One object of a page or band. Which fields matter depends on the kind.
struct ReportObject {
    QString name;
    ObjectKind kind = ObjectKind::Memo;
    QRectF geometry;  // from the top-left corner of the printable area or of the band
    QColor fill;      // invalid: no fill
    Frame frame;

    // Memo: lines of text that never wrap.
    QStringList lines;
    ReportFont font;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool clipped = true;  // text is cut off at the box's edges
    double gapX = 2;
    double gapY = 1;
    double lineHeight = 0; // distance of one line to the next; 0: the font's height
    bool expressions = false; // "[DATE]" is replaced when the report is prepared

    // Picture: fitted to the box keeping its proportions.
    QImage picture;
    bool centred = true; // otherwise from the box's top-left corner

    // The text as lines; CR LF, LF and CR each end a line.
    void setText(const QString &text);
    QString text() const;
    void setLines(const QStringList &newLines) { lines = newLines; }
    void setHeight(double height) { geometry.setHeight(height); }
    double height() const { return geometry.height(); }
    void setPicture(const QImage &image) { picture = image.copy(); }
};

enum class BandKind { ReportTitle, MasterData, Footer };

// A horizontal strip as wide as the printable area, printed once, in the
// order of the page's bands. A band that may split continues on the next
// pages when it does not fit; its memos break between lines.
struct Band {
    QString name;
    BandKind kind = BandKind::MasterData;
    double height = 0;
    bool allowSplit = false;
    std::vector<ReportObject> objects;

    void setHeight(double newHeight) { height = newHeight; }
};

// A page of the design: either objects at fixed places (one printed page) or bands.
struct Page {
    QString name;
    QPageSize::PageSizeId paper = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF marginsMm{10, 10, 10, 10};
    std::vector<ReportObject> objects;
    std::vector<Band> bands;

    void setOrientation(QPageLayout::Orientation o) { orientation = o; }
    QSizeF paperSize() const;      // units, turned as the orientation says
    QRectF printableArea() const;  // units, on the paper
    QPageLayout pageLayout() const; // the paper with no printer margins
};

// A part of a band placed on a printed page: band coordinates from..to shown
// at top (from the top of the printable area).
struct PlacedBand {
    int band = 0;
    double top = 0;
    double from = 0;
    double to = 0;
};

struct PrintedPage {
    int designPage = 0;
    std::vector<PlacedBand> bands; // empty for a page of fixed objects
};

// Lines [first, first + count) of a memo.
struct LineRange {
    int first = 0;
    int count = 0;
    bool operator==(const LineRange &) const = default;
};

// A laid-out report: a copy of the filled design, with its expressions
// evaluated, and where each band went. Later changes to the design do not
// reach it. Pages are painted one at a time from it, so no page is kept
// as a picture.
class PreparedReport {
public:
    QString name;
    std::vector<Page> design;
    std::vector<PrintedPage> pages;

    int pageCount() const { return int(pages.size()); }
    QPageLayout pageLayout(int page) const;
    // The lines of a memo printed on a page (in a band or fixed on it).
    LineRange memoLines(int page, QStringView memo) const;
    // Paints one page; the painter's unit is the report unit and its origin
    // the paper's top-left corner.
    void paint(QPainter &painter, int page) const;
};

class Report {
public:
    // A design from its data; throws ReportError naming what is wrong.
    static Report fromJson(const QByteArray &json);
    // A design from a file or resource.
    static Report load(const QString &path);

    QString name() const { return m_name; }
    std::vector<Page> &pages() { return m_pages; }

    // The object of that name anywhere in the report, or nullptr.
    ReportObject *findObject(QStringView name);
    // The object of that name and kind; throws ReportError when the report has none.
    ReportObject &memo(QStringView name);
    ReportObject &picture(QStringView name);
    Band &band(QStringView name);
    Page &page(QStringView name);

    // Lays the report out from the objects' current contents, replacing any
    // earlier result.
    void prepare();
    bool isPrepared() const { return bool(m_prepared); }
    // Throws ReportError before prepare().
    const PreparedReport &prepared() const;

    // The print dialog over the prepared report, then the printer; false when
    // the user cancelled. Throws ReportError when printing fails.
    bool print(QWidget *parent) const;
    // Prepares again and shows the modal preview window.
    void showReport(QWidget *parent);
    // The prepared report as a PDF file; throws ReportError when it cannot be written.
    void exportPdf(const QString &path) const;
    // One prepared page on white paper at the given resolution.
    QImage renderPage(int page, double dotsPerInch) const;

private:
    ReportObject &objectOfKind(QStringView name, ObjectKind kind);

    QString m_name;
    std::vector<Page> m_pages;
    std::shared_ptr<const PreparedReport> m_prepared;
};

// The text the "[DATE]" expression prints: today in the system's short date form.
QString dateExpressionValue();

}
