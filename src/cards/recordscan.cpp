#include "cards/recordscan.h"

#include "platform/cp1252.h"
#include "platform/errors.h"

#include <QIODevice>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <unistd.h>

namespace calvetra {
namespace {
// About 100 KB a read: few system calls, and a block that stays in the
// processor's cache while its records are handed on (a block of megabytes
// made a large file's scan markedly slower).
constexpr qint64 kRecordsPerBlock = 32;
}

QByteArrayView RecordView::bytes(const CardField &field) const
{
    const int length = std::min<int>(static_cast<unsigned char>(m_bytes[field.offset]), field.width);
    return m_bytes.sliced(field.offset + 1, length);
}

QString RecordView::text(const CardField &field) const
{
    return decodeCp1252(bytes(field));
}

QString RecordView::text(QString TSchedaMoneta::*member) const
{
    return text(fieldOf(member));
}

const CardField &fieldOf(QString TSchedaMoneta::*member)
{
    for (const CardField &f : cardFields()) {
        if (f.member == member)
            return f;
    }
    throw std::logic_error("no card field holds this member");
}

void scanRecords(QIODevice &device, const std::function<void(int, const RecordView &)> &visit)
{
    constexpr qint64 size = TSchedaMoneta::RecordSize;
    QByteArray block(kRecordsPerBlock * size, Qt::Uninitialized);
    qint64 held = 0; // bytes of a record cut by the end of the last block
    int number = 0;
    for (;;) {
        const qint64 got = device.read(block.data() + held, block.size() - held);
        if (got < 0)
            throw FileError("cannot read the card file: " + device.errorString().toStdString());
        if (got == 0)
            return;
        held += got;
        qint64 at = 0;
        for (; at + size <= held; at += size) {
            // The lists number their cards with an int: past it a number would
            // wrap onto another card, which a save from the list would overwrite.
            if (number == std::numeric_limits<int>::max())
                throw FileError("the card file holds more cards than a list can number");
            visit(++number, RecordView(QByteArrayView(block.constData() + at, size)));
        }
        held -= at;
        std::memmove(block.data(), block.constData() + at, std::size_t(held));
    }
}

qint64 scanRecordsAt(int fd, qint64 first, qint64 count, const std::function<void(int, const RecordView &)> &visit)
{
    constexpr qint64 size = TSchedaMoneta::RecordSize;
    if (first + count > std::numeric_limits<int>::max())
        throw FileError("the card file holds more cards than a list can number");
    QByteArray block(kRecordsPerBlock * size, Qt::Uninitialized);
    qint64 done = 0;
    while (done < count) {
        const qint64 wanted = std::min(kRecordsPerBlock, count - done) * size;
        const qint64 offset = (first + done) * size;
        qint64 held = 0;
        while (held < wanted) {
            const ssize_t got = ::pread(fd, block.data() + held, std::size_t(wanted - held), offset + held);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                throw FileError("cannot read the card file: " + std::string(std::strerror(errno)));
            if (got == 0)
                break;
            held += got;
        }
        const qint64 records = held / size;
        for (qint64 r = 0; r < records; ++r)
            visit(int(first + done + r + 1), RecordView(QByteArrayView(block.constData() + r * size, size)));
        done += records;
        if (held < wanted)
            break;
    }
    return done;
}

}
