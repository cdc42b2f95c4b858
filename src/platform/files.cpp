#include "platform/files.h"

#include "platform/errors.h"
#include "platform/programfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <tuple>
#include <utility>
#include <unistd.h>

namespace calvetra {
namespace {

// When the last reference to a replaced file goes, the system drops its
// cached pages and frees its blocks: half a second for a document of a
// gigabyte and a half, which nobody needs to wait for. A replaced file this
// large is held over the rename and closed on a thread of its own.
constexpr off_t kLetGoAside = 64 * 1024 * 1024;

void closeAside(int fd)
{
    if (fd < 0)
        return;
    try {
        std::thread([fd] { ::close(fd); }).detach();
    } catch (const std::system_error &) {
        ::close(fd);
    }
}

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

namespace {

std::atomic<bool> unnamedTemporariesRefused{false};

// A temporary's name when it needs one: hidden, of one length whatever the
// target's, and of a form no other program gives its files, so that a stale
// one can be told and removed.
constexpr char kTempPrefix[] = ".calvetra-";
constexpr char kTempSuffix[] = ".tmp";
constexpr int kTempDigits = 16;
constexpr qsizetype kTempNameLength = qsizetype(sizeof kTempPrefix - 1) + kTempDigits + qsizetype(sizeof kTempSuffix - 1);

QByteArray newTemporaryName()
{
    const QByteArray digits = QByteArray::number(QRandomGenerator::global()->generate64(), 16)
                                  .rightJustified(kTempDigits, '0');
    return kTempPrefix + digits + kTempSuffix;
}

bool isTemporaryName(const char *name)
{
    const QByteArrayView view(name);
    if (view.size() != kTempNameLength || !view.startsWith(kTempPrefix) || !view.endsWith(kTempSuffix))
        return false;
    const QByteArrayView digits = view.sliced(sizeof kTempPrefix - 1, kTempDigits);
    return std::all_of(digits.begin(), digits.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Removes the named temporaries that a write killed part way left in the
// folder. One that is still being written is locked by its writer and stays.
// Once per folder in a run: a folder of many photos is not read at every save.
void removeStaleTemporaries(int folder, const QString &path)
{
    struct stat self {};
    if (::fstat(folder, &self) != 0)
        return;
    static QMutex mutex;
    static std::set<std::tuple<QString, dev_t, ino_t>> cleaned;
    {
        const QMutexLocker locker(&mutex);
        if (!cleaned.emplace(path, self.st_dev, self.st_ino).second)
            return;
    }
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!dir) {
        if (listing >= 0)
            ::close(listing);
        return;
    }
    while (const dirent *entry = ::readdir(dir)) {
        if (!isTemporaryName(entry->d_name))
            continue;
        const int fd = ::openat(folder, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat file {};
        struct stat named {};
        // Removed under its lock, and only while the name is still that file's.
        if (::fstat(fd, &file) == 0 && S_ISREG(file.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && ::fstatat(folder, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == file.st_dev
            && named.st_ino == file.st_ino)
            ::unlinkat(folder, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

}

namespace testing {
void setUnnamedTemporariesRefused(bool refused)
{
    unnamedTemporariesRefused = refused;
}
}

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
        removeStaleTemporaries(m_folder, QFileInfo(path).absolutePath());
        openTemporary();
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

void FileReplacer::openTemporary()
{
#ifdef O_TMPFILE
    if (!unnamedTemporariesRefused) {
        m_fd = ::openat(m_folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (m_fd >= 0) {
            m_unnamed = true;
            // Held while the file lives: the short name it may take on the
            // way into place is never taken for a stale one.
            ::flock(m_fd, LOCK_EX | LOCK_NB);
            return;
        }
        // A file system without unnamed files says so in one of these ways;
        // any other error is the folder's, and a named file would meet it too.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT)
            fail(QStringLiteral("cannot create"), errno);
    }
#endif
    openNamedTemporary();
}

void FileReplacer::openNamedTemporary()
{
    for (int attempt = 0;; ++attempt) {
        if (attempt == 10)
            fail(QStringLiteral("cannot create"), EEXIST);
        m_tempName = newTemporaryName();
        // O_EXCL and O_NOFOLLOW: a new file, never something already there.
        const int fd = ::openat(m_folder, m_tempName.constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0) {
            const int error = errno;
            m_tempName.clear();
            fail(QStringLiteral("cannot create"), error);
        }
        // Locked while it is written, so no copy of the program takes it for
        // a stale one; one that a copy removed between the creation and the
        // lock has no link left, and another name is taken.
        struct stat st {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0) {
            m_fd = fd;
            return;
        }
        ::close(fd);
        m_tempName.clear();
    }
}

bool FileReplacer::linkAs(const QByteArray &name)
{
    // The descriptor's own entry in /proc links the file as any user may;
    // without /proc, AT_EMPTY_PATH does it where the system allows it.
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
    if (::linkat(AT_FDCWD, self.constData(), m_folder, name.constData(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno != ENOENT)
        return false;
    return ::linkat(m_fd, "", m_folder, name.constData(), AT_EMPTY_PATH) == 0;
}

void FileReplacer::putInPlace(bool replacing)
{
    if (m_unnamed) {
        // A new file takes the name at once; linkat never replaces, and
        // fails when something took the name meanwhile.
        if (!replacing) {
            if (linkAs(m_name))
                return;
            if (errno != EEXIST)
                fail(QStringLiteral("cannot write"), errno);
            replacing = checkTarget();
        }
        // Over a file: a short name of its own first, then the rename, which
        // replaces the target at once.
        for (int attempt = 0; m_tempName.isEmpty(); ++attempt) {
            const QByteArray name = newTemporaryName();
            if (linkAs(name))
                m_tempName = name;
            else if (errno != EEXIST || attempt == 10)
                fail(QStringLiteral("cannot write"), errno);
        }
    }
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
    struct Held {
        int fd = -1;
        ~Held()
        {
            if (fd >= 0)
                ::close(fd);
        }
    } replaced;
    try {
        // The last buffered bytes go out with the flush, and a full disk may
        // show only there.
        if (!m_file.flush() || m_file.error() != QFileDevice::NoError)
            throw FileError("cannot write " + m_path.toStdString() + ": " + m_file.errorString().toStdString());
        m_file.close();
        if (::fdatasync(m_fd) != 0)
            fail(QStringLiteral("cannot write"), errno);
        // Looked at again right before the file goes into place: what took
        // the name meanwhile is refused as it would have been at the start.
        // The descriptor stays open until then: it holds the lock, and an
        // unnamed file is linked through it.
        const bool replacing = checkTarget();
        replaced.fd = replacing ? holdLargeTarget() : -1;
        putInPlace(replacing);
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0)
            fail(QStringLiteral("cannot write"), errno);
        // The new name is on the disk too, not only the bytes.
        ::fsync(m_folder);
    } catch (...) {
        cancel();
        throw;
    }
    cancel();
    closeAside(std::exchange(replaced.fd, -1));
}

int FileReplacer::holdLargeTarget() const
{
    const int fd = ::openat(m_folder, m_name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < kLetGoAside) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void FileReplacer::cancel() noexcept
{
    if (m_file.isOpen())
        m_file.close();
    if (m_folder >= 0 && !m_tempName.isEmpty())
        ::unlinkat(m_folder, m_tempName.constData(), 0);
    m_tempName.clear();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (m_folder >= 0) {
        ::close(m_folder);
        m_folder = -1;
    }
    m_unnamed = false;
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
