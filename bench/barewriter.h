#pragma once
// The reference of the PDF prints: a bare QPdfWriter and QPainter drawing
// given content, each line one drawText at its baseline, with none of the
// report engine's work. The benchmark works the content out from a prepared
// report and hands it, as a file, to a program of its own that writes it,
// so the writer runs in a fresh process and not after the benchmark's work.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <vector>

namespace calvetra::bench {

// One drawing call, in the writer's pixels.
struct BareItem {
    enum Kind { Fill, Frame, Text, Image };
    Kind kind = Fill;
    QString object; // the report object it comes from
    QRectF box;
    QColor colour;
    double penWidth = 0;
    QPointF baseline;
    QString text;
    int font = -1; // in BareContent::fonts
    QImage image;
};

struct BarePage {
    QPageLayout layout;
    std::vector<BareItem> items;
};

struct BareContent {
    std::vector<QFont> fonts;
    std::vector<BarePage> pages;
    // The first item drawn from that object, or nullptr.
    BareItem *item(const QString &object, BareItem::Kind kind);
};

// The resolution the program prints at.
inline constexpr int kBareDotsPerInch = 1200;

// Draws the pages on a QPdfWriter at the program's resolution into the
// device; with onlyFirstPage, the first page alone.
void drawBarePdf(const BareContent &content, QIODevice &device, bool onlyFirstPage = false);
// The same, committed to a file through QSaveFile, as the program puts its PDF on the disk.
void writeBarePdf(const BareContent &content, const QString &path);

// The content as a file for the writer's own process, and back.
void saveBareContent(const BareContent &content, const QString &path);
BareContent loadBareContent(const QString &path);

}
