#pragma once
#include "cards/categorie.h"
#include "cards/schedamoneta.h"

#include <QIODevice>
#include <QString>
#include <functional>
#include <memory>

namespace calvetra {

class RecordView;

// A catalogue's card file, open for one command: a headerless sequence of
// TSchedaMoneta records, card N at byte (N - 1) x 3224. Every failure throws
// FileError; the file closes when the object goes.
class ArchivioCategoria {
public:
    // Takes an open device (tests hand in devices that fail on purpose).
    explicit ArchivioCategoria(std::unique_ptr<QIODevice> device);
    ~ArchivioCategoria();

    ArchivioCategoria(const ArchivioCategoria &) = delete;
    ArchivioCategoria &operator=(const ArchivioCategoria &) = delete;

    // The number of whole records; bytes after the last one are no card.
    int count() const;

    // Reads card n (1-based) and only it.
    TSchedaMoneta read(int n);

    // Overwrites card n in place; the other records are untouched, and a
    // write that fails part way leaves card n as it was. A card past the end
    // grows the file, the records between filled with zeros.
    void overwrite(int n, const TSchedaMoneta &card);

    // Writes a new card after the last whole record and gives its number.
    int append(const TSchedaMoneta &card);

    // Hands every whole record to the visitor in file order, with its card
    // number, reading the file in large blocks from its start.
    void scan(const std::function<void(int cardNumber, const RecordView &record)> &visit);

private:
    void writeAt(qint64 offset, const TSchedaMoneta &card);
    std::unique_ptr<QIODevice> m_device;
};

// The card file's path in the program folder.
QString cardFilePath(const TDescrittoreCategoria &category);

// Opens the catalogue's card file for reading and writing, creating it empty
// only when it is missing. An existing file that cannot be opened so fails
// with nothing changed.
std::unique_ptr<ArchivioCategoria> ApriArchivio(const TDescrittoreCategoria &category);
std::unique_ptr<ArchivioCategoria> ApriArchivio(const QString &path);

}
