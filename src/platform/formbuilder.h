#pragma once
#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

namespace calvetra {

// Font sizes of the forms are in pixels.
QFont uiFont(const QString &family, int pixelSize, bool bold = false, bool underline = false);

// The default text of the forms: Verdana, 12 pixels.
QFont defaultFont();

// Creates a control of a form with its name and geometry; a size of -1 keeps
// the control's own size hint.
template <class W>
W *place(QWidget *parent, const char *name, int x, int y, int width = -1, int height = -1)
{
    auto *w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    if (width < 0 || height < 0) {
        w->adjustSize();
        w->move(x, y);
    } else {
        w->setGeometry(x, y, width, height);
    }
    return w;
}

// Gives a top-level form a fixed client size, a caption, and no buttons in its title bar.
void makeFixedDialog(QWidget *form, const QString &caption, int width, int height);

// Centres a top-level window on the screen, or on its owner when it has one.
void centreOnScreen(QWidget *window);
void centreOnOwner(QWidget *window);

// Shows a window maximised; without a window manager to do it, it takes the
// whole available screen itself.
void showMaximised(QWidget *window);

// Centres a child (the forms' container) in its parent and keeps it there.
void keepCentred(QWidget *child);

}

namespace calvetra {
class GradientBox;
// Paints the whole client area of a form with a vertical gradient, following its size.
GradientBox *fillBackground(QWidget *form, const QColor &top, const QColor &bottom);
}
