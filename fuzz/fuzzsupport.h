#pragma once
// What every fuzz target shares: the application object some readers need,
// a scratch folder, the fuzz input taken apart, and the failure of a property.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace calvetra::fuzz {

// A broken property ends the run the way a crash does, so libFuzzer keeps the input.
[[noreturn]] inline void propertyFailed(const char *file, int line, const char *condition, const QString &detail)
{
    std::fprintf(stderr, "\n*** property failed at %s:%d: %s\n", file, line, condition);
    if (!detail.isEmpty())
        std::fprintf(stderr, "    %s\n", qPrintable(detail));
    std::abort();
}

// The application object, made once: picture plugins and file names want one.
inline void ensureApplication()
{
    static int argc = 1;
    static char name[] = "calvetra-fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = new QCoreApplication(argc, argv);
    Q_UNUSED(app);
}

// One scratch folder for the whole run, with a trailing "/". It is in memory
// (/dev/shm) where the machine has that: the writers sync every file they
// write, which on a disk costs more than the rest of an input together, and
// the properties are about the bytes, not the disk.
inline QString scratchFolder()
{
    static const QString base = [] {
        const QFileInfo shm(QStringLiteral("/dev/shm"));
        return shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
    }();
    static QTemporaryDir dir(base + QStringLiteral("/calvetra-fuzz-XXXXXX"));
    return dir.path() + u'/';
}

// The fuzz input read from the front.
class Input {
public:
    Input(const std::uint8_t *data, std::size_t size)
        : m_data(reinterpret_cast<const char *>(data)), m_size(qsizetype(size))
    {
    }

    bool atEnd() const { return m_at >= m_size; }
    qsizetype left() const { return m_size - m_at; }

    // A byte; zero once the input is used up.
    std::uint8_t byte()
    {
        return m_at < m_size ? std::uint8_t(m_data[m_at++]) : 0;
    }

    // Up to n bytes.
    QByteArray bytes(qsizetype n)
    {
        const qsizetype taken = qMin(n, left());
        QByteArray result(m_data + m_at, taken);
        m_at += taken;
        return result;
    }

    // The bytes up to the separator (which is consumed) or to the end.
    QByteArray until(char separator)
    {
        qsizetype end = m_at;
        while (end < m_size && m_data[end] != separator)
            ++end;
        QByteArray result(m_data + m_at, end - m_at);
        m_at = end < m_size ? end + 1 : end;
        return result;
    }

    QByteArray rest() { return bytes(left()); }

private:
    const char *m_data;
    qsizetype m_size;
    qsizetype m_at = 0;
};

// UTF-16 code units as they come, lone surrogates and all: text typed into a
// control can hold anything.
inline QString utf16Units(const QByteArray &bytes)
{
    QString text(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(char16_t(std::uint8_t(bytes[2 * i]) | (std::uint8_t(bytes[2 * i + 1]) << 8)));
    return text;
}

}

#define FUZZ_CHECK(condition, detail)                                                                 \
    do {                                                                                             \
        if (!(condition))                                                                            \
            ::calvetra::fuzz::propertyFailed(__FILE__, __LINE__, #condition, (detail));              \
    } while (false)
