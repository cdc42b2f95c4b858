#include "cards/archiviocategoria.h"

#include "cards/recordscan.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/programfolder.h"

#include <QDeadlineTimer>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <sys/file.h>
#include <unistd.h>

namespace calvetra {
namespace {

[[noreturn]] void fail(const char *what, const QIODevice *device)
{
    throw FileError(std::string(what) + ": " + device->errorString().toStdString());
}

constexpr qint64 kRecord = TSchedaMoneta::RecordSize;
// The last card whose bytes a 64-bit file offset can still reach.
constexpr qint64 kLastCard = std::numeric_limits<qint64>::max() / kRecord;
// How long a save waits for the lock another process holds, in milliseconds.
constexpr qint64 kLockWait = 1000;

// Holds the card file against another copy of the program for one save.
class SaveLock {
public:
    explicit SaveLock(CardFileDevice *file) : m_file(file)
    {
        if (m_file && !m_file->lockForSave())
            throw FileError("cannot lock the card file: " + std::string(std::strerror(errno)));
    }
    ~SaveLock()
    {
        if (m_file)
            m_file->unlockAfterSave();
    }
    SaveLock(const SaveLock &) = delete;
    SaveLock &operator=(const SaveLock &) = delete;

private:
    CardFileDevice *m_file;
};

}

bool CardFileDevice::lockForSave()
{
    // Another copy of the program holds the lock for the milliseconds of one
    // save, another program may hold it for good: the lock is tried without
    // waiting, again at short pauses for a second at most, so the window is
    // never held longer than that.
    const QDeadlineTimer deadline(kLockWait);
    for (int pause = 1;; pause = std::min(2 * pause, 20)) {
        if (::flock(handle(), LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        if (deadline.hasExpired()) {
            errno = EWOULDBLOCK;
            return false;
        }
        QThread::msleep(ulong(std::clamp<qint64>(deadline.remainingTime(), 1, pause)));
    }
}

void CardFileDevice::unlockAfterSave()
{
    ::flock(handle(), LOCK_UN);
}

bool CardFileDevice::syncData()
{
    return ::fdatasync(handle()) == 0;
}

ArchivioCategoria::ArchivioCategoria(std::unique_ptr<QIODevice> device)
    : m_device(std::move(device)), m_file(dynamic_cast<CardFileDevice *>(m_device.get()))
{
}

ArchivioCategoria::~ArchivioCategoria()
{
    if (m_device)
        m_device->close();
}

qint64 ArchivioCategoria::count() const
{
    return m_device->size() / kRecord;
}

TSchedaMoneta ArchivioCategoria::read(qint64 n)
{
    if (n < 1 || n > count())
        throw FileError("card number out of range");
    if (!m_device->seek((n - 1) * kRecord))
        fail("cannot position", m_device.get());
    const QByteArray record = m_device->read(kRecord);
    if (record.size() != kRecord)
        fail("short read", m_device.get());
    return TSchedaMoneta::decode(record);
}

SavedRecord ArchivioCategoria::overwrite(qint64 n, const TSchedaMoneta &card)
{
    return overwrite(n, card.encode());
}

SavedRecord ArchivioCategoria::overwrite(qint64 n, const QByteArray &record)
{
    if (n < 1 || n > kLastCard)
        throw FileError("card number out of range");
    // Counted under the lock, as an append counts: a card the file no longer
    // reaches (it was cut short outside the program) is written after the
    // last whole record, never past the end, where the gap would read as
    // cards of zero bytes that nobody made.
    const SaveLock lock(m_file);
    const qint64 cards = count();
    if (n > cards) {
        writeAt(cards * kRecord, record);
        return {cards + 1, true};
    }
    writeAt((n - 1) * kRecord, record);
    return {n, false};
}

qint64 ArchivioCategoria::append(const TSchedaMoneta &card)
{
    return append(card.encode());
}

qint64 ArchivioCategoria::append(const QByteArray &record)
{
    // Counted under the lock: another copy appending meanwhile has finished,
    // and its card is counted.
    const SaveLock lock(m_file);
    const qint64 cards = count();
    writeAt(cards * kRecord, record);
    return cards + 1;
}

void ArchivioCategoria::scan(const RecordVisitor &visit)
{
    if (!m_device->seek(0))
        fail("cannot position", m_device.get());
    scanRecords(*m_device, visit);
}

bool ArchivioCategoria::readableByThreads() const
{
    return m_file && m_file->handle() >= 0;
}

qint64 ArchivioCategoria::readRecords(qint64 first, qint64 count, const RecordVisitor &visit) const
{
    if (!readableByThreads())
        throw FileError("the card file cannot be read at offsets");
    return scanRecordsAt(m_file->handle(), first, count, visit);
}

QByteArray ArchivioCategoria::bytesToPutBack(qint64 offset, qint64 length)
{
    // The save needs none of them: a read that fails only leaves nothing to
    // put back, and the save goes on.
    if (offset >= length)
        return {};
    const qint64 covered = std::min(kRecord, length - offset);
    if (!m_device->seek(offset))
        return {};
    QByteArray previous = m_device->read(covered);
    return previous.size() == covered ? previous : QByteArray();
}

void ArchivioCategoria::writeAt(qint64 offset, const QByteArray &record)
{
    // Anything but one whole record would leave part of the old card or reach into the next.
    if (record.size() != kRecord)
        throw FileError("not a whole card record");
    const qint64 length = m_device->size();
    // The bytes the record replaces, to put back when the write stops part
    // way: a disk that runs out of room (a size limit, a copy-on-write file
    // system) must not leave a card half old and half new.
    const QByteArray previous = bytesToPutBack(offset, length);
    if (!m_device->seek(offset))
        fail("cannot position", m_device.get());
    auto *file = qobject_cast<QFileDevice *>(m_device.get());
    std::string reason;
    if (m_device->write(record) != kRecord || (file && !file->flush()))
        reason = "cannot write: " + m_device->errorString().toStdString();
    else if (m_file && !m_file->syncData())
        reason = "cannot put the card on the disk: " + std::string(std::strerror(errno));
    else
        return;
    // Cut the file back to the length it had, so that a failed save leaves
    // no stray bytes behind, and put back what was overwritten.
    if (!previous.isEmpty() && m_device->seek(offset))
        m_device->write(previous);
    if (file && file->size() > length)
        file->resize(length);
    if (file)
        file->flush();
    throw FileError(reason);
}

QString cardFilePath(const TDescrittoreCategoria &category)
{
    return CartellaProgramma() + category.cardFileName();
}

std::unique_ptr<ArchivioCategoria> ApriArchivio(const TDescrittoreCategoria &category)
{
    return ApriArchivio(cardFilePath(category));
}

std::unique_ptr<ArchivioCategoria> ApriArchivio(const QString &path)
{
    return ApriArchivio(path, std::make_unique<CardFileDevice>());
}

std::unique_ptr<ArchivioCategoria> ApriArchivio(const QString &path, std::unique_ptr<CardFileDevice> device)
{
    const int fd = openRegularFile(path, {.write = true, .createWhenAbsent = true});
    // Unbuffered, so that a write that fails fails at once and leaves nothing
    // behind to be written at close.
    if (!device->open(fd, QIODevice::ReadWrite | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        fail("cannot open the card file", device.get());
    }
    return std::make_unique<ArchivioCategoria>(std::move(device));
}

}
