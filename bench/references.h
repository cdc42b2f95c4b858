#pragma once
// The machine's own figures that several operations are held against,
// measured in the same run on the same files, each reference run as a
// process of its own: the benchmark's heap and caches are none of theirs.
#include "bench/bench.h"
#include "bench/measure.h"

#include <QSize>
#include <QString>

namespace calvetra::bench {

struct BareContent;

// The system's cat of the catalogue's card file to /dev/null, page cache
// warm, timed from its start to its end.
Measure rawReadOfCardFile();
// The system's dd of as many bytes as the file at `path` holds (measured
// after the operation wrote it), from /dev/zero into a new scratch file each
// run, in 1 MiB blocks; with syncData, dd conv=fdatasync.
void rawWriteLike(Session &session, Figure &figure, const QString &path, bool syncData = false);
// What a reference's note says of where it ran.
extern const QString kOwnProcess;
// Adds to the row's note which program the reference ran, and that it ran
// as a process of its own.
void noteReference(Row &row, const QString &program);
// Adds that the reference ran in the benchmark's process, and why: a piece
// of work this short, run as a process of its own, would time that
// process's own start.
void noteReferenceHere(Row &row, const QString &work);

// The bare PDF writer as a process of its own, started afresh for each run:
// it writes the content (handed over in a file, untimed) to `pdf` and times
// that itself. With a photo, it first decodes the JPEG at that size into the
// content's photo, as the print must.
TimedRun barePdfWriter(Session &session, const BareContent &content, const QString &pdf,
                       const QString &photo = QString(), QSize photoSize = QSize());
// The large photo decoded by Qt's own reader, nothing else, as a process of
// its own, started afresh for each run; at that size when one is given.
TimedRun qtDecode(Session &session, const QString &photo, QSize size = QSize());
Measure qtDecodeOfLargePhoto();

// Target checks.
Check medianUnder(double ms);
// Records a row's median against the smallest size's, and fails the target
// when the largest catalogue's is more than twice the smallest's.
AcrossSizes staysFlat();

}
