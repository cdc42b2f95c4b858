/*
 * Two shorthands for Registry::add. planned registers an operation with a reference and what it
 * awaits but no Calvetra measurement, so measure marks its row not built yet. machine registers a
 * reference-only operation, marked machineOnly.
 */
#include "bench/bench.h"

namespace calvetra::bench {

void Registry::planned(const QString &name, Scope scope, const QString &reference, Measure machine,
                       const QString &awaits, const QString &target)
{
    Operation op;
    op.name = name;
    op.scope = scope;
    op.reference = reference;
    op.machine = std::move(machine);
    op.awaits = awaits;
    op.target = target;
    add(std::move(op));
}

void Registry::machine(const QString &name, Scope scope, const QString &reference, Measure machine)
{
    Operation op;
    op.name = name;
    op.scope = scope;
    op.reference = reference;
    op.machine = std::move(machine);
    op.machineOnly = true;
    add(std::move(op));
}

}
