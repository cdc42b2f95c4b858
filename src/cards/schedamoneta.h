#pragma once
#include <QByteArray>
#include <QString>
#include <array>
#include <span>

namespace calvetra {

// How the card editor holds a field: a text edit, a combo edit, the want-list
// check box or a hidden label (the attachments, which their own window edits).
enum class FieldKind { Edit, Combo, Check, Hidden };

// The card's 32 fields in record order: the one description of a card's
// fields, from which the record coding, the card editor's controls, the card
// report's memos, the export's columns and the search's criteria are all
// derived.
//   F(member, width, offset, control, kind, label, title, gridWidth, sheetWidth, editable, criterion,
//     criterionNumber)
// member: the record's field; width: in characters, one byte each; offset: of
// the field's length byte; control: the card editor's control, whose name the
// card report's memo and the search's criterion edit share; label: the
// editor's caption above the control (UTF-8, empty where there is none);
// title: the export's column header; gridWidth and sheetWidth: the column's
// width in the export grid and in the export document (0: not exported);
// editable: whether the export grid lets the user change the value;
// criterion: the field's place among the search window's criteria (0: none),
// which is the order of their tab stops, of the Enter cycle and of the count;
// criterionNumber: the number its criterion's label and highlight carry.
#define CALVETRA_CARD_FIELDS(F)                                                                                              \
    F(Descrizione, 120, 0, txtDescrizione, Edit, "", "Descrizione moneta", 250, 350, false, 1, 1)                            \
    F(Codice, 30, 121, txtCodice, Edit, "Codice moneta:", "Codice moneta", 180, 200, false, 2, 2)                            \
    F(Nazione, 50, 152, txtNazione, Edit, "Nazione:", "Nazione", 200, 250, false, 3, 9)                                      \
    F(Anno, 20, 203, txtAnno, Edit, "Anno di conio:", "Anno di conio", 150, 200, false, 4, 10)                               \
    F(Zecca, 50, 224, txtZecca, Edit, "Zecca:", "Zecca", 200, 250, false, 0, 0)                                              \
    F(Periodo, 50, 275, txtPeriodo, Edit, "Periodo di circolazione:", "Periodo di circolazione", 200, 250, false, 0, 0)      \
    F(Tiratura, 50, 326, txtTiratura, Edit, "Tiratura:", "Tiratura", 180, 200, true, 0, 0)                                   \
    F(Tipologia, 50, 377, txtTipologia, Combo, "Tipologia:", "Tipologia", 200, 250, false, 5, 5)                             \
    F(Materiale, 50, 428, txtMateriale, Combo, "Materiale:", "Materiale", 200, 250, false, 6, 6)                             \
    F(Quotazione, 50, 479, txtQuotazione, Edit, "Quotazione:", "Quotazione", 180, 200, false, 0, 0)                          \
    F(Raffigurazione, 120, 530, txtRaffigurazione, Edit, "Raffigurazione:", "Raffigurazione", 250, 350, true, 0, 0)          \
    F(Disegnatore, 50, 651, txtDisegnatore, Edit, "Disegnatore:", "Disegnatore", 200, 250, true, 0, 0)                       \
    F(Catalogo, 50, 702, txtCatalogo, Edit, "Catalogo:", "Catalogo", 200, 250, true, 9, 3)                                   \
    F(Luogo, 50, 753, txtLuogo, Edit, "Luogo di conservazione:", "Luogo di conservazione", 200, 250, true, 0, 0)             \
    F(Colori, 50, 804, txtColori, Edit, "Colori:", "Colori", 200, 250, false, 0, 0)                                          \
    F(Contorno, 50, 855, txtContorno, Combo, "Contorno:", "Contorno", 200, 250, true, 0, 0)                                  \
    F(Possessore, 120, 906, txtPossessore, Edit, "Possessore:", "Possessore", 200, 250, true, 7, 7)                          \
    F(Dritto, 120, 1027, txtDritto, Edit, "Dritto:", "Dritto", 200, 250, true, 0, 0)                                         \
    F(Verso, 120, 1148, txtVerso, Edit, "Rovescio:", "Rovescio", 200, 250, true, 0, 0)                                       \
    F(Rarita, 50, 1269, txtRarita, Combo, "Rarità:", "Rarità", 200, 250, true, 8, 8)                                         \
    F(Condizioni, 50, 1320, txtCondizioni, Combo, "Stato di conservazione:", "Stato di conservazione", 200, 250, true, 0, 0) \
    F(Peso, 30, 1371, txtPeso, Edit, "Peso:", "Peso", 180, 200, true, 0, 0)                                                  \
    F(Diametro, 30, 1402, txtDiametro, Edit, "Diametro:", "Diametro", 180, 200, true, 0, 0)                                  \
    F(Spessore, 30, 1433, txtSpessore, Edit, "Spessore:", "Spessore", 180, 200, true, 0, 0)                                  \
    F(Note, 250, 1464, txtNote, Edit, "Note:", "Note", 300, 350, true, 10, 4)                                                \
    F(Mancolista, 2, 1715, chkMancolista, Check, "", "Mancolista", 120, 120, false, 0, 0)                                    \
    F(File01, 250, 1718, lblFile01, Hidden, "", "", 0, 0, false, 0, 0)                                                       \
    F(File02, 250, 1969, lblFile02, Hidden, "", "", 0, 0, false, 0, 0)                                                       \
    F(File03, 250, 2220, lblFile03, Hidden, "", "", 0, 0, false, 0, 0)                                                       \
    F(Desc01, 250, 2471, lblDesc01, Hidden, "", "", 0, 0, false, 0, 0)                                                       \
    F(Desc02, 250, 2722, lblDesc02, Hidden, "", "", 0, 0, false, 0, 0)                                                       \
    F(Desc03, 250, 2973, lblDesc03, Hidden, "", "", 0, 0, false, 0, 0)

// One card: 32 length-prefixed Windows-1252 texts packed into 3224 bytes.
struct TSchedaMoneta {
    static constexpr int RecordSize = 3224;

#define CALVETRA_RECORD_MEMBER(member, ...) QString member;
    CALVETRA_CARD_FIELDS(CALVETRA_RECORD_MEMBER)
#undef CALVETRA_RECORD_MEMBER

    // The record's bytes: each value trimmed, coded in Windows-1252 (a
    // character the code page lacks becomes "?") and cut to its width.
    QByteArray encode() const;

    // A card from exactly RecordSize bytes. A length byte larger than its
    // field's width reads as the full width, never past the field.
    static TSchedaMoneta decode(QByteArrayView record);

    bool operator==(const TSchedaMoneta &) const = default;
};

struct CardField {
    const char *name;
    int width;  // characters, one byte each
    int offset; // of the length byte within the record
    QString TSchedaMoneta::*member;
    const char *control; // the card editor's control and the card report's memo
    FieldKind kind;
    const char *label; // UTF-8; empty where there is none
    const char *title; // UTF-8
    int gridWidth;
    int sheetWidth;
    bool gridEditable;
    int criterion;       // 1 to 10 in the search's order; 0 for none
    int criterionNumber; // of the criterion's label and highlight

    // The 25 descriptive fields: the ones the user types and the card report prints.
    bool isDescriptive() const { return kind == FieldKind::Edit || kind == FieldKind::Combo; }
    QString controlName() const { return QString::fromLatin1(control); }
    QString labelText() const { return QString::fromUtf8(label); }
    QString titleText() const { return QString::fromUtf8(title); }
};

inline constexpr int kCardFieldCount = 32;
inline constexpr int kDescriptiveFieldCount = 25;
// The fields with a column in the export (the descriptive fields and the
// want-list flag), counted from the table.
#define CALVETRA_COUNT_EXPORTED(member, width, offset, control, kind, label, title, gridWidth, sheetWidth, ...) \
    +(sheetWidth > 0 ? 1 : 0)
inline constexpr int kExportedFieldCount = 0 CALVETRA_CARD_FIELDS(CALVETRA_COUNT_EXPORTED);
#undef CALVETRA_COUNT_EXPORTED

// The 32 fields in record order; the descriptive ones come first.
const std::array<CardField, kCardFieldCount> &cardFields();
std::span<const CardField, kDescriptiveFieldCount> descriptiveFields();
std::span<const CardField, kExportedFieldCount> exportedFields();

// The want-list flag's two values.
QString wantListYes();
QString wantListNo();

}
