#pragma once
// The system's camera as the media module makes it. The module alone links
// the platform's media libraries, which weigh on every start of the program
// (two dozen more shared libraries to load and bind) though only the webcam
// window needs them; it is loaded when that window first asks for a camera.
// Only this header is shared with it: no type of the media libraries crosses.
#include <QImage>
#include <functional>

namespace calvetra {

class SystemCamera {
public:
    struct Callbacks {
        std::function<bool()> busy;                      // camera's thread: skip the frame
        std::function<void(const QImage &)> frame;       // camera's thread
        std::function<void()> failed;                    // user-interface thread: stopped by itself
    };

    virtual ~SystemCamera() = default;
    virtual bool hasCamera() const = 0;
    // False when the camera could not be started.
    virtual bool start() = 0;
    virtual void stop() = 0;
};

// What the module exports, by this name.
using MakeSystemCamera = SystemCamera *(*)(const SystemCamera::Callbacks &callbacks);
inline constexpr char kMakeSystemCamera[] = "calvetra_makeSystemCamera";

}
