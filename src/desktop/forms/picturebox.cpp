#include "desktop/forms/picturebox.h"

#include "desktop/forms/accessibility.h"
#include "desktop/forms/drawingcache.h"
#include "desktop/forms/focusmark.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace calvetra {

Picture::Picture(QWidget *parent)
    : QWidget(parent)
{
    installAccessibleInterfaces();
    installFocusMarkRule();
}

Picture::~Picture() = default;

void Picture::setSource(const QString &resourcePath)
{
    // The drawing is read and rendered when it is first shown, once for
    // every control that shows it at this size.
    m_source = resourcePath;
    m_image = QImage();
    update();
}

void Picture::setImage(const QImage &image)
{
    // QImage shares pixels until one side writes, so this is a copy in effect
    // without the cost of duplicating the pixels.
    m_image = image;
    m_fitted = QImage();
    m_source.clear();
    update();
}

QImage Picture::image() const
{
    if (!m_image.isNull())
        return m_image;
    const QImage drawn = drawings::rendered(m_source, size());
    if (!drawn.isNull())
        return drawn;
    QImage empty(size(), QImage::Format_ARGB32_Premultiplied);
    empty.fill(Qt::transparent);
    return empty;
}

QSize Picture::pixelSize() const
{
    return (QSizeF(size()) * devicePixelRatioF()).toSize();
}

void Picture::setClickable(bool clickable)
{
    m_clickable = clickable;
    setFocusPolicy(clickable ? Qt::TabFocus : Qt::NoFocus);
    if (clickable)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void Picture::click()
{
    if (m_clickable && isEnabled())
        emit clicked();
}

void Picture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!m_image.isNull()) {
        // Scaled once per size, not at every paint, and in screen pixels, so
        // a photo decoded for the control is drawn as it is.
        const QSize fitted = m_image.size().scaled(size(), Qt::KeepAspectRatio);
        const QSize pixels = m_image.size().scaled(pixelSize(), Qt::KeepAspectRatio);
        if (m_fitted.size() != pixels) {
            m_fitted = m_image.size() == pixels
                           ? m_image
                           : m_image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        QRect target(QPoint(0, 0), fitted);
        target.moveCenter(rect().center());
        painter.drawImage(target, m_fitted);
    } else if (const QImage drawn = drawings::rendered(m_source, size(), devicePixelRatioF()); !drawn.isNull()) {
        painter.drawImage(QPointF(0, 0), drawn);
    }
    if (m_clickable && showsFocusMark(this))
        paintFocusMark(painter, rect());
}

void Picture::mousePressEvent(QMouseEvent *event)
{
    if (!(m_clickable && emitClickStep(this, m_click.press(event))))
        QWidget::mousePressEvent(event);
}

void Picture::mouseReleaseEvent(QMouseEvent *event)
{
    if (!(m_clickable && emitClickStep(this, m_click.release(this, event))))
        QWidget::mouseReleaseEvent(event);
}

void Picture::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool activates = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
    if (m_clickable && activates && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (!event->isAutoRepeat())
            click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Picture::focusInEvent(QFocusEvent *event)
{
    update();
    QWidget::focusInEvent(event);
}

void Picture::focusOutEvent(QFocusEvent *event)
{
    update();
    QWidget::focusOutEvent(event);
}

void Picture::mouseMoveEvent(QMouseEvent *event)
{
    // Taken here, so the move does not also reach the background behind.
    emit mouseMoved();
    event->accept();
}

}
