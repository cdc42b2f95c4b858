#include "cards/cardphoto.h"

#include "platform/errors.h"
#include "platform/files.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

namespace calvetra {
namespace {

constexpr qint64 kLimitBytes = qint64(kPictureMemoryLimitMB) * 1024 * 1024;

// The JPEG decoder says a file ended early only through a warning, and then
// hands back a picture whose missing part is grey; catch that warning. The
// slide show decodes on a worker thread while the windows may decode too, so
// the watch is installed once and each thread keeps its own flag.
thread_local bool t_watching = false;
thread_local bool t_truncated = false;
QtMessageHandler g_previousHandler = nullptr;

void watchDecoder(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (t_watching && message.contains(QLatin1String("premature end"), Qt::CaseInsensitive))
        t_truncated = true;
    else if (g_previousHandler)
        g_previousHandler(type, context, message);
}

void installDecoderWatch()
{
    static const bool installed = [] {
        g_previousHandler = qInstallMessageHandler(watchDecoder);
        return true;
    }();
    Q_UNUSED(installed);
}

bool isJpeg(const QByteArray &bytes)
{
    return bytes.startsWith("\xFF\xD8\xFF");
}

// A JPEG whose last scan never reaches its end-of-image marker was cut short.
// Inside a scan a 0xFF byte is always escaped, so 0xFF 0xD9 after the last
// start-of-scan marker can only be the real end.
bool jpegCutShort(const QByteArray &bytes)
{
    if (!bytes.startsWith("\xFF\xD8"))
        return false;
    const qsizetype scan = bytes.lastIndexOf("\xFF\xDA");
    return scan < 0 || bytes.indexOf("\xFF\xD9", scan) < 0;
}

int word(const QByteArray &bytes, qsizetype at)
{
    return (uchar(bytes[at]) << 8) | uchar(bytes[at + 1]);
}

// The memory the JPEG decoder keeps besides the picture. A progressive or
// multi-scan JPEG is decoded from all its coefficients at once, two bytes for
// each of the 64 in every 8 x 8 block of the whole picture, whatever size it
// is decoded at; a single-scan JPEG needs only a few rows.
qint64 jpegCoefficientBytes(const QByteArray &bytes)
{
    qsizetype at = 2;
    while (at + 4 <= bytes.size()) {
        // The decoder passes over bytes that are no marker, and over a
        // stuffed zero, on its way to the next marker: so must this.
        if (uchar(bytes[at]) != 0xFF) {
            ++at;
            continue;
        }
        const uchar marker = uchar(bytes[at + 1]);
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2; // a stuffed zero, or a marker without a segment
            continue;
        }
        if (marker == 0xDA || marker == 0xD9)
            return 0; // no frame header before the first scan
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (!frame) {
            at += 2 + word(bytes, at + 2);
            continue;
        }
        const qsizetype p = at + 4;
        if (p + 6 > bytes.size())
            return 0;
        const bool progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
        // An embedded preview sits in a segment before the frame, so every scan found after it is the picture's.
        const bool multiScan = bytes.indexOf("\xFF\xDA", p) != bytes.lastIndexOf("\xFF\xDA");
        if (!progressive && !multiScan)
            return 0;
        const qint64 height = word(bytes, p + 1);
        const qint64 width = word(bytes, p + 3);
        const int components = uchar(bytes[p + 5]);
        if (p + 6 + 3 * components > bytes.size())
            return 0;
        int hMax = 1;
        int vMax = 1;
        for (int c = 0; c < components; ++c) {
            const uchar sampling = uchar(bytes[p + 6 + 3 * c + 1]);
            hMax = qMax(hMax, sampling >> 4);
            vMax = qMax(vMax, sampling & 15);
        }
        qint64 blocks = 0;
        for (int c = 0; c < components; ++c) {
            const uchar sampling = uchar(bytes[p + 6 + 3 * c + 1]);
            const qint64 w = (width * qMax(1, sampling >> 4) + hMax - 1) / hMax;
            const qint64 h = (height * qMax(1, sampling & 15) + vMax - 1) / vMax;
            blocks += ((w + 7) / 8) * ((h + 7) / 8);
        }
        return blocks * 64 * 2;
    }
    return 0;
}

QImage onWhite(const QImage &picture)
{
    if (!picture.hasAlphaChannel())
        return picture;
    // JPEG has no transparency: what shows through on screen is the white photo frame.
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, picture);
    return flat;
}

QSize fittedWithin(QSize size, QSize bounds)
{
    if (!bounds.isValid() || bounds.isEmpty() || (size.width() <= bounds.width() && size.height() <= bounds.height()))
        return size;
    return size.scaled(bounds, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

}

QImage decodePicture(const QByteArray &bytes, QSize bounds)
{
    if (jpegCutShort(bytes))
        return QImage();
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    // Set here rather than left to Qt's default, so the limit is the one this
    // program is built for wherever a picture is read.
    QImageReader::setAllocationLimit(kPictureMemoryLimitMB);

    const QSize declared = reader.size();
    if (declared.isValid()) {
        if (qint64(declared.width()) * declared.height() > kPictureMaxPixels)
            return QImage();
        if (isJpeg(bytes) && jpegCoefficientBytes(bytes) > kLimitBytes)
            return QImage();
        // The decoder scales the picture as stored, before turning it upright.
        QSize box = bounds;
        if (reader.transformation() & QImageIOHandler::TransformationRotate90)
            box.transpose();
        const QSize target = fittedWithin(declared, box);
        if (target != declared)
            reader.setScaledSize(target);
    }

    installDecoderWatch();
    t_truncated = false;
    t_watching = true;
    QImage image = reader.read();
    t_watching = false;

    if (t_truncated)
        return QImage();
    return image;
}

CardPhoto CardPhoto::fromPicture(const QImage &picture)
{
    CardPhoto photo;
    photo.m_whole = picture;
    photo.m_shown = picture;
    photo.m_size = picture.size();
    return photo;
}

CardPhoto CardPhoto::fromBytes(const QByteArray &bytes, QSize shownWithin)
{
    if (!isJpeg(bytes))
        return fromPicture(decodePicture(bytes));
    CardPhoto photo;
    photo.m_shown = decodePicture(bytes, shownWithin);
    if (photo.m_shown.isNull())
        return CardPhoto();
    photo.m_jpeg = bytes;
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    photo.m_size = reader.size();
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        photo.m_size.transpose();
    return photo;
}

CardPhoto CardPhoto::fromFile(const QString &path, QSize shownWithin)
{
    try {
        return fromBytes(readWholeFile(path, kPhotoFileMaxBytes), shownWithin);
    } catch (const FileError &) {
        return CardPhoto();
    }
}

QImage CardPhoto::picture(QSize bounds) const
{
    if (!m_whole.isNull()) {
        const QSize target = fittedWithin(m_whole.size(), bounds);
        return target == m_whole.size() ? m_whole
                                        : m_whole.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (m_jpeg.isEmpty())
        return QImage();
    return decodePicture(m_jpeg, bounds);
}

const QByteArray &CardPhoto::jpegFile()
{
    if (m_jpeg.isEmpty()) {
        if (m_whole.isNull())
            throw FileError("there is no picture to store");
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        if (!writer.write(onWhite(m_whole)))
            throw FileError(writer.errorString().toStdString());
        m_jpeg = bytes;
    }
    return m_jpeg;
}

}
