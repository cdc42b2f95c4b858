/*
 * Captures the owner window and its focus control in guarded pointers on construction and restores
 * them in the destructor. An instance must therefore live across the modal call and be destroyed
 * after the modal window closes.
 */
#include "desktop/forms/keyboardreturn.h"

#include <QApplication>

namespace calvetra {

KeyboardReturn::KeyboardReturn(QWidget *parent) : m_owner(parent ? parent->window() : QApplication::activeWindow())
{
    if (!m_owner)
        return;
    QWidget *focus = QApplication::focusWidget();
    // The application's focus widget counts only if it lies in the owner; otherwise the owner's
    // remembered focus widget is used.
    m_focus = focus && focus->window() == m_owner ? focus : m_owner->focusWidget();
}

KeyboardReturn::~KeyboardReturn()
{
    if (!m_owner || !m_owner->isVisible() || m_owner->isMinimized())
        return;
    // A modal window still open above the owner keeps the keyboard.
    const QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != m_owner)
        return;
    if (m_focus && m_focus->window() == m_owner && m_focus->isVisible() && m_focus->isEnabled())
        m_focus->setFocus(Qt::ActiveWindowFocusReason);
    m_owner->activateWindow();
}

}
