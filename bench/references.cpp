#include "bench/references.h"

#include "bench/measure.h"
#include "bench/session.h"

#include <QFile>
#include <QImage>
#include <QImageReader>

#include <stdexcept>

namespace calvetra::bench {

Measure rawReadOfCardFile()
{
    return [](Session &s, Row &row) {
        const QString path = s.catalogue().cardFile;
        row.machine.time = timeRuns(s.timing(), [&] {
            if (rawRead(path) != s.catalogue().bytes)
                throw std::runtime_error("the card file is not whole");
        });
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
    figure.time = timeRuns(
        s.timing(), [&] { rawWrite(target, bytes, syncData); },
        [&] { target = s.scratch(QStringLiteral("dd-%1.out").arg(++runs)); }, [&] { QFile::remove(target); });
}

Measure qtDecodeOfLargePhoto()
{
    return [](Session &s, Row &row) {
        const QString path = s.largePhoto();
        row.machine.time = timeRuns(
            s.timing(),
            [&] {
                QImageReader reader(path);
                if (reader.read().isNull())
                    throw std::runtime_error("Qt's reader cannot decode the photo");
            },
            {}, {}, &row.machine.peakMiB);
    };
}

Check medianUnder(double ms)
{
    return [ms](const Row &row) { return row.calvetra.time && row.calvetra.time->median < ms; };
}

AcrossSizes staysFlat()
{
    return [](const std::vector<Row *> &rows) {
        if (rows.size() < 2 || !rows.front()->calvetra.time || !rows.back()->calvetra.time)
            return;
        const double first = rows.front()->calvetra.time->median;
        for (Row *row : rows) {
            if (row == rows.front() || !row->calvetra.time || first <= 0)
                continue;
            const double growth = row->calvetra.time->median / first;
            row->note = QStringLiteral("flat: %1× the %2-card median").arg(growth, 0, 'f', 2).arg(*rows.front()->cards)
                + (row->note.isEmpty() ? QString() : QStringLiteral("; ") + row->note);
            if (row == rows.back() && growth > 2 && row->meets)
                row->meets = false;
        }
    };
}

}
