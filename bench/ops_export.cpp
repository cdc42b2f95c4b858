// The export window. Not built yet: its places are kept, with the
// references they will be held against. The document's raw write needs the
// document's size, so it is measured when the document exists.
#include "bench/bench.h"
#include "bench/references.h"

namespace calvetra::bench {

void registerExport(Registry &registry)
{
    registry.planned(QStringLiteral("export: grid loaded with the whole catalogue"), Scope::PerSize,
                     QStringLiteral("cat of the card file"), rawReadOfCardFile(),
                     QStringLiteral("the export window"), QStringLiteral("≤ 3× cat, memory ≤ file"));
    registry.planned(QStringLiteral("export: document written"), Scope::PerSize,
                     QStringLiteral("dd of the document's bytes"), {}, QStringLiteral("the export window"),
                     QStringLiteral("≤ 3× dd"));
}

}
