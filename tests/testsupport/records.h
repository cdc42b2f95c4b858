#pragma once
#include "cards/schedamoneta.h"

#include <QByteArray>

namespace calvetra::test {

// The size of one card in a card file.
constexpr int kRecordSize = TSchedaMoneta::RecordSize;

// The value bytes of one field of a record, as its length byte gives them
// (never past the field's width).
QByteArray fieldBytes(const QByteArray &record, const char *fieldName);

}
