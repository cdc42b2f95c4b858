#pragma once
#include <QHash>
#include <QListView>
#include <QAccessible>

namespace calvetra {

// A list of text lines, one per row, whose lines have one action: what a
// double-click on a line does in its window. Enter on the current line runs
// it from the keyboard, and assistive tools see it as each line's press
// action.
class LineList : public QListView {
    Q_OBJECT
public:
    explicit LineList(QWidget *parent = nullptr);
    ~LineList() override;

    void setModel(QAbstractItemModel *model) override;

    int lineCount() const;
    // Selects the line and runs its action.
    void activateLine(int row);

    // The line's interface for assistive tools, made when first asked for
    // and dropped when the lines change.
    QAccessibleInterface *accessibleLine(int row) const;
    int rowOfAccessibleLine(const QAccessibleInterface *line) const;

signals:
    void lineActivated();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void forgetAccessibleLines();
    mutable QHash<int, QAccessible::Id> m_lines;
};

}
