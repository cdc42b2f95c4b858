#include "desktop/forms/drawingcache.h"

#include <QCoreApplication>
#include <QPainter>
#include <QSvgRenderer>

#include <memory>
#include <unordered_map>
#include <vector>

namespace calvetra::drawings {
namespace {

// A drawing's document and the sizes it has been rendered at. A control
// keeps its size, so few sizes are ever asked for; the oldest goes when a
// drawing has been shown at more sizes than this.
constexpr std::size_t kSizesKept = 4;

struct Drawing {
    std::unique_ptr<QSvgRenderer> document;
    struct Rendering {
        QSize pixels;
        qreal ratio;
        QImage image;
    };
    std::vector<Rendering> renderings;
};

using Drawings = std::unordered_map<QString, Drawing>;
Drawings *g_drawings = nullptr;

// The documents hold fonts, which must go before the application does.
void dropDrawings()
{
    delete g_drawings;
    g_drawings = nullptr;
}

Drawing &drawing(const QString &resourcePath)
{
    if (!g_drawings) {
        g_drawings = new Drawings;
        qAddPostRoutine(dropDrawings);
    }
    Drawing &d = (*g_drawings)[resourcePath];
    if (!d.document) {
        d.document = std::make_unique<QSvgRenderer>(resourcePath);
        d.document->setAspectRatioMode(Qt::KeepAspectRatio);
    }
    return d;
}

}

QImage rendered(const QString &resourcePath, const QSize &size, qreal devicePixelRatio)
{
    if (resourcePath.isEmpty() || size.isEmpty())
        return QImage();
    Drawing &d = drawing(resourcePath);
    if (!d.document->isValid())
        return QImage();
    const QSize pixels = (QSizeF(size) * devicePixelRatio).toSize();
    for (const Drawing::Rendering &r : d.renderings) {
        if (r.pixels == pixels && qFuzzyCompare(r.ratio, devicePixelRatio))
            return r.image;
    }

    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        d.document->render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    if (d.renderings.size() >= kSizesKept)
        d.renderings.erase(d.renderings.begin());
    d.renderings.push_back({pixels, devicePixelRatio, image});
    return image;
}

}
