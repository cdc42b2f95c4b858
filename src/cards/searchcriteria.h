#pragma once
#include "cards/schedamoneta.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <vector>

namespace calvetra {

class RecordView;

// The search window's criteria, taken from the field table: the fields that
// have a place among them, in that place's order (the window's tab stops, its
// Enter cycle and the order of the count). A criterion's edit is named after
// its field's control, its caption is the field's title and a colon, and its
// label and highlight carry its criterion number (lblCampo01, effCampo01).
inline constexpr int kSearchCriteriaCount = 10;
const std::array<const CardField *, kSearchCriteriaCount> &searchCriteriaFields();
QString criterionCaption(const CardField &field);
QByteArray criterionLabelName(const CardField &field);
QByteArray criterionHighlightName(const CardField &field);

// What one criterion edit of the search asks of its field.
struct SearchCriterion {
    const CardField *field;
    QString text; // as typed
};

// The search's test of a card: a criterion is in use when its trimmed text
// is not empty, and matches when its text, with A to Z read as a to z and
// otherwise as typed (blanks included), occurs in its field read the same
// way. A card is listed when every criterion in use matches; with none in
// use every card is.
class CardMatch {
public:
    explicit CardMatch(const std::vector<SearchCriterion> &criteria);

    int criteriaInUse() const { return m_inUse; }
    bool listed(const RecordView &record) const;

private:
    struct Needle {
        const CardField *field;
        QByteArray bytes; // the criterion in the record's code page, a to z for A to Z
    };
    std::vector<Needle> m_needles; // the criteria in use that can match at all
    int m_inUse = 0;
};

// The want list: the cards whose trimmed want-list flag is "Sì", exactly.
bool onWantList(const RecordView &record);

}
