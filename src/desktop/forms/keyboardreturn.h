#pragma once
#include <QPointer>
#include <QWidget>

namespace calvetra {

// Around a modal run: once the modal window has closed, hands the keyboard
// back to the window it was opened over (the parent's window, or the active
// one without a parent) and to the control that had the focus there.
// Nothing else does it without a window manager, and a file dialog accepted
// by Enter while its name completer is open leaves that window inactive
// even under one: the keys would then reach no window at all.
class KeyboardReturn {
public:
    explicit KeyboardReturn(QWidget *parent);
    ~KeyboardReturn();
    KeyboardReturn(const KeyboardReturn &) = delete;
    KeyboardReturn &operator=(const KeyboardReturn &) = delete;

private:
    QPointer<QWidget> m_owner;
    QPointer<QWidget> m_focus;
};

}
