#pragma once
#include "archive/wiring.h"

#include <QStringList>

namespace calvetra::test {

// The openers for a suite that builds card editors without the program's
// start-up: none opens a window; each notes its own name in `opened`, when
// given.
inline Wiring::Openers notingOpeners(QStringList *opened = nullptr)
{
    const auto note = [opened](const char *name) {
        return [opened, name](TfrmArchivio &) {
            if (opened)
                *opened << QString::fromLatin1(name);
        };
    };
    return {
        .trova = note("trova"),
        .mancolista = note("mancolista"),
        .slideshow = note("slideshow"),
        .stampa = note("stampa"),
        .anteprima = note("anteprima"),
        .esporta = note("esporta"),
    };
}

}
