#pragma once
#include <QCursor>
#include <QGuiApplication>

namespace calvetra {

// The busy cursor over every window of the program for as long as it lives:
// around work that keeps the user waiting, never around a dialog that waits
// for the user.
class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

}
