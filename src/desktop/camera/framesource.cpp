#include "desktop/camera/framesource.h"

#include <QMetaObject>

namespace calvetra {

bool FrameMailbox::post(const QImage &frame)
{
    const QMutexLocker lock(&m_mutex);
    if (!m_source || m_waiting.load(std::memory_order_relaxed))
        return false;
    m_frame = frame;
    m_waiting.store(true, std::memory_order_release);
    // Queued even when posted on the source's own thread, so a frame is
    // always drawn from the event loop and never inside the camera's call.
    FrameSource *source = m_source;
    QMetaObject::invokeMethod(source, [source] { source->collect(); }, Qt::QueuedConnection);
    return true;
}

QImage FrameMailbox::take()
{
    const QMutexLocker lock(&m_mutex);
    QImage frame = std::move(m_frame);
    m_frame = QImage();
    m_waiting.store(false, std::memory_order_release);
    return frame;
}

void FrameMailbox::close()
{
    const QMutexLocker lock(&m_mutex);
    m_source = nullptr;
    m_frame = QImage();
}

FrameSource::FrameSource(QObject *parent)
    : QObject(parent), m_mailbox(new FrameMailbox(this))
{
}

FrameSource::~FrameSource()
{
    closeMailbox();
}

void FrameSource::closeMailbox()
{
    m_mailbox->close();
}

void FrameSource::collect()
{
    const QImage frame = m_mailbox->take();
    // A frame handed over just before the camera went off is not shown.
    if (!frame.isNull() && isActive())
        emit frameReady(frame);
}

}
