#include "cards/cardlists.h"

#include "cards/archiviocategoria.h"
#include "cards/recordscan.h"
#include "cards/riepilogo.h"
#include "cards/searchcriteria.h"
#include "platform/text.h"

namespace calvetra {

std::vector<ListedCard> listMatching(ArchivioCategoria &archivio, const CardMatch &match)
{
    std::vector<ListedCard> listed;
    archivio.scan([&](int number, const RecordView &record) {
        if (match.listed(record))
            listed.push_back({RigaRiepilogo(record), number});
    });
    return listed;
}

std::vector<ListedCard> listWanted(ArchivioCategoria &archivio)
{
    std::vector<ListedCard> listed;
    archivio.scan([&](int number, const RecordView &record) {
        if (onWantList(record))
            listed.push_back({RigaRiepilogo(record), number});
    });
    return listed;
}

std::optional<FoundCard> findListedCard(ArchivioCategoria &archivio, const ListedCard &listed)
{
    const QString wanted = trimControls(listed.line);
    if (listed.cardNumber >= 1 && listed.cardNumber <= archivio.count()) {
        TSchedaMoneta card = archivio.read(listed.cardNumber);
        if (trimControls(RigaRiepilogo(card)) == wanted)
            return FoundCard{listed.cardNumber, std::move(card)};
    }
    std::optional<FoundCard> found;
    archivio.scan([&](int number, const RecordView &record) {
        if (trimControls(RigaRiepilogo(record)) == wanted)
            found = FoundCard{number, record.card()};
    });
    return found;
}

}
