// Prepares a program folder: writes "unins000.dll" with the scrambled
// first-access password when the folder has none (a changed password is
// never overwritten) and "Guida.pdf", the user manual.
#include "manual.h"

#include "passwords/passwordstore.h"
#include "platform/buildsettings.h"
#include "platform/errors.h"
#include "platform/files.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    // A write past a file-size limit fails and is reported; it does not end the tool.
    calvetra::ignoreFileSizeSignal();
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: calvetra-install PROGRAM_FOLDER\n");
        return 2;
    }
    const QString folder = QDir(args.at(1)).absolutePath();
    try {
        calvetra::makeFolder(folder);
        const QString passwordFile = folder + QStringLiteral("/unins000.dll");
        if (!calvetra::fileExists(passwordFile))
            calvetra::writePassword(QString::fromLatin1(calvetra::settings::firstAccessPassword), passwordFile);
        const QString manual = folder + QStringLiteral("/Guida.pdf");
        const QString temporary = manual + QStringLiteral(".new");
        if (!calvetra::writeManual(temporary))
            throw calvetra::FileError("cannot write " + temporary.toStdString());
        calvetra::copyFileReplacing(temporary, manual, qint64(64) << 20); // the manual is a few hundred KB
        QFile::remove(temporary);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "calvetra-install: %s\n", e.what());
        return 1;
    }
    return 0;
}
