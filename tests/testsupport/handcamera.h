#pragma once
#include "desktop/camera/framesource.h"

namespace calvetra::test {

// A camera without hardware, always there and switched by hand; a test posts
// its frames, from any thread.
class HandCamera : public FrameSource {
public:
    bool hasCamera() const override { return true; }
    bool setActive(bool active) override
    {
        m_active = active;
        return true;
    }
    bool isActive() const override { return m_active; }

private:
    bool m_active = false;
};

}
