/*
 * Draws a link text whose colour follows its pressed state. Mouse presses and releases go through
 * a ClickTracker, which emits pressed, released and clicked. A paired picture forwards its own
 * three signals into these, so the picture and the text act as one control.
 */
#include "desktop/forms/linktext.h"

#include "desktop/forms/formbuilder.h"
#include "desktop/forms/palette.h"
#include "desktop/forms/picturebox.h"

#include <QMouseEvent>

namespace calvetra {

LinkText::LinkText(QWidget *parent)
    : QLabel(parent)
{
    setFont(uiFont(QStringLiteral("Tahoma"), 14, false, true));
    setCursor(Qt::PointingHandCursor);
    // Run once here so the label has the resting colour from the start, before any press.
    applyLook();
}

void LinkText::setPressedLook(bool pressed)
{
    m_pressed = pressed;
    applyLook();
}

QColor LinkText::currentColor() const
{
    // The only two colours a link shows; m_pressed picks between them.
    return m_pressed ? palette::kLinkPressed : palette::kLinkBlue;
}

void LinkText::pairWith(Picture *picture)
{
    picture->setClickable(true);
    // Uses the link's text as it is now; a later setText on the link does not rename the picture.
    picture->setAccessibleName(text());
    // Signal-to-signal connections: the picture's press, release and click are re-emitted by the
    // link, so anything connected to the link also hears the picture.
    connect(picture, &Picture::pressed, this, &LinkText::pressed);
    connect(picture, &Picture::released, this, &LinkText::released);
    connect(picture, &Picture::clicked, this, &LinkText::clicked);
}

void LinkText::applyLook()
{
    // QLabel draws its text in the palette's WindowText colour, so the colour is changed on a copy
    // of the palette and the copy is applied.
    QPalette p = palette();
    p.setColor(QPalette::WindowText, currentColor());
    setPalette(p);
}

void LinkText::mousePressEvent(QMouseEvent *event)
{
    // When emitClickStep returns false, the event goes on to QLabel's own handling.
    if (!emitClickStep(this, m_click.press(event)))
        QLabel::mousePressEvent(event);
}

void LinkText::mouseReleaseEvent(QMouseEvent *event)
{
    if (!emitClickStep(this, m_click.release(this, event)))
        QLabel::mouseReleaseEvent(event);
}

}
