// The media module: the system's default camera through Qt Multimedia, with
// every setting left at the camera's defaults.
#include "desktop/camera/systemcamera.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>
#include <memory>

namespace calvetra {
namespace {

// The camera is made at the first switch-on, so a window that is only
// opened and closed never starts the media pipeline.
class MediaCamera final : public SystemCamera {
public:
    explicit MediaCamera(const Callbacks &callbacks) : m_failed(callbacks.failed)
    {
        m_session.setVideoSink(&m_sink);
        // The sink reports each frame on the thread that made it. The call
        // holds its own copies of the callbacks and never touches this
        // object, which may be going away on the other thread.
        m_frames = QObject::connect(&m_sink, &QVideoSink::videoFrameChanged,
                                    [busy = callbacks.busy, post = callbacks.frame](const QVideoFrame &frame) {
                                        if (busy() || !frame.isValid())
                                            return;
                                        const QImage image = frame.toImage();
                                        if (!image.isNull())
                                            post(image);
                                    });
    }

    ~MediaCamera() override
    {
        QObject::disconnect(m_frames);
        if (m_camera)
            m_camera->stop();
    }

    bool hasCamera() const override { return !m_device.isNull(); }

    bool start() override
    {
        if (!hasCamera())
            return false;
        // A camera that failed keeps its error: a new attempt starts afresh.
        if (m_camera && m_camera->error() != QCamera::NoError) {
            m_session.setCamera(nullptr);
            m_camera.reset();
        }
        if (!m_camera) {
            m_camera = std::make_unique<QCamera>(m_device);
            m_session.setCamera(m_camera.get());
            QObject::connect(m_camera.get(), &QCamera::errorOccurred, m_camera.get(), [this](QCamera::Error error) {
                if (error != QCamera::NoError)
                    m_failed();
            });
        }
        m_camera->start();
        if (m_camera->error() != QCamera::NoError) {
            m_camera->stop();
            return false;
        }
        return true;
    }

    void stop() override
    {
        if (m_camera)
            m_camera->stop();
    }

private:
    // Declared in the order they are made: the camera goes first, the sink last.
    std::function<void()> m_failed;
    QCameraDevice m_device = QMediaDevices::defaultVideoInput();
    QVideoSink m_sink;
    QMediaCaptureSession m_session;
    std::unique_ptr<QCamera> m_camera;
    QMetaObject::Connection m_frames;
};

}
}

extern "C" Q_DECL_EXPORT calvetra::SystemCamera *calvetra_makeSystemCamera(
    const calvetra::SystemCamera::Callbacks &callbacks)
{
    return new calvetra::MediaCamera(callbacks);
}
