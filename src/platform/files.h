#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

class QFileDevice;

namespace calvetra {

bool fileExists(const QString &path);
bool folderExists(const QString &path);

// Whether the folder holds a regular file of that name itself: neither the
// file nor the folder is a link, and the file is no device, FIFO or folder.
bool holdsRegularFile(const QString &folder, const QString &name);

// Creates the folder with its missing parents; throws FileError when it cannot.
void makeFolder(const QString &path);

// How openRegularFile opens a file: for reading alone unless asked more.
struct RegularFileAccess {
    bool write = false;           // for reading and writing
    bool createWhenAbsent = false; // created empty when nothing has the name
    // A link in the file's own place is followed to the regular file it names
    // (a file the user picked outside the program folder may be one); without
    // it a link there fails, a dangling one too, and nothing is created.
    bool followLink = false;
};

// The one way a file is opened: only a regular file is ever opened, looked
// at before (opening some devices does something) and after (the name may
// have been given to something else meanwhile), and the opening never waits
// on the file, so a FIFO or a device in its place fails at once. Gives the
// open descriptor, which the caller closes; throws FileError, with nothing
// created or changed.
int openRegularFile(const QString &path, RegularFileAccess access = {});

// Reading a file from outside the program's control: only a regular file is
// read (a link to one is followed), it is opened without blocking, so a FIFO
// or a device fails at once, and no more than maxBytes are ever read, so a
// huge or growing file fails instead of filling the memory or the disk.

// Reads a whole regular file of at most maxBytes; throws FileError otherwise
// (missing, a folder, a FIFO, a device, larger), a larger file unread.
QByteArray readWholeFile(const QString &path, qint64 maxBytes);

// Copies a regular file of at most maxBytes over target, block by block; the
// target is written as by FileReplacer, so a failure leaves it whole. Throws
// FileError.
void copyFileReplacing(const QString &source, const QString &target, qint64 maxBytes);

// Writes a file whole, in pieces, into a new temporary file beside the
// target, and puts it in the target's place only on commit, so a failure
// leaves the previous file whole. The target must be absent or a regular file:
// a link (a dangling one too), a device, a FIFO, a socket or a folder in its
// place fails, and so does a link among the program folder's own subfolders
// on the way to it, so nothing outside the folder is ever written through
// one. The rename replaces the name, never what a name points to. Not
// committed, the temporary file is removed.
//
// The temporary file has no name while it is written (O_TMPFILE), so a write
// that is killed leaves nothing behind; where the file system has no such
// files it gets a short name of its own, of the same length whatever the
// target's, locked while it is written, and the first write into a folder in
// each run of the program removes those that no running copy still holds.
// Throws FileError.
class FileReplacer {
public:
    explicit FileReplacer(const QString &path);
    ~FileReplacer();
    FileReplacer(const FileReplacer &) = delete;
    FileReplacer &operator=(const FileReplacer &) = delete;

    // The temporary file, for writers that take a device; its errors show
    // at the latest at commit.
    QFileDevice &device() { return m_file; }
    void write(QByteArrayView bytes);
    // Flushes, syncs the bytes to the disk and puts the file into place.
    void commit();
    void cancel() noexcept;

private:
    [[noreturn]] void fail(const QString &what, int error);
    // Whether the target exists; throws when it is there but not a regular file.
    bool checkTarget();
    void openTemporary();
    void openNamedTemporary();
    // Gives the unnamed temporary the name; false with errno set when it cannot.
    bool linkAs(const QByteArray &name);
    void putInPlace(bool replacing);
    // A descriptor of the target when it is a large file, -1 otherwise: held
    // over the rename, the replaced file is let go of only when it closes.
    int holdLargeTarget() const;

    QString m_path;
    QByteArray m_name;
    QByteArray m_tempName; // the temporary's name while it has one
    bool m_unnamed = false;
    int m_folder = -1;
    int m_fd = -1;
    QFile m_file;
};

// Writes a whole file through FileReplacer; throws FileError.
void saveWholeFile(const QString &path, const QByteArray &bytes);

// Asks the system to start writing the file's bytes from `from` to its
// current position to the disk, without waiting for them: a large file that
// is synced when complete then waits only for its last part. A hint only
// (nothing where the system has no such call); errors show at the sync.
void startWriteback(QFileDevice &file, qint64 from);

namespace testing {
// Makes the writers behave as on a file system without unnamed temporary
// files; for the tests only.
void setUnnamedTemporariesRefused(bool refused);
}

// Past the process's file-size limit the kernel would end the program with
// SIGXFSZ. Ignored, the write fails with an error instead, and the failure is
// reported like a full disk. Called first thing at start-up.
void ignoreFileSizeSignal();

}
