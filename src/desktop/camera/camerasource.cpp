#include "desktop/camera/camerasource.h"

#include "desktop/camera/systemcamera.h"

#include <QCoreApplication>
#include <QLibrary>

namespace calvetra {

QStringList cameraModuleFolders()
{
    QStringList folders{QCoreApplication::applicationDirPath()};
    // The tests run from folders of their own and name where the build put
    // the module.
    const QString tests = qEnvironmentVariable(kTestCameraModuleFolderVariable);
    if (!tests.isEmpty())
        folders << tests;
    return folders;
}

namespace {

// Looked for once.
MakeSystemCamera systemCameraMaker()
{
    static const MakeSystemCamera maker = [] {
        for (const QString &folder : cameraModuleFolders()) {
            QLibrary module(folder + QStringLiteral("/calvetra-camera"));
            if (auto make = reinterpret_cast<MakeSystemCamera>(module.resolve(kMakeSystemCamera)))
                return make; // a loaded module stays loaded
        }
        return MakeSystemCamera(nullptr);
    }();
    return maker;
}

}

CameraFrameSource::CameraFrameSource(QObject *parent) : FrameSource(parent)
{
    const MakeSystemCamera make = systemCameraMaker();
    if (!make)
        return;
    // Only the mailbox is captured by the frame calls: they run on the
    // camera's thread and must never touch this object, which may be going
    // away on the other thread.
    std::shared_ptr<FrameMailbox> mailbox = this->mailbox();
    SystemCamera::Callbacks callbacks;
    callbacks.busy = [mailbox] { return mailbox->isBusy(); };
    callbacks.frame = [mailbox](const QImage &image) { mailbox->post(image); };
    callbacks.failed = [this] {
        if (!m_active)
            return;
        m_active = false;
        m_camera->stop();
        emit failed();
    };
    m_camera.reset(make(callbacks));
}

CameraFrameSource::~CameraFrameSource()
{
    // Frames in flight find the mailbox closed before the camera goes.
    closeMailbox();
    m_camera.reset();
}

bool CameraFrameSource::hasCamera() const
{
    return m_camera && m_camera->hasCamera();
}

bool CameraFrameSource::setActive(bool active)
{
    if (active == m_active)
        return true;
    if (!active) {
        m_active = false;
        if (m_camera)
            m_camera->stop();
        return true;
    }
    if (!hasCamera() || !m_camera->start())
        return false;
    m_active = true;
    return true;
}

}
