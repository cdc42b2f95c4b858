#pragma once
#include <QtGlobal>
#include <sys/resource.h>

namespace calvetra::test {

// The process's peak resident memory so far, in megabytes.
inline qint64 peakMemoryMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

}
