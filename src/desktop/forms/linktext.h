#pragma once
#include "desktop/forms/clicktracker.h"

#include <QLabel>

namespace calvetra {

// A link text: Tahoma 14, underlined, dark blue at rest, orange while the
// mouse button is held down on it or on the picture beside it.
class LinkText : public QLabel {
    Q_OBJECT
public:
    explicit LinkText(QWidget *parent = nullptr);

    void setPressedLook(bool pressed);
    bool isPressedLook() const { return m_pressed; }
    QColor currentColor() const;

    // Makes a picture beside the link share its look and its click; the
    // picture, the command for the keyboard, is named by the link's text.
    void pairWith(class Picture *picture);

signals:
    void clicked();
    void pressed();
    void released();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void applyLook();
    bool m_pressed = false;
    ClickTracker m_click;
};

}
