#pragma once

namespace calvetra {

// The busy cursor over every window of the program for as long as it lives:
// around work that keeps the user waiting, never around a dialog that waits
// for the user. It is on the display before the work starts. Off the
// windows' thread, or in a program without windows, it does nothing.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

private:
    bool m_shown = false;
};

}
