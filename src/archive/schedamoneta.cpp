/*
 * Describes and converts the fixed card record. campiScheda lists each field's name, width,
 * length-byte offset and member, and codifica and decodifica walk that list. A field takes one
 * length byte followed by width bytes, so the next offset is offset plus one plus width:
 * Descrizione at 0 with width 120 leaves Codice at 121. codifica and valorePerCampo share
 * bytesForField, so a value shown as stored matches what is written.
 */
#include "archive/schedamoneta.h"

#include "platform/cp1252.h"
#include "platform/text.h"

#include <cassert>

namespace calvetra {

const std::array<CampoScheda, 32> &campiScheda()
{
    using S = TSchedaMoneta;
    // Offsets must stay contiguous. The last field, Desc03 at 2973 with width 250, ends at 2973
    // plus 1 plus 250, which is 3224, Dimensione; a field that ran past the end would grow the
    // record and trip codifica's assert.
    static const std::array<CampoScheda, 32> fields = {{
        {"Descrizione", 120, 0, &S::Descrizione},
        {"Codice", 30, 121, &S::Codice},
        {"Nazione", 50, 152, &S::Nazione},
        {"Anno", 20, 203, &S::Anno},
        {"Zecca", 50, 224, &S::Zecca},
        {"Periodo", 50, 275, &S::Periodo},
        {"Tiratura", 50, 326, &S::Tiratura},
        {"Tipologia", 50, 377, &S::Tipologia},
        {"Materiale", 50, 428, &S::Materiale},
        {"Quotazione", 50, 479, &S::Quotazione},
        {"Raffigurazione", 120, 530, &S::Raffigurazione},
        {"Disegnatore", 50, 651, &S::Disegnatore},
        {"Catalogo", 50, 702, &S::Catalogo},
        {"Luogo", 50, 753, &S::Luogo},
        {"Colori", 50, 804, &S::Colori},
        {"Contorno", 50, 855, &S::Contorno},
        {"Possessore", 120, 906, &S::Possessore},
        {"Dritto", 120, 1027, &S::Dritto},
        {"Verso", 120, 1148, &S::Verso},
        {"Rarita", 50, 1269, &S::Rarita},
        {"Condizioni", 50, 1320, &S::Condizioni},
        {"Peso", 30, 1371, &S::Peso},
        {"Diametro", 30, 1402, &S::Diametro},
        {"Spessore", 30, 1433, &S::Spessore},
        {"Note", 250, 1464, &S::Note},
        {"Mancolista", 2, 1715, &S::Mancolista},
        {"File01", 250, 1718, &S::File01},
        {"File02", 250, 1969, &S::File02},
        {"File03", 250, 2220, &S::File03},
        {"Desc01", 250, 2471, &S::Desc01},
        {"Desc02", 250, 2722, &S::Desc02},
        {"Desc03", 250, 2973, &S::Desc03},
    }};
    return fields;
}

QString mancolistaSi()
{
    // The Mancolista field is 2 wide, and both values are two one-byte Windows-1252 characters, so
    // neither is cut.
    return QStringLiteral("Sì");
}

QString mancolistaNo()
{
    return QStringLiteral("No");
}

namespace {
// The widest field is 250, so the cut length always fits the single length byte.
QByteArray bytesForField(const QString &value, int larghezza)
{
    // Cut after coding, so the width counts the record's own one-byte characters.
    QByteArray bytes = encodeCp1252(trimControls(value));
    bytes.truncate(larghezza);
    return bytes;
}
}

QString valorePerCampo(const QString &value, int larghezza)
{
    return decodeCp1252(bytesForField(value, larghezza));
}

QByteArray TSchedaMoneta::codifica() const
{
    // Zero-filled, so the unused tail of each field stays zero.
    QByteArray record(Dimensione, '\0');
    for (const CampoScheda &f : campiScheda()) {
        const QByteArray bytes = bytesForField(this->*f.valore, f.larghezza);
        // At most 250, stored as a char; decodifica reads it back through unsigned char.
        record[f.offset] = char(bytes.size());
        record.replace(f.offset + 1, bytes.size(), bytes);
    }
    assert(record.size() == Dimensione);
    return record;
}

TSchedaMoneta TSchedaMoneta::decodifica(QByteArrayView record)
{
    assert(record.size() == Dimensione);
    TSchedaMoneta card;
    for (const CampoScheda &f : campiScheda()) {
        // The unsigned cast keeps a byte such as 250 positive. The min keeps a larger length byte
        // inside its own field.
        const int length = std::min<int>(static_cast<unsigned char>(record[f.offset]), f.larghezza);
        card.*f.valore = decodeCp1252(record.sliced(f.offset + 1, length));
    }
    return card;
}

}
