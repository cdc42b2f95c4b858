#pragma once
#include "cards/schedamoneta.h"

#include <QString>
#include <QStringList>
#include <QStringView>

// The lists' rules written out plainly, over texts, one character at a time:
// what the program's lists, which work on the stored bytes, are held against.
namespace calvetra::test {

// A card's summary line built piece by piece from its decoded fields.
QString summaryLineReference(const TSchedaMoneta &card);

// The lists' order: character by character by UTF-16 code once a to z are
// read as A to Z (accented letters keep their case); a line that begins
// another comes first.
int compareSummaryLines(QStringView a, QStringView b);
inline bool summaryLineBefore(QStringView a, QStringView b)
{
    return compareSummaryLines(a, b) < 0;
}

// True when the key (already with A to Z as a to z) occurs in the line read
// with A to Z as a to z. An empty key occurs nowhere.
bool lineContainsKey(QStringView line, QStringView key);

// Find in list over the sorted lines: the line to select after a find with
// the typed text, from the selected line (-1 for none). The remembered key
// of the list's window becomes the key of this find. An empty list finds
// nothing and keeps the remembered key.
int findInList(const QStringList &lines, int selected, const QString &typed, QString &lastKey);

}
