#pragma once

class QWidget;

namespace calvetra {

// What assistive tools (screen readers, the desktop's accessibility bus) see
// of the forms: picture commands as push buttons with a press action, the
// program's windows as windows named by their caption, the summary lists'
// lines with the action a double-click has. Installed once per process as
// the application object is made; the picture's own constructor also makes
// sure of it.
void installAccessibleInterfaces();

// Keeps a control that is never shown (a focus holder) out of what
// assistive tools see of its window. The control must be a direct child of
// its window.
void hideFromAssistiveTools(QWidget *control);
bool isHiddenFromAssistiveTools(const QWidget *control);

}
