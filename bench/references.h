#pragma once
// The machine's own figures that several operations are held against,
// measured in the same run on the same files.
#include "bench/bench.h"

#include <QString>

namespace calvetra::bench {

// cat of the catalogue's card file, page cache warm.
Measure rawReadOfCardFile();
// dd of as many bytes as the file at `path` holds (measured after the
// operation wrote it), into a new scratch file each run; with syncData, as
// dd conv=fdatasync.
void rawWriteLike(Session &session, Figure &figure, const QString &path, bool syncData = false);
// The large photo decoded by Qt's own reader, nothing else.
Measure qtDecodeOfLargePhoto();

// Target checks.
Check medianUnder(double ms);
// Records a row's median against the smallest size's, and fails the target
// when the largest catalogue's is more than twice the smallest's.
AcrossSizes staysFlat();

}
