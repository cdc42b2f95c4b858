// Attachment names as a card file or an edit may hold them: a name the store
// accepts always names one plain file directly inside the store, and storing
// under it creates that file and nothing anywhere else.
#include "cards/archivioallegati.h"
#include "fuzzsupport.h"
#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/programfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

using namespace calvetra;

namespace {

// Everything under the folder, hidden entries included, relative to it.
QStringList everythingUnder(const QString &folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(folder).relativeFilePath(it.next());
    found.sort();
    return found;
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::ensureApplication();
    fuzz::Input input(data, size);
    const std::uint8_t mode = input.byte();
    const QByteArray bytes = input.rest();
    // From a card record (the code page), from a file's own name (UTF-8), typed (any UTF-16).
    const QString name = mode % 3 == 0 ? decodeCp1252(bytes)
        : mode % 3 == 1                ? QString::fromUtf8(bytes)
                                       : fuzz::utf16Units(bytes);

    static const QString program = [] {
        const QString folder = fuzz::scratchFolder() + QStringLiteral("programma/");
        QDir().mkpath(folder);
        testing::setProgramFolderOverride(folder);
        return folder;
    }();
    static const QString source = [] {
        const QString path = fuzz::scratchFolder() + QStringLiteral("allegato.pdf");
        saveWholeFile(path, "%PDF-1.4 prova");
        return path;
    }();

    // A picked file's stored name never has a folder part.
    FUZZ_CHECK(!ArchivioAllegati::nameFor(name).contains(u'/'), name);

    const ArchivioAllegati store;
    const std::optional<QString> path = store.pathOf(name);
    FUZZ_CHECK(path.has_value() == ArchivioAllegati::isBareName(name), name);
    if (!path) {
        bool refused = false;
        try {
            store.store(source, name);
        } catch (const FileError &) {
            refused = true;
        }
        FUZZ_CHECK(refused, name);
        FUZZ_CHECK(!store.holds(name), name);
        return 0;
    }

    // Resolved, the name stays in the store and is its own last part.
    const QFileInfo resolved(*path);
    const QString storeFolder = QDir::cleanPath(store.folder());
    FUZZ_CHECK(QDir::cleanPath(resolved.absolutePath()) == storeFolder, *path);
    FUZZ_CHECK(resolved.fileName() == name, *path);
    FUZZ_CHECK(QDir::cleanPath(*path) == storeFolder + u'/' + name, *path);
    const QByteArray onDisk = QFile::encodeName(name);
    FUZZ_CHECK(!onDisk.isEmpty() && !onDisk.contains('/') && !onDisk.contains('\0') && onDisk != "." && onDisk != "..",
               name);

    // Stored, it is one file directly in the store; a name the card record
    // can hold is on disk under that very name.
    QDir(program).removeRecursively();
    QDir().mkpath(program);
    try {
        store.store(source, name);
    } catch (const FileError &) {
        // Too long for the file system, say: refused, and nothing is left behind.
        const QStringList left = everythingUnder(program);
        FUZZ_CHECK(left.isEmpty() || left == QStringList{QStringLiteral("Documenti_Allegati")}, left.join(u','));
        return 0;
    }
    const QStringList created = everythingUnder(program);
    FUZZ_CHECK(created.size() == 2 && created.at(0) == QStringLiteral("Documenti_Allegati")
                   && created.at(1).startsWith(QStringLiteral("Documenti_Allegati/"))
                   && created.at(1).count(u'/') == 1,
               created.join(u','));
    FUZZ_CHECK(QFileInfo(program + created.at(1)).isFile(), created.at(1));
    if (ArchivioAllegati::fitsCard(name)) {
        FUZZ_CHECK(created.at(1) == QStringLiteral("Documenti_Allegati/") + name, created.at(1));
        FUZZ_CHECK(store.holds(name) && store.isStoredCopy(program + created.at(1), name), name);
    }
    return 0;
}
