/*
 * Paints a widget-filling, possibly rounded rectangle from colours stored by its setters, each of
 * which schedules a repaint. Mouse moves are reported through the mouseMoved signal before the
 * base handler runs.
 */
#include "desktop/forms/gradientbox.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace calvetra {

GradientBox::GradientBox(QWidget *parent)
    : QWidget(parent)
{
}

void GradientBox::setFill(const QColor &color)
{
    setGradient(color, color);
}

void GradientBox::setGradient(const QColor &top, const QColor &bottom)
{
    m_top = top;
    m_bottom = bottom;
    update();
}

void GradientBox::setOutline(const QColor &color, int width)
{
    setOutlineGradient(color, color, width);
}

void GradientBox::setOutlineGradient(const QColor &top, const QColor &bottom, int width)
{
    m_outlineTop = top;
    m_outlineBottom = bottom;
    m_outlineWidth = width;
    update();
}

void GradientBox::setCornerRadius(qreal radius)
{
    m_radius = radius;
    update();
}

void GradientBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Antialiasing only for rounded corners keeps square edges crisp.
    painter.setRenderHint(QPainter::Antialiasing, m_radius > 0);
    QLinearGradient fill(0, 0, 0, height());
    fill.setColorAt(0, m_top);
    fill.setColorAt(1, m_bottom);

    // The pen straddles the path, so insetting by half its width keeps the outline inside the
    // widget. A width of 2 on a 100 x 40 box strokes the rectangle (1, 1, 98, 38).
    const qreal inset = m_outlineWidth / 2.0;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    if (m_outlineWidth > 0) {
        QLinearGradient outline(0, 0, 0, height());
        outline.setColorAt(0, m_outlineTop);
        outline.setColorAt(1, m_outlineBottom);
        painter.setPen(QPen(QBrush(outline), m_outlineWidth));
    } else {
        painter.setPen(Qt::NoPen);
    }
    painter.setBrush(fill);
    painter.drawRoundedRect(box, m_radius, m_radius);
}

void GradientBox::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMoved();
    QWidget::mouseMoveEvent(event);
}

}
