#pragma once
#include "cards/categorie.h"

#include <QImage>
#include <QString>

namespace calvetra {

// The photo store: "Foto_Monete" in the program folder, one JPEG per card.
QString photoFolder();

// The photo path of a card, from the card-number label's text (trimmed).
QString PercorsoFoto(const TDescrittoreCategoria &categoria, const QString &cardNumberLabel);

// Reads a picture in any format the platform decodes; a missing, unreadable,
// foreign or truncated file gives a null image, never a half-decoded one.
QImage readPicture(const QString &path);

// Encodes the picture in the format its path's extension names and writes it
// through a temporary file and a rename, so a failure leaves any previous
// file whole. Throws FileError.
void writePicture(const QImage &image, const QString &path);

}
