/*
 * Gives the program folder with a trailing slash: the running executable's folder, unless the test
 * support has set an override, which then takes its place.
 */
#include "platform/programfolder.h"

#include <QCoreApplication>
#include <QDir>

namespace calvetra {
namespace {
QString &overrideFolder()
{
    static QString folder;
    return folder;
}

QString withSlash(QString folder)
{
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}
}

QString CartellaProgramma()
{
    // An empty override means none is set, so setting it back to empty restores the executable's
    // folder.
    if (!overrideFolder().isEmpty())
        return withSlash(overrideFolder());
    return withSlash(QDir::fromNativeSeparators(QCoreApplication::applicationDirPath()));
}

namespace testing {
void setProgramFolderOverride(const QString &folder)
{
    overrideFolder() = folder;
}
}

}
