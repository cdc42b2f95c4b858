#pragma once
// What both start-up probes do once their first window is on screen: tell
// the benchmark when that happened, on the system-wide monotonic clock the
// benchmark also read just before it started the process, and how much
// memory the process holds then; then quit.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <malloc.h>

namespace calvetra::bench {

inline long long monotonicNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

// A "VmHWM:" or "VmRSS:" figure of /proc/self/status, in KiB; -1 when absent.
inline long long processStatusKiB(const char *key)
{
    FILE *status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    char line[256];
    long long value = -1;
    const std::size_t keyLength = std::strlen(key);
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, key, keyLength) == 0) {
            std::sscanf(line + keyLength, "%lld", &value);
            break;
        }
    }
    std::fclose(status);
    return value;
}

// As the benchmark measures its own side: freed heap handed back and the
// peak reset, then the resident memory to measure a rise from, in KiB.
inline long long startMemoryWatch()
{
    malloc_trim(0);
    // "5" resets the peak resident size to the current one (Linux 4.0 and later).
    if (FILE *refs = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", refs);
        std::fclose(refs);
    }
    return processStatusKiB("VmRSS:");
}

// Watches the whole application for the first paint of a top-level window.
// The report waits for the next turn of the event loop, so the window's
// first picture has been painted and flushed when the clock is read.
class FirstWindowWatcher : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_seen && event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->isWindow()) {
            m_seen = true;
            const QByteArray window = watched->metaObject()->className();
            QTimer::singleShot(0, [window] {
                std::printf("shown %lld peak-kib %lld rss-kib %lld window %s anon-kib %lld file-kib %lld\n",
                            monotonicNs(), processStatusKiB("VmHWM:"), processStatusKiB("VmRSS:"),
                            window.constData(), processStatusKiB("RssAnon:"), processStatusKiB("RssFile:"));
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    bool m_seen = false;
};

// Called by the application object as it is built, before any window exists.
inline void watchForFirstWindow()
{
    QCoreApplication::instance()->installEventFilter(new FirstWindowWatcher(QCoreApplication::instance()));
}

}
