#include "cards/archiviocategoria.h"

#include "cards/recordscan.h"
#include "platform/errors.h"
#include "platform/programfolder.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace calvetra {
namespace {

[[noreturn]] void fail(const char *what, const QIODevice *device)
{
    throw FileError(std::string(what) + ": " + device->errorString().toStdString());
}

constexpr qint64 kRecord = TSchedaMoneta::RecordSize;

}

ArchivioCategoria::ArchivioCategoria(std::unique_ptr<QIODevice> device)
    : m_device(std::move(device))
{
}

ArchivioCategoria::~ArchivioCategoria()
{
    if (m_device)
        m_device->close();
}

int ArchivioCategoria::count() const
{
    return int(m_device->size() / kRecord);
}

TSchedaMoneta ArchivioCategoria::read(int n)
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

void ArchivioCategoria::overwrite(int n, const TSchedaMoneta &card)
{
    // A card number past the end (the file was shortened outside the program)
    // is written where it belongs; the gap fills with zero bytes.
    if (n < 1)
        throw FileError("card number out of range");
    writeAt((n - 1) * kRecord, card);
}

int ArchivioCategoria::append(const TSchedaMoneta &card)
{
    const int cards = count();
    writeAt(cards * kRecord, card);
    return cards + 1;
}

void ArchivioCategoria::scan(const std::function<void(int, const RecordView &)> &visit)
{
    if (!m_device->seek(0))
        fail("cannot position", m_device.get());
    scanRecords(*m_device, visit);
}

void ArchivioCategoria::writeAt(qint64 offset, const TSchedaMoneta &card)
{
    const QByteArray record = card.encode();
    const qint64 length = m_device->size();
    // The bytes the record replaces, to put back when the write stops part
    // way: a disk that runs out of room (a size limit, a copy-on-write file
    // system) must not leave a card half old and half new.
    QByteArray previous;
    if (offset < length) {
        const qint64 covered = std::min(kRecord, length - offset);
        if (!m_device->seek(offset))
            fail("cannot position", m_device.get());
        previous = m_device->read(covered);
        if (previous.size() != covered)
            fail("short read", m_device.get());
    }
    if (!m_device->seek(offset))
        fail("cannot position", m_device.get());
    auto *file = qobject_cast<QFileDevice *>(m_device.get());
    if (m_device->write(record) != kRecord || (file && !file->flush())) {
        // Cut the file back to the length it had, so that a failed save
        // leaves no stray bytes behind, and put back what was overwritten.
        const std::string reason = "cannot write: " + m_device->errorString().toStdString();
        if (!previous.isEmpty() && m_device->seek(offset))
            m_device->write(previous);
        if (file && file->size() > length)
            file->resize(length);
        if (file)
            file->flush();
        throw FileError(reason);
    }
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
    auto file = std::make_unique<QFile>(path);
    // NewOnly and ExistingOnly keep creation and opening apart: an existing
    // file is never created anew or truncated. Unbuffered, so a write that
    // fails fails at once and leaves nothing behind to be written at close.
    const QIODevice::OpenMode mode = QIODevice::ReadWrite | QIODevice::Unbuffered
        | (QFileInfo::exists(path) ? QIODevice::ExistingOnly : QIODevice::NewOnly);
    if (QFileInfo(path).isDir() || !file->open(mode))
        fail("cannot open card file", file.get());
    return std::make_unique<ArchivioCategoria>(std::move(file));
}

}
