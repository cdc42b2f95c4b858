// calvetra-bench: times what a collector waits for, on catalogues of 1,
// 1,000 and 100,000 cards made for the run, against what the machine itself
// does with the same bytes, and prints the table (with CSV and JSON beside).
#include "archive/frmarchivio.h"
#include "bench/bench.h"
#include "bench/output.h"
#include "bench/session.h"
#include "bench/silentdialogs.h"
#include "platform/formats.h"
#include "platform/heap.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QLocale>

#include <algorithm>
#include <cstdio>
#include <map>

using namespace calvetra;
using namespace calvetra::bench;

namespace {

// Set from --verbose by parseOptions; read by the message handler, which may run before options
// are parsed.
bool g_verbose = false;
int g_toolkitMessages = 0;

// The toolkit's warnings (an offscreen platform has much to say) would break
// the progress line; they are counted and shown only when asked for.
void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Every message is counted, shown or not, for the summary line at the end.
    ++g_toolkitMessages;
    if (g_verbose || type == QtFatalMsg)
        std::fprintf(stderr, "\n%s\n", message.toLocal8Bit().constData());
}

QString rowLabel(const Operation &op, const Session &session)
{
    // Once rows are measured a single time, so their label carries no catalogue size.
    if (op.scope == Scope::Once)
        return op.name;
    return withThousands(session.catalogue().cards) + QStringLiteral(" cards · ") + op.name;
}

// A row's status is Machine for machine-only operations, NotBuiltYet without a Calvetra
// measurement, and Measured otherwise. If either measurement throws, both figures are cleared and
// the error becomes the note. The target is checked only for Measured rows, so the other rows
// leave meets empty.
Row measure(const Operation &op, Session &session)
{
    Row row;
    row.operation = op.name;
    if (op.scope == Scope::PerSize)
        row.cards = session.catalogue().cards;
    row.reference = op.reference;
    row.target = op.target;
    if (op.machineOnly)
        row.status = RowStatus::Machine;
    else if (!op.calvetra)
        row.status = RowStatus::NotBuiltYet;
    if (row.status == RowStatus::NotBuiltYet)
        row.note = QStringLiteral("comes with ") + op.awaits;
    try {
        if (op.calvetra)
            op.calvetra(session, row);
        if (op.machine)
            op.machine(session, row);
    } catch (const std::exception &e) {
        row.status = RowStatus::Failed;
        row.calvetra.clear();
        row.machine.clear();
        row.note = QString::fromLocal8Bit(e.what());
    }
    if (op.check && row.status == RowStatus::Measured)
        row.meets = op.check(row);
    return row;
}

bool parseOptions(const QStringList &arguments, Options &options)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Times Calvetra's operations on generated catalogues against the machine's own figures."));
    parser.addHelpOption();
    const QCommandLineOption sizes(QStringLiteral("sizes"),
                                   QStringLiteral("Catalogue sizes, comma-separated (default 1,1000,100000)."),
                                   QStringLiteral("list"));
    const QCommandLineOption quick(QStringLiteral("quick"), QStringLiteral("Few repetitions: a smoke run."));
    const QCommandLineOption out(QStringLiteral("out"),
                                 QStringLiteral("Folder for the CSV and JSON files (default: the benchmark's own)."),
                                 QStringLiteral("folder"));
    const QCommandLineOption only(QStringLiteral("only"),
                                  QStringLiteral("Only the operations whose name contains one of these texts "
                                                 "(comma-separated)."),
                                  QStringLiteral("texts"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed of the generated cards."),
                                  QStringLiteral("number"));
    const QCommandLineOption verbose(QStringLiteral("verbose"), QStringLiteral("Show the toolkit's messages."));
    parser.addOptions({sizes, quick, out, only, seed, verbose});
    // process prints help and exits for --help, and exits with an error for an unknown option.
    parser.process(arguments);

    if (parser.isSet(sizes)) {
        options.sizes.clear();
        for (const QString &part : parser.value(sizes).split(u',', Qt::SkipEmptyParts)) {
            bool ok = false;
            const int n = part.trimmed().toInt(&ok);
            // Rejects anything that is not a whole number, and 0 or below.
            if (!ok || n < 1) {
                std::fprintf(stderr, "calvetra-bench: a size is a number of cards, at least 1: %s\n",
                             part.toLocal8Bit().constData());
                return false;
            }
            options.sizes.append(n);
        }
        // Sizes are sorted and deduplicated: "1000,1,1000" becomes 1, 1000. Once operations
        // therefore run on the smallest catalogue.
        std::sort(options.sizes.begin(), options.sizes.end());
        options.sizes.erase(std::unique(options.sizes.begin(), options.sizes.end()), options.sizes.end());
    }
    options.quick = parser.isSet(quick);
    options.outDir = parser.isSet(out) ? parser.value(out) : QCoreApplication::applicationDirPath();
    options.only = parser.value(only);
    if (parser.isSet(seed))
        options.seed = parser.value(seed).toULongLong(nullptr, 0);
    g_verbose = parser.isSet(verbose);
    // False when --sizes held only separators, leaving no sizes.
    return !options.sizes.isEmpty();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only if the file opened, every byte was written and the flush succeeded.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush();
}

}

int main(int argc, char **argv)
{
    // Offscreen, like the tests: the benchmark needs no display, and its
    // start-up probes inherit the same setting.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The temporary directory is removed when main returns. It is used only when no runtime
    // directory is set already. It is made owner-only, as Qt expects of a runtime directory.
    QTemporaryDir runtime(QDir::tempPath() + QStringLiteral("/calvetra-bench-runtime-XXXXXX"));
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid()) {
        QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    }
    // Installed before QApplication exists, so the platform's start-up messages are counted too.
    qInstallMessageHandler(quietMessages);
    // The program's own start-up setting: the benchmark runs the program's code in its process.
    keepFreedHeap();

    QCoreApplication::setAttribute(Qt::AA_UseSoftwareOpenGL);
    QApplication app(argc, argv);
    // Closing the last window an operation opens must not end the application's event processing
    // mid-run.
    QApplication::setQuitOnLastWindowClosed(false);
    takeRegionalSettings(QLocale::system());

    Options options;
    if (!parseOptions(QCoreApplication::arguments(), options))
        return 2;

    Registry registry;
    registerAll(registry);
    std::vector<const Operation *> operations;
    for (const Operation &op : registry.operations()) {
        // Matching is a case-insensitive substring test on the operation's name; an empty --only
        // keeps every operation.
        const QStringList wanted = options.only.split(u',', Qt::SkipEmptyParts);
        const bool chosen = wanted.isEmpty() || std::any_of(wanted.begin(), wanted.end(), [&](const QString &w) {
            return op.name.contains(w.trimmed(), Qt::CaseInsensitive);
        });
        if (chosen)
            operations.push_back(&op);
    }

    RunInfo info = describeMachine();
    info.sizes = options.sizes;
    info.quick = options.quick;
    info.seed = options.seed;

    SilentDialogs dialogs;
    Progress progress;
    int steps = 0;
    // Once operations add one step, per-size operations one per size. One more step per size comes
    // for making its catalogue. Three sizes, two per-size operations and one Once give 2 × 3 + 1 +
    // 3 = 10 steps.
    for (const Operation *op : operations)
        steps += op->scope == Scope::Once ? 1 : int(options.sizes.size());
    progress.setTotal(steps + int(options.sizes.size()));

    std::vector<std::pair<std::size_t, Row>> results; // by operation, in the registry's order
    int failures = 0;
    try {
        // Inside the try, so a session that cannot be set up ends the run like any other error.
        Session session(options, progress);
        for (int round = 0; round < options.sizes.size(); ++round) {
            const int cards = options.sizes[round];
            progress.step(withThousands(cards) + QStringLiteral(" cards · making the catalogue"));
            session.setCatalogue(makeCatalogue(session.root() + QStringLiteral("cards-%1").arg(cards),
                                               session.categoria(), cards, options.seed));
            for (std::size_t i = 0; i < operations.size(); ++i) {
                const Operation &op = *operations[i];
                // Once operations are measured only in the first round, on the smallest catalogue.
                if (op.scope == Scope::Once && round > 0)
                    continue;
                progress.step(rowLabel(op, session));
                Row row = measure(op, session);
                if (row.status == RowStatus::Failed) {
                    ++failures;
                    progress.message(QStringLiteral("%1: failed: %2").arg(rowLabel(op, session), row.note));
                }
                // The index is into the filtered operations, which keep the registry's order.
                results.emplace_back(i, std::move(row));
            }
            session.hideEditor();
            // The editor is hidden and the catalogue dropped before the next size's catalogue is
            // made.
            session.dropCatalogue();
        }
    } catch (const std::exception &e) {
        // An error outside a single measurement ends the run with no table; failures inside
        // measure are counted instead.
        progress.finish();
        std::fprintf(stderr, "calvetra-bench: %s\n", e.what());
        return 1;
    }
    progress.finish();
    info.loadAfter = loadAverages();

    // Each operation's sizes together, smallest first, then what holds across them.
    std::stable_sort(results.begin(), results.end(), [](const auto &a, const auto &b) {
        // Rows are grouped by operation, then ordered by size. Once rows have no size and count as
        // 0; the stable sort keeps their order.
        return a.first != b.first ? a.first < b.first : a.second.cards.value_or(0) < b.second.cards.value_or(0);
    });
    std::map<std::size_t, std::vector<Row *>> bySize;
    for (auto &[index, row] : results) {
        // Only measured rows reach acrossSizes. The pointers stay valid because results is not
        // changed until its rows are moved out below.
        if (row.status == RowStatus::Measured)
            bySize[index].push_back(&row);
    }
    for (auto &[index, rows] : bySize) {
        if (operations[index]->acrossSizes)
            operations[index]->acrossSizes(rows);
    }
    std::vector<Row> rows;
    for (auto &result : results)
        rows.push_back(std::move(result.second));

    // The table is printed even when the files cannot be written.
    std::fputs(tableText(rows, info).toLocal8Bit().constData(), stdout);
    QDir().mkpath(options.outDir);
    const QString base = QDir(options.outDir).filePath(QStringLiteral("calvetra-bench"));
    // The JSON is written only if the CSV was.
    if (writeFile(base + QStringLiteral(".csv"), csvText(rows)) && writeFile(base + QStringLiteral(".json"), jsonText(rows, info)))
        std::printf("\nThe same as CSV and JSON: %s.csv, %s.json\n", base.toLocal8Bit().constData(),
                    base.toLocal8Bit().constData());
    else
        std::fprintf(stderr, "calvetra-bench: cannot write the CSV and JSON files beside %s\n",
                     base.toLocal8Bit().constData());
    if (g_toolkitMessages > 0 && !g_verbose)
        std::fprintf(stderr, "(%d toolkit messages hidden; --verbose shows them)\n", g_toolkitMessages);
    // Exit codes: 2 for bad options, 1 for a run error or any failed row, 0 otherwise.
    return failures > 0 ? 1 : 0;
}
