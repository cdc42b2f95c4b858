#pragma once
#include <QMouseEvent>
#include <QWidget>

namespace calvetra {

// A click as a push button has it: the left button pressed on the control,
// then released; a click when released inside. The control emits its own
// signals at each step.
class ClickTracker {
public:
    enum class Step { None, Pressed, Released, Clicked };

    Step press(QMouseEvent *event)
    {
        if (event->button() != Qt::LeftButton)
            return Step::None;
        m_down = true;
        event->accept();
        return Step::Pressed;
    }

    Step release(const QWidget *control, QMouseEvent *event)
    {
        if (!m_down || event->button() != Qt::LeftButton)
            return Step::None;
        m_down = false;
        event->accept();
        return control->rect().contains(event->position().toPoint()) ? Step::Clicked : Step::Released;
    }

private:
    bool m_down = false;
};

// Emits the control's pressed(), released() and clicked() for a step; false
// when the event was not part of a click.
template <class Control>
bool emitClickStep(Control *control, ClickTracker::Step step)
{
    switch (step) {
    case ClickTracker::Step::None:
        return false;
    case ClickTracker::Step::Pressed:
        emit control->pressed();
        return true;
    case ClickTracker::Step::Released:
        emit control->released();
        return true;
    case ClickTracker::Step::Clicked:
        emit control->released();
        emit control->clicked();
        return true;
    }
    return false;
}

}
