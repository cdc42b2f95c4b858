#include "platform/files.h"

#include "platform/errors.h"
#include "platform/programfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace calvetra {
namespace {

[[noreturn]] void fail(const QString &what, const QString &path, const QString &reason)
{
    throw FileError(QStringLiteral("%1 %2: %3").arg(what, path, reason).toStdString());
}

QString reasonOf(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString kindOf(mode_t mode)
{
    if (S_ISLNK(mode))
        return QStringLiteral("a link is in the way");
    if (S_ISDIR(mode))
        return QStringLiteral("a folder is in the way");
    return QStringLiteral("not a regular file");
}

// A regular file open for reading, never more than maxBytes of it.
class InputFile {
public:
    InputFile(const QString &path, qint64 maxBytes)
        : m_path(path), m_left(maxBytes), m_fd(openRegularFile(path, {.followLink = true}))
    {
        struct stat opened {};
        if (::fstat(m_fd, &opened) != 0) {
            const int error = errno;
            ::close(m_fd);
            fail(QStringLiteral("cannot open"), path, reasonOf(error));
        }
        if (opened.st_size > maxBytes) {
            ::close(m_fd);
            fail(QStringLiteral("cannot read"), path, QStringLiteral("larger than %1 bytes").arg(maxBytes));
        }
        m_size = opened.st_size;
    }
    ~InputFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    InputFile(const InputFile &) = delete;
    InputFile &operator=(const InputFile &) = delete;

    qint64 size() const { return m_size; }

    // Up to room bytes; 0 at the end. A file that grows past the cap fails.
    qint64 read(char *into, qint64 room)
    {
        for (;;) {
            const ssize_t got = ::read(m_fd, into, size_t(room));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                fail(QStringLiteral("cannot read"), m_path, reasonOf(errno));
            m_left -= got;
            if (m_left < 0)
                fail(QStringLiteral("cannot read"), m_path, QStringLiteral("grew past its size limit"));
            return got;
        }
    }

private:
    QString m_path;
    qint64 m_left;
    qint64 m_size = 0;
    int m_fd = -1;
};

// The folder that holds path, opened. Below the program folder each step is
// opened without following a link: a photo or attachment store that is a link
// would lead the write outside.
int openFolderOf(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    const QString home = QDir::cleanPath(QFileInfo(CartellaProgramma()).absoluteFilePath());
    const bool inside = folder == home || folder.startsWith(home + u'/');
    int fd = ::open(QFile::encodeName(inside ? home : folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        fail(QStringLiteral("cannot open folder"), folder, reasonOf(errno));
    if (!inside)
        return fd;
    const QStringList steps = folder.mid(home.size()).split(u'/', Qt::SkipEmptyParts);
    for (const QString &step : steps) {
        const int next = ::openat(fd, QFile::encodeName(step).constData(),
                                  O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int error = errno;
        ::close(fd);
        if (next < 0)
            fail(QStringLiteral("cannot open folder"), folder,
                 error == ELOOP || error == ENOTDIR ? QStringLiteral("%1 is not a folder of its own").arg(step)
                                                    : reasonOf(error));
        fd = next;
    }
    return fd;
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

bool holdsRegularFile(const QString &folder, const QString &name)
{
    struct stat st {};
    const QString cleanFolder = QDir::cleanPath(folder);
    if (::lstat(QFile::encodeName(cleanFolder).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    return ::lstat(QFile::encodeName(cleanFolder + u'/' + name).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

void makeFolder(const QString &path)
{
    if (folderExists(path))
        return;
    if (!QDir().mkpath(path))
        fail(QStringLiteral("cannot create folder"), path, QString());
}

int openRegularFile(const QString &path, RegularFileAccess access)
{
    const QByteArray name = QFile::encodeName(path);
    const int flags = (access.write ? O_RDWR : O_RDONLY) | (access.followLink ? 0 : O_NOFOLLOW) | O_NONBLOCK
                      | O_NOCTTY | O_CLOEXEC;
    struct stat info {};
    const int looked = access.followLink ? ::stat(name.constData(), &info) : ::lstat(name.constData(), &info);
    if (looked == 0 && !S_ISREG(info.st_mode))
        fail(QStringLiteral("cannot open"), path, kindOf(info.st_mode));
    if (looked != 0 && (errno != ENOENT || !access.createWhenAbsent))
        fail(QStringLiteral("cannot open"), path, reasonOf(errno));
    // O_NONBLOCK: should a FIFO take the name meanwhile, the opening still
    // returns at once, and the look after it refuses it.
    int fd = ::open(name.constData(), flags);
    if (fd < 0 && errno == ENOENT && access.createWhenAbsent) {
        // O_EXCL: a dangling link keeps its name taken, nothing is created through it.
        fd = ::open(name.constData(), flags | O_CREAT | O_EXCL, 0666);
        // Another copy of the program created it meanwhile.
        if (fd < 0 && errno == EEXIST)
            fd = ::open(name.constData(), flags);
    }
    if (fd < 0)
        fail(QStringLiteral("cannot open"), path, errno == ELOOP ? kindOf(S_IFLNK) : reasonOf(errno));
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const QString reason = kindOf(info.st_mode);
        ::close(fd);
        fail(QStringLiteral("cannot open"), path, reason);
    }
    // A regular file never waits; reads and writes are done as any others.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

QByteArray readWholeFile(const QString &path, qint64 maxBytes)
{
    InputFile in(path, maxBytes);
    QByteArray bytes(qsizetype(in.size()), Qt::Uninitialized);
    qsizetype used = 0;
    while (used < bytes.size()) {
        const qint64 got = in.read(bytes.data() + used, bytes.size() - used);
        if (got == 0)
            break;
        used += qsizetype(got);
    }
    bytes.truncate(used);
    // The file may have grown since its size was taken: read on, to the cap.
    if (used < in.size())
        return bytes;
    char block[4096];
    for (qint64 got; (got = in.read(block, sizeof block)) > 0;)
        bytes.append(block, qsizetype(got));
    return bytes;
}

void copyFileReplacing(const QString &source, const QString &target, qint64 maxBytes)
{
    // The source first: a FIFO or a device picked fails before anything is created.
    InputFile in(source, maxBytes);
    FileReplacer out(target);
    // Block by block, so a large file never sits in memory whole.
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 got = in.read(block.data(), block.size());
        if (got == 0)
            break;
        out.write(QByteArrayView(block.constData(), qsizetype(got)));
    }
    out.commit();
}

// ---- FileReplacer -----------------------------------------------------------

FileReplacer::FileReplacer(const QString &path) : m_path(path)
{
    m_name = QFile::encodeName(QFileInfo(path).fileName());
    if (m_name.isEmpty())
        fail(QStringLiteral("cannot write"), 0);
    m_folder = openFolderOf(path);
    try {
        struct stat target {};
        const bool replacing = checkTarget();
        if (replacing)
            ::fstatat(m_folder, m_name.constData(), &target, AT_SYMLINK_NOFOLLOW);
        // A hidden name of its own beside the target; O_EXCL and O_NOFOLLOW
        // make sure it is a new file, never something already there.
        for (int attempt = 0; m_fd < 0; ++attempt) {
            m_tempName = '.' + m_name + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
            m_fd = ::openat(m_folder, m_tempName.constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (m_fd < 0 && (errno != EEXIST || attempt == 10))
                fail(QStringLiteral("cannot create"), errno);
        }
        // The file keeps the permissions of the one it replaces.
        if (replacing)
            ::fchmod(m_fd, target.st_mode & 07777);
        if (!m_file.open(m_fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
            throw FileError(m_file.errorString().toStdString());
    } catch (...) {
        cancel();
        throw;
    }
}

FileReplacer::~FileReplacer()
{
    cancel();
}

void FileReplacer::fail(const QString &what, int error)
{
    calvetra::fail(what, m_path, error ? reasonOf(error) : QString());
}

bool FileReplacer::checkTarget()
{
    struct stat st {};
    if (::fstatat(m_folder, m_name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT)
            return false;
        fail(QStringLiteral("cannot write"), errno);
    }
    if (!S_ISREG(st.st_mode))
        calvetra::fail(QStringLiteral("cannot write"), m_path, kindOf(st.st_mode));
    return true;
}

void FileReplacer::write(QByteArrayView bytes)
{
    if (m_fd < 0)
        fail(QStringLiteral("cannot write"), 0);
    if (m_file.write(bytes.data(), bytes.size()) != bytes.size()) {
        const std::string reason = m_file.errorString().toStdString();
        cancel();
        throw FileError("cannot write " + m_path.toStdString() + ": " + reason);
    }
}

void FileReplacer::commit()
{
    if (m_fd < 0)
        fail(QStringLiteral("cannot write"), 0);
    try {
        // The last buffered bytes go out with the flush, and a full disk may
        // show only there.
        if (!m_file.flush() || m_file.error() != QFileDevice::NoError)
            throw FileError("cannot write " + m_path.toStdString() + ": " + m_file.errorString().toStdString());
        m_file.close();
        if (::fdatasync(m_fd) != 0)
            fail(QStringLiteral("cannot write"), errno);
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0)
            fail(QStringLiteral("cannot write"), errno);
        // Looked at again right before the rename: what took the name
        // meanwhile is refused as it would have been at the start.
        const bool replacing = checkTarget();
        int renamed = -1;
#ifdef RENAME_NOREPLACE
        if (!replacing) {
            renamed = ::renameat2(m_folder, m_tempName.constData(), m_folder, m_name.constData(), RENAME_NOREPLACE);
            if (renamed != 0 && errno != EINVAL && errno != ENOSYS)
                fail(QStringLiteral("cannot write"), errno);
        }
#endif
        if (renamed != 0 && ::renameat(m_folder, m_tempName.constData(), m_folder, m_name.constData()) != 0)
            fail(QStringLiteral("cannot write"), errno);
        m_tempName.clear();
        // The new name is on the disk too, not only the bytes.
        ::fsync(m_folder);
    } catch (...) {
        cancel();
        throw;
    }
    cancel();
}

void FileReplacer::cancel() noexcept
{
    if (m_file.isOpen())
        m_file.close();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (m_folder >= 0) {
        if (!m_tempName.isEmpty())
            ::unlinkat(m_folder, m_tempName.constData(), 0);
        ::close(m_folder);
        m_folder = -1;
    }
    m_tempName.clear();
}

void saveWholeFile(const QString &path, const QByteArray &bytes)
{
    FileReplacer file(path);
    file.write(bytes);
    file.commit();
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
