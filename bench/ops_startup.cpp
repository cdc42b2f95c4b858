// Start-up: the program's own start-up up to the login window on screen,
// against a minimal Qt Widgets program showing one window with one line of
// text. Both run as whole processes, started the same way with the same
// environment. The same program with an empty window is shown beside: it
// never starts the font system, which any window with words needs.
#include "bench/bench.h"
#include "bench/measure.h"
#include "bench/session.h"

#include <stdexcept>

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
std::vector<ProbeFigures> runProbes(Session &s, const std::vector<Probe> &probes, const std::vector<Figure *> &figures)
{
    const QStringList environment = {QStringLiteral("CALVETRA_BENCH_PROGRAM_FOLDER=") + s.catalogue().folder};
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

}

void registerStartup(Registry &registry)
{
    Operation op;
    op.name = QStringLiteral("start-up to the login window shown");
    op.scope = Scope::Once;
    op.reference = QStringLiteral("minimal Qt program, window with text");
    op.calvetra = [](Session &s, Row &row) {
        const std::vector<ProbeFigures> f = runProbes(
            s,
            {{QStringLiteral("calvetra-probe-login"), {}, "calvetra::TfrmPassword"},
             {kMinimal, {QStringLiteral("--text")}, "QWidget"}},
            {&row.calvetra, &row.machine});
        row.note = QStringLiteral("processes timed from their start to the window on screen, in turns; Calvetra ")
            + describe(f[0]) + QStringLiteral("; reference ") + describe(f[1]);
    };
    op.target = QStringLiteral("≤ 1.3× time, ≤ 1.5× memory");
    op.check = [](const Row &row) {
        return row.ratio() && *row.ratio() <= 1.3 && row.memoryRatio() && *row.memoryRatio() <= 1.5;
    };
    registry.add(std::move(op));

    registry.machine(QStringLiteral("machine: minimal Qt program, empty window"), Scope::Once,
                     QStringLiteral("no text: the font system never starts"), [](Session &s, Row &row) {
                         const std::vector<ProbeFigures> f
                             = runProbes(s, {{kMinimal, {}, "QWidget"}}, {&row.machine});
                         row.note = QStringLiteral("reference ") + describe(f[0]);
                     });
}

}
