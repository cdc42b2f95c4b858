/*
 * Holds attachments in "Documenti_Allegati/" under the program folder. pathOf, holds and store all
 * test the name with isBareName first, so a name with a folder part never reaches the disk;
 * fitsCard adds the record's field width and Windows-1252. store creates the folder, leaves a file
 * that already is the stored copy alone, and copies within the byte limit otherwise.
 */
#include "cards/archivioallegati.h"

#include "cards/recordscan.h"
#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/programfolder.h"
#include "platform/text.h"

#include <QFileInfo>
#include <algorithm>

namespace calvetra {
namespace {

// The narrowest of the record's three attachment-name fields.
int nameWidth()
{
    // The narrowest width, so a name that fits it fits each of the three fields.
    return std::min({fieldOf(&TSchedaMoneta::File01).width, fieldOf(&TSchedaMoneta::File02).width,
                     fieldOf(&TSchedaMoneta::File03).width});
}

}

ArchivioAllegati::ArchivioAllegati()
    : m_folder(CartellaProgramma() + QStringLiteral("Documenti_Allegati/"))
{
}

bool ArchivioAllegati::isBareName(QStringView name)
{
    // "." and ".." would name the store folder itself or its parent.
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    // A backslash is a folder separator in names written on Windows.
    return std::none_of(name.begin(), name.end(),
                        [](QChar c) { return c == u'/' || c == u'\\' || c.unicode() < 0x20; });
}

bool ArchivioAllegati::fitsCard(QStringView name)
{
    // Computed once, on the first call.
    static const int width = nameWidth();
    return isBareName(name) && fitsCp1252(name) && name.size() <= width;
}

QString ArchivioAllegati::nameFor(const QString &sourcePath)
{
    return trimControls(QFileInfo(sourcePath).fileName());
}

std::optional<QString> ArchivioAllegati::pathOf(const QString &name) const
{
    if (!isBareName(name))
        return std::nullopt;
    return m_folder + name;
}

bool ArchivioAllegati::holds(const QString &name) const
{
    return isBareName(name) && holdsRegularFile(m_folder, name);
}

bool ArchivioAllegati::isStoredCopy(const QString &sourcePath, const QString &name) const
{
    const std::optional<QString> path = pathOf(name);
    if (!path || !holds(name))
        return false;
    // canonicalFilePath is empty for a file that cannot be resolved; the emptiness test keeps two
    // such paths from counting as the same file.
    const QString stored = QFileInfo(*path).canonicalFilePath();
    return !stored.isEmpty() && stored == QFileInfo(sourcePath).canonicalFilePath();
}

void ArchivioAllegati::store(const QString &sourcePath, const QString &name) const
{
    const std::optional<QString> target = pathOf(name);
    if (!target)
        throw FileError("not a bare file name: " + name.toStdString());
    makeFolder(m_folder);
    // Checked after the folder exists and before any copy, so picking the stored copy again leaves
    // it untouched.
    if (isStoredCopy(sourcePath, name))
        return;
    copyFileReplacing(sourcePath, *target, kMaxFileBytes);
}

}
