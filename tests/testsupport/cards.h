#pragma once
#include "cards/schedamoneta.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>

namespace calvetra::test {

// A card the card editor would save: the description and the other three
// required fields (code, country, year) set, with the given want-list flag.
TSchedaMoneta cardWith(const QString &descrizione, const QString &mancolista = wantListNo());

// A card file of count records, the cards "Moneta 1" to "Moneta <count>".
QByteArray cardRecords(int count);

// A picture of one colour, to tell photos apart by their colour and size.
QImage solidImage(QColor colour, QSize size = QSize(40, 30));

// A picture that JPEG cannot compress much, for photo files of some size.
QImage noisyImage(QSize size);

}
