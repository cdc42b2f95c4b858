#include "platform/camera/camerasource.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

namespace calvetra {

// The camera is made at the first switch-on, so a window that is only
// opened and closed never starts the media pipeline.
// Declared in the order they are made: the camera goes first, the sink last.
struct CameraFrameSource::Devices {
    QCameraDevice device = QMediaDevices::defaultVideoInput();
    QVideoSink sink;
    QMediaCaptureSession session;
    std::unique_ptr<QCamera> camera;
    QMetaObject::Connection frames;
};

CameraFrameSource::CameraFrameSource(QObject *parent)
    : FrameSource(parent), m_devices(std::make_unique<Devices>())
{
    m_devices->session.setVideoSink(&m_devices->sink);
    // The sink reports each frame on the thread that made it. Only the
    // mailbox is captured: the call never touches this object, which may be
    // going away on the other thread.
    std::shared_ptr<FrameMailbox> mailbox = this->mailbox();
    m_devices->frames =
        QObject::connect(&m_devices->sink, &QVideoSink::videoFrameChanged, [mailbox](const QVideoFrame &frame) {
            if (mailbox->isBusy() || !frame.isValid())
                return;
            const QImage image = frame.toImage();
            if (!image.isNull())
                mailbox->post(image);
        });
}

CameraFrameSource::~CameraFrameSource()
{
    // Frames in flight find the mailbox closed before the camera goes.
    closeMailbox();
    QObject::disconnect(m_devices->frames);
    if (m_devices->camera)
        m_devices->camera->stop();
}

bool CameraFrameSource::hasCamera() const
{
    return !m_devices->device.isNull();
}

bool CameraFrameSource::setActive(bool active)
{
    if (active == m_active)
        return true;
    if (!active) {
        m_active = false;
        if (m_devices->camera)
            m_devices->camera->stop();
        return true;
    }
    if (!hasCamera())
        return false;
    // A camera that failed keeps its error: a new attempt starts afresh.
    if (m_devices->camera && m_devices->camera->error() != QCamera::NoError) {
        m_devices->session.setCamera(nullptr);
        m_devices->camera.reset();
    }
    if (!m_devices->camera) {
        m_devices->camera = std::make_unique<QCamera>(m_devices->device);
        m_devices->session.setCamera(m_devices->camera.get());
        connect(m_devices->camera.get(), &QCamera::errorOccurred, this, [this](QCamera::Error error) {
            if (error == QCamera::NoError || !m_active)
                return;
            m_active = false;
            m_devices->camera->stop();
            emit failed();
        });
    }
    m_devices->camera->start();
    if (m_devices->camera->error() != QCamera::NoError) {
        m_devices->camera->stop();
        return false;
    }
    m_active = true;
    return true;
}

}
