#pragma once
#include "cards/cardlists.h"

#include <QAbstractListModel>

namespace calvetra {

// The lines of a search or want list behind the list view, one row per
// listed card, always in the lists' order. A fill sorts once and replaces
// the rows in one step, so a list of 100,000 cards fills at once.
class SummaryListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    void fill(SummaryLines lines);
    void clear();

    const SummaryLines &summary() const { return m_lines; }
    QStringList lines() const { return m_lines.lines(); }
    ListedCard listed(int row) const { return m_lines.listed(row); }

private:
    SummaryLines m_lines;
};

}
