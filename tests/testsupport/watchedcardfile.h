#pragma once
#include "cards/archiviocategoria.h"

#include <QStringList>
#include <memory>

namespace calvetra::test {

// What a card file was asked, in order: "lock", "write", "sync", "unlock".
struct CardFileLog {
    QStringList events;
    bool failSync = false; // the next syncs fail, as a disk that reports an error
};

// The real card file, with its save lock, writes and syncs written into a log.
class WatchedCardFile : public CardFileDevice {
public:
    explicit WatchedCardFile(std::shared_ptr<CardFileLog> log) : m_log(std::move(log)) {}

    bool lockForSave() override
    {
        m_log->events << QStringLiteral("lock");
        return CardFileDevice::lockForSave();
    }
    void unlockAfterSave() override
    {
        m_log->events << QStringLiteral("unlock");
        CardFileDevice::unlockAfterSave();
    }
    bool syncData() override
    {
        m_log->events << QStringLiteral("sync");
        return !m_log->failSync && CardFileDevice::syncData();
    }

protected:
    qint64 writeData(const char *data, qint64 size) override
    {
        m_log->events << QStringLiteral("write");
        return CardFileDevice::writeData(data, size);
    }

private:
    std::shared_ptr<CardFileLog> m_log;
};

}
