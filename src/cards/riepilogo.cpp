#include "cards/riepilogo.h"

#include "cards/recordscan.h"
#include "platform/cp1252.h"
#include "platform/text.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// A column of `width` bytes: the value's length bytes, then blanks. Where
// the value may be read for the whole width (`readable` is how far), with
// SSE2, sixteen bytes at a time: a line is some fifty such small copies and
// fills, which as calls of their own took most of its time.
template <qsizetype width>
void fillColumn(char *out, QByteArrayView value, [[maybe_unused]] const char *readable)
{
#if defined(__SSE2__)
    static_assert(width >= 16 && width < 128);
    if (readable - value.data() >= width) {
        const __m128i blanks = _mm_set1_epi8(' ');
        const __m128i kept = _mm_set1_epi8(char(value.size()));
        const __m128i places = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
        for (qsizetype at = 0; at < width; at += 16) {
            // The last sixteen end at the width, over bytes already written alike.
            const qsizetype p = std::min<qsizetype>(at, width - 16);
            const __m128i value16 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(value.data() + p));
            const __m128i keep = _mm_cmplt_epi8(_mm_add_epi8(places, _mm_set1_epi8(char(p))), kept);
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + p),
                             _mm_or_si128(_mm_and_si128(keep, value16), _mm_andnot_si128(keep, blanks)));
        }
        return;
    }
#endif
    std::memcpy(out, value.data(), std::size_t(value.size()));
    std::memset(out + value.size(), ' ', std::size_t(width - value.size()));
}

// One column written after its caption: the value as cut, then the blanks
// that fill the column. Compiled once for each column, so that the captions
// and widths are constants there. `readable` is how far the value may be
// read: to the end of its record.
template <std::size_t I>
char *putColumn(char *out, QByteArrayView value, const char *readable)
{
    constexpr SummaryColumn column = kColumns[I];
    std::memcpy(out, column.caption.data(), column.caption.size());
    out += column.caption.size();
    if constexpr (column.width > 0) {
        fillColumn<column.width>(out, value, readable);
        out += column.width;
    } else {
        std::memcpy(out, value.data(), std::size_t(value.size()));
        out += value.size();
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
    const char *readable = record.data() + TSchedaMoneta::RecordSize;
    ((out = putColumn<I>(out, values[I], readable)), ...);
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
