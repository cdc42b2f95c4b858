#pragma once
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>

class QPushButton;
class QScreen;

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

// The screen a window is on, or the primary one before it is on any.
QScreen *screenOf(const QWidget *window);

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
class Picture;

// Calls the handler when the left mouse button is released over the control
// (a panel that acts as a button).
void onLeftClick(QWidget *control, std::function<void()> handler);

// Paints the whole client area of a form with a vertical gradient, following its size.
GradientBox *fillBackground(QWidget *form, const QColor &top, const QColor &bottom);

// A shape of a form: a rectangle with a vertical gradient (top and bottom
// alike for a plain fill), an optional outline and rounded corners.
struct ShapeSpec {
    const char *name;
    QRect geometry;
    QColor top, bottom;
    QColor outline = QColor(); // none when invalid
    qreal cornerRadius = 0;
};
GradientBox *placeShape(QWidget *parent, const ShapeSpec &shape);

// A picture of the program's own drawings, by its picture name.
Picture *placePicture(QWidget *parent, const char *name, const QRect &geometry, const QString &picture);

// A picture that acts as a command button: the hand cursor, a stop of the
// Tab chain, Space and Enter, and for assistive tools a push button called
// `accessibleName` (its caption).
Picture *placeCommand(QWidget *parent, const char *name, const QRect &geometry, const QString &picture,
                      const QString &accessibleName);

// A command that, while the mouse moves over it, shows its hint in the
// form's status line; the hint is its name for assistive tools too.
Picture *placeCommand(QWidget *parent, const char *name, const QRect &geometry, const QString &picture,
                      QLabel *statusLine, const QString &hint);

// A push button with its caption, in `font` when given, else in its
// parent's. It is never the form's default button, so Enter in another
// control presses nothing.
enum class ButtonCursor { Hand, Inherited };
QPushButton *placeButton(QWidget *parent, const char *name, const QRect &geometry, const QString &text,
                         const QFont *font = nullptr, ButtonCursor cursor = ButtonCursor::Hand);

// A line of text in the forms' default font, as large as its text, in
// `colour` when given.
QLabel *placeText(QWidget *parent, const char *name, int x, int y, const QString &text,
                  const QColor &colour = QColor());

// The form of a photo shown full screen (the zoom, the slide show): a
// window of 1016 x 713 with the title bar's buttons on a steel-blue to
// white background, and in it a container holding the photo, both kept
// centred; the photo takes clicks and keeps the arrow cursor. `pressName`
// names the photo for assistive tools by what pressing it does.
struct PhotoPanel {
    QWidget *container;
    Picture *photo;
};
PhotoPanel makePhotoWindow(QWidget *form, const QString &caption, const QString &pressName);

// Sizes the container and the photo to the screen the window is on, less
// a margin for the title bar and the task bar.
void fitPhotoPanel(const QWidget *window, const PhotoPanel &panel);

// Puts a form's visible picture commands into its Tab chain right after
// `after` (or, when null, only among themselves), in reading order: row by
// row from the top, left to right within a row.
void chainCommands(QWidget *form, QWidget *after = nullptr);

// A field's caption: a plain label at (x, y) as large as its text, in
// `font` when given, else in its parent's. The same caption in the same font
// (the ten card editors share theirs) is measured once.
QLabel *placeCaption(QWidget *parent, const QByteArray &name, const QString &caption, int x, int y,
                     const QFont *font = nullptr);

// A field with its caption above it ("lbl" + the field's name after its
// three-letter kind), the caption's top edge `gap` pixels over the field;
// the caption names the field for assistive tools.
template <class W>
W *placeLabelled(QWidget *parent, const char *name, const QString &caption, const QRect &geometry, int gap = 17,
                 const QFont *captionFont = nullptr)
{
    QLabel *label = caption.isEmpty() ? nullptr
                                      : placeCaption(parent, QByteArray("lbl") + (name + 3), caption, geometry.x(),
                                                     geometry.y() - gap, captionFont);
    W *field = place<W>(parent, name, geometry.x(), geometry.y(), geometry.width(), geometry.height());
    if (label)
        label->setBuddy(field);
    return field;
}

}
