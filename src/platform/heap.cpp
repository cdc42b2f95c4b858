#include "platform/heap.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>

namespace calvetra {
namespace {
// Freed memory at the heap top is given back past this much.
constexpr int kTrimThreshold = 256 * 1024 * 1024;
constexpr std::uintptr_t kLargePage = 2 * 1024 * 1024;
}

void keepFreedHeap()
{
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
    // Only large buffers (a list of a million cards, a large photo) get a
    // mapping of their own.
    mallopt(M_MMAP_THRESHOLD, int(kOwnMappingBytes));
}

void preferLargePages(void *data, std::size_t bytes)
{
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t last = (begin + bytes) & ~(kLargePage - 1);
    if (data == nullptr || last <= first)
        return;
    madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
}

}
