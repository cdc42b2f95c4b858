#include "testsupport/pictures.h"

#include "testsupport/builders.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>
#include <QtTest>

#include <sys/stat.h>

namespace calvetra::test {
namespace {

// A small JPEG whose frame header claims another size: all the decoder has
// to go by before it allocates.
QByteArray declaringSize(QByteArray jpeg, int width, int height)
{
    qsizetype at = 2;
    while (at + 9 < jpeg.size()) {
        const uchar marker = uchar(jpeg[at + 1]);
        if (marker == 0xC0 || marker == 0xC2) {
            jpeg[at + 5] = char(height >> 8);
            jpeg[at + 6] = char(height & 0xFF);
            jpeg[at + 7] = char(width >> 8);
            jpeg[at + 8] = char(width & 0xFF);
            return jpeg;
        }
        at += 2 + ((uchar(jpeg[at + 2]) << 8) | uchar(jpeg[at + 3]));
    }
    return QByteArray();
}

// The JPEG with bytes put in after its first segment, where the decoder
// skips them on its way to the next marker.
QByteArray withBytesAfterFirstSegment(QByteArray jpeg, const QByteArray &bytes)
{
    const qsizetype next = 4 + ((uchar(jpeg[4]) << 8) | uchar(jpeg[5]));
    return jpeg.insert(next, bytes);
}

// The JPEG with its first scan cut down to the frame's first component, as
// a file whose components come one scan each begins; a JPEG decoder keeps
// every coefficient of such a picture until its last scan.
QByteArray withFirstScanOfOneComponent(const QByteArray &jpeg)
{
    const qsizetype sos = jpeg.indexOf("\xFF\xDA");
    const int components = uchar(jpeg[sos + 4]);
    const qsizetype data = sos + 2 + ((uchar(jpeg[sos + 2]) << 8) | uchar(jpeg[sos + 3]));
    return jpeg.left(sos) + QByteArray("\xFF\xDA\x00\x08\x01", 5) + jpeg.mid(sos + 5, 2)
        + jpeg.mid(sos + 5 + 2 * components, 3) + jpeg.mid(data);
}

// The JPEG with a copy of its frame header that declares another size put
// in right behind the first.
QByteArray withSecondFrame(const QByteArray &jpeg, int width, int height)
{
    const qsizetype frame = jpeg.indexOf("\xFF\xC2");
    const qsizetype end = frame + 2 + ((uchar(jpeg[frame + 2]) << 8) | uchar(jpeg[frame + 3]));
    const QByteArray second = declaringSize(jpeg.left(2) + jpeg.mid(frame, end - frame), width, height).mid(2);
    return jpeg.left(end) + second + jpeg.mid(end);
}

// The JPEG claiming a JFIF version that does not exist, which the decoder
// warns of while it reads the header.
QByteArray withUnknownJfifVersion(QByteArray jpeg)
{
    jpeg[11] = 2; // the major version, after the marker, length and "JFIF\0" of the first segment
    return jpeg;
}

QByteArray withStrayByteAfterStart(QByteArray jpeg)
{
    return jpeg.insert(2, '\x32');
}

QByteArray svgWithPicture(const QByteArray &href)
{
    return "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='100' "
           "height='100'><image width='100' height='100' xlink:href='"
        + href + "'/></svg>";
}

// A PNG that declares its size and holds a little compressed data: the
// decoder has the header to go by, and nothing in the file hints at the size.
QByteArray pngDeclaringSize(quint32 width, quint32 height)
{
    const auto crc32 = [](QByteArrayView bytes) {
        quint32 crc = 0xFFFFFFFFu;
        for (char b : bytes) {
            crc ^= quint8(b);
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    };
    const auto bigEndian = [](quint32 v) {
        const char bytes[] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        return QByteArray(bytes, 4);
    };
    const auto chunk = [&](const char *type, const QByteArray &data) {
        const QByteArray typed = QByteArray(type) + data;
        return bigEndian(quint32(data.size())) + typed + bigEndian(crc32(typed));
    };
    // Eight bits a channel, RGBA: four bytes a pixel once decoded.
    const QByteArray header = bigEndian(width) + bigEndian(height) + QByteArray("\x08\x06\x00\x00\x00", 5);
    // A zlib stream of blank rows, without qCompress's own length in front.
    const QByteArray rows = qCompress(QByteArray(64 * 1024, '\0'), 9).mid(4);
    return QByteArray("\x89PNG\r\n\x1a\n") + chunk("IHDR", header) + chunk("IDAT", rows) + chunk("IEND", QByteArray());
}

QByteArray bmpBytes(const QImage &image)
{
    return pictureBytes(image, "BMP");
}

}

QByteArray pictureBytes(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The same picture with its rows stored from the top down, which a negative
// height in the header says.
QByteArray topDownBmp(const QImage &image)
{
    QByteArray bytes = bmpBytes(image.convertToFormat(QImage::Format_RGB32));
    const auto number = [&bytes](int at) { return qFromLittleEndian<qint32>(bytes.constData() + at); };
    const int pixelsAt = number(10);
    const int height = number(22);
    const int rowBytes = (bytes.size() - pixelsAt) / height;
    QByteArray rows;
    for (int row = height - 1; row >= 0; --row)
        rows += bytes.mid(pixelsAt + row * rowBytes, rowBytes);
    qToLittleEndian<qint32>(-height, bytes.data() + 22);
    return bytes.left(pixelsAt) + rows;
}

// The first half of a JPEG closed with its end marker: the decoder reaches
// the marker before the last block of its scan.
QByteArray withScanCutShort(const QByteArray &jpeg)
{
    return jpeg.left(jpeg.size() / 2) + "\xFF\xD9";
}

void addWholeOrRefusedPictureRows()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QSize>("size"); // none: refused, the placeholder shows
    const QImage picture = detailedPicture(QSize(400, 300));
    const QByteArray jpeg = jpegBytes(picture);
    const QByteArray png = pictureBytes(picture, "PNG");
    const QByteArray bmp = bmpBytes(picture);
    const QSize whole(400, 300);

    QTest::newRow("JPEG") << jpeg << whole;
    QTest::newRow("PNG") << png << whole;
    QTest::newRow("BMP") << bmp << whole;
    QTest::newRow("JPEG, a stray byte after the start marker") << withStrayByteAfterStart(jpeg) << whole;
    // As some cameras leave them: skipped once the picture is whole.
    QTest::newRow("JPEG, bytes before the end marker")
        << QByteArray(jpeg).insert(jpeg.size() - 2, QByteArray(4, '\0')) << whole;

    // Formats the platform reads too, chosen by the content whatever the name.
    QTest::newRow("SVG") << QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
                                       "<rect width='100' height='100' fill='red'/></svg>")
                         << QSize();
    QTest::newRow("SVG naming a picture beside it") << svgWithPicture("@FOLDER@vicina.png") << QSize();
    QTest::newRow("SVG naming a FIFO") << svgWithPicture("@FOLDER@attesa") << QSize();
    QTest::newRow("XPM") << pictureBytes(picture, "XPM") << QSize();
    QTest::newRow("PPM") << pictureBytes(picture, "PPM") << QSize();
    QTest::newRow("ICO") << pictureBytes(picture.scaled(64, 48), "ICO") << QSize();
    QTest::newRow("GIF") << QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==")
                         << QSize();

    QTest::newRow("JPEG cut short behind a stray byte")
        << withStrayByteAfterStart(jpeg).left(jpeg.size() / 2) << QSize();
    QTest::newRow("JPEG scan cut short") << withScanCutShort(jpeg) << QSize();
    // The decoder's first warning is of the stray byte; it tells of nothing after it.
    QTest::newRow("JPEG scan cut short behind a stray byte")
        << withScanCutShort(withStrayByteAfterStart(jpeg)) << QSize();
    QTest::newRow("JPEG scan cut short behind a header warning")
        << withScanCutShort(withUnknownJfifVersion(jpeg)) << QSize();
    QTest::newRow("progressive JPEG scan cut short behind a stray byte")
        << withScanCutShort(withStrayByteAfterStart(jpegBytes(picture, {.progressive = true}))) << QSize();
    QTest::newRow("PNG cut short") << png.left(png.size() / 2) << QSize();
    QTest::newRow("BMP cut short") << bmp.left(bmp.size() / 2) << QSize();
}

void preparePictureFile(const TestFolder &folder, QByteArray &file)
{
    folder.write(QStringLiteral("vicina.png"), pictureBytes(detailedPicture(QSize(100, 100)), "PNG"));
    QFile::remove(folder.file(QStringLiteral("attesa")));
    QCOMPARE(mkfifo(QFile::encodeName(folder.file(QStringLiteral("attesa"))).constData(), 0600), 0);
    file.replace("@FOLDER@", QFile::encodeName(folder.path()));
}

void addPictureBombRows()
{
    QTest::addColumn<QByteArray>("file");
    const QByteArray tiny = jpegBytes(QSize(16, 16));
    const QByteArray tinyProgressive = jpegBytes(QSize(16, 16), {.progressive = true});
    QTest::newRow("60000 x 60000 in a few hundred bytes") << declaringSize(tiny, 60000, 60000);
    // Few enough pixels to be read, but its decoder would keep 675 MB of coefficients.
    QTest::newRow("progressive, 15000 x 15000") << declaringSize(tinyProgressive, 15000, 15000);
    // The decoder finds the frame past bytes that are no segment of their own.
    const QByteArray progressiveBomb = declaringSize(tinyProgressive, 15000, 15000);
    QTest::newRow("progressive, behind bytes that are no marker")
        << withBytesAfterFirstSegment(progressiveBomb, "\x32\x32\x32");
    QTest::newRow("progressive, one stray byte after the start marker")
        << withStrayByteAfterStart(declaringSize(tinyProgressive, 15000, 16000));
    QTest::newRow("baseline, first scan of one component")
        << withFirstScanOfOneComponent(declaringSize(tiny, 15000, 16000));
    // The decoder honours only the first frame header and refuses a second.
    QTest::newRow("a second frame header declaring more") << withSecondFrame(tinyProgressive, 15000, 16000);
    QTest::newRow("PNG, 60000 x 60000") << pngDeclaringSize(60000, 60000);
    // Few enough pixels to be read, but 900 MB decoded whole.
    QTest::newRow("PNG, 15000 x 15000") << pngDeclaringSize(15000, 15000);
}

void addFewBitsAPixelRows()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QSize>("size"); // none: refused
    const auto oneBit = [](QSize size, const char *format) {
        QImage picture(size, QImage::Format_Mono);
        picture.fill(1);
        return pictureBytes(picture, format);
    };
    QTest::newRow("1-bit PNG, 2000 x 1500") << oneBit(QSize(2000, 1500), "PNG") << QSize(2000, 1500);
    QTest::newRow("1-bit BMP, 2000 x 1500") << oneBit(QSize(2000, 1500), "BMP") << QSize(2000, 1500);
    // 10 MB as decoded, but 324 MB at four bytes a pixel, as it is scaled and painted.
    QTest::newRow("1-bit BMP, 9000 x 9000") << oneBit(QSize(9000, 9000), "BMP") << QSize();
}

}
