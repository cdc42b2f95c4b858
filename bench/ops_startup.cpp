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

// Runs the probe (once unseen to warm the caches, then as the timing says)
// and gives the time to its window and its memory then.
ProbeFigures runProbes(Session &s, Figure &figure, const QString &probe, const QStringList &arguments,
                       const QByteArray &expectedWindow)
{
    const QString program = s.sibling(probe);
    const QStringList environment = {QStringLiteral("CALVETRA_BENCH_PROGRAM_FOLDER=") + s.catalogue().folder};
    runProbe(program, arguments, environment);
    std::vector<double> shown, peaks, cpu, anonymous, file;
    for (int i = 0; i < s.timing().processRuns; ++i) {
        const ProbeRun run = runProbe(program, arguments, environment);
        if (run.window != expectedWindow)
            throw std::runtime_error("the probe showed " + run.window.toStdString() + " first");
        shown.push_back(run.shownMs);
        peaks.push_back(run.peakMiB);
        cpu.push_back(run.cpuMs);
        anonymous.push_back(run.anonymousMiB);
        file.push_back(run.fileMiB);
    }
    figure.time = summarise(shown);
    figure.peakMiB = summarise(peaks).median;
    return {summarise(cpu).median, summarise(anonymous).median, summarise(file).median};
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
        row.note = QStringLiteral("processes timed from their start to the window on screen; Calvetra ")
            + describe(runProbes(s, row.calvetra, QStringLiteral("calvetra-probe-login"), {},
                                 "calvetra::TfrmPassword"));
    };
    op.machine = [](Session &s, Row &row) {
        row.note += QStringLiteral("; reference ")
            + describe(runProbes(s, row.machine, kMinimal, {QStringLiteral("--text")}, "QWidget"));
    };
    op.target = QStringLiteral("≤ 1.3× time, ≤ 1.5× memory");
    op.check = [](const Row &row) {
        return row.ratio() && *row.ratio() <= 1.3 && row.memoryRatio() && *row.memoryRatio() <= 1.5;
    };
    registry.add(std::move(op));

    registry.machine(QStringLiteral("machine: minimal Qt program, empty window"), Scope::Once,
                     QStringLiteral("no text: the font system never starts"), [](Session &s, Row &row) {
                         row.note = QStringLiteral("reference ")
                             + describe(runProbes(s, row.machine, kMinimal, {}, "QWidget"));
                     });
}

}
