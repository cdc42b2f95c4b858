#pragma once

namespace calvetra {

// Keeps the C library from handing freed heap back to the system as soon as
// the top of the heap is free, and from mapping every buffer of a few
// megabytes on its own. Qt's PDF writer compresses each page into fresh
// buffers and frees them again: with the library's own thresholds the heap
// top was given back and faulted in again at every page, which cost a long
// print a third of its time. Called once at start-up, before any window.
void keepFreedHeap();

}
