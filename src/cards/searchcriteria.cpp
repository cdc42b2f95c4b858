#include "cards/searchcriteria.h"

#include "cards/recordscan.h"
#include "platform/cp1252.h"
#include "platform/text.h"

#include <algorithm>
#include <iterator>

namespace calvetra {
namespace {

// Every place among the criteria is held by exactly one field.
constexpr bool criteriaArePlacedOnce()
{
    constexpr int places[] = {
#define CALVETRA_CRITERION_PLACE(member, width, offset, control, kind, label, title, gridWidth, sheetWidth, editable, \
                                 criterion, ...)                                                                   \
    criterion,
        CALVETRA_CARD_FIELDS(CALVETRA_CRITERION_PLACE)
#undef CALVETRA_CRITERION_PLACE
    };
    for (int place = 1; place <= kSearchCriteriaCount; ++place) {
        if (std::count(std::begin(places), std::end(places), place) != 1)
            return false;
    }
    return std::count(std::begin(places), std::end(places), 0) == kCardFieldCount - kSearchCriteriaCount;
}
static_assert(criteriaArePlacedOnce());

QByteArray numbered(const char *prefix, const CardField &field)
{
    return prefix + QByteArray::number(field.criterionNumber).rightJustified(2, '0');
}

// The record's code page maps every byte to one character and back, so a
// run of characters occurs in the decoded field exactly when its bytes occur
// in the stored ones; the fold touches A to Z only, in both.
bool containsFolded(QByteArrayView field, const QByteArray &needle)
{
    return indexOfAsciiFolded(field, needle) >= 0;
}

}

const std::array<const CardField *, kSearchCriteriaCount> &searchCriteriaFields()
{
    static const auto fields = [] {
        std::array<const CardField *, kSearchCriteriaCount> inOrder{};
        for (const CardField &f : cardFields()) {
            if (f.criterion > 0)
                inOrder[std::size_t(f.criterion - 1)] = &f;
        }
        return inOrder;
    }();
    return fields;
}

QString criterionCaption(const CardField &field)
{
    return field.titleText() + u':';
}

QByteArray criterionLabelName(const CardField &field)
{
    return numbered("lblCampo", field);
}

QByteArray criterionHighlightName(const CardField &field)
{
    return numbered("effCampo", field);
}

CardMatch::CardMatch(const std::vector<SearchCriterion> &criteria)
{
    for (const SearchCriterion &c : criteria) {
        // An edit holding nothing but blanks is not in use, and so cannot
        // make up for a criterion in use that fails.
        if (trimControls(c.text).isEmpty())
            continue;
        ++m_inUse;
        // A character that no record can hold: the criterion never matches.
        if (!fitsCp1252(c.text))
            continue;
        m_needles.push_back({c.field, encodeCp1252(lowerAsciiLetters(c.text))});
    }
}

bool CardMatch::listed(const RecordView &record) const
{
    // A criterion in use that can match nothing lists no card.
    if (int(m_needles.size()) < m_inUse)
        return false;
    for (const Needle &n : m_needles) {
        if (!containsFolded(record.bytes(*n.field), n.bytes))
            return false;
    }
    return true;
}

bool onWantList(const RecordView &record)
{
    static const CardField &flag = fieldOf(&TSchedaMoneta::Mancolista);
    return trimControls(record.text(flag)) == wantListYes();
}

}
