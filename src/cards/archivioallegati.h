#pragma once
#include <QString>
#include <optional>

namespace calvetra {

// The attachment store: the folder "Documenti_Allegati" in the program
// folder, flat, shared by every card of every catalogue. A card refers to a
// stored copy by its bare file name, so two cards naming the same file share
// one copy. Nothing here ever deletes a stored file.
class ArchivioAllegati {
public:
    // A picked file larger than this is not copied: a document for a coin card
    // never comes near it, and a copy must not fill the disk.
    static constexpr qint64 kMaxFileBytes = qint64(2) << 30;

    // The store under the program folder as it is now.
    ArchivioAllegati();

    // With a trailing "/".
    QString folder() const { return m_folder; }

    // A name that stays inside the store: not empty, no folder part (neither
    // "/" nor "\"), neither "." nor "..", no control character. Every name
    // that comes from a card record or an edit passes here before a file is
    // opened or written.
    static bool isBareName(QStringView name);

    // A bare name that a card record holds as it is: Windows-1252 only and
    // no longer than the record's attachment field.
    static bool fitsCard(QStringView name);

    // The name a picked file is stored under: its own name without folder, trimmed.
    static QString nameFor(const QString &sourcePath);

    // The stored copy's path; none for a name that is not bare.
    std::optional<QString> pathOf(const QString &name) const;

    // Whether the store holds a regular file of that (bare) name itself: a
    // link there, or a store folder that is a link, holds nothing.
    bool holds(const QString &name) const;

    // Whether the file is itself the stored copy of that name, reached by
    // whatever path (the store's own, a link to it).
    bool isStoredCopy(const QString &sourcePath, const QString &name) const;

    // Copies the file into the store under the name, creating the store when
    // missing and replacing a stored file of that name only once the copy is
    // whole. The stored copy picked again copies nothing: replacing a file by
    // itself must never cost the only copy. Only a regular file of at most
    // kMaxFileBytes is copied, and a link or anything but a regular file in
    // the stored copy's place is never written through. Throws FileError,
    // also for a name that is not bare, before anything is written.
    void store(const QString &sourcePath, const QString &name) const;

private:
    QString m_folder;
};

}
