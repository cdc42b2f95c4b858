#pragma once
#include <QImage>
#include <QObject>
#include <QMutex>
#include <atomic>
#include <memory>

namespace calvetra {

class FrameSource;

// Where a camera's thread leaves its frames for the thread of their source.
// It holds one frame at most and never makes the camera's thread wait for
// the other thread: a frame that arrives while one is still waiting to be
// taken is dropped.
class FrameMailbox {
public:
    // Any thread. False when the frame was dropped: one is still waiting, or
    // the source has gone.
    bool post(const QImage &frame);

    // Whether a frame posted now would be dropped; lets the camera's thread
    // skip converting a frame nobody will take.
    bool isBusy() const { return m_waiting.load(std::memory_order_acquire); }

private:
    friend class FrameSource;
    explicit FrameMailbox(FrameSource *source) : m_source(source) {}
    QImage take();
    void close();

    QMutex m_mutex;
    FrameSource *m_source; // null once closed
    QImage m_frame;
    std::atomic<bool> m_waiting{false};
};

// A camera as the windows see it. It is switched on and off on the thread it
// lives in (the user-interface thread); its frames are made on a thread of
// the camera's own and arrive here, one at a time, through the mailbox.
class FrameSource : public QObject {
    Q_OBJECT
public:
    explicit FrameSource(QObject *parent = nullptr);
    // Closes the mailbox: a frame still in flight is dropped.
    ~FrameSource() override;

    // Whether there is a camera to switch on.
    virtual bool hasCamera() const = 0;
    // Switches the camera on or off; switching on is false when there is no
    // camera or it cannot be started. Switching twice in a row changes nothing.
    virtual bool setActive(bool active) = 0;
    virtual bool isActive() const = 0;

    // Where the camera's thread posts; the camera keeps its own reference,
    // so a frame made while the source goes finds the mailbox closed.
    std::shared_ptr<FrameMailbox> mailbox() const { return m_mailbox; }

signals:
    // On the source's thread, for each frame taken while the source is active.
    void frameReady(const QImage &frame);
    // The camera stopped by itself or could not be started after all.
    void failed();

protected:
    // No frame reaches frameReady after this; for a source going away.
    void closeMailbox();

private:
    friend class FrameMailbox;
    void collect();

    std::shared_ptr<FrameMailbox> m_mailbox;
};

}
