#pragma once
#include <QColor>
#include <QWidget>

namespace calvetra {

// A rectangle painted with a solid fill or a vertical gradient, with an
// optional outline that may itself be a vertical gradient. Backgrounds,
// boxes and focus highlights of the forms are drawn with it.
class GradientBox : public QWidget {
    Q_OBJECT
public:
    explicit GradientBox(QWidget *parent = nullptr);

    void setFill(const QColor &color);
    void setGradient(const QColor &top, const QColor &bottom);
    void setOutline(const QColor &color, int width = 1);
    void setOutlineGradient(const QColor &top, const QColor &bottom, int width = 1);
    void setCornerRadius(qreal radius);

    QColor topColor() const { return m_top; }
    QColor bottomColor() const { return m_bottom; }

signals:
    void mouseMoved();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QColor m_top = Qt::white;
    QColor m_bottom = Qt::white;
    QColor m_outlineTop;
    QColor m_outlineBottom;
    int m_outlineWidth = 0;
    qreal m_radius = 0;
};

}
