#include "platform/files.h"

#include "platform/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <csignal>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#endif

namespace calvetra {
namespace {

[[noreturn]] void fail(const QString &what, const QString &path, const QString &reason)
{
    throw FileError(QStringLiteral("%1 %2: %3").arg(what, path, reason).toStdString());
}

}

bool fileExists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

bool folderExists(const QString &path)
{
    return QFileInfo(path).isDir();
}

void makeFolder(const QString &path)
{
    if (folderExists(path))
        return;
    if (!QDir().mkpath(path))
        fail(QStringLiteral("cannot create folder"), path, QString());
}

void copyFileReplacing(const QString &source, const QString &target)
{
    QFile in(source);
    if (QFileInfo(source).isDir() || !in.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot open"), source, in.errorString());
    if (QFileInfo(target).isDir())
        fail(QStringLiteral("cannot write"), target, QStringLiteral("a folder is in the way"));
    // Block by block, so a large file never sits in memory whole; the target
    // is replaced only once the whole copy is written.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        fail(QStringLiteral("cannot create"), target, out.errorString());
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 got = in.read(block.data(), block.size());
        if (got < 0) {
            const QString reason = in.errorString();
            out.cancelWriting();
            fail(QStringLiteral("cannot read"), source, reason);
        }
        if (got == 0)
            break;
        if (out.write(block.constData(), got) != got) {
            const QString reason = out.errorString();
            out.cancelWriting();
            fail(QStringLiteral("cannot write"), target, reason);
        }
    }
    // As in saveWholeFile: a failed final flush must not be committed.
    if (!out.flush()) {
        const QString reason = out.errorString();
        out.cancelWriting();
        fail(QStringLiteral("cannot write"), target, reason);
    }
    if (!out.commit())
        fail(QStringLiteral("cannot write"), target, out.errorString());
}

QByteArray readWholeFile(const QString &path)
{
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot open"), path, file.errorString());
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        fail(QStringLiteral("cannot read"), path, file.errorString());
    return bytes;
}

void saveWholeFile(const QString &path, const QByteArray &bytes)
{
    if (QFileInfo(path).isDir())
        fail(QStringLiteral("cannot write"), path, QStringLiteral("a folder is in the way"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(QStringLiteral("cannot create"), path, file.errorString());
    // QSaveFile's commit does not notice a failure of the final flush and
    // would rename a short file into place, so flush and check first.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        fail(QStringLiteral("cannot write"), path, reason);
    }
    if (!file.commit())
        fail(QStringLiteral("cannot write"), path, file.errorString());
}

void startWriteback(QFileDevice &file, qint64 from)
{
#ifdef Q_OS_LINUX
    const qint64 to = file.pos();
    if (file.handle() >= 0 && to > from)
        ::sync_file_range(file.handle(), off64_t(from), off64_t(to - from), SYNC_FILE_RANGE_WRITE);
#else
    Q_UNUSED(file);
    Q_UNUSED(from);
#endif
}

void ignoreFileSizeSignal()
{
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

}
