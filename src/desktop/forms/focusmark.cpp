/*
 * Keeps each window's Qt::WA_KeyboardFocusChange attribute current from one event filter on the
 * application object, which sees every object's events before they do. Showing a window or
 * pressing a mouse button in it clears the attribute, and a focus change made by a key sets it.
 * Controls that draw themselves read the state through showsFocusMark and draw their mark with
 * paintFocusMark.
 */
#include "desktop/forms/focusmark.h"

#include "desktop/forms/palette.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace calvetra {
namespace {

void showMarkIn(QWidget *window, bool shown)
{
    // Leaving early when nothing changes spares a repaint of the focus widget on every mouse
    // press.
    if (window->testAttribute(Qt::WA_KeyboardFocusChange) == shown)
        return;
    window->setAttribute(Qt::WA_KeyboardFocusChange, shown);
    // Only the focus widget draws a mark, so only it needs repainting when the state flips.
    if (QWidget *focus = window->focusWidget())
        focus->update();
}

bool movedByKey(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
}

class FocusMarkRule : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            if (watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow())
                showMarkIn(static_cast<QWidget *>(watched), false);
            break;
        // The press may land on any child, so the state is cleared on the window that holds it.
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (watched->isWidgetType())
                showMarkIn(static_cast<QWidget *>(watched)->window(), false);
            break;
        case QEvent::FocusIn: {
            // Seen before the control's own handler, which repaints it. A
            // dialog being shown sends its focus widget, or itself, a focus
            // event "by Tab" that moves nothing: only a control that has the
            // focus counts.
            auto *control = watched->isWidgetType() ? static_cast<QWidget *>(watched) : nullptr;
            if (control && control->hasFocus() && movedByKey(static_cast<QFocusEvent *>(event)->reason()))
                control->window()->setAttribute(Qt::WA_KeyboardFocusChange);
            break;
        }
        default:
            break;
        }
        return false;
    }
};

}

void installFocusMarkRule()
{
    // The rule is parented to the application, so it dies with it and the guard turns null. A
    // later application then gets its own rule, while repeated calls on one application add
    // nothing.
    static QPointer<QObject> rule;
    QCoreApplication *application = QCoreApplication::instance();
    if (rule || !application)
        return;
    rule = new FocusMarkRule(application);
    application->installEventFilter(rule);
}

bool showsFocusMark(const QWidget *control)
{
    return control->hasFocus() && control->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void paintFocusMark(QPainter &painter, const QRect &rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(palette::kFocusDark, 1));
    // A one-pixel pen without antialiasing strokes one pixel wider and taller than the rectangle,
    // hence the -1. For a 20 x 10 rectangle, the dark line covers pixels 0..19 by 0..9 and the
    // light one covers 1..18 by 1..8.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.setPen(QPen(palette::kFocusLight, 1));
    painter.drawRect(rect.adjusted(1, 1, -2, -2));
    painter.restore();
}

Q_COREAPP_STARTUP_FUNCTION(installFocusMarkRule)

}
