#pragma once
#include "cards/schedamoneta.h"

#include <QByteArrayView>
#include <QString>
#include <functional>

class QIODevice;

namespace calvetra {

// One record of a card file as read, its fields decoded only when asked for.
class RecordView {
public:
    explicit RecordView(QByteArrayView bytes)
        : m_bytes(bytes)
    {
    }

    // A field's stored bytes, as its length byte gives them (never past its width).
    QByteArrayView bytes(const CardField &field) const;
    // A field's text, decoded from Windows-1252, untrimmed.
    QString text(const CardField &field) const;
    QString text(QString TSchedaMoneta::*member) const;
    // The whole card.
    TSchedaMoneta card() const { return TSchedaMoneta::decode(m_bytes); }
    // The record's bytes as read, RecordSize of them.
    const char *data() const { return m_bytes.data(); }

private:
    QByteArrayView m_bytes;
};

// The field of the card record that holds this member.
const CardField &fieldOf(QString TSchedaMoneta::*member);

// Reads every whole record of the device in file order, from its current
// position, in large sequential blocks, and hands each to the visitor with
// its card number (counted from 1). Bytes after the last whole record are no
// card. A read that fails throws FileError, as does a file of more cards
// than an int numbers.
void scanRecords(QIODevice &device, const std::function<void(int cardNumber, const RecordView &record)> &visit);

// Reads up to `count` whole records of the open file descriptor from record
// `first` (counted from 0) in the same blocks, at their offsets, so that
// several threads may read one file at once, and hands each to the visitor
// with its card number. Gives how many it read: fewer when the
// file ends before them. A read that fails throws FileError.
qint64 scanRecordsAt(int fd, qint64 first, qint64 count, const std::function<void(int cardNumber, const RecordView &record)> &visit);

}
