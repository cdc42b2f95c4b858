// Loading a card's photo: a 24-megapixel camera JPEG through the photo
// store's reader, against Qt's own reader decoding the same file.
#include "bench/bench.h"
#include "bench/measure.h"
#include "bench/session.h"
#include "cards/archiviofoto.h"

#include <QImage>
#include <QImageReader>

#include <stdexcept>

namespace calvetra::bench {

void registerPhoto(Registry &registry)
{
    Operation op;
    op.name = QStringLiteral("photo load, 24-megapixel JPEG");
    op.scope = Scope::Once;
    op.reference = QStringLiteral("Qt's JPEG reader alone");
    // Each run takes long enough for the machine's load to change in
    // between, so the two readers take turns.
    op.calvetra = [](Session &s, Row &row) {
        const QString path = s.largePhoto();
        QSize size;
        const auto [calvetra, qt] = timeInTurns(
            s.timing(),
            [&] {
                const QImage image = readPicture(path);
                if (image.isNull())
                    throw std::runtime_error("the photo store cannot read the photo");
                size = image.size();
            },
            [&] {
                QImageReader reader(path);
                if (reader.read().isNull())
                    throw std::runtime_error("Qt's reader cannot decode the photo");
            },
            &row.calvetra.peakMiB, &row.machine.peakMiB);
        row.calvetra.time = calvetra;
        row.machine.time = qt;
        row.note = QStringLiteral("%1 × %2 pixels, %3 MiB file; peak memory: rise during the load")
                       .arg(size.width())
                       .arg(size.height())
                       .arg(double(fileSize(path)) / (1024.0 * 1024.0), 0, 'f', 1);
    };
    registry.add(std::move(op));
}

}
