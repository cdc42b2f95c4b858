#include "cards/cardlists.h"

#include "cards/archiviocategoria.h"
#include "cards/recordscan.h"
#include "cards/riepilogo.h"
#include "cards/searchcriteria.h"
#include "platform/cp1252.h"
#include "platform/text.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace calvetra {

namespace {

// Room for a list of every card of the file; a list never numbers more than
// an int holds (the scan stops there).
int reservedLines(const ArchivioCategoria &archivio)
{
    return int(std::min<qint64>(archivio.count(), std::numeric_limits<int>::max()));
}

// For each byte of the code page, the character code by which the lists'
// order weighs it: its character once a to z are read as A to Z (accented
// letters keep their case, and the code page's other characters weigh by
// their own codes, not their bytes).
const std::array<char16_t, 256> &weights()
{
    static const std::array<char16_t, 256> weight = [] {
        std::array<char16_t, 256> w{};
        for (int b = 0; b < 256; ++b) {
            const char byte = upperAsciiLetter(char(b));
            w[std::size_t(b)] = decodeCp1252(QByteArrayView(&byte, 1)).at(0).unicode();
        }
        return w;
    }();
    return weight;
}

// The lists' order over lines in bytes: character by character by the
// weights, a line that begins another first.
int compareBytes(QByteArrayView a, QByteArrayView b)
{
    const auto &weight = weights();
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t x = weight[static_cast<unsigned char>(a[i])];
        const char16_t y = weight[static_cast<unsigned char>(b[i])];
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}

void SummaryLines::reserve(int lines)
{
    // Room for the longest lines: what stays unused is never touched, so it
    // costs address space only.
    const qsizetype bytes = qsizetype(lines) * longestSummaryLine();
    m_text.reserve(bytes);
    m_starts.reserve(std::size_t(lines) + 1);
    m_entries.reserve(std::size_t(lines));
    m_rowOfArrival.reserve(std::size_t(lines));
}

void SummaryLines::add(const RecordView &record, int cardNumber)
{
    const qsizetype offset = m_text.size();
    appendRigaRiepilogo(record, m_text);
    added(offset, cardNumber);
}

void SummaryLines::add(QStringView line, int cardNumber)
{
    const qsizetype offset = m_text.size();
    m_text.append(encodeCp1252(line));
    added(offset, cardNumber);
}

void SummaryLines::added(qsizetype offset, int cardNumber)
{
    // The new line is at hand: its sort key is made now.
    const auto &weight = weights();
    const int arrival = size();
    const qsizetype length = m_text.size() - offset;
    const auto *from = reinterpret_cast<const unsigned char *>(m_text.constData()) + offset;
    Entry entry{{}, arrival, cardNumber};
    const qsizetype keyed = std::min<qsizetype>(length, kKeyWords * 4);
    for (qsizetype p = 0; p < keyed; ++p)
        entry.key[std::size_t(p / 4)] |= quint64(weight[from[p]]) << (48 - 16 * (p % 4));
    if (m_starts.empty())
        m_starts.push_back(0);
    m_starts.push_back(m_text.size());
    m_entries.push_back(entry);
    m_rowOfArrival.push_back(arrival);
}

QByteArrayView SummaryLines::text(int i) const
{
    const int a = m_entries.at(std::size_t(i)).arrival;
    const qsizetype start = m_starts[std::size_t(a)];
    return QByteArrayView(m_text).sliced(start, m_starts[std::size_t(a) + 1] - start);
}

void SummaryLines::lowerAll() const
{
    // Made apart from the building of the list, for the lines added since.
    const qsizetype total = m_text.size();
    if (m_loweredBytes == total)
        return;
    m_lowered.resize(total);
    lowerAsciiLetters(QByteArrayView(m_text).sliced(m_loweredBytes), m_lowered.data() + m_loweredBytes);
    m_loweredBytes = total;
}

QByteArrayView SummaryLines::loweredBytes(int i) const
{
    lowerAll();
    const int a = m_entries.at(std::size_t(i)).arrival;
    const qsizetype start = m_starts[std::size_t(a)];
    return QByteArrayView(m_lowered).sliced(start, m_starts[std::size_t(a) + 1] - start);
}

QString SummaryLines::line(int i) const
{
    return decodeCp1252(text(i));
}

QString SummaryLines::lowered(int i) const
{
    return decodeCp1252(loweredBytes(i));
}

QStringList SummaryLines::lines() const
{
    QStringList all;
    all.reserve(size());
    for (int i = 0; i < size(); ++i)
        all << line(i);
    return all;
}

void SummaryLines::sort()
{
    // A missing character counts as the smallest in a key, so two keys never
    // order two lines against their order; equal keys compare the lines.
    std::sort(m_entries.begin(), m_entries.end(), [this](const Entry &a, const Entry &b) {
        if (a.key != b.key)
            return a.key < b.key;
        const qsizetype sa = m_starts[std::size_t(a.arrival)];
        const qsizetype sb = m_starts[std::size_t(b.arrival)];
        const int order = compareBytes(QByteArrayView(m_text).sliced(sa, m_starts[std::size_t(a.arrival) + 1] - sa),
                                       QByteArrayView(m_text).sliced(sb, m_starts[std::size_t(b.arrival) + 1] - sb));
        return order != 0 ? order < 0 : a.arrival < b.arrival;
    });
    for (std::size_t row = 0; row < m_entries.size(); ++row)
        m_rowOfArrival[std::size_t(m_entries[row].arrival)] = int(row);
}

int SummaryLines::find(int selected, const QString &typed, QString &lastKey) const
{
    const int count = size();
    if (count == 0)
        return -1;
    if (selected < 0 || selected >= count)
        selected = 0;
    const QString key = lowerAsciiLetters(typed);
    const bool again = key == lastKey;
    lastKey = key;
    // A key with a character the code page lacks occurs in no line.
    if (key.isEmpty() || !fitsCp1252(key))
        return selected;
    const QByteArray needle = encodeCp1252(key);
    lowerAll();

    // The same key again goes on after the selected line, which is tested
    // last; a new key tests every line from the first. The lowered lines are
    // searched as one text, and of the lines that hold the key the first one
    // from there in list order wins, going round to the top.
    const int after = again ? selected + 1 : 0;
    int next = -1;  // the first row at or after `after` holding the key
    int first = -1; // the first row of all holding it
    const QByteArrayView all(m_lowered);
    for (qsizetype at = all.indexOf(needle); at >= 0;) {
        // The line holding the match: the last one to start at or before it.
        const auto past = std::upper_bound(m_starts.begin(), m_starts.end(), at);
        const int a = int(past - m_starts.begin()) - 1;
        const qsizetype lineEnd = *past;
        if (at + needle.size() > lineEnd) {
            // A match across the end of a line is none.
            at = all.indexOf(needle, at + 1);
            continue;
        }
        const int row = m_rowOfArrival[std::size_t(a)];
        if (row == after)
            return row;
        if (row > after && (next < 0 || row < next))
            next = row;
        if (first < 0 || row < first)
            first = row;
        // On from the next line: one hit a line is enough.
        at = all.indexOf(needle, lineEnd);
    }
    if (next >= 0)
        return next;
    return first >= 0 ? first : selected;
}

SummaryLines listMatching(ArchivioCategoria &archivio, const CardMatch &match)
{
    SummaryLines listed;
    listed.reserve(reservedLines(archivio));
    archivio.scan([&](int number, const RecordView &record) {
        if (match.listed(record))
            listed.add(record, number);
    });
    return listed;
}

SummaryLines listWanted(ArchivioCategoria &archivio)
{
    SummaryLines listed;
    listed.reserve(reservedLines(archivio));
    archivio.scan([&](int number, const RecordView &record) {
        if (onWantList(record))
            listed.add(record, number);
    });
    return listed;
}

std::optional<FoundCard> findListedCard(ArchivioCategoria &archivio, const ListedCard &listed)
{
    // Compared in the record's code page, as the lists hold their lines; a
    // line with a character the code page lacks comes from no card.
    const QString trimmed = trimControls(listed.line);
    if (!fitsCp1252(trimmed))
        return std::nullopt;
    const QByteArray wanted = encodeCp1252(trimmed);
    QByteArray line;
    const auto givesTheLine = [&](const RecordView &record) {
        line.clear();
        appendRigaRiepilogo(record, line);
        return trimmedControlBytes(line) == wanted;
    };

    if (listed.cardNumber >= 1 && listed.cardNumber <= archivio.count()) {
        TSchedaMoneta card = archivio.read(listed.cardNumber);
        const QByteArray record = card.encode();
        if (givesTheLine(RecordView(record)))
            return FoundCard{listed.cardNumber, std::move(card)};
    }
    std::optional<FoundCard> found;
    archivio.scan([&](int number, const RecordView &record) {
        if (givesTheLine(record))
            found = FoundCard{number, record.card()};
    });
    return found;
}

}
