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
    appendRigaRiepilogo(record, m_text);
    added(cardNumber);
}

void SummaryLines::add(QStringView line, int cardNumber)
{
    m_text.append(encodeCp1252(line));
    added(cardNumber);
}

void SummaryLines::added(int cardNumber)
{
    // The new line is at hand: its sort key is made now.
    Entry entry{{}, size(), cardNumber};
    if (m_starts.empty())
        m_starts.push_back(0);
    m_starts.push_back(m_text.size());
    fillKey(entry, 0);
    m_entries.push_back(entry);
    m_rowOfArrival.push_back(entry.arrival);
}

QByteArrayView SummaryLines::arrived(int arrival) const
{
    const qsizetype start = m_starts[std::size_t(arrival)];
    return QByteArrayView(m_text).sliced(start, m_starts[std::size_t(arrival) + 1] - start);
}

void SummaryLines::fillKey(Entry &entry, qsizetype depth) const
{
    const auto &weight = weights();
    const QByteArrayView line = arrived(entry.arrival);
    const auto *from = reinterpret_cast<const unsigned char *>(line.data());
    const qsizetype end = std::min<qsizetype>(line.size(), depth + kKeyWords * 4);
    entry.key = {};
    for (qsizetype p = depth; p < end; ++p) {
        const qsizetype k = p - depth;
        entry.key[std::size_t(k / 4)] |= quint64(weight[from[p]]) << (48 - 16 * (k % 4));
    }
}

QByteArrayView SummaryLines::text(int i) const
{
    return arrived(m_entries.at(std::size_t(i)).arrival);
}

QString SummaryLines::line(int i) const
{
    return decodeCp1252(text(i));
}

QString SummaryLines::lowered(int i) const
{
    return lowerAsciiLetters(line(i));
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
    if (m_keysMoved) {
        for (Entry &e : m_entries)
            fillKey(e, 0);
        m_keysMoved = false;
    }
    sortRun(m_entries.begin(), m_entries.end(), 0);
    for (std::size_t row = 0; row < m_entries.size(); ++row)
        m_rowOfArrival[std::size_t(m_entries[row].arrival)] = int(row);
}

void SummaryLines::sortRun(std::vector<Entry>::iterator first, std::vector<Entry>::iterator last, qsizetype depth)
{
    // The lines of [first, last) agree up to depth. A missing character
    // counts as the smallest in a key, so two keys never order two lines
    // against their order; equal keys keep the lines' arrival, and only a run
    // that does not read the same to the end is sorted again on its next
    // characters. Many equal lines (a file of empty cards) so cost one pass
    // over them, not a whole-line comparison at every step of the sort.
    // Word by word: the array's own comparisons call memcmp for every pair.
    const auto differ = [](const Entry &a, const Entry &b) {
        for (std::size_t k = 0; k < kKeyWords; ++k) {
            if (a.key[k] != b.key[k])
                return int(k);
        }
        return -1;
    };
    std::sort(first, last, [&](const Entry &a, const Entry &b) {
        const int k = differ(a, b);
        return k >= 0 ? a.key[std::size_t(k)] < b.key[std::size_t(k)] : a.arrival < b.arrival;
    });
    const qsizetype next = depth + kKeyWords * 4;
    for (auto run = first; run != last;) {
        auto runEnd = std::find_if(run + 1, last, [&](const Entry &e) { return differ(e, *run) >= 0; });
        if (runEnd - run > 1) {
            const QByteArrayView head = arrived(run->arrival);
            const QByteArrayView rest = head.size() > next ? head.sliced(next) : QByteArrayView();
            bool same = true;
            bool ended = true;
            for (auto e = run + 1; e != runEnd; ++e) {
                const QByteArrayView line = arrived(e->arrival);
                ended = ended && line.size() <= next;
                same = same && line.size() == head.size() && line.sliced(std::min(next, line.size())) == rest;
            }
            ended = ended && head.size() <= next;
            if (ended && !same) {
                // Alike to the end by the order's weights (letters of
                // another case, trailing NULs): the shorter line first.
                std::sort(run, runEnd, [this](const Entry &a, const Entry &b) {
                    const qsizetype la = arrived(a.arrival).size();
                    const qsizetype lb = arrived(b.arrival).size();
                    return la != lb ? la < lb : a.arrival < b.arrival;
                });
            } else if (!same) {
                for (auto e = run; e != runEnd; ++e)
                    fillKey(*e, next);
                m_keysMoved = true;
                sortRun(run, runEnd, next);
            }
        }
        run = runEnd;
    }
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

    // The same key again goes on after the selected line, which is tested
    // last; a new key tests every line from the first. The lines are
    // searched as one text, and of the lines that hold the key the first one
    // from there in list order wins, going round to the top.
    const int after = again ? selected + 1 : 0;
    int next = -1;  // the first row at or after `after` holding the key
    int first = -1; // the first row of all holding it
    const QByteArrayView all(m_text);
    for (qsizetype at = indexOfAsciiFolded(all, needle); at >= 0;) {
        // The line holding the match: the last one to start at or before it.
        const auto past = std::upper_bound(m_starts.begin(), m_starts.end(), at);
        const int a = int(past - m_starts.begin()) - 1;
        const qsizetype lineEnd = *past;
        if (at + needle.size() > lineEnd) {
            // A match across the end of a line is none.
            at = indexOfAsciiFolded(all, needle, at + 1);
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
        at = indexOfAsciiFolded(all, needle, lineEnd);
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
