/*
 * Makes file input and output fail on demand. FileSizeLimit lowers the soft file-size limit and
 * restores it when destroyed. FailingDevice caps the bytes its buffer reads and writes, and a
 * negative limit means no cap.
 */
#include "testsupport/failingfiles.h"

#include <csignal>

namespace calvetra::test {

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    getrlimit(RLIMIT_FSIZE, &m_previous);
    // Without this the kernel ends the process instead of failing the write.
    m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = m_previous;
    // Only the soft limit changes, and the hard limit is kept.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    // The limit is restored before the handler, so SIGXFSZ stays ignored until the limit is
    // lifted.
    setrlimit(RLIMIT_FSIZE, &m_previous);
    std::signal(SIGXFSZ, m_previousHandler);
}

FailingDevice::FailingDevice(const QByteArray &content, qint64 readLimit, qint64 writeLimit)
    : m_content(content), m_readLeft(readLimit), m_writeLeft(writeLimit)
{
    // The device works on its own copy, so the caller's content stays unchanged.
    setBuffer(&m_content);
    open(QIODevice::ReadWrite);
}

qint64 FailingDevice::readData(char *data, qint64 maxSize)
{
    if (m_readLeft >= 0) {
        maxSize = std::min(maxSize, m_readLeft);
        if (maxSize == 0)
            return -1;
    }
    const qint64 got = QBuffer::readData(data, maxSize);
    if (m_readLeft >= 0 && got > 0)
        m_readLeft -= got;
    return got;
}

qint64 FailingDevice::writeData(const char *data, qint64 maxSize)
{
    if (m_writeLeft >= 0) {
        if (m_writeLeft == 0)
            return -1;
        // A write that crosses the limit is cut short: with 10 bytes left, a 16-byte write stores
        // 10, and the next write returns -1.
        maxSize = std::min(maxSize, m_writeLeft);
        m_writeLeft -= maxSize;
    }
    return QBuffer::writeData(data, maxSize);
}

}
