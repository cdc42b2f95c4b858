// The machine alone, on the catalogue's own bytes: the figures every later
// operation that reads the whole file or writes a document is held against.
#include "bench/bench.h"
#include "bench/measure.h"
#include "bench/references.h"
#include "bench/session.h"

namespace calvetra::bench {

void registerMachine(Registry &registry)
{
    registry.machine(QStringLiteral("machine: raw read of the card file"), Scope::PerSize,
                     QStringLiteral("cat to /dev/null, page cache warm"), rawReadOfCardFile());
    registry.machine(QStringLiteral("machine: raw write of the card file's bytes"), Scope::PerSize,
                     QStringLiteral("dd, 1 MiB blocks, no sync"),
                     [](Session &s, Row &row) {
                         rawWriteLike(s, row.machine, s.catalogue().cardFile);
                         noteReference(row, QStringLiteral("dd"));
                     });
    registry.machine(QStringLiteral("machine: synced raw write of the card file's bytes"), Scope::PerSize,
                     QStringLiteral("dd conv=fdatasync, 1 MiB blocks"),
                     [](Session &s, Row &row) {
                         rawWriteLike(s, row.machine, s.catalogue().cardFile, true);
                         noteReference(row, QStringLiteral("dd"));
                     });
}

}
