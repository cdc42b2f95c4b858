/*
 * Builds the reference measurements that the benchmark's own figures are held against, and the
 * target checks applied to rows. Each reference either times a system program (cat, dd) or runs a
 * self-timing probe beside the benchmark. Its result goes into the row's machine figure, while the
 * benchmark's own figure is in row.calvetra. Notes are appended with "; " between them, so several
 * can pile up on one row. Scratch names carry static counters, so repeated calls in one process
 * never reuse a file name.
 */
#include "bench/references.h"

#include "bench/barewriter.h"
#include "bench/measure.h"
#include "bench/session.h"

#include <QFile>

#include <stdexcept>

namespace calvetra::bench {

const QString kOwnProcess = QStringLiteral("reference run as a process of its own");

void noteReference(Row &row, const QString &program)
{
    // The separator is added only when a note is already there, so the first note never starts
    // with "; ".
    row.note += (row.note.isEmpty() ? QString() : QStringLiteral("; ")) + program + u' ' + kOwnProcess;
}

void noteReferenceHere(Row &row, const QString &work)
{
    row.note += (row.note.isEmpty() ? QString() : QStringLiteral("; ")) + work
        + QStringLiteral(" timed in this process: as a process of its own it would time mostly its start");
}

Measure rawReadOfCardFile()
{
    return [](Session &s, Row &row) {
        const QString path = s.catalogue().cardFile;
        // A card file whose size differs from the catalogue's recorded byte count is refused
        // before any timing, so cat is never timed over a partial file.
        if (fileSize(path) != s.catalogue().bytes)
            throw std::runtime_error("the card file is not whole");
        row.machine.time = timeRuns(s.timing(), [&] { runProcess(QStringLiteral("cat"), {path}); });
        noteReference(row, QStringLiteral("cat"));
    };
}

void rawWriteLike(Session &s, Figure &figure, const QString &path, bool syncData)
{
    const qint64 bytes = fileSize(path);
    // A new file every run, removed after it untimed: dd over its own earlier
    // output would first truncate it, and the file system then writes out on
    // close what the truncation left, so the figure would swing with that.
    static int runs = 0;
    QString target;
    // With iflag=count_bytes, count is a byte count rather than a block count. For example,
    // 2500000 bytes gives two full 1 MiB blocks and one short block of 402848.
    QStringList arguments = {QStringLiteral("if=/dev/zero"), QStringLiteral("bs=1M"),
                             QStringLiteral("count=%1").arg(bytes), QStringLiteral("iflag=count_bytes"),
                             QStringLiteral("status=none")};
    if (syncData)
        arguments << QStringLiteral("conv=fdatasync");
    // The of= argument goes onto a copy of the list, so the base arguments stay the same from run
    // to run. The before-run hook picks the next numbered scratch name, which the timed run then
    // writes and the after-run hook removes.
    figure.time = timeRuns(
        s.timing(), [&] { runProcess(QStringLiteral("dd"), QStringList(arguments) << QStringLiteral("of=") + target); },
        [&] { target = s.scratch(QStringLiteral("dd-%1.out").arg(++runs)); }, [&] { QFile::remove(target); });
}

namespace {

// A probe beside the benchmark that times its own work and reports
// "ms <milliseconds> peak-rise-kib <KiB>".
TimedRun selfTimingProbe(Session &s, const QString &name, const QStringList &arguments)
{
    const QString program = s.sibling(name);
    // The closure holds the program and arguments by value, not the session. The report is
    // whitespace-normalised and split into words: word 1 is the time, word 3 the peak rise. For
    // example, "ms 12.5 peak-rise-kib 2048" gives 12.5 ms and, when asked, 2.0 MiB.
    return [program, arguments](std::optional<double> *peakMiB) {
        QByteArray report;
        runProcess(program, arguments, &report);
        const QList<QByteArray> words = report.simplified().split(' ');
        // A report with fewer than four words, or one not led by "ms", throws rather than yielding
        // a zero time.
        if (words.size() < 4 || words[0] != "ms")
            throw std::runtime_error(program.toStdString() + " did not report its time");
        if (peakMiB)
            *peakMiB = words[3].toDouble() / 1024.0;
        return words[1].toDouble();
    };
}

}

TimedRun barePdfWriter(Session &s, const BareContent &content, const QString &pdf, const QString &photo,
                       QSize photoSize)
{
    static int handed = 0;
    // Each call writes its content to a new numbered file, so writers built earlier keep their own
    // content files.
    const QString contentFile = s.scratch(QStringLiteral("bare-content-%1.dat").arg(++handed));
    saveBareContent(content, contentFile);
    QStringList arguments = {contentFile, pdf};
    // The width and height are passed only together with a photo; without a photo the probe gets
    // just the content file and the PDF path.
    if (!photo.isEmpty())
        arguments << photo << QString::number(photoSize.width()) << QString::number(photoSize.height());
    return selfTimingProbe(s, QStringLiteral("calvetra-probe-barepdf"), arguments);
}

TimedRun qtDecode(Session &s, const QString &photo, QSize size)
{
    QStringList arguments = {photo};
    // Without a valid size the probe gets the photo path alone.
    if (size.isValid())
        arguments << QString::number(size.width()) << QString::number(size.height());
    return selfTimingProbe(s, QStringLiteral("calvetra-probe-decode"), arguments);
}

Measure qtDecodeOfLargePhoto()
{
    return [](Session &s, Row &row) {
        const TimedRun decode = qtDecode(s, s.largePhoto());
        // A run that times itself, as often as the timing says for work of its length.
        std::vector<double> samples;
        // The first run always records the peak memory. If it took over 1000 ms, it counts as a
        // sample and heavyRuns sets the total. Otherwise it is dropped as a warm-up and minRuns
        // fresh samples follow. With heavyRuns of 3, a first run of 1500 ms is followed by two
        // more.
        const double first = decode(&row.machine.peakMiB);
        const int wanted = first > 1000 ? s.timing().heavyRuns : s.timing().minRuns;
        if (first > 1000)
            samples.push_back(first);
        while (int(samples.size()) < wanted)
            samples.push_back(decode(nullptr));
        row.machine.time = summarise(std::move(samples));
        noteReference(row, QStringLiteral("Qt's reader"));
    };
}

Check medianUnder(double ms)
{
    // A row with no benchmark time fails the check.
    return [ms](const Row &row) { return row.calvetra.time && row.calvetra.time->median < ms; };
}

AcrossSizes staysFlat()
{
    return [](const std::vector<Row *> &rows) {
        // With fewer than two rows, or no time at either end, nothing is noted and no target
        // changes.
        if (rows.size() < 2 || !rows.front()->calvetra.time || !rows.back()->calvetra.time)
            return;
        const double first = rows.front()->calvetra.time->median;
        for (Row *row : rows) {
            // A first median of zero or less is skipped, so the ratio never divides by zero.
            if (row == rows.front() || !row->calvetra.time || first <= 0)
                continue;
            const double growth = row->calvetra.time->median / first;
            // The flat note goes in front of any existing note. For example, a median of 30 ms
            // against 12 ms at 1 card reads "flat: 2.50× the 1-card median".
            row->note = QStringLiteral("flat: %1× the %2-card median").arg(growth, 0, 'f', 2).arg(*rows.front()->cards)
                + (row->note.isEmpty() ? QString() : QStringLiteral("; ") + row->note);
            // Only the last row can lose its target, and only when it grew more than twice; this
            // never sets meets to true.
            if (row == rows.back() && growth > 2 && row->meets)
                row->meets = false;
        }
    };
}

}
