#pragma once
#include <QBuffer>
#include <sys/resource.h>

namespace calvetra::test {

// While it lives, no file of this process can grow past the given size: a
// write beyond it fails for real, root or not (the tests run as root, who
// ignores file permissions).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
};

// A device over a byte buffer that fails on purpose: reads return at most
// readLimit bytes in all, writes fail once writeLimit bytes were written.
class FailingDevice : public QBuffer {
public:
    explicit FailingDevice(const QByteArray &content, qint64 readLimit = -1, qint64 writeLimit = -1);

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 maxSize) override;

private:
    QByteArray m_content;
    qint64 m_readLeft;
    qint64 m_writeLeft;
};

}
