#pragma once
#include <cstddef>

namespace calvetra {

// Keeps the C library from handing freed heap back to the system as soon as
// the top of the heap is free, and from mapping every buffer of a few
// megabytes on its own. Qt's PDF writer compresses each page into fresh
// buffers and frees them again: with the library's own thresholds the heap
// top was given back and faulted in again at every page, which cost a long
// print a third of its time. Called once at start-up, before any window.
void keepFreedHeap();

// From this size on a buffer is a mapping of its own, given back to the
// system when freed; smaller ones share the heap.
inline constexpr std::size_t kOwnMappingBytes = 64 * 1024 * 1024;

// Asks the system to back the whole 2 MiB pieces of a large buffer about to
// be filled with large pages. A fresh small page costs a fault of its own,
// which made a list of a million cards spend most of its time faulting its
// lines in; a large page costs one fault for 512 of them. Advice only: where
// the system does not take it nothing changes.
void preferLargePages(void *data, std::size_t bytes);

}
