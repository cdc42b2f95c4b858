#pragma once
#include <memory>
#include <utility>

class QWidget;

namespace calvetra {

// How every window opened for one use is opened: created with its opener as
// owner, given its values, shown modally, and freed when the modal run returns.
// The opener reads nothing back from it.
template <class Window, class Setup>
void openPerUse(QWidget *owner, Setup &&setup)
{
    auto window = std::make_unique<Window>(owner);
    std::forward<Setup>(setup)(*window);
    window->exec();
}

template <class Window>
void openPerUse(QWidget *owner)
{
    openPerUse<Window>(owner, [](Window &) {});
}

// The same for a window that takes more than its owner to be built.
template <class Window, class... Args>
void openPerUseWith(QWidget *owner, Args &&...args)
{
    auto window = std::make_unique<Window>(owner, std::forward<Args>(args)...);
    window->exec();
}

}
