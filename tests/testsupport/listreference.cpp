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
    const int count = int(lines.size());
    if (count == 0)
        return -1;
    if (selected < 0 || selected >= count)
        selected = 0;
    const QString key = lowerAsciiLetters(typed);

    // The same key again goes on after the selected line, which is tested
    // last; a new key starts from the first line, which is tested first.
    const bool again = key == lastKey;
    lastKey = key;
    if (key.isEmpty())
        return selected;
    const int start = again ? selected : 0;
    if (!again && lineContainsKey(lines.at(0), key))
        return 0;
    for (int step = 1; step <= count; ++step) {
        const int i = (start + step) % count;
        if (lineContainsKey(lines.at(i), key))
            return i;
        if (i == start)
            break;
    }
    return selected;
}

}
