#include "cards/riepilogo.h"

#include "cards/recordscan.h"
#include "platform/cp1252.h"
#include "platform/text.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace calvetra {
namespace {

// The line's columns in order: the caption written before each, its field,
// and the field's width in the line, to which the trimmed value is cut or
// filled with blanks (0 for the year: its trimmed value as it is).
struct SummaryColumn {
    std::string_view caption;
    QString TSchedaMoneta::*member;
    qsizetype width;
};

constexpr std::array<SummaryColumn, 5> kColumns = {{
    {"Cod. ", &TSchedaMoneta::Codice, 18},
    {"  ", &TSchedaMoneta::Descrizione, 50},
    {"  Nazione: ", &TSchedaMoneta::Nazione, 18},
    {"  Catalogo: ", &TSchedaMoneta::Catalogo, 22},
    {"  Anno: ", &TSchedaMoneta::Anno, 0},
}};

// The columns with their record fields, looked up once.
struct ResolvedColumn {
    std::string_view caption;
    const CardField *field;
    qsizetype width;
};

const std::array<ResolvedColumn, kColumns.size()> &columns()
{
    static const auto resolved = [] {
        std::array<ResolvedColumn, kColumns.size()> r{};
        for (std::size_t i = 0; i < kColumns.size(); ++i)
            r[i] = {kColumns[i].caption, &fieldOf(kColumns[i].member), kColumns[i].width};
        return r;
    }();
    return resolved;
}

}

QString PrimiCaratteri(const QString &s, quint16 n)
{
    return s.left(n);
}

qsizetype longestSummaryLine()
{
    qsizetype length = 0;
    for (const ResolvedColumn &c : columns())
        length += qsizetype(c.caption.size()) + (c.width > 0 ? c.width : c.field->width);
    return length;
}

void appendRigaRiepilogo(const RecordView &record, QByteArray &line)
{
    // Straight from the stored bytes: the code page gives one character a
    // byte, so the columns are cut and filled in bytes.
    const auto &cols = columns();
    std::array<QByteArrayView, kColumns.size()> values;
    qsizetype length = 0;
    for (std::size_t i = 0; i < cols.size(); ++i) {
        const ResolvedColumn &c = cols[i];
        values[i] = trimmedControlBytes(record.bytes(*c.field));
        if (c.width > 0)
            values[i] = values[i].first(std::min(values[i].size(), c.width));
        length += qsizetype(c.caption.size()) + std::max(values[i].size(), c.width);
    }
    const qsizetype start = line.size();
    line.resize(start + length);
    char *out = line.data() + start;
    for (std::size_t i = 0; i < cols.size(); ++i) {
        const ResolvedColumn &c = cols[i];
        out = std::copy(c.caption.begin(), c.caption.end(), out);
        out = std::copy_n(values[i].data(), values[i].size(), out);
        out = std::fill_n(out, std::max<qsizetype>(c.width - values[i].size(), 0), ' ');
    }
}

QString RigaRiepilogo(const RecordView &record)
{
    QByteArray line;
    appendRigaRiepilogo(record, line);
    return decodeCp1252(line);
}

QString RigaRiepilogo(const TSchedaMoneta &card)
{
    // The line of the card as its record holds it: the lists and the reload
    // compare lines of stored cards.
    const QByteArray record = card.encode();
    return RigaRiepilogo(RecordView(record));
}

QString &UltimaChiave(ListWindow window, TCategoria categoria)
{
    // Outside every window instance: a window opened again finds its key,
    // until its own showing empties it.
    static std::array<std::array<QString, kCategories.size()>, 2> keys;
    return keys[std::size_t(window)][std::size_t(categoria)];
}

}
