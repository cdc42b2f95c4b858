/*
 * Measures how long work takes and how far it raises resident memory, does single-record file
 * reads and writes with bare POSIX calls, and runs child processes with posix_spawn. timeRuns and
 * the two timeInTurns overloads share one rule: the first run is an uncounted warm-up unless it
 * exceeds kHeavyMs, in which case it counts and only heavyRuns samples are taken; all of them end
 * in summarise. inThisProcess turns plain work into a TimedRun so both timeInTurns overloads run
 * the same loop. runProcess and runProbe share argumentVector and readToEnd, and each drains the
 * child's stdout before waiting for it. Every failure leaves through fail as std::runtime_error.
 */
#include "bench/measure.h"

#include "bench/probewatch.h"

#include <QFile>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// The inherited environment: runProcess passes it on unchanged, while runProbe filters it first.
extern char **environ;

namespace calvetra::bench {
namespace {

using Clock = std::chrono::steady_clock;

// steady_clock is monotonic, so a change to the system clock cannot bend a sample.
double elapsedMs(Clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

[[noreturn]] void fail(const QString &what)
{
    throw std::runtime_error(what.toStdString());
}

// A file descriptor that closes itself.
class Fd {
public:
    // O_CLOEXEC keeps a child spawned while the file is open from inheriting it; a failed open
    // throws, so get() is only reachable on a valid descriptor.
    Fd(const QString &path, int flags, mode_t mode = 0644)
        : m_fd(::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC, mode))
    {
        if (m_fd < 0)
            fail(QStringLiteral("cannot open %1").arg(path));
    }
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same descriptor twice.
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// A first run longer than this switches both timing loops to heavyRuns with no budget.
constexpr double kHeavyMs = 1000;

// A program's argument vector: the bytes, and the pointers a spawn takes.
struct ArgumentVector {
    std::vector<QByteArray> bytes;
    // These point into the buffers held by bytes, so bytes must outlive them and stay unchanged
    // once they are taken.
    std::vector<char *> pointers;
};

ArgumentVector argumentVector(const QString &program, const QStringList &arguments)
{
    ArgumentVector v;
    v.bytes.push_back(QFile::encodeName(program));
    for (const QString &a : arguments)
        v.bytes.push_back(QFile::encodeName(a));
    // Taken only after every push into bytes, so no later push can move a buffer out from under a
    // pointer.
    for (QByteArray &a : v.bytes)
        v.pointers.push_back(a.data());
    // The null terminator that the spawn calls require.
    v.pointers.push_back(nullptr);
    return v;
}

// All a pipe brings until its writer closes it; the pipe is closed then.
QByteArray readToEnd(int fd)
{
    QByteArray all;
    char buffer[512];
    // read gives 0 only once every writer has closed the pipe, which is why callers close their
    // own write end first; EINTR is retried, and any other error ends the loop with what has been
    // read so far.
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        all.append(buffer, n);
    }
    ::close(fd);
    return all;
}

}

Timing normalTiming()
{
    return Timing{};
}

// Few runs and a small budget, for a fast pass.
Timing quickTiming()
{
    Timing t;
    t.minRuns = 2;
    t.maxRuns = 3;
    t.budgetMs = 50;
    t.heavyRuns = 1;
    t.processRuns = 2;
    return t;
}

// Taken by value, so sorting leaves the caller's vector alone. For example, {3,1,2,4} sorts to
// 1,2,3,4; n is even, so the median is (2+3)/2 = 2.5. An empty input gives a default Stats.
Stats summarise(std::vector<double> samples)
{
    Stats s;
    if (samples.empty())
        return s;
    std::sort(samples.begin(), samples.end());
    const std::size_t n = samples.size();
    s.min = samples.front();
    s.max = samples.back();
    s.median = n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
    s.runs = int(n);
    return s;
}

Stats timeRuns(const Timing &timing, const std::function<void()> &work, const std::function<void()> &before,
               const std::function<void()> &after, std::optional<double> *peakMiB)
{
    // The memory watch starts after before and is read before after, so neither appears in the
    // figure or the time.
    const auto once = [&](bool watchMemory) {
        if (before)
            before();
        std::optional<PeakMemory> memory;
        if (watchMemory)
            memory.emplace();
        const Clock::time_point start = Clock::now();
        work();
        const double ms = elapsedMs(start);
        if (memory)
            *peakMiB = memory->riseMiB();
        if (after)
            after();
        return ms;
    };

    std::vector<double> samples;
    // Only the warm-up watches memory.
    const double first = once(peakMiB != nullptr);
    int wanted = timing.minRuns;
    double budget = timing.budgetMs;
    // For example, with heavyRuns 3, a 1500 ms first run is kept, two more follow, and a budget of
    // 0 stops the loop there.
    if (first > kHeavyMs) {
        samples.push_back(first);
        wanted = timing.heavyRuns;
        budget = 0;
    }
    // Untimed preparation counts towards a wall-clock limit, so work with a
    // heavy set-up (a window built for each run) does not run for minutes.
    const Clock::time_point started = Clock::now();
    // Four times the budget: with the default 1500 ms, 6000 ms of wall clock, including untimed
    // before and after.
    const auto withinWallClock = [&] { return elapsedMs(started) < 4 * timing.budgetMs; };
    double spent = 0;
    // Never more than maxRuns, always at least wanted, and beyond that only while both the timed
    // budget and the wall clock allow. In the normal case the warm-up is not in samples, so
    // minRuns timed runs follow it.
    while (int(samples.size()) < timing.maxRuns
           && (int(samples.size()) < wanted || (spent < budget && withinWallClock()))) {
        const double ms = once(false);
        samples.push_back(ms);
        spent += ms;
    }
    return summarise(std::move(samples));
}

TimedRun inThisProcess(std::function<void()> work)
{
    return [work = std::move(work)](std::optional<double> *peakMiB) {
        std::optional<PeakMemory> memory;
        if (peakMiB)
            memory.emplace();
        const Clock::time_point start = Clock::now();
        work();
        const double ms = elapsedMs(start);
        if (memory)
            *peakMiB = memory->riseMiB();
        return ms;
    };
}

std::pair<Stats, Stats> timeInTurns(const Timing &timing, const std::function<void()> &first,
                                    const std::function<void()> &second, std::optional<double> *firstPeakMiB,
                                    std::optional<double> *secondPeakMiB)
{
    return timeInTurns(timing, inThisProcess(first), inThisProcess(second), firstPeakMiB, secondPeakMiB);
}

std::pair<Stats, Stats> timeInTurns(const Timing &timing, const TimedRun &first, const TimedRun &second,
                                    std::optional<double> *firstPeakMiB, std::optional<double> *secondPeakMiB)
{
    std::vector<double> a, b;
    // Both warm-ups run, and the slower of the two decides the heavy rule, so a and b always get
    // the same count.
    const double firstA = first(firstPeakMiB);
    const double firstB = second(secondPeakMiB);
    int wanted = timing.minRuns;
    double budget = timing.budgetMs;
    if (std::max(firstA, firstB) > kHeavyMs) {
        a.push_back(firstA);
        b.push_back(firstB);
        wanted = timing.heavyRuns;
        budget = 0;
    }
    const Clock::time_point started = Clock::now();
    double spent = 0;
    while (int(a.size()) < timing.maxRuns
           && (int(a.size()) < wanted || (spent < budget && elapsedMs(started) < 4 * timing.budgetMs))) {
        // first then second in each turn, so a change in load falls on both; spent adds both
        // times.
        a.push_back(first(nullptr));
        b.push_back(second(nullptr));
        spent += a.back() + b.back();
    }
    return {summarise(std::move(a)), summarise(std::move(b))};
}

// VmRSS is the current resident size.
long long residentKiB()
{
    return processStatusKiB("VmRSS:");
}

// VmHWM is the resident high-water mark.
long long peakResidentKiB()
{
    return processStatusKiB("VmHWM:");
}

PeakMemory::PeakMemory() : m_startKiB(startMemoryWatch())
{
}

double PeakMemory::riseMiB() const
{
    // Clamped at 0, then KiB to MiB: a start of 10240 and a peak of 15360 give 5.0.
    return std::max(0LL, peakResidentKiB() - m_startKiB) / 1024.0;
}

QByteArray readAt(const QString &path, qint64 offset, qint64 size)
{
    Fd fd(path, O_RDONLY);
    // Left uninitialised because pread fills it; a short read, such as one past the end of the
    // file, throws instead of returning part of a record.
    QByteArray bytes(size, Qt::Uninitialized);
    if (::pread(fd.get(), bytes.data(), std::size_t(size), off_t(offset)) != ssize_t(size))
        fail(QStringLiteral("short read in %1").arg(path));
    return bytes;
}

void writeAt(const QString &path, qint64 offset, const QByteArray &bytes)
{
    Fd fd(path, O_RDWR);
    if (::pwrite(fd.get(), bytes.constData(), std::size_t(bytes.size()), off_t(offset)) != ssize_t(bytes.size()))
        fail(QStringLiteral("short write in %1").arg(path));
    // fdatasync makes the write durable before returning, so the disk flush is part of the
    // measured time.
    if (::fdatasync(fd.get()) != 0)
        fail(QStringLiteral("cannot sync %1").arg(path));
}

void truncateFile(const QString &path, qint64 size)
{
    if (::truncate(QFile::encodeName(path).constData(), off_t(size)) != 0)
        fail(QStringLiteral("cannot cut %1").arg(path));
}

qint64 fileSize(const QString &path)
{
    return QFile(path).size();
}

void runProcess(const QString &program, const QStringList &arguments, QByteArray *output)
{
    // O_CLOEXEC on both ends; dup2 in the child gives stdout a copy without that flag, so only
    // stdout stays open across exec.
    int out[2] = {-1, -1};
    if (output && ::pipe2(out, O_CLOEXEC) != 0)
        fail(QStringLiteral("no pipe for %1").arg(program));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output)
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    ArgumentVector argv = argumentVector(program, arguments);
    pid_t pid = 0;
    // posix_spawnp searches PATH, so system programs can be given by bare name.
    const int spawned = posix_spawnp(&pid, argv.pointers[0], &actions, nullptr, argv.pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must close, or readToEnd would never see end of file.
    if (output)
        ::close(out[1]);
    if (spawned != 0) {
        if (output)
            ::close(out[0]);
        fail(QStringLiteral("cannot start %1").arg(program));
    }
    // Draining before waitpid keeps a child that fills the pipe from blocking while the parent
    // waits.
    if (output)
        *output = readToEnd(out[0]);
    int status = 0;
    // Retried only on EINTR.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        fail(QStringLiteral("%1 ended with status %2").arg(program).arg(status));
}

ProbeRun runProbe(const QString &program, const QStringList &arguments, const QStringList &environment)
{
    // The given entries take the place of the inherited ones of the same name.
    std::vector<QByteArray> envBytes;
    QSet<QByteArray> given;
    // Entries are NAME=value. For example, a given LANG=C drops the inherited LANG and is then
    // appended.
    for (const QString &entry : environment)
        given.insert(entry.section(u'=', 0, 0).toLocal8Bit());
    for (char **e = environ; *e; ++e) {
        const QByteArray entry(*e);
        if (!given.contains(entry.left(entry.indexOf('='))))
            envBytes.push_back(entry);
    }
    for (const QString &entry : environment)
        envBytes.push_back(entry.toLocal8Bit());
    std::vector<char *> envp;
    for (QByteArray &e : envBytes)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        fail(QStringLiteral("no pipe for the probe"));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // The probes' own messages (a toolkit warning) would only break the progress line.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    ArgumentVector argv = argumentVector(program, arguments);
    pid_t pid = 0;
    // Taken just before the spawn, so shownMs includes process start-up; the probe's reported time
    // must be on this same clock.
    const long long startNs = monotonicNs();
    const int spawned = posix_spawn(&pid, argv.pointers[0], &actions, nullptr, argv.pointers.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        fail(QStringLiteral("cannot start %1").arg(program));
    }

    const QByteArray report = readToEnd(out[0]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    const long long endNs = monotonicNs();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        fail(QStringLiteral("%1 ended with status %2").arg(program).arg(status));

    // "shown <ns> peak-kib <KiB> rss-kib <KiB> window <class> anon-kib <KiB> file-kib <KiB>"
    const QList<QByteArray> words = report.simplified().split(' ');
    // Twelve words make six label/value pairs; values sit at odd indices, and the rss-kib value at
    // index 5 goes unused.
    if (words.size() < 12 || words[0] != "shown")
        fail(QStringLiteral("%1 did not report its window").arg(program));
    ProbeRun run;
    // Nanoseconds to milliseconds: 250,000,000 ns after the start gives 250 ms.
    run.shownMs = double(words[1].toLongLong() - startNs) / 1e6;
    run.wholeMs = double(endNs - startNs) / 1e6;
    // User plus system time: seconds × 1000, plus microseconds / 1000.
    run.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    run.peakMiB = words[3].toLongLong() / 1024.0;
    run.window = words[7];
    run.anonymousMiB = words[9].toLongLong() / 1024.0;
    run.fileMiB = words[11].toLongLong() / 1024.0;
    return run;
}

}
