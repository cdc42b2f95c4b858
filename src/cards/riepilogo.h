#pragma once
#include "cards/categorie.h"
#include "cards/schedamoneta.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace calvetra {

class RecordView;

// The first n characters of s; all of s when it is shorter.
QString PrimiCaratteri(const QString &s, quint16 n);

// A card's line in the search and want lists: fixed columns of its code,
// description, country and catalogue reference, then its year. The lists,
// the list print and the reload of a listed card all build it here.
QString RigaRiepilogo(const TSchedaMoneta &card);
QString RigaRiepilogo(const RecordView &record);
// The line of a stored card in the record's code page (one byte a
// character), appended to `line`: long lists keep all their lines so, in one
// buffer.
void appendRigaRiepilogo(const RecordView &record, QByteArray &line);

// The lists' order: character by character by UTF-16 code once a to z are
// read as A to Z (accented letters keep their case); a line that begins
// another comes first.
int compareSummaryLines(QStringView a, QStringView b);
inline bool summaryLineBefore(QStringView a, QStringView b) { return compareSummaryLines(a, b) < 0; }

// True when the key (already with A to Z as a to z) occurs in the line read
// with A to Z as a to z. An empty key occurs nowhere.
bool lineContainsKey(QStringView line, QStringView key);

// Find in list over the sorted lines: the line to select after a find with
// the typed text, from the selected line (-1 for none). The remembered key
// of the list's window becomes the key of this find. An empty list finds
// nothing and keeps the remembered key; the caller tells the user.
int findInList(const QStringList &lines, int selected, const QString &typed, QString &lastKey);


// The two windows that list cards and find in their lists.
enum class ListWindow { Trova, Mancolista };

// The last find key of one window kind and catalogue, kept for the whole run
// of the program; empty at start. Each list window empties its own when shown.
QString &UltimaChiave(ListWindow window, TCategoria categoria);

}
