#pragma once
#include "cards/cardphoto.h"
#include "cards/categorie.h"

#include <QImage>
#include <QString>

namespace calvetra {

// The photo store: "Foto_Monete" in the program folder, one JPEG per card.
QString photoFolder();

// The photo path of a card, from the card-number label's text (trimmed).
QString PercorsoFoto(const TDescrittoreCategoria &category, const QString &cardNumberLabel);

// Reads a JPEG, PNG or BMP picture (decodePicture), fitted within the given
// size (whole without one); a missing, unreadable, foreign or truncated file
// gives a null image, never a half-decoded one, and so does a FIFO, a device
// or a file larger than kPhotoFileMaxBytes, unread.
QImage readPicture(const QString &path, QSize within = QSize());

// Encodes the picture in the format its path's extension names and writes it
// through a temporary file and a rename, so a failure leaves any previous
// file whole; anything but a regular file in the path's place is refused.
// Throws FileError.
void writePicture(const QImage &image, const QString &path);

// Writes the photo to a file: to a JPEG name its JPEG file's bytes, to any
// other name the picture encoded in the format the extension names. Throws
// FileError, leaving any previous file whole.
void writePhoto(CardPhoto &photo, const QString &path);

}
