// Start-up: the program's own start-up up to the login window on screen,
// against a minimal Qt Widgets program showing one window with one line of
// text. Both run as whole processes, started the same way with the same
// environment: offscreen, and on an X display of their own (Xvfb, the server
// xvfb-run starts) where one is installed. The same program with an empty
// window is shown beside: it never starts the font system, which any window
// with words needs.
#include "bench/bench.h"
#include "bench/measure.h"
#include "bench/session.h"

#include <QFile>
#include <QStandardPaths>

#include <csignal>
#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace calvetra::bench {
namespace {

struct ProbeFigures {
    double cpuMs = 0;
    double anonymousMiB = 0;
    double fileMiB = 0;
};

struct Probe {
    QString program;
    QStringList arguments;
    QByteArray window; // the class of the window it must show first
};

// Runs the probes in turns (once each unseen, to warm the caches, then as
// the timing says), so that a change in the machine's load falls on all of
// them alike, and gives each one's time to its window and memory then.
std::vector<ProbeFigures> runProbes(Session &s, const QStringList &display, const std::vector<Probe> &probes,
                                    const std::vector<Figure *> &figures)
{
    QStringList environment = display;
    environment << QStringLiteral("CALVETRA_BENCH_PROGRAM_FOLDER=") + s.catalogue().folder;
    const auto run = [&](const Probe &p) {
        const ProbeRun r = runProbe(s.sibling(p.program), p.arguments, environment);
        if (r.window != p.window)
            throw std::runtime_error("the probe showed " + r.window.toStdString() + " first");
        return r;
    };
    for (const Probe &p : probes)
        run(p);
    std::vector<std::vector<ProbeRun>> runs(probes.size());
    for (int i = 0; i < s.timing().processRuns; ++i) {
        for (std::size_t p = 0; p < probes.size(); ++p)
            runs[p].push_back(run(probes[p]));
    }
    std::vector<ProbeFigures> out;
    for (std::size_t p = 0; p < probes.size(); ++p) {
        std::vector<double> shown, peaks, cpu, anonymous, file;
        for (const ProbeRun &r : runs[p]) {
            shown.push_back(r.shownMs);
            peaks.push_back(r.peakMiB);
            cpu.push_back(r.cpuMs);
            anonymous.push_back(r.anonymousMiB);
            file.push_back(r.fileMiB);
        }
        figures[p]->time = summarise(shown);
        figures[p]->peakMiB = summarise(peaks).median;
        out.push_back({summarise(cpu).median, summarise(anonymous).median, summarise(file).median});
    }
    return out;
}

QString describe(const ProbeFigures &f)
{
    return QStringLiteral("CPU %1 ms, memory %2 MiB own + %3 MiB mapped from files")
        .arg(f.cpuMs, 0, 'f', 0)
        .arg(f.anonymousMiB, 0, 'f', 1)
        .arg(f.fileMiB, 0, 'f', 1);
}

const QString kMinimal = QStringLiteral("calvetra-probe-minimal");

// An X server for the probes, started at the first X-display row and ended
// with the benchmark; none where Xvfb is not installed.
class XServer {
public:
    static bool installed() { return !program().isEmpty(); }

    // The environment that puts a probe on the server's display.
    static QStringList environment()
    {
        static std::unique_ptr<XServer> server;
        if (!server)
            server = std::make_unique<XServer>();
        return {QStringLiteral("QT_QPA_PLATFORM=xcb"), QStringLiteral("DISPLAY=:") + server->m_display};
    }

    XServer()
    {
        // The server writes its display number into the pipe once it takes connections.
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0)
            throw std::runtime_error("no pipe for the X server");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 3);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const QByteArray path = QFile::encodeName(program());
        const char *argv[] = {path.constData(), "-displayfd", "3", "-nolisten",    "tcp",
                              "-noreset",       "-screen",    "0", "1280x1024x24", nullptr};
        const int spawned = posix_spawn(&m_pid, path.constData(), &actions, nullptr, const_cast<char **>(argv),
                                        environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        QByteArray number;
        char c = 0;
        while (spawned == 0 && ::read(out[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(out[0]);
        if (spawned != 0 || number.isEmpty()) {
            stop();
            throw std::runtime_error("the X server did not start");
        }
        m_display = QString::fromLatin1(number);
    }
    ~XServer() { stop(); }

private:
    static QString program() { return QStandardPaths::findExecutable(QStringLiteral("Xvfb")); }
    void stop()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
            m_pid = 0;
        }
    }

    pid_t m_pid = 0;
    QString m_display;
};

// The start-up against the minimal program with text, on one display.
Operation startup(const QString &where, std::function<QStringList()> display, double timeRatio)
{
    Operation op;
    op.name = QStringLiteral("start-up to the login window shown, ") + where;
    op.scope = Scope::Once;
    op.reference = QStringLiteral("minimal Qt program, window with text, ") + where;
    op.calvetra = [display](Session &s, Row &row) {
        const std::vector<ProbeFigures> f = runProbes(
            s, display(),
            {{QStringLiteral("calvetra-probe-login"), {}, "calvetra::TfrmPassword"},
             {kMinimal, {QStringLiteral("--text")}, "QWidget"}},
            {&row.calvetra, &row.machine});
        row.note = QStringLiteral("processes timed from their start to the window on screen, in turns, the "
                                  "reference a process of its own; Calvetra ")
            + describe(f[0]) + QStringLiteral("; reference ") + describe(f[1]);
    };
    op.target = QStringLiteral("≤ %1× time, ≤ 1.3× memory").arg(timeRatio);
    op.check = [timeRatio](const Row &row) {
        return row.ratio() && *row.ratio() <= timeRatio && row.memoryRatio() && *row.memoryRatio() <= 1.3;
    };
    return op;
}

}

void registerStartup(Registry &registry)
{
    registry.add(startup(QStringLiteral("offscreen"), [] { return QStringList(); }, 1.5));
    if (XServer::installed())
        registry.add(startup(QStringLiteral("X display"), &XServer::environment, 1.3));

    registry.machine(QStringLiteral("machine: minimal Qt program, empty window"), Scope::Once,
                     QStringLiteral("no text: the font system never starts"), [](Session &s, Row &row) {
                         const std::vector<ProbeFigures> f
                             = runProbes(s, {}, {{kMinimal, {}, "QWidget"}}, {&row.machine});
                         row.note = QStringLiteral("reference, a process of its own: ") + describe(f[0]);
                     });
}

}
