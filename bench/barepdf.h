#pragma once
// The reference of the PDF prints: a bare QPdfWriter and QPainter drawing the
// same content on the same pages, with none of the report engine's work at
// print time: no design, no layout, no clipping, fonts by point size on the
// writer, each line one drawText at its baseline.
#include "platform/report/report.h"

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

// What the prepared report's pages show, as drawing calls: every printed memo
// line as text at its baseline, every shape as a fill and a frame, every
// picture fitted in its box. Worked out ahead, so the reference times the
// drawing and writing alone.
BareContent bareContent(const report::PreparedReport &report);

// Draws the content on a QPdfWriter at the resolution the program prints at
// and commits it through QSaveFile, as the program puts its PDF on the disk.
void writeBarePdf(const BareContent &content, const QString &path);

}
