#include "browse/summarylistmodel.h"

#include "platform/text.h"

#include <algorithm>
#include <numeric>

namespace calvetra {

int SummaryListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant SummaryListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return m_lines.at(index.row());
    return QVariant();
}

void SummaryListModel::fill(std::vector<ListedCard> cards)
{
    // The lists' order is the UTF-16 order once a to z read as A to Z: with
    // that fold made once per line, the sort compares plain strings. The
    // cards come in file order, which the stable sort keeps among equal lines.
    std::vector<int> order(cards.size());
    std::iota(order.begin(), order.end(), 0);
    {
        QStringList keys;
        keys.reserve(qsizetype(cards.size()));
        for (const ListedCard &c : cards)
            keys << upperAsciiLetters(c.line);
        std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) { return keys.at(a) < keys.at(b); });
    }

    beginResetModel();
    m_lines.clear();
    m_lowered.clear();
    m_cardNumbers.clear();
    m_lines.reserve(qsizetype(cards.size()));
    m_lowered.reserve(qsizetype(cards.size()));
    m_cardNumbers.reserve(qsizetype(cards.size()));
    for (int i : order) {
        ListedCard &c = cards[std::size_t(i)];
        m_lowered << lowerAsciiLetters(c.line);
        m_lines << std::move(c.line);
        m_cardNumbers << c.cardNumber;
    }
    endResetModel();
}

void SummaryListModel::clear()
{
    beginResetModel();
    m_lines.clear();
    m_lowered.clear();
    m_cardNumbers.clear();
    endResetModel();
}

ListedCard SummaryListModel::listed(int row) const
{
    return {m_lines.at(row), m_cardNumbers.at(row)};
}

}
