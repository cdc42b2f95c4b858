#pragma once
#include "desktop/forms/clicktracker.h"

#include <QImage>
#include <QWidget>

namespace calvetra {

// A picture of a form: one of the program's own drawings (a resource) or an
// image such as a coin photo, drawn to fit the control keeping its
// proportions. A picture that acts as a button emits clicked(), for the
// mouse and, once the Tab key has given it the focus, for Space and Enter;
// it then shows the focus mark, as its window shows focus marks (focusmark.h).
class Picture : public QWidget {
    Q_OBJECT
public:
    explicit Picture(QWidget *parent = nullptr);
    ~Picture() override;

    // One of the program's drawings, by resource path.
    void setSource(const QString &resourcePath);
    QString source() const { return m_source; }

    // A photo; the control keeps its own copy (shared until either side changes it).
    void setImage(const QImage &image);
    // What the control shows, as an image of the control's size when it shows a drawing.
    QImage image() const;
    bool hasImage() const { return !m_image.isNull(); }
    // The control's size in the screen's own pixels: the size a photo for it
    // is best decoded at.
    QSize pixelSize() const;

    // A clickable picture takes the focus from the Tab key only: a mouse
    // click leaves the focus where it was.
    void setClickable(bool clickable);
    bool isClickable() const { return m_clickable; }
    // Runs the command as a click does (assistive tools' press action).
    void click();

signals:
    void clicked();
    void pressed();
    void released();
    void mouseMoved();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QString m_source;
    QImage m_image;
    QImage m_fitted; // m_image scaled to the control in screen pixels, made once per size
    bool m_clickable = false;
    ClickTracker m_click;
};

}
