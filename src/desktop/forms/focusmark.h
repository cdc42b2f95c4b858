#pragma once

class QPainter;
class QRect;
class QWidget;

namespace calvetra {

// The focus mark is for keyboard users, as GTK's focus-visible and the web's
// :focus-visible have it: a window shows it once the focus has moved by a
// key in that window (Tab, Shift+Tab, a shortcut, a key that moves on to the
// next field), and hides it again when the window is shown anew or a mouse
// button is pressed in it. A window used with the mouse looks as drawn.
// The window attribute Qt::WA_KeyboardFocusChange holds the state, so the
// toolkit's own focus frames follow the same rule as the program's marks.
// Installed once per process as the application object is made.
void installFocusMarkRule();

// Whether the control has the focus and its window shows the mark.
bool showsFocusMark(const QWidget *control);

// The mark of a control that draws itself, inside its rectangle: a dark line
// outside a light one, so that one of the two stands out against whatever
// the control or the form shows there.
void paintFocusMark(QPainter &painter, const QRect &rect);

}
