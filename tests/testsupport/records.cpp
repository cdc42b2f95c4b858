#include "testsupport/records.h"

#include <QtGlobal>
#include <algorithm>

namespace calvetra::test {

QByteArray fieldBytes(const QByteArray &record, const char *fieldName)
{
    for (const CampoScheda &f : campiScheda()) {
        if (qstrcmp(f.nome, fieldName) == 0) {
            const int n = static_cast<unsigned char>(record.at(f.offset));
            return record.mid(f.offset + 1, std::min(n, f.larghezza));
        }
    }
    return QByteArray("<no such field>");
}

}
