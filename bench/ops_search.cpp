// The search window, the want list and the find in list. Not built yet:
// their places are kept, with the references they will be held against.
#include "bench/bench.h"
#include "bench/references.h"

namespace calvetra::bench {

void registerSearchAndLists(Registry &registry)
{
    const QString rawRead = QStringLiteral("cat of the card file");
    registry.planned(QStringLiteral("search, 1 criterion, list filled and sorted"), Scope::PerSize, rawRead,
                     rawReadOfCardFile(), QStringLiteral("the search window"));
    registry.planned(QStringLiteral("search, 10 criteria, list filled and sorted"), Scope::PerSize, rawRead,
                     rawReadOfCardFile(), QStringLiteral("the search window"),
                     QStringLiteral("≤ 3× cat at 100,000 cards"));
    registry.planned(QStringLiteral("want list, filled and sorted"), Scope::PerSize, rawRead, rawReadOfCardFile(),
                     QStringLiteral("the want list"));
    registry.planned(QStringLiteral("find in list"), Scope::PerSize, QString(), {},
                     QStringLiteral("the list group of the search window and the want list"));
}

}
