#pragma once
#include <QSize>
#include <QString>

namespace calvetra::test {

// What the appending editor process gives its card i: the description, and
// the size of its photo, distinct for every card of either process (the tags
// "A" and "B").
inline QString appendedDescription(const QString &tag, int i)
{
    return tag + u' ' + QString::number(i);
}

inline QSize photoSizeOf(const QString &tag, int i)
{
    return QSize(16 + i, tag == QLatin1String("A") ? 24 : 40);
}

}
