#include "platform/picture.h"

#include "platform/busycursor.h"
#include "platform/errors.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QList>
#include <QLoggingCategory>

#include <atomic>
#include <optional>

namespace calvetra {
namespace {

constexpr qint64 kLimitBytes = qint64(kPictureMemoryLimitMB) * 1024 * 1024;

// The JPEG decoder tells of damage (a file cut short, a scan that ends
// before its last block, a bad code) only through a warning, and then hands
// back a picture whose missing part is grey. It reports only the first
// warning of a picture, so any warning refuses the picture but one: bytes
// skipped before the end-of-image marker, which cameras leave behind a whole
// last scan and which is the last thing the decoder reads, so nothing can
// hide behind it. Bytes it would skip earlier, where they would hide what
// follows, are taken out before the picture is decoded (see jpegAsParsed).
// The slide show decodes on a worker thread while the windows may decode too,
// so the watch is installed once and each thread keeps its own record.
const char kJpegCategory[] = "qt.gui.imageio.jpeg";
thread_local bool t_watching = false;
thread_local bool t_damaged = false;
QtMessageHandler g_previousHandler = nullptr;
QLoggingCategory::CategoryFilter g_previousFilter = nullptr;
// Whether the decoder's warnings are shown outside the watch, as the logging rules say.
std::atomic<bool> g_showJpegWarnings = true;

bool isJpegWarning(const QMessageLogContext &context)
{
    return context.category && qstrcmp(context.category, kJpegCategory) == 0;
}

void watchDecoder(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (t_watching && isJpegWarning(context)) {
        if (!message.contains(QLatin1String("extraneous bytes before marker 0xd9")))
            t_damaged = true;
        return;
    }
    if (isJpegWarning(context) && !g_showJpegWarnings)
        return;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// Logging rules that silence the decoder's category would silence the watch.
void keepJpegWarnings(QLoggingCategory *category)
{
    if (g_previousFilter)
        g_previousFilter(category);
    if (qstrcmp(category->categoryName(), kJpegCategory) == 0) {
        g_showJpegWarnings = category->isWarningEnabled();
        category->setEnabled(QtWarningMsg, true);
        category->setEnabled(QtCriticalMsg, true);
    }
}

// Watches the decoder on this thread for as long as it lives.
class DecoderWatch {
public:
    DecoderWatch()
    {
        static const bool installed = [] {
            g_previousHandler = qInstallMessageHandler(watchDecoder);
            g_previousFilter = QLoggingCategory::installFilter(keepJpegWarnings);
            return true;
        }();
        Q_UNUSED(installed);
        t_damaged = false;
        t_watching = true;
    }
    ~DecoderWatch() { t_watching = false; }
    DecoderWatch(const DecoderWatch &) = delete;
    DecoderWatch &operator=(const DecoderWatch &) = delete;

    bool damaged() const { return t_damaged; }
};

// The decoder for the bytes, found from their first bytes as each decoder
// checks them; no other plug-in ever sees a photo (an SVG, for one, loads
// any file it names).
const char *decoderFor(const QByteArray &bytes)
{
    if (isJpeg(bytes))
        return "jpeg";
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return "png";
    if (bytes.startsWith("BM"))
        return "bmp";
    return nullptr;
}

// A JPEG whose last scan never reaches its end-of-image marker was cut short.
// Inside a scan a 0xFF byte is always escaped, so 0xFF 0xD9 after the last
// start-of-scan marker can only be the real end. Looked for from the end,
// where a whole file has its end marker, and then for a scan after it: the
// same answer without walking the whole scan data for its last marker.
bool jpegCutShort(const QByteArray &bytes)
{
    const qsizetype end = bytes.lastIndexOf("\xFF\xD9");
    return end < 0 || bytes.indexOf("\xFF\xDA") < 0 || bytes.indexOf("\xFF\xDA", end) >= 0;
}

// The BMP decoder hands back a picture cut short as if it were whole, the
// rows it did not find left blank. Rows without compression have a known
// length, so a file too short for them was cut. Compressed rows are left to
// the decoder.
bool bmpCutShort(const QByteArray &bytes)
{
    const auto number = [&bytes](qsizetype at, int size) {
        quint32 value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = (value << 8) | uchar(bytes[at + i]);
        return value;
    };
    if (bytes.size() < 26)
        return true;
    const qint64 pixelsAt = number(10, 4);
    const quint32 headerSize = number(14, 4);
    qint64 width = 0;
    qint64 height = 0;
    quint32 bitsPerPixel = 0;
    quint32 compression = 0;
    if (headerSize == 12) {
        width = number(18, 2);
        height = number(20, 2);
        bitsPerPixel = number(24, 2);
    } else {
        if (bytes.size() < 34)
            return true;
        width = qint32(number(18, 4));
        height = qint32(number(22, 4));
        bitsPerPixel = number(28, 2);
        compression = number(30, 4);
    }
    const bool rawRows = compression == 0 || compression == 3;
    // Beyond these the decoder refuses the picture itself.
    if (!rawRows || bitsPerPixel > 64 || qAbs(width) * qAbs(height) > kPictureMaxPixels)
        return false;
    const qint64 rowBytes = (qAbs(width) * bitsPerPixel + 31) / 32 * 4;
    return bytes.size() < pixelsAt + rowBytes * qAbs(height);
}

int word(const QByteArray &bytes, qsizetype at)
{
    return (uchar(bytes[at]) << 8) | uchar(bytes[at + 1]);
}

// A JPEG as its decoder reads it up to the first scan, and what that reading
// commits the decoder to.
struct JpegParse {
    QByteArray bytes;            // the file without the bytes the decoder would skip before its first scan
    qint64 coefficientBytes = 0; // what the decoder keeps besides the picture
};

// The memory a frame header commits the decoder to when it decodes from all
// its coefficients at once: two bytes for each of the 64 in every 8 x 8
// block of the whole picture, whatever size it is decoded at.
qint64 frameCoefficientBytes(const QByteArray &segment)
{
    if (segment.size() < 10)
        return 0;
    const qint64 height = word(segment, 5);
    const qint64 width = word(segment, 7);
    const int components = uchar(segment[9]);
    if (segment.size() < 10 + 3 * components)
        return 0;
    int hMax = 1;
    int vMax = 1;
    for (int c = 0; c < components; ++c) {
        const uchar sampling = uchar(segment[10 + 3 * c + 1]);
        hMax = qMax(hMax, sampling >> 4);
        vMax = qMax(vMax, sampling & 15);
    }
    qint64 blocks = 0;
    for (int c = 0; c < components; ++c) {
        const uchar sampling = uchar(segment[10 + 3 * c + 1]);
        const qint64 w = (width * qMax(1, sampling >> 4) + hMax - 1) / hMax;
        const qint64 h = (height * qMax(1, sampling & 15) + vMax - 1) / vMax;
        blocks += ((w + 7) / 8) * ((h + 7) / 8);
    }
    return blocks * 64 * 2;
}

// Walks the markers as the decoder does: it passes over bytes that are no
// marker, fill bytes and stuffed zeros on its way to the next marker, and
// honours only the first frame header (a second one is an error to it). A
// progressive JPEG, or one whose first scan holds fewer components than the
// frame, is decoded from all its coefficients at once; any other needs only
// a few rows. The bytes it would skip are left out of the result, so the
// picture decoded is exactly what was measured here, and none of them can
// raise a warning that hides a later one.
JpegParse jpegAsParsed(const QByteArray &bytes)
{
    JpegParse parse;
    // What the decoder reads, as spans of the file: copied out only when
    // something is skipped, which a whole file from a camera never has.
    struct Span {
        qsizetype at;
        qsizetype length;
    };
    QList<Span> kept{{0, qMin<qsizetype>(2, bytes.size())}};
    const auto keep = [&bytes, &kept](qsizetype at, qsizetype length) {
        kept.append({at, qMin(length, bytes.size() - at)});
    };
    bool skipped = false;
    QByteArray frame;
    bool progressive = false;
    int firstScanComponents = 0;
    qsizetype at = 2;
    while (at < bytes.size()) {
        if (uchar(bytes[at]) != 0xFF || at + 1 == bytes.size()) {
            ++at;
            skipped = true;
            continue;
        }
        const uchar marker = uchar(bytes[at + 1]);
        if (marker == 0xFF) { // fill byte
            ++at;
            skipped = true;
            continue;
        }
        if (marker == 0x00) { // a stuffed zero outside a scan
            at += 2;
            skipped = true;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { // no segment
            keep(at, 2);
            at += 2;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) {
            if (marker == 0xDA && at + 4 < bytes.size())
                firstScanComponents = uchar(bytes[at + 4]);
            keep(at, bytes.size() - at);
            break;
        }
        // A length below two covers only the length itself.
        const qsizetype length = at + 4 <= bytes.size() ? qMax(2, word(bytes, at + 2)) : 2;
        const bool isFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (isFrame && frame.isEmpty()) {
            frame = bytes.mid(at, 2 + length);
            progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
        }
        keep(at, 2 + length);
        at += 2 + length;
    }
    if (!frame.isEmpty() && frame.size() >= 10 && (progressive || firstScanComponents < uchar(frame[9])))
        parse.coefficientBytes = frameCoefficientBytes(frame);
    if (!skipped) {
        parse.bytes = bytes; // shares the file's bytes rather than a copy of them
        return parse;
    }
    for (const Span &span : kept)
        parse.bytes.append(bytes.constData() + span.at, span.length);
    return parse;
}

}

bool isJpeg(const QByteArray &bytes)
{
    return bytes.startsWith("\xFF\xD8");
}

QSize fittedWithin(QSize size, QSize bounds)
{
    if (!bounds.isValid() || bounds.isEmpty() || (size.width() <= bounds.width() && size.height() <= bounds.height()))
        return size;
    return size.scaled(bounds, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

namespace {

// The form in which a picture is scaled and painted without being copied
// into another first.
QImage::Format heldFormat(const QImage &image)
{
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64_Premultiplied:
        return image.format();
    default:
        break;
    }
    const bool wide = image.depth() > 32;
    if (image.hasAlphaChannel())
        return wide ? QImage::Format_RGBA64_Premultiplied : QImage::Format_ARGB32_Premultiplied;
    return wide ? QImage::Format_RGBX64 : QImage::Format_RGB32;
}

qint64 bytesOf(QSize size, QImage::Format format)
{
    return qint64(size.width()) * size.height() * QImage::toPixelFormat(format).bitsPerPixel() / 8;
}

// A PNG or BMP as decoded whole (its decoder cannot scale), in its held form
// and fitted within bounds. A picture of one bit or a palette per pixel is
// small as decoded but four bytes a pixel once scaled or painted: held as
// decoded, each scale or paint would convert it whole again beside it. It is
// converted once, when both forms fit within the limit together.
QImage heldWithin(QImage image, QSize bounds)
{
    if (image.isNull())
        return image;
    const QImage::Format held = heldFormat(image);
    if (held != image.format()) {
        const qint64 decoded = bytesOf(image.size(), image.format());
        const qint64 converted = bytesOf(image.size(), held);
        // A form of the same size is converted in place.
        if ((decoded == converted ? decoded : decoded + converted) > kLimitBytes)
            return QImage();
        image.convertTo(held);
    }
    const QSize target = fittedWithin(image.size(), bounds);
    if (target != image.size())
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

}

QImage decodePicture(const QByteArray &bytes, QSize bounds)
{
    const char *format = decoderFor(bytes);
    if (!format)
        return QImage();
    const bool jpeg = isJpeg(bytes);
    const bool bmp = qstrcmp(format, "bmp") == 0;
    JpegParse parse;
    if (jpeg) {
        parse = jpegAsParsed(bytes);
        if (jpegCutShort(parse.bytes) || parse.coefficientBytes > kLimitBytes)
            return QImage();
    }
    if (bmp && bmpCutShort(bytes))
        return QImage();
    QByteArray data = jpeg ? parse.bytes : bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // Only the decoder named: none chosen from the content, and no other tried when it fails.
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(true);
    // Set here rather than left to Qt's default, so the limit is the one this
    // program is built for wherever a picture is read.
    QImageReader::setAllocationLimit(kPictureMemoryLimitMB);

    // From the header on: a warning given while the size is read is the
    // picture's first, and the decoder keeps quiet about every later one.
    const DecoderWatch watch;
    QSize declared = reader.size();
    // The BMP decoder gives a picture stored from the top down the negative
    // height of its header, and decodes it upright.
    if (bmp && declared.height() < 0)
        declared.setHeight(-declared.height());
    // Each of the three tells the size from a whole header; without one the
    // picture is damaged, and could not be held to the bounds.
    if (!declared.isValid() || qint64(declared.width()) * declared.height() > kPictureMaxPixels)
        return QImage();
    std::optional<BusyCursor> busy;
    if (qint64(declared.width()) * declared.height() > kPictureBusyPixels)
        busy.emplace();
    if (jpeg) {
        // The decoder scales the picture as stored, before turning it upright.
        QSize box = bounds;
        if (reader.transformation() & QImageIOHandler::TransformationRotate90)
            box.transpose();
        const QSize target = fittedWithin(declared, box);
        if (target != declared)
            reader.setScaledSize(target);
    }
    QImage image = reader.read();
    if (watch.damaged())
        return QImage();
    return jpeg ? image : heldWithin(std::move(image), bounds);
}

QByteArray encodePicture(const QImage &image, const QByteArray &format)
{
    if (image.isNull() || format.isEmpty() || !QImageWriter::supportedImageFormats().contains(format))
        throw FileError("no encoder for this picture or format");
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image))
        throw FileError(writer.errorString().toStdString());
    return bytes;
}

}
