#pragma once
#include "cards/schedamoneta.h"

#include <QByteArray>

namespace calvetra::test {

// The value bytes of one field of a 3224-byte record, as its length byte
// gives them (never past the field's width).
QByteArray fieldBytes(const QByteArray &record, const char *fieldName);

}
