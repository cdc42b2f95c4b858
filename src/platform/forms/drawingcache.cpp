#include "platform/forms/drawingcache.h"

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

Drawing &drawing(const QString &resourcePath)
{
    static std::unordered_map<QString, Drawing> drawings;
    Drawing &d = drawings[resourcePath];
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
