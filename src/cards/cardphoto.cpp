/*
 * Holds a card photo either as the pixels it came as or as a JPEG file's bytes. JPEG bytes are
 * kept and decoded only at the size shown. Any other picture is kept whole and scaled on request,
 * and is encoded once, on white, when jpegFile first asks for it.
 */
#include "cards/cardphoto.h"

#include "platform/errors.h"
#include "platform/files.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

namespace calvetra {
namespace {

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

}

// The shown picture is the whole one, unscaled. A null picture gives a null photo, since isNull
// tests the shown image.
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
    // Any format other than JPEG is decoded whole, and shownWithin plays no part.
    if (!isJpeg(bytes))
        return fromPicture(decodePicture(bytes));
    CardPhoto photo;
    photo.m_shown = decodePicture(bytes, shownWithin);
    if (photo.m_shown.isNull())
        return CardPhoto();
    photo.m_jpeg = bytes;
    // QBuffer takes a non-const array, hence the copy. The reader only reports the size from the
    // header.
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    reader.setAutoDetectImageFormat(false);
    photo.m_size = reader.size();
    // A quarter turn swaps width and height: a 4000 x 3000 file with that orientation reports 3000
    // x 4000, the size as it shows.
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
        // The bytes are kept, so later calls return the same bytes without encoding again, and
        // isJpegFile turns true.
        m_jpeg = encodePicture(onWhite(m_whole), "jpeg");
    }
    return m_jpeg;
}

}
