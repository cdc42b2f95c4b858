#pragma once
#include "desktop/camera/framesource.h"

#include <QStringList>
#include <memory>

namespace calvetra {

class SystemCamera;

// The environment variable through which the tests name the build's folder
// of the camera module; the program never sets it.
inline constexpr char kTestCameraModuleFolderVariable[] = "CALVETRA_TEST_CAMERA_MODULE_FOLDER";

// The folders searched for the camera module, in order: the program's own
// folder, then the one the tests name, if any. No folder of the build is
// compiled in, so a copied program folder runs only its own module.
QStringList cameraModuleFolders();

// The system's default camera through the platform's media services (the
// media module, loaded at the first camera made), with every setting left
// at the camera's defaults. Frames are converted on the camera's own thread
// and handed over through the mailbox. Without the module there is no camera.
class CameraFrameSource final : public FrameSource {
    Q_OBJECT
public:
    explicit CameraFrameSource(QObject *parent = nullptr);
    ~CameraFrameSource() override;

    bool hasCamera() const override;
    bool setActive(bool active) override;
    bool isActive() const override { return m_active; }

private:
    std::unique_ptr<SystemCamera> m_camera;
    bool m_active = false;
};

}
