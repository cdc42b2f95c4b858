/*
 * Turns a prepared report into BareContent ahead of time. bareContent walks every printed page and
 * hands one shared ContentBuilder, first, each object placed on the page itself and, then, the
 * objects of each band placed on it. The builder converts report units to writer pixels and
 * appends each object's fill, picture, memo lines and frame, in that order, to the page's item
 * list. The font table is shared by every page: fonts are deduplicated by family, size, bold and
 * italic, and takeFonts moves the table out once all pages are built. Memo lines are measured
 * against a QPdfWriter at the writer's own resolution.
 */
#include "bench/barepdf.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>

#include <map>
#include <tuple>

namespace calvetra::bench {
namespace {

// Report units are 96 to the inch, so each unit is 1200 / 96 = 12.5 writer pixels. A box 96 units
// wide becomes 1200 pixels, one inch at the writer's resolution.
constexpr double kPixelsPerUnit = kBareDotsPerInch / 96.0;

QRectF toPixels(const QRectF &units)
{
    // Scales position and size alike. A box at (8, 4) of size 80 × 20 becomes (100, 50) of size
    // 1000 × 250.
    return QRectF(units.topLeft() * kPixelsPerUnit, units.size() * kPixelsPerUnit);
}

// The colour defaults to an invalid QColor, as for picture items, which carry no colour.
BareItem bareItem(BareItem::Kind kind, const QString &object, const QRectF &box, const QColor &colour = QColor())
{
    BareItem item;
    item.kind = kind;
    item.object = object;
    item.box = box;
    item.colour = colour;
    return item;
}

class ContentBuilder {
public:
    // The buffer must be open for writing before the writer uses it as a paint device. The
    // resolution is what makes the font metrics match the drawing at 1200 dpi.
    ContentBuilder()
    {
        m_buffer.open(QIODevice::WriteOnly);
        m_metricsDevice.setResolution(kBareDotsPerInch);
    }

    // Items are pushed in drawing order: fill under picture, picture under text, text under frame.
    // drawBarePdf replays them in exactly that order. A fill is added only when the object's fill
    // colour is valid.
    void object(BarePage &page, const report::ReportObject &o, const QPointF &origin, report::LineRange lines)
    {
        const QRectF box = o.geometry.translated(origin);
        if (o.fill.isValid())
            page.items.push_back(bareItem(BareItem::Fill, o.name, toPixels(box), o.fill));
        if (o.kind == report::ObjectKind::Picture && !o.picture.isNull()) {
            // Fits the picture inside the box, keeping its aspect. A 400 × 200 picture in a 100 ×
            // 100 box becomes 100 × 50 at the box's top-left corner. When centred, it is moved to
            // the box's centre, leaving 25 units above and below.
            QRectF target(box.topLeft(), QSizeF(o.picture.size()).scaled(box.size(), Qt::KeepAspectRatio));
            if (o.centred)
                target.moveCenter(box.center());
            BareItem picture = bareItem(BareItem::Image, o.name, toPixels(target));
            picture.image = o.picture;
            page.items.push_back(std::move(picture));
        }
        if (o.kind == report::ObjectKind::Memo)
            memo(page, o, box, lines);
        if (o.frame.visible) {
            BareItem frame = bareItem(BareItem::Frame, o.name, toPixels(box), o.frame.colour);
            // The frame's width is converted like the geometry: a 1-unit frame is drawn with a
            // 12.5-pixel pen.
            frame.penWidth = o.frame.width * kPixelsPerUnit;
            page.items.push_back(std::move(frame));
        }
    }

    std::vector<QFont> takeFonts() { return std::move(m_fonts); }

private:
    // Lays out the memo's printed lines inside the box less its gaps on every side. The block is
    // shifted vertically by the free height, computed from the count of all the memo's lines. Each
    // line starts at the inner left edge, or is moved by its measured advance for centre or right
    // alignment. For example, with Middle alignment, an inner height of 1000 pixels and 3 lines of
    // 250, top moves down (1000 − 750) / 2 = 125.
    void memo(BarePage &page, const report::ReportObject &o, const QRectF &box, report::LineRange lines)
    {
        const int font = fontIndex(o.font);
        // The metrics come from the writer device at the writer's resolution, so advances and
        // ascent are in the same pixels as the boxes.
        const QFontMetricsF metrics(m_fonts[std::size_t(font)], &m_metricsDevice);
        const QRectF inner = toPixels(box.adjusted(o.gapX, o.gapY, -o.gapX, -o.gapY));
        const double lineHeight = o.lineHeight * kPixelsPerUnit;
        double top = inner.top();
        if (o.vAlign == report::VAlign::Middle)
            top += (inner.height() - o.lines.size() * lineHeight) / 2;
        else if (o.vAlign == report::VAlign::Bottom)
            top += inner.height() - o.lines.size() * lineHeight;
        for (int k = lines.first; k < lines.first + lines.count; ++k) {
            BareItem text = bareItem(BareItem::Text, o.name, QRectF(), o.font.colour);
            text.text = o.lines.at(k);
            text.font = font;
            double x = inner.left();
            if (o.hAlign != report::HAlign::Left) {
                const double width = metrics.horizontalAdvance(text.text);
                x = o.hAlign == report::HAlign::Centre ? inner.center().x() - width / 2 : inner.right() - width;
            }
            // The baseline is the line's top plus the font's ascent, since drawText places text by
            // its baseline, not its top.
            text.baseline = QPointF(x, top + k * lineHeight + metrics.ascent());
            page.items.push_back(std::move(text));
        }
    }

    // Returns the index of a matching font in m_fonts, adding it on first use. Items store this
    // index, and drawBarePdf uses it to index BareContent::fonts. The size is converted from
    // pixels at 96 per inch to points: 16 pixels give 16 × 72 / 96 = 12 points.
    int fontIndex(const report::ReportFont &f)
    {
        const auto key = std::make_tuple(f.family, f.pixelSize, f.bold, f.italic);
        const auto found = m_fontIndex.find(key);
        if (found != m_fontIndex.end())
            return found->second;
        QFont font(f.family);
        font.setPointSizeF(f.pixelSize * 72 / 96);
        font.setBold(f.bold);
        font.setItalic(f.italic);
        // As the engine's fonts: a PDF is never drawn on the writer's grid.
        font.setHintingPreference(QFont::PreferNoHinting);
        m_fonts.push_back(font);
        const int index = int(m_fonts.size()) - 1;
        m_fontIndex.emplace(key, index);
        return index;
    }

    QBuffer m_buffer;
    // Must be declared after m_buffer: members are constructed in declaration order, and the
    // writer is given the buffer's address.
    QPdfWriter m_metricsDevice{&m_buffer};
    std::vector<QFont> m_fonts;
    // The key holds exactly the fields that shape the QFont, so two objects differing only in
    // colour share one font.
    std::map<std::tuple<QString, double, bool, bool>, int> m_fontIndex;
};

}

// Each page's layout comes from the prepared report. Page-level objects are offset by the
// printable area's top-left and are built before any band. A placed band's objects are shifted by
// placed.top − placed.from. A band shown from 100 onward and placed at 300 gets origin y =
// area.top + 200, so its part from 100 lands at 300.
BareContent bareContent(const report::PreparedReport &report)
{
    BareContent content;
    ContentBuilder builder;
    for (int p = 0; p < report.pageCount(); ++p) {
        const report::PrintedPage &printed = report.pages[std::size_t(p)];
        const report::Page &design = report.design[std::size_t(printed.designPage)];
        const QRectF area = design.printableArea();
        BarePage page{report.pageLayout(p), {}};
        for (const report::ReportObject &o : design.objects)
            builder.object(page, o, area.topLeft(), report.memoLines(p, o.name));
        for (const report::PlacedBand &placed : printed.bands) {
            const QPointF origin(area.left(), area.top() + placed.top - placed.from);
            for (const report::ReportObject &o : design.bands[std::size_t(placed.band)].objects)
                builder.object(page, o, origin, report.memoLines(p, o.name));
        }
        content.pages.push_back(std::move(page));
    }
    // Called once, after every page, because it moves the builder's font table out.
    content.fonts = builder.takeFonts();
    return content;
}

}
