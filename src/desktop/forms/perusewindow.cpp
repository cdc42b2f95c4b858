/*
 * Places a window opened for one use each time the program shows it, then runs its show handler if
 * one is given.
 */
#include "desktop/forms/perusewindow.h"

#include "desktop/forms/formbuilder.h"

#include <QShowEvent>

namespace calvetra {

void placeOnShow(QWidget *window, const QShowEvent *event, ShowPlace place, const std::function<void()> &formShow)
{
    // A spontaneous show comes from the window system, for example a restore from minimised, so
    // the window keeps the place it had then.
    if (event->spontaneous())
        return;
    switch (place) {
    case ShowPlace::ScreenCentre:
        centreOnScreen(window);
        break;
    case ShowPlace::OwnerCentre:
        centreOnOwner(window);
        break;
    case ShowPlace::WholeScreen:
        // If no screen is found, the window is only maximised, without the geometry set first.
        if (const QScreen *screen = screenOf(window))
            window->setGeometry(screen->availableGeometry());
        // The flag is OR-ed in, so any other state flags the window has are kept.
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
        break;
    }
    if (formShow)
        formShow();
}

}
