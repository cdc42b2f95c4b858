#pragma once
// Timing, memory and the machine's own figures: whole processes run and
// timed from outside, the one-record reads and writes, and what a process holds.
#include "bench/bench.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace calvetra::bench {

// How often a piece of work runs. The first run warms caches up and is not
// counted, unless it alone takes longer than a second: then it counts and
// the work runs only a few times more.
struct Timing {
    int minRuns = 7;
    int maxRuns = 201;
    double budgetMs = 1500; // timed runs stop when they have taken this long (and minRuns are done)
    int heavyRuns = 3;      // runs of a piece of work that takes longer than a second
    int processRuns = 15;   // runs of each start-up probe
};

Timing normalTiming();
Timing quickTiming();

// Runs work as the timing says and gives its times. `before` and `after`
// run around each run, untimed. With peakMiB, the first run also measures
// how far the process's resident memory rose above where it stood before.
Stats timeRuns(const Timing &timing, const std::function<void()> &work, const std::function<void()> &before = {},
               const std::function<void()> &after = {}, std::optional<double> *peakMiB = nullptr);

// Runs two pieces of work in turns, so that a change in the machine's load
// falls on both alike: for an operation and its reference when each run is
// long enough for the load to move in between.
std::pair<Stats, Stats> timeInTurns(const Timing &timing, const std::function<void()> &first,
                                    const std::function<void()> &second, std::optional<double> *firstPeakMiB = nullptr,
                                    std::optional<double> *secondPeakMiB = nullptr);

// One run of a piece of work that tells its own time (a reference run as a
// process of its own times itself): its milliseconds, and with peakMiB, how
// far resident memory rose during it.
using TimedRun = std::function<double(std::optional<double> *peakMiB)>;
// Work in this process, timed from outside.
TimedRun inThisProcess(std::function<void()> work);
std::pair<Stats, Stats> timeInTurns(const Timing &timing, const TimedRun &first, const TimedRun &second,
                                    std::optional<double> *firstPeakMiB = nullptr,
                                    std::optional<double> *secondPeakMiB = nullptr);

Stats summarise(std::vector<double> samplesMs);

// The process's resident memory, and its peak since the last reset, in KiB.
long long residentKiB();
long long peakResidentKiB();

// The rise of resident memory over a piece of work, in MiB. Freed heap is
// handed back and the peak reset first, so the figure is the work's own.
class PeakMemory {
public:
    PeakMemory();
    double riseMiB() const;

private:
    long long m_startKiB = 0;
};

// A program of the system (cat, dd) or beside the benchmark run to its end as
// a process of its own, started with posix_spawn and waited for; its standard
// output read into `output`, or dropped. Throws when it cannot start or ends
// with another status than 0.
void runProcess(const QString &program, const QStringList &arguments, QByteArray *output = nullptr);

// The one-record references, in this process (a process of its own would
// be timed starting, not reading). Each opens the file, does its part and
// closes it; every failure throws std::runtime_error.
// One record read at its offset.
QByteArray readAt(const QString &path, qint64 offset, qint64 size);
// One record written at its offset, in place, and put on the disk
// (fdatasync), as a save must before it says it is done.
void writeAt(const QString &path, qint64 offset, const QByteArray &bytes);
// Cuts a file to a size (to take back an appended record between runs).
void truncateFile(const QString &path, qint64 size);
qint64 fileSize(const QString &path);

// One run of a start-up probe: started with posix_spawn, its report read
// from its standard output, waited for.
struct ProbeRun {
    double shownMs = 0;  // from just before the start to the window being on screen
    double wholeMs = 0;  // from the start to the end of the process
    double cpuMs = 0;    // user and system time of the process
    double peakMiB = 0;  // the process's peak resident memory when the window was shown
    double anonymousMiB = 0; // of the resident memory then: the process's own (heap, stacks)
    double fileMiB = 0;      // and what is mapped from files (libraries, fonts)
    QByteArray window;   // the class of the window that was shown
};
ProbeRun runProbe(const QString &program, const QStringList &arguments, const QStringList &environment);

}
