#pragma once
// The results: a table for the terminal, and the same rows as CSV and JSON
// for comparing runs.
#include "bench/bench.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace calvetra::bench {

// What a reader of the results needs to know about the run.
struct RunInfo {
    QString started;   // ISO date and time
    QString cpu;
    int cores = 0;       // online
    int usableCores = 0; // those the process may run on
    QString qtVersion;
    QString loadBefore; // the system's load averages when the run started and ended
    QString loadAfter;
    QList<int> sizes;
    bool quick = false;
    quint64 seed = 0;
};

RunInfo describeMachine();
QString loadAverages();

QString formatMs(double ms);
QString formatRange(double minMs, double maxMs);
QString tableText(const std::vector<Row> &rows, const RunInfo &info);
QByteArray csvText(const std::vector<Row> &rows);
QByteArray jsonText(const std::vector<Row> &rows, const RunInfo &info);

}
