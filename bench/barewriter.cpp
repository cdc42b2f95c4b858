/*
 * Draws BareContent onto a QPdfWriter and carries it between processes as a binary file.
 * drawBarePdf replays each page's items in their stored order with a single QPainter, setting each
 * page's layout before that page begins. writeBarePdf wraps drawBarePdf in a QSaveFile.
 * saveBareContent and loadBareContent write and read the same field sequence behind a magic
 * number, so they must change together. Every failure is reported as a std::runtime_error thrown
 * through fail.
 */
#include "bench/barewriter.h"

#include <QDataStream>
#include <QFile>
#include <QMarginsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <stdexcept>

namespace calvetra::bench {
namespace {

[[noreturn]] void fail(const QString &what)
{
    // Converts the message to std::string for the exception, which callers such as measure turn
    // back into a row's note.
    throw std::runtime_error(what.toStdString());
}

// The first word of a content file; loadBareContent rejects any file that does not start with it.
constexpr quint32 kContentMagic = 0xCA1BA4E0;

}

// A linear search, page by page, returning a pointer into the pages' vectors. The pointer stays
// valid only while neither vector is resized and the content lives.
BareItem *BareContent::item(const QString &object, BareItem::Kind kind)
{
    for (BarePage &page : pages) {
        for (BareItem &i : page.items) {
            if (i.object == object && i.kind == kind)
                return &i;
        }
    }
    return nullptr;
}

void drawBarePdf(const BareContent &content, QIODevice &device, bool onlyFirstPage)
{
    // Rejected before a writer exists, since the first page's layout is needed to open the PDF.
    if (content.pages.empty())
        fail(QStringLiteral("no pages to write"));
    QPdfWriter writer(&device);
    writer.setResolution(kBareDotsPerInch);
    // The first page's layout must be set before QPainter begins painting, which starts that page.
    writer.setPageLayout(content.pages.front().layout);
    QPainter painter(&writer);
    const std::size_t pages = onlyFirstPage ? 1 : content.pages.size();
    for (std::size_t p = 0; p < pages; ++p) {
        if (p > 0) {
            // Later pages set their layout before newPage, so the new page takes its own size and
            // margins.
            writer.setPageLayout(content.pages[p].layout);
            writer.newPage();
        }
        // Font and pen are remembered per page, so consecutive lines in the same font and colour
        // skip setFont and setPen.
        int font = -1;
        QColor pen;
        for (const BareItem &item : content.pages[p].items) {
            switch (item.kind) {
            case BareItem::Fill: painter.fillRect(item.box, item.colour); break;
            case BareItem::Frame:
                painter.setPen(QPen(item.colour, item.penWidth));
                // Without clearing the brush, drawRect would also fill the frame with whatever
                // brush was set before.
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(item.box);
                // Forgets the remembered pen. A following text line with a valid colour then sets
                // its own pen, rather than drawing with the frame's width.
                pen = QColor();
                break;
            case BareItem::Text:
                if (item.font != font) {
                    font = item.font;
                    // The index is used as is; it must be within content.fonts.
                    painter.setFont(content.fonts[std::size_t(font)]);
                }
                if (item.colour != pen) {
                    pen = item.colour;
                    painter.setPen(pen);
                }
                painter.drawText(item.baseline, item.text);
                break;
            case BareItem::Image: painter.drawImage(item.box, item.image); break;
            }
        }
    }
    // end() returning false means the PDF could not be finished on the device.
    if (!painter.end())
        fail(QStringLiteral("cannot finish the PDF"));
}

void writeBarePdf(const BareContent &content, const QString &path)
{
    // If drawBarePdf throws, the file is never committed. QSaveFile then discards what was
    // written, and any earlier file at the path stays as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(QStringLiteral("cannot write %1").arg(path));
    drawBarePdf(content, file);
    if (!file.commit())
        fail(QStringLiteral("cannot write %1").arg(path));
}

void saveBareContent(const BareContent &content, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail(QStringLiteral("cannot write %1").arg(path));
    QDataStream out(&file);
    // The header is the magic word, then the font count and the fonts, then the page count.
    // loadBareContent reads them in the same order.
    out << kContentMagic << quint32(content.fonts.size());
    for (const QFont &f : content.fonts)
        out << f.family() << f.pointSizeF() << f.bold() << f.italic() << qint32(f.hintingPreference());
    out << quint32(content.pages.size());
    for (const BarePage &page : content.pages) {
        // Both the page size id and its millimetre size are written; loading uses the millimetre
        // size only when the id is Custom. The margins are written left, top, right, bottom,
        // followed by the item count.
        out << qint32(page.layout.pageSize().id()) << page.layout.pageSize().size(QPageSize::Millimeter)
            << qint32(page.layout.orientation()) << page.layout.margins(QPageLayout::Millimeter).left()
            << page.layout.margins(QPageLayout::Millimeter).top() << page.layout.margins(QPageLayout::Millimeter).right()
            << page.layout.margins(QPageLayout::Millimeter).bottom() << quint32(page.items.size());
        for (const BareItem &i : page.items) {
            // A flag tells whether an image follows, so items without a picture add no image data
            // to the file.
            out << qint32(i.kind) << i.object << i.box << i.colour << i.penWidth << i.baseline << i.text
                << qint32(i.font) << !i.image.isNull();
            if (!i.image.isNull())
                out << i.image;
        }
    }
    // The stream's status covers every write above; flush reports whether the bytes reached the
    // file.
    if (out.status() != QDataStream::Ok || !file.flush())
        fail(QStringLiteral("cannot write %1").arg(path));
}

BareContent loadBareContent(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1").arg(path));
    QDataStream in(&file);
    // A file too short for the header leaves magic at 0, which does not match, so it is rejected
    // as not content.
    quint32 magic = 0, count = 0;
    in >> magic >> count;
    if (magic != kContentMagic)
        fail(QStringLiteral("%1 holds no content to draw").arg(path));
    BareContent content;
    // Each loop also stops at the first stream error; the check at the end then reports the file
    // as cut short.
    for (quint32 k = 0; k < count && in.status() == QDataStream::Ok; ++k) {
        QString family;
        double points = 0;
        bool bold = false, italic = false;
        qint32 hinting = 0;
        in >> family >> points >> bold >> italic >> hinting;
        QFont font(family);
        font.setPointSizeF(points);
        font.setBold(bold);
        font.setItalic(italic);
        // The stored integer is cast back to the enum without a range check.
        font.setHintingPreference(QFont::HintingPreference(hinting));
        content.fonts.push_back(font);
    }
    in >> count;
    for (quint32 p = 0; p < count && in.status() == QDataStream::Ok; ++p) {
        qint32 id = 0, orientation = 0;
        QSizeF size;
        double left = 0, top = 0, right = 0, bottom = 0;
        quint32 items = 0;
        in >> id >> size >> orientation >> left >> top >> right >> bottom >> items;
        // Standard sizes are rebuilt from their id. Only Custom sizes use the stored millimetre
        // size.
        const QPageSize pageSize = id == QPageSize::Custom ? QPageSize(size, QPageSize::Millimeter)
                                                           : QPageSize(QPageSize::PageSizeId(id));
        BarePage page{QPageLayout(pageSize, QPageLayout::Orientation(orientation), QMarginsF(left, top, right, bottom),
                                  QPageLayout::Millimeter),
                      {}};
        page.items.reserve(items);
        // Fields are read in the order saveBareContent writes them, with the image read only when
        // its flag is set.
        for (quint32 k = 0; k < items && in.status() == QDataStream::Ok; ++k) {
            BareItem i;
            qint32 kind = 0, font = 0;
            bool hasImage = false;
            in >> kind >> i.object >> i.box >> i.colour >> i.penWidth >> i.baseline >> i.text >> font >> hasImage;
            i.kind = BareItem::Kind(kind);
            i.font = font;
            if (hasImage)
                in >> i.image;
            page.items.push_back(std::move(i));
        }
        content.pages.push_back(std::move(page));
    }
    // Catches reads past the end anywhere above, including in the last item.
    if (in.status() != QDataStream::Ok)
        fail(QStringLiteral("%1 is cut short").arg(path));
    return content;
}

}
