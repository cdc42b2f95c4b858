#pragma once
#include "cards/cardlists.h"

#include <QAbstractListModel>
#include <QList>
#include <QStringList>
#include <vector>

namespace calvetra {

// The lines of a search or want list, one row per listed card, always in the
// lists' order (summaryLineBefore; equal lines in card order). A fill sorts
// once and replaces the rows in one step, so a list of 100,000 cards fills at
// once. Beside each line it keeps the line with A to Z as a to z, for the
// find, and the number of its card, for the reload.
class SummaryListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    void fill(std::vector<ListedCard> cards);
    void clear();

    const QStringList &lines() const { return m_lines; }
    const QStringList &loweredLines() const { return m_lowered; }
    ListedCard listed(int row) const;

private:
    QStringList m_lines;
    QStringList m_lowered;
    QList<int> m_cardNumbers;
};

}
