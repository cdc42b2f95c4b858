#pragma once
// The benchmark's frame: what an operation is, what one row of results
// holds, and the registry to which each area adds its operations. An
// operation that is not built yet is registered all the same, without a
// Calvetra measurement, so its place in the table is kept and its reference
// is already measured.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace calvetra::bench {

class Session;

// Milliseconds over the timed runs.
struct Stats {
    double min = 0;
    double median = 0;
    double max = 0;
    int runs = 0;
};

// One side of a row: Calvetra's or the reference's.
struct Figure {
    std::optional<Stats> time;
    std::optional<double> peakMiB; // see the operation's note for what it counts
    void clear() { *this = Figure(); }
};

enum class RowStatus { Measured, NotBuiltYet, Machine, Failed };

struct Row {
    QString operation;
    std::optional<int> cards; // none: the operation does not depend on the catalogue's size
    QString reference;
    Figure calvetra;
    Figure machine;
    RowStatus status = RowStatus::Measured;
    QString note;
    QString target;            // the target, in words; empty when the operation has none
    std::optional<bool> meets; // whether the figures meet it

    std::optional<double> ratio() const
    {
        if (!calvetra.time || !machine.time || machine.time->median <= 0)
            return std::nullopt;
        return calvetra.time->median / machine.time->median;
    }
    std::optional<double> memoryRatio() const
    {
        if (!calvetra.peakMiB || !machine.peakMiB || *machine.peakMiB <= 0)
            return std::nullopt;
        return *calvetra.peakMiB / *machine.peakMiB;
    }
};

enum class Scope {
    Once,    // measured once per run, on the first catalogue
    PerSize, // measured on every catalogue size
};

// Fills the row's figures (and its note) for the session's current catalogue.
using Measure = std::function<void(Session &, Row &)>;
// Whether a measured row meets the operation's target.
using Check = std::function<bool(const Row &)>;
// Looks at one operation's rows of every size together (smallest first):
// whether a figure stays flat as the catalogue grows, or grows with it.
using AcrossSizes = std::function<void(const std::vector<Row *> &rows)>;

struct Operation {
    QString name;
    Scope scope = Scope::PerSize;
    QString reference;  // what the machine does that the operation is held against
    Measure calvetra;   // empty: the operation is not built yet
    Measure machine;    // the reference, measured in the same run; empty: none
    QString target;
    Check check;
    AcrossSizes acrossSizes;
    QString awaits;     // for an operation not built yet: what will bring it
    bool machineOnly = false; // a figure of the machine alone, for later comparisons
};

class Registry {
public:
    void add(Operation operation) { m_operations.push_back(std::move(operation)); }
    // An operation whose window or command does not exist yet.
    void planned(const QString &name, Scope scope, const QString &reference, Measure machine, const QString &awaits,
                 const QString &target = QString());
    // A reference of the machine alone (raw read, raw write), shown on its own row.
    void machine(const QString &name, Scope scope, const QString &reference, Measure machine);
    const std::vector<Operation> &operations() const { return m_operations; }

private:
    std::vector<Operation> m_operations;
};

// Each area adds its operations, in the order the table shows them.
void registerStartup(Registry &registry);
void registerCardEditor(Registry &registry);
void registerSearchAndLists(Registry &registry);
void registerSlideShow(Registry &registry);
void registerExport(Registry &registry);
void registerPrinting(Registry &registry);
void registerPhoto(Registry &registry);
void registerMachine(Registry &registry);

inline void registerAll(Registry &registry)
{
    registerStartup(registry);
    registerCardEditor(registry);
    registerSearchAndLists(registry);
    registerSlideShow(registry);
    registerExport(registry);
    registerPrinting(registry);
    registerPhoto(registry);
    registerMachine(registry);
}

}
