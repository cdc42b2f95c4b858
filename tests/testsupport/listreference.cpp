#include "testsupport/listreference.h"

#include "cards/riepilogo.h"
#include "platform/text.h"

#include <algorithm>

namespace calvetra::test {
namespace {

// The trimmed value cut to its column, or filled with blanks up to it.
QString column(const QString &value, quint16 width)
{
    return PrimiCaratteri(trimControls(value) + QString(width, u' '), width);
}

}

QString summaryLineReference(const TSchedaMoneta &card)
{
    return QStringLiteral("Cod. ") + column(card.Codice, 18) + QStringLiteral("  ") + column(card.Descrizione, 50)
        + QStringLiteral("  Nazione: ") + column(card.Nazione, 18) + QStringLiteral("  Catalogo: ")
        + column(card.Catalogo, 22) + QStringLiteral("  Anno: ") + trimControls(card.Anno);
}

int compareSummaryLines(QStringView a, QStringView b)
{
    const QString x = upperAsciiLetters(a);
    const QString y = upperAsciiLetters(b);
    const qsizetype common = std::min(x.size(), y.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (x[i] != y[i])
            return x[i].unicode() < y[i].unicode() ? -1 : 1;
    }
    return x.size() == y.size() ? 0 : (x.size() < y.size() ? -1 : 1);
}

bool lineContainsKey(QStringView line, QStringView key)
{
    return !key.isEmpty() && lowerAsciiLetters(line).contains(key);
}

int findInList(const QStringList &lines, int selected, const QString &typed, QString &lastKey)
{
    if (lines.isEmpty())
        return -1;
    const int count = int(lines.size());
    const int from = selected >= 0 && selected < count ? selected : 0;
    const QString key = lowerAsciiLetters(typed);
    const bool sameKey = key == lastKey;
    lastKey = key;
    // A new key tests the lines from the first; the same key again from the
    // one after the selected line round to the selected line itself.
    for (int step = 0; step < count; ++step) {
        const int i = sameKey ? (from + 1 + step) % count : step;
        if (lineContainsKey(lines.at(i), key))
            return i;
    }
    return from;
}

}
