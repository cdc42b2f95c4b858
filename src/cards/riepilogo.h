#pragma once
#include "cards/categorie.h"
#include "cards/schedamoneta.h"

#include <QString>
#include <QtGlobal>

namespace calvetra {

class RecordView;

// The first n characters of s; all of s when it is shorter.
QString PrimiCaratteri(const QString &s, quint16 n);

// A card's line in the search and want lists: fixed columns of its code,
// description, country and catalogue reference, then its year. The lists,
// the list print and the reload of a listed card all build it here, from the
// card's stored bytes; the text forms decode that line.
QString RigaRiepilogo(const TSchedaMoneta &card);
QString RigaRiepilogo(const RecordView &record);
// The line of a stored card in the record's code page (one byte a
// character), appended to `line`: long lists keep all their lines so, in one
// buffer.
void appendRigaRiepilogo(const RecordView &record, QByteArray &line);
// The longest a line can be: its fixed columns and the longest year.
qsizetype longestSummaryLine();

// The two windows that list cards and find in their lists.
enum class ListWindow { Trova, Mancolista };

// The last find key of one window kind and catalogue, kept for the whole run
// of the program; empty at start. Each list window empties its own when shown.
QString &UltimaChiave(ListWindow window, TCategoria categoria);

}
