/*
 * Runs poppler's pdftotext as a child process and turns what it prints into text the tests
 * compare: either the page text laid out, or one line a word with its page and box, built from the
 * -bbox XML. differentPlaces then holds two such listings against each other line by line, within
 * a tolerance given in millimetres, and placesDifferingFrom does the same with a listing read from
 * a fixture file.
 */
#include "testsupport/pdftext.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace calvetra::test {
namespace {

QByteArray runPdfToText(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), arguments);
    // The wait is capped at 60 seconds, and whatever the program wrote by then is returned, with
    // no look at its exit status.
    process.waitForFinished(60000);
    return process.readAllStandardOutput();
}

QStringList placeLines(const QString &listing)
{
    // Blank lines are dropped, so a listing's trailing newline adds no word.
    return listing.split(u'\n', Qt::SkipEmptyParts);
}

}

QString pdfText(const QString &path)
{
    // "-" as the output file sends the text to standard output, which is what runPdfToText reads.
    return QString::fromUtf8(runPdfToText({QStringLiteral("-layout"), path, QStringLiteral("-")}));
}

bool hasPdfText()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

QString pdfWordPlaces(const QString &path)
{
    const QString xml = QString::fromUtf8(runPdfToText({QStringLiteral("-bbox"), path, QStringLiteral("-")}));
    // The alternation matches either the start of a page element or a whole word element, so the
    // loop can count pages without parsing the XML.
    static const QRegularExpression item(QStringLiteral(
        "<page |<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" yMax=\"([-0-9.]+)\">([^<]*)</word>"));
    QString places;
    int page = 0;
    for (auto it = item.globalMatch(xml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The count starts at 0 and each "<page " comes before its words, so the first page's
        // words get 1.
        if (m.captured(0) == QLatin1String("<page ")) {
            ++page;
            continue;
        }
        places += QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                      .arg(page)
                      .arg(m.captured(1), m.captured(2), m.captured(3), m.captured(4), m.captured(5));
    }
    return places;
}

QString differentPlaces(const QString &expected, const QString &actual, double toleranceMm)
{
    const QStringList want = placeLines(expected);
    const QStringList got = placeLines(actual);
    // For example, 0.5 mm is 0.5 / 25.4 * 72, about 1.42 points.
    const double tolerance = toleranceMm / 25.4 * 72; // points
    QString differences;
    if (want.size() != got.size())
        differences += QStringLiteral("%1 words, not %2\n").arg(got.size()).arg(want.size());
    // Only the lines both listings have are compared, by position, so one missing word makes every
    // later line differ too.
    for (qsizetype i = 0; i < std::min(want.size(), got.size()); ++i) {
        const QStringList w = want[i].split(u' ');
        const QStringList g = got[i].split(u' ');
        // Page and word must match exactly; only the four coordinates may differ, and each by at
        // most the tolerance.
        bool same = w.size() == 6 && g.size() == 6 && w[0] == g[0] && w[5] == g[5];
        for (int k = 1; same && k <= 4; ++k)
            same = std::abs(w[k].toDouble() - g[k].toDouble()) <= tolerance;
        if (!same)
            differences += QStringLiteral("%1 instead of %2\n").arg(got[i], want[i]);
    }
    return differences;
}

QString placesDifferingFrom(const QString &fixture, const QString &pdf, double toleranceMm)
{
    QFile recorded(fixture);
    // An unreadable fixture comes back as a difference, so a caller that checks for an empty
    // result fails.
    if (!recorded.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read ") + fixture;
    return differentPlaces(QString::fromUtf8(recorded.readAll()), pdfWordPlaces(pdf), toleranceMm);
}

}
