#pragma once
#include "cards/categorie.h"
#include "cards/schedamoneta.h"

#include <QFile>
#include <QIODevice>
#include <QString>
#include <functional>
#include <memory>

namespace calvetra {

class RecordView;

// The card file as ApriArchivio opens it: a regular file of the program
// folder, never reached through a link. A save needs two things of it beyond
// reading and writing: to hold it against a second running copy of the
// program while it counts and writes, and to put the written record on the
// disk before it says so.
class CardFileDevice : public QFile {
public:
    // Holds the file against another process saving into it (an advisory
    // lock, which every copy of this program takes), waiting a second at
    // most for one that holds it; false when it is still held then.
    virtual bool lockForSave();
    virtual void unlockAfterSave();
    // The written data on the disk (fdatasync).
    virtual bool syncData();
};

// Where a save put its card: the card's number, and whether it went after
// the last card as a new one.
struct SavedRecord {
    qint64 card = 0;
    bool appended = false;
};

// A catalogue's card file, open for one command: a headerless sequence of
// TSchedaMoneta records, card N at byte (N - 1) x 3224. Every failure throws
// FileError; the file closes when the object goes.
class ArchivioCategoria {
public:
    // Takes an open device (tests hand in devices that fail on purpose).
    // Only a CardFileDevice is locked and synced by a save.
    explicit ArchivioCategoria(std::unique_ptr<QIODevice> device);
    ~ArchivioCategoria();

    ArchivioCategoria(const ArchivioCategoria &) = delete;
    ArchivioCategoria &operator=(const ArchivioCategoria &) = delete;

    // The number of whole records; bytes after the last one are no card.
    qint64 count() const;

    // Reads card n (1-based) and only it.
    TSchedaMoneta read(qint64 n);

    // Overwrites card n in place, whole, and puts it on the disk; the other
    // records are untouched, and a write that fails part way leaves card n
    // as it was. When the file no longer reaches card n, the card is
    // appended instead, as a new card, and the file never gets a gap. The
    // card may come as its coded record (TSchedaMoneta::encode, RecordSize
    // bytes; anything else fails).
    SavedRecord overwrite(qint64 n, const TSchedaMoneta &card);
    SavedRecord overwrite(qint64 n, const QByteArray &record);

    // Writes a new card after the last whole record, as the file stands when
    // no other copy of the program is saving into it, puts it on the disk and
    // gives its number.
    qint64 append(const TSchedaMoneta &card);
    qint64 append(const QByteArray &record);

    using RecordVisitor = std::function<void(int cardNumber, const RecordView &record)>;
    // Hands every whole record to the visitor in file order, with its card
    // number, reading the file in large blocks from its start.
    void scan(const RecordVisitor &visit);

    // Whether readRecords may run on several threads at once: only for the
    // card file itself.
    bool readableByThreads() const;
    // Hands the whole records from card first + 1 on, `count` at most, to
    // the visitor in file order with their card numbers, reading them at
    // their offsets; gives how many it read, fewer where the file ends.
    qint64 readRecords(qint64 first, qint64 count, const RecordVisitor &visit) const;

private:
    void writeAt(qint64 offset, const QByteArray &record);
    QByteArray bytesToPutBack(qint64 offset, qint64 length);
    std::unique_ptr<QIODevice> m_device;
    CardFileDevice *m_file = nullptr; // m_device, when it is the card file itself
};

// The card file's path in the program folder.
QString cardFilePath(const TDescrittoreCategoria &category);

// Opens the catalogue's card file for reading and writing, creating it empty
// only when it is missing. Only a regular file is opened, never through a
// link and never waiting on the file: a link (a dangling one too), a folder,
// a FIFO or a device in its place fails, as does an existing file that cannot
// be opened so, with nothing changed.
std::unique_ptr<ArchivioCategoria> ApriArchivio(const TDescrittoreCategoria &category);
std::unique_ptr<ArchivioCategoria> ApriArchivio(const QString &path);
// The same, over a device of the caller's (tests watch the lock and the sync).
std::unique_ptr<ArchivioCategoria> ApriArchivio(const QString &path, std::unique_ptr<CardFileDevice> device);

}
