/*
 * Builds the program's fixed-geometry forms: fonts sized in pixels, windows sized and placed on a
 * screen, and controls made at given coordinates through the place template. Small QObject filters
 * keep children placed after resizes and turn left-button releases into handlers. Each filter is
 * parented to the widget it serves, so it dies with that widget. chainCommands reads the commands
 * placed here, so it sees only those already made and not hidden when it runs.
 */
#include "desktop/forms/formbuilder.h"

#include "desktop/forms/gradientbox.h"
#include "desktop/forms/palette.h"
#include "desktop/forms/picturebox.h"
#include "resources/pictures.h"

#include <QEvent>
#include <QMouseEvent>
#include <QGuiApplication>
#include <QHash>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

namespace calvetra {

QFont uiFont(const QString &family, int pixelSize, bool bold, bool underline)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

QFont defaultFont()
{
    return uiFont(QStringLiteral("Verdana"), 12);
}

void makeFixedDialog(QWidget *form, const QString &caption, int width, int height)
{
    form->setWindowTitle(caption);
    // CustomizeWindowHint with only the title hint leaves the title bar without minimise, maximise
    // and close buttons. The fixed-size hint keeps the frame from offering a resize.
    form->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    form->setFixedSize(width, height);
}

QScreen *screenOf(const QWidget *window)
{
    // A window not yet on any screen falls back to the primary one. With no screen at all, the
    // callers leave the window where it is.
    return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

void centreOnScreen(QWidget *window)
{
    const QScreen *screen = screenOf(window);
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    // The available geometry leaves out the task bar, so the window is centred in the usable area.
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

void centreOnOwner(QWidget *window)
{
    QWidget *owner = window->parentWidget();
    // A hidden owner gives no position to centre on, so the window goes to the middle of the
    // screen instead.
    if (!owner || !owner->isVisible()) {
        centreOnScreen(window);
        return;
    }
    QRect frame = window->frameGeometry();
    frame.moveCenter(owner->frameGeometry().center());
    window->move(frame.topLeft());
}

void showMaximised(QWidget *window)
{
    if (const QScreen *screen = screenOf(window))
        window->setGeometry(screen->availableGeometry());
    window->showMaximized();
}

namespace {
// Places a child again whenever its parent or the child itself is resized or shown.
class PlacingFilter : public QObject {
public:
    // The filter watches the parent, so the child must already have one. Being the child's QObject
    // child, the filter is deleted with it. It places the child once at once, before any event
    // arrives.
    PlacingFilter(QWidget *child, void (*placeChild)(QWidget *))
        : QObject(child), m_child(child), m_place(placeChild)
    {
        child->parentWidget()->installEventFilter(this);
        place();
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        // Returning false lets the watched widget handle the event as usual.
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            place();
        return false;
    }

    void place() { m_place(m_child); }

private:
    QWidget *m_child;
    void (*m_place)(QWidget *);
};

void centreInParent(QWidget *child)
{
    const QWidget *parent = child->parentWidget();
    // Halving is integer division: a 995 x 692 container in a 1016 x 713 form lands at (10, 10).
    child->move((parent->width() - child->width()) / 2, (parent->height() - child->height()) / 2);
}

void fillParent(QWidget *child)
{
    child->setGeometry(child->parentWidget()->rect());
}
}

namespace {
class LeftClickFilter : public QObject {
public:
    LeftClickFilter(QWidget *control, std::function<void()> handler)
        : QObject(control), m_handler(std::move(handler))
    {
        control->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        // Presses and other buttons pass on untouched. Only the left release calls the handler,
        // and it is consumed so the control does not act on it too.
        if (event->type() != QEvent::MouseButtonRelease
            || static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            return false;
        m_handler();
        return true;
    }

private:
    std::function<void()> m_handler;
};
}

void onLeftClick(QWidget *control, std::function<void()> handler)
{
    // The filter is the control's QObject child and is deleted with it, so nothing here keeps the
    // pointer.
    new LeftClickFilter(control, std::move(handler));
}

// The filter ends up watching both the parent and the child, so a child resized directly, as
// fitPhotoPanel does, is centred again.
void keepCentred(QWidget *child)
{
    // The child's own resize moves it too.
    child->installEventFilter(new PlacingFilter(child, centreInParent));
}

GradientBox *fillBackground(QWidget *form, const QColor &top, const QColor &bottom)
{
    auto *background = new GradientBox(form);
    background->setObjectName(QStringLiteral("bkgForm"));
    background->setGradient(top, bottom);
    // Lowered beneath the form's other children, so every control made afterwards paints over the
    // gradient.
    background->lower();
    new PlacingFilter(background, fillParent);
    return background;
}

QLabel *placeCaption(QWidget *parent, const QByteArray &name, const QString &caption, int x, int y,
                     const QFont *font)
{
    // Measuring a text shapes it; a caption's size depends only on its text
    // and font, the label being a plain one made here.
    static QHash<QString, QSize> sizes;
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    if (font)
        label->setFont(*font);
    label->move(x, y);
    // The key joins the font's key and the caption with a newline, so the same text in two fonts
    // is measured separately.
    const QString key = label->font().key() + u'\n' + caption;
    const auto known = sizes.constFind(key);
    if (known != sizes.cend()) {
        label->resize(*known);
    } else {
        label->adjustSize();
        // The cache is one static for every form and entries are never removed: each distinct
        // caption and font pair stays for the life of the process.
        sizes.insert(key, label->size());
    }
    return label;
}

QPushButton *placeButton(QWidget *parent, const char *name, const QRect &geometry, const QString &text,
                         const QFont *font, ButtonCursor cursor)
{
    auto *b = place<QPushButton>(parent, name, geometry.x(), geometry.y(), geometry.width(), geometry.height());
    b->setText(text);
    if (font)
        b->setFont(*font);
    if (cursor == ButtonCursor::Hand)
        b->setCursor(Qt::PointingHandCursor);
    b->setAutoDefault(false);
    return b;
}

QLabel *placeText(QWidget *parent, const char *name, int x, int y, const QString &text, const QColor &colour)
{
    auto *label = place<QLabel>(parent, name, x, y);
    label->setFont(defaultFont());
    label->setText(text);
    if (colour.isValid())
        label->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    // Sized after the font and text are set, so the label fits its final text.
    label->adjustSize();
    return label;
}

PhotoPanel makePhotoWindow(QWidget *form, const QString &caption, const QString &pressName)
{
    form->setWindowTitle(caption);
    form->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                         | Qt::WindowCloseButtonHint);
    form->resize(1016, 713);
    fillBackground(form, palette::kSteelBlue, Qt::white);

    auto *container = place<QWidget>(form, "panContainer", 0, 0, 995, 692);
    keepCentred(container);
    // The photo sits 13 pixels in from the container's left edge, and 13 + 969 + 13 = 995 leaves
    // the same margin on the right.
    auto *photo = place<Picture>(container, "imgFoto", 13, 11, 969, 669);
    keepCentred(photo);
    photo->setClickable(true);
    photo->setCursor(Qt::ArrowCursor);
    photo->setAccessibleName(pressName);
    return {container, photo};
}

void fitPhotoPanel(const QWidget *window, const PhotoPanel &panel)
{
    if (const QScreen *screen = screenOf(window)) {
        // The whole screen size is used, not the available area. On a 1920 x 1080 screen both
        // become 1860 x 990, and keepCentred then recentres each in its parent.
        const int w = screen->size().width();
        const int h = screen->size().height();
        panel.container->resize(w - 60, h - 90);
        panel.photo->resize(w - 60, h - 90);
    }
}

GradientBox *placeShape(QWidget *parent, const ShapeSpec &shape)
{
    const QRect &r = shape.geometry;
    auto *box = place<GradientBox>(parent, shape.name, r.x(), r.y(), r.width(), r.height());
    box->setGradient(shape.top, shape.bottom);
    if (shape.outline.isValid())
        box->setOutline(shape.outline);
    box->setCornerRadius(shape.cornerRadius);
    return box;
}

Picture *placePicture(QWidget *parent, const char *name, const QRect &geometry, const QString &picture)
{
    auto *p = place<Picture>(parent, name, geometry.x(), geometry.y(), geometry.width(), geometry.height());
    p->setSource(picturePath(picture));
    return p;
}

Picture *placeCommand(QWidget *parent, const char *name, const QRect &geometry, const QString &picture,
                      const QString &accessibleName)
{
    Picture *p = placePicture(parent, name, geometry, picture);
    p->setClickable(true);
    p->setAccessibleName(accessibleName);
    return p;
}

Picture *placeCommand(QWidget *parent, const char *name, const QRect &geometry, const QString &picture,
                      QLabel *statusLine, const QString &hint)
{
    Picture *p = placeCommand(parent, name, geometry, picture, hint);
    p->setMouseTracking(true);
    // The status line is the connection's context, so the connection ends when that label is
    // destroyed. The hint is copied into the lambda.
    QObject::connect(p, &Picture::mouseMoved, statusLine, [statusLine, hint] { statusLine->setText(hint); });
    return p;
}

void chainCommands(QWidget *form, QWidget *after)
{
    QList<Picture *> commands;
    for (Picture *p : form->findChildren<Picture *>()) {
        // Only commands that are not hidden and take Tab focus join the chain.
        if (p->isClickable() && !p->isHidden() && (p->focusPolicy() & Qt::TabFocus))
            commands.append(p);
    }
    // Positions are compared in form coordinates, because commands may sit in different
    // containers.
    const auto place = [form](const QWidget *w) { return QRect(w->mapTo(form, QPoint(0, 0)), w->size()); };
    std::stable_sort(commands.begin(), commands.end(),
                     [&](const QWidget *a, const QWidget *b) { return place(a).top() < place(b).top(); });
    // A row starts with the highest command not yet placed and holds every
    // command whose top lies above that one's bottom edge.
    QList<Picture *> ordered;
    for (qsizetype first = 0; first < commands.size();) {
        // QRect's bottom is top + height - 1. With a first command at top 10 and height 30 (bottom
        // 39), commands at tops 20 and 39 share its row and one at 40 starts the next. Each row is
        // then ordered by left edge.
        const int bottom = place(commands[first]).bottom();
        qsizetype end = first + 1;
        while (end < commands.size() && place(commands[end]).top() <= bottom)
            ++end;
        std::stable_sort(commands.begin() + first, commands.begin() + end,
                         [&](const QWidget *a, const QWidget *b) { return place(a).left() < place(b).left(); });
        ordered.append(commands.mid(first, end - first));
        first = end;
    }
    QWidget *previous = after;
    for (Picture *p : ordered) {
        // With no `after`, the first command keeps its existing place and the others follow it.
        if (previous)
            QWidget::setTabOrder(previous, p);
        previous = p;
    }
}

}
