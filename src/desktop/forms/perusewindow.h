#pragma once
#include "desktop/forms/keyboardreturn.h"

#include <functional>
#include <memory>
#include <utility>

class QShowEvent;
class QWidget;

namespace calvetra {

// Nothing to give a window before it shows.
inline constexpr auto noSetup = [](auto &) {};

// How every window opened for one use is opened: created with its opener as
// owner (and `args`, for a window that takes more to be built), given its
// values by `setup`, shown modally, and freed when the modal run returns.
// The opener reads nothing back from it, and has the keyboard back after.
template <class Window, class Setup, class... Args>
void openPerUse(QWidget *owner, Setup &&setup, Args &&...args)
{
    const KeyboardReturn keyboard(owner);
    auto window = std::make_unique<Window>(owner, std::forward<Args>(args)...);
    std::forward<Setup>(setup)(*window);
    window->exec();
}

// Where a window opened for one use stands when the program shows it.
enum class ShowPlace { ScreenCentre, OwnerCentre, WholeScreen };

// The show handling of the windows opened for one use, called from their
// showEvent before the base class's: a show the program makes places the
// window and then runs its show handler, if it has one; a show the window
// system makes (a window restored) does neither.
void placeOnShow(QWidget *window, const QShowEvent *event, ShowPlace place, const std::function<void()> &formShow = {});

}
