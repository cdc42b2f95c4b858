/*
 * A flat list model over SummaryLines: a row's display and accessible text is its line, and fill
 * and clear replace all rows through one model reset.
 */
#include "browse/summarylistmodel.h"

namespace calvetra {

int SummaryListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: no row has children.
    return parent.isValid() ? 0 : m_lines.size();
}

QVariant SummaryListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return m_lines.line(index.row());
    return QVariant();
}

void SummaryListModel::fill(SummaryLines lines)
{
    // Sorted before the reset begins, so the views keep the old rows during the sort.
    lines.sort();
    beginResetModel();
    m_lines = std::move(lines);
    endResetModel();
}

void SummaryListModel::clear()
{
    beginResetModel();
    m_lines = SummaryLines();
    endResetModel();
}

}
