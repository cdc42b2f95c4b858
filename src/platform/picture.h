#pragma once
#include <QByteArray>
#include <QImage>
#include <QSize>

namespace calvetra {

// The most memory that decoding one picture may take, in megabytes: the
// decoder's picture at the size it decodes at, and for a progressive JPEG the
// coefficients it keeps of the whole picture. A 200-megapixel camera JPEG
// needs about 13 MB for the photo frame and at most half the limit for a 4K
// zoom window; a BMP or PNG, decoded whole and held at four bytes a pixel
// whatever its depth, may have up to 64 megapixels.
inline constexpr int kPictureMemoryLimitMB = 256;

// Pictures declaring more pixels than this are not read at all: even decoded
// at an eighth of their size they would take most of the limit, and no camera
// makes them. A few hundred bytes can declare 60000 x 60000.
inline constexpr qint64 kPictureMaxPixels = 250'000'000;

// Pictures declaring more pixels than this are decoded under the busy
// cursor: they take long enough for the user to notice the wait.
inline constexpr qint64 kPictureBusyPixels = 20'000'000;

// Whether the bytes begin as a JPEG file does.
bool isJpeg(const QByteArray &bytes);

// The size fitted within bounds, keeping its proportions and never enlarged;
// without bounds the size itself.
QSize fittedWithin(QSize size, QSize bounds);

// Decodes picture bytes as JPEG, PNG or BMP, whichever their first bytes
// say, and never in any other format; turned as the camera recorded it, and
// scaled down to fit within bounds (a picture smaller than bounds keeps its
// own size; without bounds the whole picture is decoded). A JPEG is decoded
// at the reduced size directly, never whole. Anything that is not a whole
// picture (cut short, damaged, foreign, above the limits) gives a null image,
// never a half-decoded one.
QImage decodePicture(const QByteArray &bytes, QSize bounds = QSize());

// Encodes the picture in the format named ("jpeg", "png", "bmp"...) at the
// encoder's default quality: every picture the program writes is encoded
// here. Throws FileError when there is no picture or no encoder for the
// format, or the encoder fails.
QByteArray encodePicture(const QImage &image, const QByteArray &format);

}
