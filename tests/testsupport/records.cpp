/*
 * Looks the field up by name in cardFields(). The byte at its offset counts the value bytes after
 * it, never more than the field's width.
 */
#include "testsupport/records.h"

#include <QtGlobal>
#include <algorithm>

namespace calvetra::test {

QByteArray fieldBytes(const QByteArray &record, const char *fieldName)
{
    for (const CardField &f : cardFields()) {
        if (qstrcmp(f.name, fieldName) == 0) {
            const int n = static_cast<unsigned char>(record.at(f.offset));
            return record.mid(f.offset + 1, std::min(n, f.width));
        }
    }
    return QByteArray("<no such field>");
}

}
