#pragma once
#include <QByteArray>
#include <QString>

class QFileDevice;

namespace calvetra {

bool fileExists(const QString &path);
bool folderExists(const QString &path);

// Creates the folder with its missing parents; throws FileError when it cannot.
void makeFolder(const QString &path);

// Copies source over target; a target that exists is replaced only once the
// whole copy is written, so a failure leaves it whole. Throws FileError.
void copyFileReplacing(const QString &source, const QString &target);

// Reads a whole file; throws FileError when it is missing or unreadable.
QByteArray readWholeFile(const QString &path);

// Writes a whole file through a temporary file and a rename, so a failure
// leaves the previous file whole; throws FileError.
void saveWholeFile(const QString &path, const QByteArray &bytes);

// Asks the system to start writing the file's bytes from `from` to its
// current position to the disk, without waiting for them: a large file that
// is synced when complete then waits only for its last part. A hint only
// (nothing where the system has no such call); errors show at the sync.
void startWriteback(QFileDevice &file, qint64 from);

// Past the process's file-size limit the kernel would end the program with
// SIGXFSZ. Ignored, the write fails with an error instead, and the failure is
// reported like a full disk. Called first thing at start-up.
void ignoreFileSizeSignal();

}
