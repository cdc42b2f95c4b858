#pragma once
#include "cards/schedamoneta.h"

#include <QString>
#include <optional>
#include <vector>

namespace calvetra {

class ArchivioCategoria;
class CardMatch;

// A card as the search and want lists hold it: its summary line and the
// number of the card it was built from, so that a double-click reloads that
// card and no other with the same line.
struct ListedCard {
    QString line;
    int cardNumber = 0;
};

// The cards the search lists and the cards on the want list, in file order,
// from one block-wise pass over the whole records. Throws FileError.
std::vector<ListedCard> listMatching(ArchivioCategoria &archivio, const CardMatch &match);
std::vector<ListedCard> listWanted(ArchivioCategoria &archivio);

struct FoundCard {
    int cardNumber;
    TSchedaMoneta card;
};

// The card behind a listed line: the card it was listed from while that card
// still gives the line (trimmed lines compared exactly); when it changed
// meanwhile, the last card of the file that gives it; none when no card does.
// Throws FileError.
std::optional<FoundCard> findListedCard(ArchivioCategoria &archivio, const ListedCard &listed);

}
