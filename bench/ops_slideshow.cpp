// The slide show. Not built yet: its place is kept, with its reference.
#include "bench/bench.h"
#include "bench/references.h"

namespace calvetra::bench {

void registerSlideShow(Registry &registry)
{
    registry.planned(QStringLiteral("slide show: next photo (24 megapixels)"), Scope::Once,
                     QStringLiteral("Qt's JPEG reader alone"), qtDecodeOfLargePhoto(),
                     QStringLiteral("the slide show"));
}

}
