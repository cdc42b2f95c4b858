#pragma once
#include "platform/camera/framesource.h"

#include <memory>

namespace calvetra {

class SystemCamera;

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
