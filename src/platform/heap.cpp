#include "platform/heap.h"

#include <malloc.h>

namespace calvetra {
namespace {
// Freed memory at the heap top is given back past this much.
constexpr int kTrimThreshold = 256 * 1024 * 1024;
// Only larger buffers get a mapping of their own (a list of a million cards,
// a large photo), and give their memory back when freed.
constexpr int kMapThreshold = 64 * 1024 * 1024;
}

void keepFreedHeap()
{
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
    mallopt(M_MMAP_THRESHOLD, kMapThreshold);
}

}
