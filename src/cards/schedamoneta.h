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
// fields, from which the record coding, the card editor's controls and the
// card report's memos are all derived.
//   F(member, width, offset, control, kind, label)
// member: the record's field; width: in characters, one byte each; offset: of
// the field's length byte; control: the card editor's control, whose name the
// card report's memo shares; label: the editor's caption above the control
// (UTF-8, empty where there is none).
#define CALVETRA_CARD_FIELDS(F)                                                    \
    F(Descrizione, 120, 0, txtDescrizione, Edit, "")                               \
    F(Codice, 30, 121, txtCodice, Edit, "Codice moneta:")                          \
    F(Nazione, 50, 152, txtNazione, Edit, "Nazione:")                              \
    F(Anno, 20, 203, txtAnno, Edit, "Anno di conio:")                              \
    F(Zecca, 50, 224, txtZecca, Edit, "Zecca:")                                    \
    F(Periodo, 50, 275, txtPeriodo, Edit, "Periodo di circolazione:")              \
    F(Tiratura, 50, 326, txtTiratura, Edit, "Tiratura:")                           \
    F(Tipologia, 50, 377, txtTipologia, Combo, "Tipologia:")                       \
    F(Materiale, 50, 428, txtMateriale, Combo, "Materiale:")                       \
    F(Quotazione, 50, 479, txtQuotazione, Edit, "Quotazione:")                     \
    F(Raffigurazione, 120, 530, txtRaffigurazione, Edit, "Raffigurazione:")        \
    F(Disegnatore, 50, 651, txtDisegnatore, Edit, "Disegnatore:")                  \
    F(Catalogo, 50, 702, txtCatalogo, Edit, "Catalogo:")                           \
    F(Luogo, 50, 753, txtLuogo, Edit, "Luogo di conservazione:")                   \
    F(Colori, 50, 804, txtColori, Edit, "Colori:")                                 \
    F(Contorno, 50, 855, txtContorno, Combo, "Contorno:")                          \
    F(Possessore, 120, 906, txtPossessore, Edit, "Possessore:")                    \
    F(Dritto, 120, 1027, txtDritto, Edit, "Dritto:")                               \
    F(Verso, 120, 1148, txtVerso, Edit, "Rovescio:")                               \
    F(Rarita, 50, 1269, txtRarita, Combo, "Rarità:")                               \
    F(Condizioni, 50, 1320, txtCondizioni, Combo, "Stato di conservazione:")       \
    F(Peso, 30, 1371, txtPeso, Edit, "Peso:")                                      \
    F(Diametro, 30, 1402, txtDiametro, Edit, "Diametro:")                          \
    F(Spessore, 30, 1433, txtSpessore, Edit, "Spessore:")                          \
    F(Note, 250, 1464, txtNote, Edit, "Note:")                                     \
    F(Mancolista, 2, 1715, chkMancolista, Check, "")                               \
    F(File01, 250, 1718, lblFile01, Hidden, "")                                    \
    F(File02, 250, 1969, lblFile02, Hidden, "")                                    \
    F(File03, 250, 2220, lblFile03, Hidden, "")                                    \
    F(Desc01, 250, 2471, lblDesc01, Hidden, "")                                    \
    F(Desc02, 250, 2722, lblDesc02, Hidden, "")                                    \
    F(Desc03, 250, 2973, lblDesc03, Hidden, "")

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

    // The 25 descriptive fields: the ones the user types and the card report prints.
    bool isDescriptive() const { return kind == FieldKind::Edit || kind == FieldKind::Combo; }
    QString controlName() const { return QString::fromLatin1(control); }
    QString labelText() const { return QString::fromUtf8(label); }
};

inline constexpr int kCardFieldCount = 32;
inline constexpr int kDescriptiveFieldCount = 25;

// The 32 fields in record order; the descriptive ones come first.
const std::array<CardField, kCardFieldCount> &cardFields();
std::span<const CardField, kDescriptiveFieldCount> descriptiveFields();

// The want-list flag's two values.
QString wantListYes();
QString wantListNo();

// A value as a field of this width stores it: trimmed, then cut to the width.
QString fieldValue(const QString &value, int width);

}
