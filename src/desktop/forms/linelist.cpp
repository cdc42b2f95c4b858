/*
 * Gives a list view's lines to assistive tools as interfaces made on demand, one per row. They are
 * registered with QAccessible and kept by row number in m_lines until a change of rows or of model
 * drops them all. A tool's press action and the Enter key both go through activateLine, which
 * makes the line current and selected and then emits lineActivated.
 */
#include "desktop/forms/linelist.h"

#include <QAccessibleActionInterface>
#include <QKeyEvent>
#include <QPointer>

namespace calvetra {
namespace {

// One line of a list, as assistive tools see it.
class LineInterface : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    LineInterface(LineList *list, int row)
        : m_list(list), m_row(row)
    {
    }

    int row() const { return m_row; }

    // The list is held by a guarded pointer. A line whose list is gone, or whose row lies past the
    // end, answers every query with empty values.
    bool isValid() const override { return m_list && m_list->model() && m_row < m_list->lineCount(); }
    // A line has no QObject of its own; tools reach the list through parent().
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_list ? m_list->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_list.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    void setText(QAccessible::Text, const QString &) override {}

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !isValid())
            return QString();
        return index().data(Qt::DisplayRole).toString();
    }

    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        const QRect r = m_list->visualRect(index());
        // The visual rectangle is in viewport coordinates, while assistive tools expect screen
        // coordinates.
        return QRect(m_list->viewport()->mapToGlobal(r.topLeft()), r.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid())
            return s;
        s.selectable = true;
        s.focusable = true;
        const QItemSelectionModel *selection = m_list->selectionModel();
        s.selected = selection->isSelected(index());
        s.focused = selection->currentIndex() == index();
        // A line scrolled out of the viewport is reported invisible, though it is still in the
        // model.
        s.invisible = !m_list->viewport()->rect().intersects(m_list->visualRect(index()));
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString &actionName) override
    {
        if (actionName == pressAction() && isValid())
            m_list->activateLine(m_row);
    }

    QStringList keyBindingsForAction(const QString &actionName) const override
    {
        return actionName == pressAction() ? QStringList{QStringLiteral("Return")} : QStringList();
    }

private:
    QModelIndex index() const { return m_list->model()->index(m_row, 0, m_list->rootIndex()); }

    QPointer<LineList> m_list;
    int m_row;
};

}

LineList::LineList(QWidget *parent)
    : QListView(parent)
{
}

LineList::~LineList()
{
    forgetAccessibleLines();
}

void LineList::setModel(QAbstractItemModel *model)
{
    // Dropping every connection from the old model to this list stops the old model's row changes
    // from clearing this list's interfaces.
    if (QAbstractItemModel *old = this->model())
        disconnect(old, nullptr, this, nullptr);
    // The old interfaces stand for rows of the old model, so they go before the new model is set.
    forgetAccessibleLines();
    QListView::setModel(model);
    if (!model)
        return;
    // A line's interface stands for a row number: any change of rows drops them all.
    connect(model, &QAbstractItemModel::modelReset, this, &LineList::forgetAccessibleLines);
    connect(model, &QAbstractItemModel::layoutChanged, this, &LineList::forgetAccessibleLines);
    connect(model, &QAbstractItemModel::rowsInserted, this, &LineList::forgetAccessibleLines);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &LineList::forgetAccessibleLines);
}

int LineList::lineCount() const
{
    return model() ? model()->rowCount(rootIndex()) : 0;
}

void LineList::activateLine(int row)
{
    const QModelIndex index = model() ? model()->index(row, 0, rootIndex()) : QModelIndex();
    if (!index.isValid())
        return;
    // ClearAndSelect leaves this line as both the only selection and the current index before the
    // signal, so handlers can read it from the selection model.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    emit lineActivated();
}

QAccessibleInterface *LineList::accessibleLine(int row) const
{
    if (row < 0 || row >= lineCount())
        return nullptr;
    // QAccessible owns registered interfaces and the map keeps only their ids, so repeated queries
    // for a row return the same interface.
    if (const auto known = m_lines.constFind(row); known != m_lines.cend())
        return QAccessible::accessibleInterface(*known);
    // The interface keeps a non-const list so that its action can call activateLine.
    auto *line = new LineInterface(const_cast<LineList *>(this), row);
    m_lines.insert(row, QAccessible::registerAccessibleInterface(line));
    return line;
}

int LineList::rowOfAccessibleLine(const QAccessibleInterface *line) const
{
    for (auto it = m_lines.cbegin(); it != m_lines.cend(); ++it) {
        // Searches linearly over the rows tools have asked about, returning -1 for an interface
        // not made here or already forgotten.
        if (QAccessible::accessibleInterface(it.value()) == line)
            return it.key();
    }
    return -1;
}

void LineList::forgetAccessibleLines()
{
    // Each id is deleted through QAccessible, which frees its interface along with its
    // registration.
    for (const QAccessible::Id id : std::as_const(m_lines))
        QAccessible::deleteAccessibleInterface(id);
    m_lines.clear();
}

void LineList::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter acts on the line the list shows as current, which is the one
        // a screen reader announced: the focus coming in by Tab makes the
        // first line current without selecting it. Without a current line it
        // does nothing, and never reaches the window.
        if (currentIndex().isValid() && !event->isAutoRepeat())
            activateLine(currentIndex().row());
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

}
