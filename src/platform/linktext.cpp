/*
 * Makes a label act as a link: a left press emits pressed, the release emits released, and also
 * clicked when it lands inside the label. pairWith forwards a Picture's signals as the link's own,
 * so both act as one control.
 */
#include "platform/linktext.h"

#include "platform/formbuilder.h"
#include "platform/picture.h"

#include <QMouseEvent>

namespace calvetra {
namespace {
const QColor kAtRest(0x00, 0x00, 0x8B);
const QColor kPressed(0xFF, 0xA5, 0x00);
}

LinkText::LinkText(QWidget *parent)
    : QLabel(parent)
{
    setFont(uiFont(QStringLiteral("Tahoma"), 14, false, true));
    setCursor(Qt::PointingHandCursor);
    applyLook();
}

// Only the colour changes here; the mouse handlers never set m_pressed, so callers decide when the
// pressed look shows.
void LinkText::setPressedLook(bool pressed)
{
    m_pressed = pressed;
    applyLook();
}

QColor LinkText::currentColor() const
{
    return m_pressed ? kPressed : kAtRest;
}

void LinkText::pairWith(Picture *picture)
{
    picture->setClickable(true);
    connect(picture, &Picture::pressed, this, &LinkText::pressed);
    connect(picture, &Picture::released, this, &LinkText::released);
    connect(picture, &Picture::clicked, this, &LinkText::clicked);
}

void LinkText::applyLook()
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, currentColor());
    setPalette(p);
}

void LinkText::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_down = true;
        emit pressed();
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

void LinkText::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a release after a left press on this label counts; one outside the label emits released
    // but no clicked.
    if (m_down && event->button() == Qt::LeftButton) {
        m_down = false;
        emit released();
        if (rect().contains(event->position().toPoint()))
            emit clicked();
        event->accept();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

}
