// Loading a card's photo: a 24-megapixel camera JPEG through the photo
// store's reader, against Qt's own reader decoding the same file.
#include "bench/bench.h"
#include "bench/measure.h"
#include "bench/references.h"
#include "bench/session.h"
#include "cards/archiviofoto.h"

#include <QImage>

#include <stdexcept>

namespace calvetra::bench {

void registerPhoto(Registry &registry)
{
    Operation op;
    op.name = QStringLiteral("photo load, 24-megapixel JPEG");
    op.scope = Scope::Once;
    op.reference = QStringLiteral("Qt's JPEG reader alone");
    op.calvetra = [](Session &s, Row &row) {
        const QString path = s.largePhoto();
        QSize size;
        row.calvetra.time = timeRuns(
            s.timing(),
            [&] {
                const QImage image = readPicture(path);
                if (image.isNull())
                    throw std::runtime_error("the photo store cannot read the photo");
                size = image.size();
            },
            {}, {}, &row.calvetra.peakMiB);
        row.note = QStringLiteral("%1 × %2 pixels, %3 MiB file; peak memory: rise during the load")
                       .arg(size.width())
                       .arg(size.height())
                       .arg(double(fileSize(path)) / (1024.0 * 1024.0), 0, 'f', 1);
    };
    op.machine = qtDecodeOfLargePhoto();
    registry.add(std::move(op));
}

}
