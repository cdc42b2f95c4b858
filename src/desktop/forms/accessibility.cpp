/*
 * Gives Qt's accessibility layer custom interfaces for the program's widgets through one factory.
 * Qt asks the factory for each class name of an object, and it answers for pictures, line lists
 * and the program's own windows, or returns null to leave the object to Qt. Window interfaces
 * leave out any direct child marked by hideFromAssistiveTools, which stores a dynamic property on
 * the control. The factory is installed once, at application start-up or at the first explicit
 * call, whichever comes first.
 */
#include "desktop/forms/accessibility.h"

#include "desktop/forms/linelist.h"
#include "desktop/forms/picturebox.h"

#include <QAccessibleWidget>
#include <QCoreApplication>

namespace calvetra {
namespace {

// A dynamic property: a control that never had it set reads false in isHiddenFromAssistiveTools.
constexpr const char *kHiddenProperty = "calvetraHiddenFromAssistiveTools";

// A picture: a push button when it acts as one, else a graphic.
class PictureInterface : public QAccessibleWidget {
public:
    explicit PictureInterface(Picture *picture)
        : QAccessibleWidget(picture)
    {
    }

    QAccessible::Role role() const override
    {
        // Asked afresh at every query, so a picture that becomes clickable or stops being so
        // changes role without any notification of its own.
        return picture()->isClickable() ? QAccessible::PushButton : QAccessible::Graphic;
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        // Prepended so that press comes first among the actions, and offered only while the
        // picture can actually be pressed.
        if (picture()->isClickable() && picture()->isEnabled())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString &actionName) override
    {
        if (actionName == pressAction())
            picture()->click();
        else
            QAccessibleWidget::doAction(actionName);
    }

    QStringList keyBindingsForAction(const QString &actionName) const override
    {
        if (actionName == pressAction() && picture()->isClickable())
            return {QStringLiteral("Space"), QStringLiteral("Return")};
        return QAccessibleWidget::keyBindingsForAction(actionName);
    }

private:
    // The cast holds because interfaceFor makes this interface only for objects of the Picture
    // class.
    Picture *picture() const { return static_cast<Picture *>(widget()); }
};

// A window of the program, named by its caption, without the controls that
// are kept from assistive tools.
class WindowInterface : public QAccessibleWidget {
public:
    explicit WindowInterface(QWidget *window)
        : QAccessibleWidget(window, QAccessible::Window)
    {
    }

    // childCount, child and indexOfChild all rebuild the same filtered list, so their indices
    // always agree even after a control is hidden.
    int childCount() const override { return int(exposedChildren().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const QList<QAccessibleInterface *> children = exposedChildren();
        return index >= 0 && index < children.size() ? children.at(index) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Gives -1 for a child that is hidden or not in this window.
        return int(exposedChildren().indexOf(const_cast<QAccessibleInterface *>(child)));
    }

private:
    QList<QAccessibleInterface *> exposedChildren() const
    {
        QList<QAccessibleInterface *> children;
        for (int i = 0, n = QAccessibleWidget::childCount(); i < n; ++i) {
            QAccessibleInterface *child = QAccessibleWidget::child(i);
            if (!child)
                continue;
            QObject *object = child->object();
            // Only direct children are checked, which is why a hidden control must be a direct
            // child of its window; objects that are not widgets are always kept.
            if (object && object->isWidgetType() && isHiddenFromAssistiveTools(static_cast<QWidget *>(object)))
                continue;
            children.append(child);
        }
        return children;
    }
};

// A list of lines: its lines are its children.
class LineListInterface : public QAccessibleWidget {
public:
    explicit LineListInterface(LineList *list)
        : QAccessibleWidget(list, QAccessible::List)
    {
    }

    int childCount() const override { return list()->lineCount(); }
    QAccessibleInterface *child(int index) const override { return list()->accessibleLine(index); }
    int indexOfChild(const QAccessibleInterface *child) const override { return list()->rowOfAccessibleLine(child); }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        // Qt passes screen coordinates, while indexAt expects viewport coordinates.
        const QPoint inViewport = list()->viewport()->mapFromGlobal(QPoint(x, y));
        const QModelIndex index = list()->indexAt(inViewport);
        return index.isValid() ? child(index.row()) : nullptr;
    }

private:
    LineList *list() const { return static_cast<LineList *>(widget()); }
};

// Returning null lets Qt try the next class name up the hierarchy, or fall back to its own
// interfaces.
QAccessibleInterface *interfaceFor(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    // Matched by exact class name, so the cast below relies on the object really being that class.
    if (className == QLatin1String(Picture::staticMetaObject.className()))
        return new PictureInterface(static_cast<Picture *>(widget));
    if (className == QLatin1String(LineList::staticMetaObject.className()))
        return new LineListInterface(static_cast<LineList *>(widget));
    // Asked for the most derived class first: a window class of the program.
    if (widget->isWindow() && className.startsWith(QLatin1String("calvetra::")))
        return new WindowInterface(widget);
    return nullptr;
}

}

void installAccessibleInterfaces()
{
    // The Picture constructor and the start-up hook both call this, and the flag keeps the factory
    // from being installed twice.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(interfaceFor);
}

void hideFromAssistiveTools(QWidget *control)
{
    control->setProperty(kHiddenProperty, true);
}

bool isHiddenFromAssistiveTools(const QWidget *control)
{
    return control->property(kHiddenProperty).toBool();
}

// Runs as the application object is constructed, before any window exists.
Q_COREAPP_STARTUP_FUNCTION(installAccessibleInterfaces)

}
