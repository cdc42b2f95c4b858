#pragma once
#include "testsupport/testfolder.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

// Picture files that a decoder must take or refuse: whole ones, damaged ones,
// foreign formats and files that declare more than they hold. Both the
// decoder's suite and the card photo's run them.
namespace calvetra::test {

// The picture's bytes in a format Qt writes ("PNG", "BMP", "XPM"...).
QByteArray pictureBytes(const QImage &image, const char *format);

// A BMP whose rows are stored from the top down, which a negative height says.
QByteArray topDownBmp(const QImage &image);

// The JPEG cut to its first half and closed with its end marker.
QByteArray withScanCutShort(const QByteArray &jpeg);

// Columns "file" and "size" (invalid: refused, the placeholder shows): whole
// JPEG, PNG and BMP files, the formats a photo is never read as, and files
// cut short. The SVG rows name files in "@FOLDER@"; see preparePictureFile.
void addWholeOrRefusedPictureRows();

// Puts beside the file what its SVG rows name (a picture, and a FIFO that no
// one writes, which would block a reader) and names the folder in it.
void preparePictureFile(const TestFolder &folder, QByteArray &file);

// Column "file": files of a few hundred bytes declaring pictures whose
// decoding would take past the memory limit.
void addPictureBombRows();

// Columns "file" and "size" (invalid: refused): 1-bit pictures, small as
// decoded, counted at four bytes a pixel.
void addFewBitsAPixelRows();

}
