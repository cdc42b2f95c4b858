#pragma once
#include "platform/camera/framesource.h"

#include <memory>

namespace calvetra {

// The system's default camera through the platform's media services, with
// every setting left at the camera's defaults. Frames are converted on the
// camera's own thread and handed over through the mailbox.
class CameraFrameSource final : public FrameSource {
    Q_OBJECT
public:
    explicit CameraFrameSource(QObject *parent = nullptr);
    ~CameraFrameSource() override;

    bool hasCamera() const override;
    bool setActive(bool active) override;
    bool isActive() const override { return m_active; }

private:
    struct Devices;
    std::unique_ptr<Devices> m_devices;
    bool m_active = false;
};

}
