#pragma once
// The benchmark's catalogues: realistic Italian cards (accents, the euro
// sign, the combo edits' own values), made from a seed, so every run and
// every machine measures the same bytes. The cards of a smaller catalogue
// are the first cards of a larger one.
#include "cards/categorie.h"
#include "cards/schedamoneta.h"

#include <QString>
#include <QStringList>

namespace calvetra::bench {

inline constexpr quint64 kDefaultSeed = 0x5EED2026;

// Card `number` (from 1) of the seeded sequence.
TSchedaMoneta makeCard(quint64 seed, int number);

// The list line of a card, laid out in the result list's fixed columns:
// code, description, country, catalogue and year.
QString listLine(const TSchedaMoneta &card);

struct Catalogue {
    int cards = 0;
    QString folder;   // the program folder it lives in, with a trailing "/"
    QString cardFile; // the catalogue's card file in it
    qint64 bytes = 0;
    QStringList lines;   // every card's list line, sorted as the list sorts them
    int middle = 1;      // the card the editor's commands start from
    TSchedaMoneta middleCard;
};

// Writes the catalogue's card file of `cards` cards into the folder.
Catalogue makeCatalogue(const QString &folder, const TDescrittoreCategoria &categoria, int cards, quint64 seed);

}
