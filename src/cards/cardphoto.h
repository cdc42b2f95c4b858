#pragma once
#include "platform/picture.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace calvetra {

// No photo file comes near this size; a larger file is not read at all.
inline constexpr qint64 kPhotoFileMaxBytes = qint64(256) << 20;

// A card's photo as the card editor holds it. A photo that came from a JPEG
// file keeps that file's bytes: it is written back as those same bytes and
// decoded only at the size each window shows it at, so its quality and the
// memory it takes do not depend on how often it is saved or how large it is.
// Any other picture (a BMP, a camera still, the placeholder) is held whole
// and encoded as JPEG once, the first time it is written.
class CardPhoto {
public:
    CardPhoto() = default; // no photo

    // A picture that is not a JPEG file.
    static CardPhoto fromPicture(const QImage &picture);
    // The content of a picture file; shownWithin is the size the editor shows
    // it at. Null when the bytes are not a whole picture.
    static CardPhoto fromBytes(const QByteArray &bytes, QSize shownWithin);
    // The same from a file by path; null also when the file cannot be read
    // (no regular file, or larger than kPhotoFileMaxBytes).
    static CardPhoto fromFile(const QString &path, QSize shownWithin);

    bool isNull() const { return m_shown.isNull(); }
    // Whether the photo is held as a JPEG file's bytes.
    bool isJpegFile() const { return !m_jpeg.isEmpty(); }
    // The photo's own pixel size, turned as it shows.
    QSize size() const { return m_size; }

    // The picture as the card editor shows it.
    const QImage &shown() const { return m_shown; }
    // The picture fitted within bounds (never enlarged); without bounds the
    // whole picture. Null when it cannot be decoded within the limits.
    QImage picture(QSize bounds) const;

    // The bytes of the photo's JPEG file: a JPEG file's own bytes, otherwise
    // the picture encoded at the platform's default quality, on white where it
    // is transparent. Throws FileError when the picture cannot be encoded.
    const QByteArray &jpegFile();

    // The photo store file that holds this very photo; empty when the photo
    // changed since it was read from the store or written to it.
    const QString &storedAs() const { return m_storedAs; }
    void setStoredAs(const QString &path) { m_storedAs = path; }

private:
    QByteArray m_jpeg; // the JPEG file's bytes
    QImage m_whole;    // a picture that came as pixels, whole
    QImage m_shown;
    QSize m_size;
    QString m_storedAs;
};

}
