/*
 * Turns the benchmark's rows into three forms: an aligned terminal table with numbered notes below
 * it, CSV, and indented JSON. It also gathers what describes the machine into a RunInfo, which the
 * table heading and the JSON root print. A missing value shows as a dash in the table, an empty
 * field in CSV and null in JSON. The table is built whole before any line is written, because each
 * column's width comes from its widest cell in every row.
 */
#include "bench/output.h"

#include "bench/session.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <sched.h>

namespace calvetra::bench {
namespace {

// This is the status text for CSV and JSON. A value outside the enum falls through the switch to
// an empty string.
QString statusText(RowStatus status)
{
    switch (status) {
    case RowStatus::Measured: return QStringLiteral("measured");
    case RowStatus::NotBuiltYet: return QStringLiteral("not built yet");
    case RowStatus::Machine: return QStringLiteral("machine");
    case RowStatus::Failed: return QStringLiteral("failed");
    }
    return QString();
}

QString cardsText(const Row &row)
{
    // A row with no card count shows a dash.
    return row.cards ? withThousands(*row.cards) : QStringLiteral("—");
}

QString mib(const std::optional<double> &value)
{
    return value ? QString::number(*value, 'f', 1) : QStringLiteral("—");
}

QString times(double ratio)
{
    // Two decimals below 10 and one from 10 up: 1.234 gives "1.23×" and 12.34 gives "12.3×".
    return QString::number(ratio, 'f', ratio < 10 ? 2 : 1) + QStringLiteral("×");
}

QString targetText(const Row &row)
{
    // No target gives an empty cell, and a target that was never checked (meets unset) shows
    // alone. Otherwise ": met" or ": MISSED" is appended.
    if (row.target.isEmpty())
        return QString();
    if (!row.meets)
        return row.target;
    return row.target + (*row.meets ? QStringLiteral(": met") : QStringLiteral(": MISSED"));
}

// The width of a text on a terminal: one column a character.
int columns(const QString &text)
{
    // Counting UCS-4 code points makes a character stored as a surrogate pair count as one column
    // rather than two.
    return int(text.toUcs4().size());
}

QString padded(const QString &text, int width, bool right = false)
{
    // The fill is never negative, so a text longer than the width is left whole, not cut.
    const QString fill(std::max(0, width - columns(text)), u' ');
    return right ? fill + text : text + fill;
}

QString csvField(const QString &text)
{
    // Only a field holding a comma, quote or newline is quoted, with inner quotes doubled: a"b
    // becomes "a""b".
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n'))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString number(const std::optional<double> &value, int decimals = 4)
{
    return value ? QString::number(*value, 'f', decimals) : QString();
}

QJsonValue jsonNumber(const std::optional<double> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QJsonValue jsonStats(const std::optional<Stats> &stats)
{
    if (!stats)
        return QJsonValue(QJsonValue::Null);
    return QJsonObject{{QStringLiteral("min_ms"), stats->min},
                       {QStringLiteral("median_ms"), stats->median},
                       {QStringLiteral("max_ms"), stats->max},
                       {QStringLiteral("runs"), stats->runs}};
}

// An empty key returns the first line, trimmed. Otherwise it returns what follows the first colon
// of the first line that starts with the key. An unreadable file or no match gives an empty
// string.
QString firstLineOf(const QString &path, const QString &key)
{
    // The files of /proc give their size as 0: read them to the end, not by size.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (const QString &line : lines) {
        if (key.isEmpty())
            return line.trimmed();
        if (line.startsWith(key))
            return line.section(u':', 1).trimmed();
    }
    return QString();
}

}

QString loadAverages()
{
    // The first three space-separated fields of /proc/loadavg are the 1, 5 and 15 minute load
    // averages.
    return firstLineOf(QStringLiteral("/proc/loadavg"), QString()).section(u' ', 0, 2);
}

RunInfo describeMachine()
{
    RunInfo info;
    info.started = QDateTime::currentDateTime().toString(Qt::ISODate);
    info.cpu = firstLineOf(QStringLiteral("/proc/cpuinfo"), QStringLiteral("model name"));
    info.cores = QThread::idealThreadCount();
    cpu_set_t usable;
    CPU_ZERO(&usable);
    // The affinity mask counts the cores this process may run on. If the call fails, the online
    // count stands in.
    info.usableCores = sched_getaffinity(0, sizeof usable, &usable) == 0 ? CPU_COUNT(&usable) : info.cores;
    info.qtVersion = QString::fromLatin1(qVersion());
    info.loadBefore = loadAverages();
    return info;
}

namespace {
// The unit of a duration: ms below a second, s above.
QString inUnit(double ms, bool seconds)
{
    const double v = seconds ? ms / 1000 : ms;
    // Decimals follow the size of the converted value: 0.5 gives "0.500", 5 gives "5.00" and 50
    // gives "50.0".
    return QString::number(v, 'f', v < 1 ? 3 : v < 10 ? 2 : 1);
}
}

QString formatRange(double minMs, double maxMs)
{
    // Both ends share one unit, chosen by the maximum: 800 and 1200 ms give "0.800–1.20 s".
    const bool seconds = maxMs >= 1000;
    return inUnit(minMs, seconds) + u'–' + inUnit(maxMs, seconds) + (seconds ? QStringLiteral(" s") : QStringLiteral(" ms"));
}

QString formatMs(double ms)
{
    // Examples: 0.5 gives "0.500 ms", 42 gives "42.0 ms" and 1500 gives "1.50 s".
    if (ms < 1)
        return QString::number(ms, 'f', 3) + QStringLiteral(" ms");
    if (ms < 10)
        return QString::number(ms, 'f', 2) + QStringLiteral(" ms");
    if (ms < 1000)
        return QString::number(ms, 'f', 1) + QStringLiteral(" ms");
    return QString::number(ms / 1000, 'f', 2) + QStringLiteral(" s");
}

QString tableText(const std::vector<Row> &rows, const RunInfo &info)
{
    const QStringList header = {QStringLiteral("Operation"), QStringLiteral("Cards"), QStringLiteral("Calvetra"),
                                QStringLiteral("min–max"), QStringLiteral("Reference"), QStringLiteral("Ref."),
                                QStringLiteral("Ratio"), QStringLiteral("Peak MiB"), QStringLiteral("Target"),
                                QStringLiteral("")};
    // These alignment flags are in header order. render indexes them by column, so they must stay
    // as long as the header.
    const QList<bool> right = {false, true, true, true, false, true, true, true, false, false};
    QList<QStringList> table;
    QStringList notes;
    for (const Row &row : rows) {
        QString calvetra;
        QString range;
        // A measured row with no time leaves both the median and the range cells empty.
        switch (row.status) {
        case RowStatus::NotBuiltYet: calvetra = QStringLiteral("not built yet"); break;
        case RowStatus::Failed: calvetra = QStringLiteral("FAILED"); break;
        case RowStatus::Machine: calvetra = QStringLiteral("—"); break;
        case RowStatus::Measured:
            if (row.calvetra.time) {
                calvetra = formatMs(row.calvetra.time->median);
                range = formatRange(row.calvetra.time->min, row.calvetra.time->max);
            }
            break;
        }
        QString peak;
        // The peak cell is filled when either side has a peak, with the missing side as a dash,
        // and the memory ratio is added in brackets when there is one.
        if (row.calvetra.peakMiB || row.machine.peakMiB)
            peak = mib(row.calvetra.peakMiB) + QStringLiteral(" / ") + mib(row.machine.peakMiB);
        if (row.memoryRatio())
            peak += QStringLiteral(" (") + times(*row.memoryRatio()) + u')';
        const QString ratio = row.ratio() ? times(*row.ratio()) : QString();
        // Rows with the same note share its number.
        QString mark;
        if (!row.note.isEmpty()) {
            // A note already seen reuses its index, so the list holds each distinct note once. Its
            // mark is that index plus one.
            qsizetype n = notes.indexOf(row.note);
            if (n < 0) {
                notes.append(row.note);
                n = notes.size() - 1;
            }
            mark = QStringLiteral("[%1]").arg(n + 1);
        }
        table.append({row.operation, cardsText(row), calvetra, range, row.reference,
                      row.machine.time ? formatMs(row.machine.time->median) : QString(), ratio, peak,
                      targetText(row), mark});
    }

    QList<int> widths;
    // Widths start from the header labels and grow to the widest cell of each column.
    for (const QString &h : header)
        widths.append(columns(h));
    for (const QStringList &line : table) {
        for (int i = 0; i < line.size(); ++i)
            widths[i] = std::max(widths[i], columns(line[i]));
    }
    const auto render = [&](const QStringList &line) {
        QStringList cells;
        for (int i = 0; i < line.size(); ++i)
            cells.append(padded(line[i], widths[i], right[i]));
        // Trimming drops the padding after the last cell, so lines carry no trailing spaces.
        return cells.join(QStringLiteral("  ")).trimmed() + u'\n';
    };

    QString out;
    // The usable-core count is printed only when it differs from the online count, and the
    // quick-run remark only for a quick run.
    out += QStringLiteral("Calvetra benchmark, %1; %2, %3 cores%4; Qt %5; load %6 at the start, %7 at the end%8\n")
               .arg(info.started, info.cpu)
               .arg(info.cores)
               .arg(info.usableCores != info.cores ? QStringLiteral(" (%1 usable)").arg(info.usableCores) : QString())
               .arg(info.qtVersion, info.loadBefore, info.loadAfter,
                    info.quick ? QStringLiteral("; quick run, few repetitions") : QString());
    out += QStringLiteral("Times are medians of the runs, min–max beside. Ratio = Calvetra median / reference "
                          "median. Peak MiB = Calvetra / reference (their ratio).\n\n");
    out += render(header);
    QStringList rule;
    for (int w : widths)
        rule.append(QString(w, u'-'));
    // The rule under the header is a row of dashes, one cell per column at that column's width.
    out += render(rule);
    QString previous;
    for (int i = 0; i < table.size(); ++i) {
        // A blank line between operations keeps each one's sizes together.
        if (i > 0 && table[i][0] != previous)
            out += u'\n';
        previous = table[i][0];
        out += render(table[i]);
    }
    if (!notes.isEmpty()) {
        out += u'\n';
        for (int i = 0; i < notes.size(); ++i)
            out += QStringLiteral("[%1] %2\n").arg(i + 1).arg(notes[i]);
    }
    return out;
}

QByteArray csvText(const std::vector<Row> &rows)
{
    QStringList lines = {QStringLiteral(
        "operation,cards,status,calvetra_min_ms,calvetra_median_ms,calvetra_max_ms,calvetra_runs,reference,"
        "reference_min_ms,reference_median_ms,reference_max_ms,reference_runs,ratio,calvetra_peak_mib,"
        "reference_peak_mib,memory_ratio,target,target_met,note")};
    for (const Row &row : rows) {
        // Each figure gives four fields (min, median, max, runs), or three bare commas when there
        // is no time, so the CSV keeps the header's column count either way.
        const auto stats = [](const Figure &f) {
            if (!f.time)
                return QStringLiteral(",,,");
            return QStringLiteral("%1,%2,%3,%4")
                .arg(f.time->min, 0, 'f', 4)
                .arg(f.time->median, 0, 'f', 4)
                .arg(f.time->max, 0, 'f', 4)
                .arg(f.time->runs);
        };
        // The field order must match the header line above. Free-text fields go through csvField,
        // while numbers and fixed words need no quoting.
        lines.append(QStringList{csvField(row.operation), row.cards ? QString::number(*row.cards) : QString(),
                                 statusText(row.status), stats(row.calvetra), csvField(row.reference),
                                 stats(row.machine), number(row.ratio()), number(row.calvetra.peakMiB, 2),
                                 number(row.machine.peakMiB, 2), number(row.memoryRatio()), csvField(row.target),
                                 row.meets ? (*row.meets ? QStringLiteral("yes") : QStringLiteral("no")) : QString(),
                                 csvField(row.note)}
                         .join(u','));
    }
    // Lines are joined with a final newline and encoded as UTF-8, which keeps the dashes and "×"
    // in targets and notes intact.
    return (lines.join(u'\n') + u'\n').toUtf8();
}

QByteArray jsonText(const std::vector<Row> &rows, const RunInfo &info)
{
    QJsonArray sizes;
    // The sizes go in as a JSON array of plain numbers.
    for (int n : info.sizes)
        sizes.append(n);
    QJsonArray list;
    for (const Row &row : rows) {
        list.append(QJsonObject{
            {QStringLiteral("operation"), row.operation},
            {QStringLiteral("cards"), row.cards ? QJsonValue(*row.cards) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("status"), statusText(row.status)},
            {QStringLiteral("calvetra"), jsonStats(row.calvetra.time)},
            {QStringLiteral("calvetra_peak_mib"), jsonNumber(row.calvetra.peakMiB)},
            {QStringLiteral("reference"), row.reference},
            {QStringLiteral("reference_figures"), jsonStats(row.machine.time)},
            {QStringLiteral("reference_peak_mib"), jsonNumber(row.machine.peakMiB)},
            {QStringLiteral("ratio"), jsonNumber(row.ratio())},
            {QStringLiteral("memory_ratio"), jsonNumber(row.memoryRatio())},
            {QStringLiteral("target"), row.target},
            {QStringLiteral("target_met"), row.meets ? QJsonValue(*row.meets) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("note"), row.note},
        });
    }
    // The seed is written as a hexadecimal string because a JSON number is a double and cannot
    // hold every 64-bit value exactly.
    const QJsonObject root{
        {QStringLiteral("started"), info.started},
        {QStringLiteral("cpu"), info.cpu},
        {QStringLiteral("cores"), info.cores},
        {QStringLiteral("usable_cores"), info.usableCores},
        {QStringLiteral("qt"), info.qtVersion},
        {QStringLiteral("load_before"), info.loadBefore},
        {QStringLiteral("load_after"), info.loadAfter},
        {QStringLiteral("sizes"), sizes},
        {QStringLiteral("quick"), info.quick},
        {QStringLiteral("seed"), QString::number(info.seed, 16)},
        {QStringLiteral("rows"), list},
    };
    // Indented output keeps successive runs easy to compare line by line.
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

}
