#pragma once
#include "archive/categorie.h"

#include <QImage>
#include <QString>

namespace calvetra {

// The photo store: "Foto_Monete" in the program folder, one JPEG per card.
QString cartellaFoto();

// The photo path of a card, from the card-number label's text (trimmed).
QString percorsoFoto(const TDescrittoreCategoria &categoria, const QString &etichettaPosizione);

// Reads a picture in any format the platform decodes; a missing, unreadable,
// foreign or truncated file gives a null image, never a half-decoded one.
QImage leggiImmagine(const QString &path);

// Encodes the picture in the format its path's extension names and writes it
// through a temporary file and a rename, so a failure leaves any previous
// file whole. Throws FileError.
void scriviImmagine(const QImage &image, const QString &path);

}
