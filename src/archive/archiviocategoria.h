#pragma once
#include "archive/categorie.h"
#include "archive/schedamoneta.h"

#include <QIODevice>
#include <QString>
#include <memory>

namespace calvetra {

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
    int conta() const;

    // Reads card n (1-based) and only it.
    TSchedaMoneta leggi(int n);

    // Overwrites card n in place; the other records are untouched. A card
    // past the end grows the file, the records between filled with zeros.
    void sovrascrivi(int n, const TSchedaMoneta &scheda);

    // Writes a new card after the last whole record and gives its number.
    int aggiungi(const TSchedaMoneta &scheda);

private:
    void scrivi(qint64 offset, const TSchedaMoneta &scheda);
    std::unique_ptr<QIODevice> m_device;
};

// The card file's path in the program folder.
QString percorsoArchivio(const TDescrittoreCategoria &categoria);

// Opens the catalogue's card file for reading and writing, creating it empty
// only when it is missing. An existing file that cannot be opened so fails
// with nothing changed.
std::unique_ptr<ArchivioCategoria> ApriArchivio(const TDescrittoreCategoria &categoria);
std::unique_ptr<ArchivioCategoria> ApriArchivio(const QString &path);

// The message shown when a card file cannot be opened, created, read or written.
QString ErroreAccessoArchivio();

}
