#include "desktop/report/report.h"

#include "desktop/report/printing.h"

#include <QDate>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QRegularExpression>
#include <cmath>

namespace calvetra::report {
namespace {

// Lengths closer than this are the same length: designs give them to a few
// decimals and sums of them drift.
constexpr double kEps = 1e-6;

// Qt sizes a font in whole pixels of the device it is made for, so a font
// made for the report unit would print up to half a unit too large (8 pt,
// 10.67 units, as 11 units: 8.25 pt). Text is drawn and measured with fonts
// of a fixed number of pixels instead, under a scale that brings them to the
// design's size exactly.
//
// Drawn at 128 pixels: FreeType's glyph cache keeps no glyph whose picture is
// more than 255 pixels wide or high, and at a larger size every line would
// load each of its glyphs again. A power of two, so that the advances of a
// font of 2048 units to the em (Arial, Verdana, Courier New) are exact in
// Qt's 1/64-pixel steps and a long line ends where the design puts it.
constexpr int kDrawingPixels = 128;
// Line heights, ascents and the widths that centre or right-align a line are
// measured at 1000 pixels, where the metrics' rounding to whole pixels costs
// a thousandth of the size at most; kept apart from the drawing size, so
// where lines stand does not depend on it.
constexpr int kMeasuringPixels = 1000;

struct ScaledFont {
    QFont font;
    double scale; // from the font's pixels to report units
};

ScaledFont scaledFont(const ReportFont &font, int pixels)
{
    QFont f(font.family);
    f.setPixelSize(pixels);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    // Unhinted, the glyphs and advances scale with the size, on every device.
    f.setHintingPreference(QFont::PreferNoHinting);
    return {f, font.pixelSize / pixels};
}

double lineTop(const ReportObject &memo, int line)
{
    return memo.geometry.top() + memo.gapY + line * memo.lineHeight;
}

// The memo's lines whose tops lie in band coordinates [from, to) and inside the memo's box.
LineRange linesBetween(const ReportObject &memo, double from, double to)
{
    if (memo.lineHeight <= 0 || memo.lines.isEmpty())
        return {};
    const double first = lineTop(memo, 0);
    const double end = std::min(to, memo.geometry.bottom());
    const auto at = [&](double y) {
        return std::clamp(int(std::ceil((y - first) / memo.lineHeight - kEps)), 0, int(memo.lines.size()));
    };
    const int lo = at(from);
    const int hi = at(end);
    return hi > lo ? LineRange{lo, hi - lo} : LineRange{};
}

// Where a band part that may reach down to limit has to end so that no
// memo line is cut in two: above the first line that would not fit whole.
// An object other than a memo that would be cut moves to the next part.
double splitPoint(const Band &band, double from, double limit)
{
    double cut = limit;
    for (bool moved = true; moved;) {
        moved = false;
        for (const ReportObject &o : band.objects) {
            const double top = o.geometry.top();
            if (o.geometry.bottom() <= cut + kEps || top >= cut - kEps)
                continue;
            double at = cut;
            if (o.kind == ObjectKind::Memo && o.lineHeight > 0) {
                const double end = lineTop(o, int(o.lines.size()));
                if (cut >= end - kEps)
                    continue; // only the empty rest of the box is cut
                const int fit = int(std::floor((cut - lineTop(o, 0)) / o.lineHeight + kEps));
                at = fit > 0 ? lineTop(o, fit) : top;
            } else if (top > from + kEps) {
                at = top;
            }
            if (at < cut - kEps) {
                cut = at;
                moved = true;
            }
        }
    }
    return cut;
}

void layOutBands(PreparedReport &out, int pageIndex)
{
    const Page &page = out.design[std::size_t(pageIndex)];
    const double body = page.printableArea().height();
    PrintedPage current{pageIndex, {}};
    double y = 0;
    const auto nextPage = [&] {
        out.pages.push_back(std::move(current));
        current = PrintedPage{pageIndex, {}};
        y = 0;
    };

    for (int b = 0; b < int(page.bands.size()); ++b) {
        const Band &band = page.bands[std::size_t(b)];
        const double height = band.height;
        double from = 0;
        for (;;) {
            const double room = body - y;
            if (height - from <= room + kEps) {
                current.bands.push_back({b, y, from, height});
                y += height - from;
                break;
            }
            if (!band.allowSplit) {
                if (!current.bands.empty()) {
                    nextPage();
                    continue;
                }
                // Taller than a page: it is cut off at the page's foot.
                current.bands.push_back({b, y, from, height});
                y += height - from;
                break;
            }
            double cut = splitPoint(band, from, from + room);
            if (cut <= from + kEps) {
                if (!current.bands.empty()) {
                    nextPage();
                    continue;
                }
                cut = from + room; // not even one line fits an empty page: cut where it ends
            }
            current.bands.push_back({b, y, from, cut});
            from = cut;
            nextPage();
        }
    }
    out.pages.push_back(std::move(current));
}

void fillAndFrame(QPainter &painter, const ReportObject &o, const QRectF &box)
{
    if (o.fill.isValid())
        painter.fillRect(box, o.fill);
    if (o.frame.visible) {
        painter.setPen(QPen(o.frame.colour, o.frame.width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
    }
}

void paintMemo(QPainter &painter, const ReportObject &o, const QRectF &box, LineRange lines)
{
    fillAndFrame(painter, o, box);
    if (lines.count == 0)
        return;
    painter.save();
    if (o.clipped)
        painter.setClipRect(box, Qt::IntersectClip);
    const ScaledFont measuring = scaledFont(o.font, kMeasuringPixels);
    const QFontMetricsF metrics(measuring.font);
    const double toUnits = measuring.scale;
    const ScaledFont drawing = scaledFont(o.font, kDrawingPixels);
    const double scale = drawing.scale;

    const QRectF inner = box.adjusted(o.gapX, o.gapY, -o.gapX, -o.gapY);
    const double block = o.lines.size() * o.lineHeight;
    double top = inner.top();
    if (o.vAlign == VAlign::Middle)
        top += (inner.height() - block) / 2;
    else if (o.vAlign == VAlign::Bottom)
        top += inner.height() - block;

    // From here on the painter's unit is the drawing font's pixel.
    painter.scale(scale, scale);
    painter.setFont(drawing.font);
    painter.setPen(o.font.colour);
    for (int k = lines.first; k < lines.first + lines.count; ++k) {
        const QString &line = o.lines.at(k);
        double x = inner.left();
        if (o.hAlign != HAlign::Left) {
            const double width = metrics.horizontalAdvance(line) * toUnits;
            x = o.hAlign == HAlign::Centre ? inner.left() + (inner.width() - width) / 2 : inner.right() - width;
        }
        const double baseline = top + k * o.lineHeight + metrics.ascent() * toUnits;
        painter.drawText(QPointF(x / scale, baseline / scale), line);
    }
    painter.restore();
}

void paintPicture(QPainter &painter, const ReportObject &o, const QRectF &box)
{
    if (o.fill.isValid())
        painter.fillRect(box, o.fill);
    if (!o.picture.isNull() && !box.isEmpty()) {
        const QSizeF fitted = QSizeF(o.picture.size()).scaled(box.size(), Qt::KeepAspectRatio);
        QRectF target(box.topLeft(), fitted);
        if (o.centred)
            target.moveCenter(box.center());
        painter.drawImage(target, o.picture);
    }
    if (o.frame.visible) {
        ReportObject frameOnly;
        frameOnly.frame = o.frame;
        fillAndFrame(painter, frameOnly, box);
    }
}

void paintObject(QPainter &painter, const ReportObject &o, const QPointF &origin, LineRange lines)
{
    const QRectF box = o.geometry.translated(origin);
    switch (o.kind) {
    case ObjectKind::Memo: paintMemo(painter, o, box, lines); break;
    case ObjectKind::Shape: fillAndFrame(painter, o, box); break;
    case ObjectKind::Picture: paintPicture(painter, o, box); break;
    }
}

template <class Visit>
void forEachObject(std::vector<Page> &pages, Visit visit)
{
    for (Page &page : pages) {
        for (ReportObject &o : page.objects)
            visit(o);
        for (Band &band : page.bands)
            for (ReportObject &o : band.objects)
                visit(o);
    }
}

QString kindName(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Memo: return QStringLiteral("memo");
    case ObjectKind::Shape: return QStringLiteral("shape");
    case ObjectKind::Picture: return QStringLiteral("picture");
    }
    return QString();
}

}

void ReportObject::setText(const QString &newText)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    lines = newText.isEmpty() ? QStringList() : newText.split(lineBreak);
}

QString ReportObject::text() const
{
    return lines.join(u'\n');
}

QSizeF Page::paperSize() const
{
    const QSizeF mm = QPageSize(paper).size(QPageSize::Millimeter);
    const QSizeF turned = orientation == QPageLayout::Landscape ? mm.transposed() : mm;
    return turned * kUnitsPerMm;
}

QRectF Page::printableArea() const
{
    return QRectF(QPointF(0, 0), paperSize())
        .adjusted(mmToUnits(marginsMm.left()), mmToUnits(marginsMm.top()), -mmToUnits(marginsMm.right()),
                  -mmToUnits(marginsMm.bottom()));
}

QPageLayout Page::pageLayout() const
{
    return QPageLayout(QPageSize(paper), orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

QPageLayout PreparedReport::pageLayout(int page) const
{
    return design.at(std::size_t(pages.at(std::size_t(page)).designPage)).pageLayout();
}

LineRange PreparedReport::memoLines(int pageIndex, QStringView memo) const
{
    const PrintedPage &printed = pages.at(std::size_t(pageIndex));
    const Page &page = design.at(std::size_t(printed.designPage));
    for (const ReportObject &o : page.objects) {
        if (o.name == memo)
            return linesBetween(o, o.geometry.top(), o.geometry.bottom());
    }
    for (const PlacedBand &placed : printed.bands) {
        for (const ReportObject &o : page.bands.at(std::size_t(placed.band)).objects) {
            if (o.name == memo)
                return linesBetween(o, placed.from, placed.to);
        }
    }
    return {};
}

void PreparedReport::paint(QPainter &painter, int pageIndex) const
{
    const PrintedPage &printed = pages.at(std::size_t(pageIndex));
    const Page &page = design.at(std::size_t(printed.designPage));
    const QRectF area = page.printableArea();
    for (const ReportObject &o : page.objects)
        paintObject(painter, o, area.topLeft(), linesBetween(o, o.geometry.top(), o.geometry.bottom()));
    for (const PlacedBand &placed : printed.bands) {
        const Band &band = page.bands.at(std::size_t(placed.band));
        painter.save();
        painter.setClipRect(QRectF(area.left(), area.top() + placed.top, area.width(), placed.to - placed.from),
                            Qt::IntersectClip);
        const QPointF origin(area.left(), area.top() + placed.top - placed.from);
        for (const ReportObject &o : band.objects) {
            if (o.geometry.bottom() < placed.from || o.geometry.top() > placed.to)
                continue;
            paintObject(painter, o, origin, linesBetween(o, placed.from, placed.to));
        }
        painter.restore();
    }
}

ReportObject *Report::findObject(QStringView name)
{
    ReportObject *found = nullptr;
    forEachObject(m_pages, [&](ReportObject &o) {
        if (!found && o.name == name)
            found = &o;
    });
    return found;
}

ReportObject &Report::objectOfKind(QStringView name, ObjectKind kind)
{
    ReportObject *o = findObject(name);
    if (!o)
        throw ReportError(QStringLiteral("the report %1 has no object %2").arg(m_name, name).toStdString());
    if (o->kind != kind)
        throw ReportError(QStringLiteral("the object %1 of the report %2 is a %3, not a %4")
                              .arg(name, m_name, kindName(o->kind), kindName(kind))
                              .toStdString());
    return *o;
}

ReportObject &Report::memo(QStringView name)
{
    return objectOfKind(name, ObjectKind::Memo);
}

ReportObject &Report::picture(QStringView name)
{
    return objectOfKind(name, ObjectKind::Picture);
}

Band &Report::band(QStringView name)
{
    for (Page &page : m_pages) {
        for (Band &band : page.bands) {
            if (band.name == name)
                return band;
        }
    }
    throw ReportError(QStringLiteral("the report %1 has no band %2").arg(m_name, name).toStdString());
}

Page &Report::page(QStringView name)
{
    for (Page &page : m_pages) {
        if (page.name == name)
            return page;
    }
    throw ReportError(QStringLiteral("the report %1 has no page %2").arg(m_name, name).toStdString());
}

void Report::prepare()
{
    m_prepared.reset();
    auto out = std::make_shared<PreparedReport>();
    out->name = m_name;
    out->design = m_pages; // lines and pictures are shared, not copied
    const QString today = dateExpressionValue();
    forEachObject(out->design, [&](ReportObject &o) {
        if (o.kind != ObjectKind::Memo)
            return;
        if (o.lineHeight <= 0) {
            const ScaledFont measuring = scaledFont(o.font, kMeasuringPixels);
            o.lineHeight = QFontMetricsF(measuring.font).height() * measuring.scale;
        }
        if (o.expressions)
            o.lines.replaceInStrings(QStringLiteral("[DATE]"), today);
    });
    for (int p = 0; p < int(out->design.size()); ++p) {
        if (out->design[std::size_t(p)].bands.empty())
            out->pages.push_back(PrintedPage{p, {}});
        else
            layOutBands(*out, p);
    }
    m_prepared = std::move(out);
}

const PreparedReport &Report::prepared() const
{
    if (!m_prepared)
        throw ReportError(QStringLiteral("the report %1 has not been prepared").arg(m_name).toStdString());
    return *m_prepared;
}

bool Report::print(QWidget *parent) const
{
    return printReport(parent, prepared());
}

void Report::showReport(QWidget *parent)
{
    prepare();
    showPreview(parent, m_prepared);
}

void Report::exportPdf(const QString &path) const
{
    writePdf(prepared(), path);
}

QImage Report::renderPage(int page, double dotsPerInch) const
{
    return renderPageImage(prepared(), page, dotsPerInch);
}

QString dateExpressionValue()
{
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
}

}
