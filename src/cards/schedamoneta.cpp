/*
 * Builds the card field table from the field macro list and codes a card to and from its fixed
 * 3224-byte record. cardFields holds one row per field in record order, and descriptiveFields and
 * exportedFields are leading slices of it. The compile-time checks below guarantee those slices by
 * requiring the descriptive and exported fields to come first. encode and decode walk the same
 * table, so each field's offset and width govern both directions: a length byte, then up to width
 * Windows-1252 bytes.
 */
#include "cards/schedamoneta.h"

#include "platform/cp1252.h"
#include "platform/text.h"

#include <cassert>

namespace calvetra {

const std::array<CardField, kCardFieldCount> &cardFields()
{
#define CALVETRA_FIELD_ROW(member, width, offset, control, kind, label, title, gridWidth, sheetWidth, editable, \
                           criterion, criterionNumber)                                                        \
    {#member, width, offset, &TSchedaMoneta::member, #control, FieldKind::kind, label, title, gridWidth,      \
     sheetWidth, editable, criterion, criterionNumber},
    // Built once on first call, so the returned reference and pointers to its rows stay valid for
    // the rest of the run.
    static const std::array<CardField, kCardFieldCount> fields = {{CALVETRA_CARD_FIELDS(CALVETRA_FIELD_ROW)}};
#undef CALVETRA_FIELD_ROW
    return fields;
}

std::span<const CardField, kDescriptiveFieldCount> descriptiveFields()
{
    // A leading slice only: descriptiveFirst below checks at compile time that the first 25 rows
    // are exactly the Edit and Combo fields.
    return std::span<const CardField, kCardFieldCount>(cardFields()).first<kDescriptiveFieldCount>();
}

std::span<const CardField, kExportedFieldCount> exportedFields()
{
    return std::span<const CardField, kCardFieldCount>(cardFields()).first<kExportedFieldCount>();
}

namespace {
// The layout's own promises, checked where the table is compiled: the
// fields follow one another without gaps, the descriptive ones first.
constexpr bool recordIsPacked()
{
    constexpr int widths[] = {
#define CALVETRA_FIELD_WIDTH(member, width, ...) width,
        CALVETRA_CARD_FIELDS(CALVETRA_FIELD_WIDTH)
#undef CALVETRA_FIELD_WIDTH
    };
    constexpr int offsets[] = {
#define CALVETRA_FIELD_OFFSET(member, width, offset, ...) offset,
        CALVETRA_CARD_FIELDS(CALVETRA_FIELD_OFFSET)
#undef CALVETRA_FIELD_OFFSET
    };
    int next = 0;
    for (int i = 0; i < kCardFieldCount; ++i) {
        if (offsets[i] != next)
            return false;
        // Each field takes its length byte plus its width: Descrizione at 0 with width 120 puts
        // Codice at 121, and Desc03 at 2973 with width 250 ends at exactly 3224.
        next += widths[i] + 1;
    }
    return next <= TSchedaMoneta::RecordSize;
}
static_assert(recordIsPacked());

constexpr bool descriptiveFirst()
{
    constexpr FieldKind kinds[] = {
#define CALVETRA_FIELD_KIND(member, width, offset, control, kind, ...) FieldKind::kind,
        CALVETRA_CARD_FIELDS(CALVETRA_FIELD_KIND)
#undef CALVETRA_FIELD_KIND
    };
    static_assert(std::size(kinds) == kCardFieldCount);
    for (int i = 0; i < kCardFieldCount; ++i) {
        const bool descriptive = kinds[i] == FieldKind::Edit || kinds[i] == FieldKind::Combo;
        if (descriptive != (i < kDescriptiveFieldCount))
            return false;
    }
    return true;
}
static_assert(descriptiveFirst());

constexpr bool exportedFirst()
{
    constexpr int widths[] = {
#define CALVETRA_SHEET_WIDTH(member, width, offset, control, kind, label, title, gridWidth, sheetWidth, ...) sheetWidth,
        CALVETRA_CARD_FIELDS(CALVETRA_SHEET_WIDTH)
#undef CALVETRA_SHEET_WIDTH
    };
    for (int i = 0; i < kCardFieldCount; ++i) {
        // A field is exported when it has a sheet width, and those fields must lead the table for
        // exportedFields to slice them.
        if ((widths[i] > 0) != (i < kExportedFieldCount))
            return false;
    }
    return true;
}
static_assert(exportedFirst());
}

QString wantListYes()
{
    return QStringLiteral("Sì");
}

QString wantListNo()
{
    return QStringLiteral("No");
}

namespace {
QByteArray bytesForField(const QString &value, int width)
{
    // Cut after coding, so the width counts the record's own one-byte characters.
    QByteArray bytes = encodeCp1252(trimControls(value));
    bytes.truncate(width);
    return bytes;
}
}

QByteArray TSchedaMoneta::encode() const
{
    QByteArray record(RecordSize, '\0');
    for (const CardField &f : cardFields()) {
        const QByteArray bytes = bytesForField(this->*f.member, f.width);
        // The length fits one byte because no width exceeds 250; replace keeps the record's size,
        // and bytes past the value stay zero.
        record[f.offset] = char(bytes.size());
        record.replace(f.offset + 1, bytes.size(), bytes);
    }
    assert(record.size() == RecordSize);
    return record;
}

TSchedaMoneta TSchedaMoneta::decode(QByteArrayView record)
{
    assert(record.size() == RecordSize);
    TSchedaMoneta card;
    for (const CardField &f : cardFields()) {
        // A corrupt length byte is clamped: 200 in Codice, whose width is 30, reads just its 30
        // bytes, never into the next field.
        const int length = std::min<int>(static_cast<unsigned char>(record[f.offset]), f.width);
        card.*f.member = decodeCp1252(record.sliced(f.offset + 1, length));
    }
    return card;
}

}
