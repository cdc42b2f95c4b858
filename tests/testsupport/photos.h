#pragma once
#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <sys/resource.h>

namespace calvetra::test {

// A picture with detail in every block, so its JPEG is as large as a
// photo's and any re-encoding shows in the bytes.
inline QImage detailedPicture(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb((x * 255) / size.width(), (y * 255) / size.height(), ((x ^ y) * 7) & 255);
    }
    return image;
}

struct JpegOptions {
    int quality = 90;
    bool progressive = false;
    QImageIOHandler::Transformations turned = QImageIOHandler::TransformationNone; // as a camera records it
};

inline QByteArray jpegBytes(const QImage &image, JpegOptions options = {})
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(options.quality);
    writer.setProgressiveScanWrite(options.progressive);
    writer.setTransformation(options.turned);
    writer.write(image);
    return bytes;
}

inline QByteArray jpegBytes(QSize size, JpegOptions options = {})
{
    return jpegBytes(detailedPicture(size), options);
}

// The process's peak resident memory so far, in megabytes.
inline qint64 peakMemoryMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

}
