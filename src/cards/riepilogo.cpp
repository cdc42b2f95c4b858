#include "cards/riepilogo.h"

#include "cards/recordscan.h"
#include "platform/cp1252.h"
#include "platform/text.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <utility>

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

// The record fields of the columns, looked up once.
const std::array<const CardField *, kColumns.size()> &columnFields()
{
    static const auto fields = [] {
        std::array<const CardField *, kColumns.size()> f{};
        for (std::size_t i = 0; i < kColumns.size(); ++i)
            f[i] = &fieldOf(kColumns[i].member);
        return f;
    }();
    return fields;
}

// One column written after its caption: the value as cut, then the blanks
// that fill the column. Compiled once for each column, so that the captions
// and widths are constants there.
template <std::size_t I>
char *putColumn(char *out, QByteArrayView value)
{
    constexpr SummaryColumn column = kColumns[I];
    std::memcpy(out, column.caption.data(), column.caption.size());
    out += column.caption.size();
    std::memcpy(out, value.data(), std::size_t(value.size()));
    out += value.size();
    if constexpr (column.width > 0) {
        std::memset(out, ' ', std::size_t(column.width - value.size()));
        out += column.width - value.size();
    }
    return out;
}

template <std::size_t... I>
void appendColumns(const RecordView &record, QByteArray &line, std::index_sequence<I...>)
{
    const auto &fields = columnFields();
    const auto cut = [](QByteArrayView value, qsizetype width) {
        return width > 0 && value.size() > width ? value.first(width) : value;
    };
    const std::array<QByteArrayView, sizeof...(I)> values = {
        cut(trimmedControlBytes(record.bytes(*fields[I])), kColumns[I].width)...};
    const qsizetype length =
        ((qsizetype(kColumns[I].caption.size()) + std::max(kColumns[I].width, values[I].size())) + ...);
    const qsizetype start = line.size();
    line.resize(start + length);
    char *out = line.data() + start;
    ((out = putColumn<I>(out, values[I])), ...);
}

}

QString PrimiCaratteri(const QString &s, quint16 n)
{
    return s.left(n);
}

qsizetype longestSummaryLine()
{
    qsizetype length = 0;
    for (std::size_t i = 0; i < kColumns.size(); ++i)
        length += qsizetype(kColumns[i].caption.size())
            + (kColumns[i].width > 0 ? kColumns[i].width : qsizetype(columnFields()[i]->width));
    return length;
}

void appendRigaRiepilogo(const RecordView &record, QByteArray &line)
{
    // Straight from the stored bytes: the code page gives one character a
    // byte, so the columns are cut and filled in bytes.
    appendColumns(record, line, std::make_index_sequence<kColumns.size()>());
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
