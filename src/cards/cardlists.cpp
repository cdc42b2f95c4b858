#include "cards/cardlists.h"

#include "cards/archiviocategoria.h"
#include "cards/recordscan.h"
#include "cards/riepilogo.h"
#include "cards/searchcriteria.h"
#include "platform/cp1252.h"
#include "platform/heap.h"
#include "platform/text.h"

#include <QThread>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <tuple>
#include <utility>

namespace calvetra {

namespace {

// Room for a list of every card of the file; a list never numbers more than
// an int holds (the scan stops there).
int reservedLines(const ArchivioCategoria &archivio)
{
    return int(std::min<qint64>(archivio.count(), std::numeric_limits<int>::max()));
}

// For each byte of the code page, its place in the lists' order: the order
// of character codes once a to z are read as A to Z (accented letters keep
// their case, and the code page's other characters weigh by their own
// codes, not their bytes). Bytes that weigh alike share a place; the NUL
// byte has the first, 0, which is also a missing character's.
const std::array<quint8, 256> &ranks()
{
    static const std::array<quint8, 256> rank = [] {
        std::array<char16_t, 256> weight{};
        for (int b = 0; b < 256; ++b) {
            const char byte = upperAsciiLetter(char(b));
            weight[std::size_t(b)] = decodeCp1252(QByteArrayView(&byte, 1)).at(0).unicode();
        }
        std::array<char16_t, 256> places = weight;
        std::sort(places.begin(), places.end());
        const auto end = std::unique(places.begin(), places.end());
        std::array<quint8, 256> r{};
        for (std::size_t b = 0; b < 256; ++b)
            r[b] = quint8(std::lower_bound(places.begin(), end, weight[b]) - places.begin());
        return r;
    }();
    return rank;
}

// Below this many lines a range is sorted by comparing; above, by the
// bytes of its keys.
constexpr std::ptrdiff_t kComparedRange = 64;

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
    preferLargePages(m_text.data(), std::size_t(m_text.capacity()));
    preferLargePages(m_starts.data(), m_starts.capacity() * sizeof(qsizetype));
    preferLargePages(m_entries.data(), m_entries.capacity() * sizeof(Entry));
    preferLargePages(m_rowOfArrival.data(), m_rowOfArrival.capacity() * sizeof(int));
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
    const int arrival = size();
    if (m_starts.empty())
        m_starts.push_back(0);
    const qsizetype start = m_starts.back();
    const qsizetype length = m_text.size() - start;
    m_starts.push_back(m_text.size());
    m_common = arrival == 0 ? length : alikeWithFirst(m_text.constData() + start, std::min(m_common, length));
    m_entries.push_back(Entry{{}, arrival, cardNumber});
    m_rowOfArrival.push_back(arrival);
}

qsizetype SummaryLines::alikeWithFirst(const char *line, qsizetype most) const
{
    // The first line starts the text.
    const auto &rank = ranks();
    const auto *first = reinterpret_cast<const unsigned char *>(m_text.constData());
    const auto *other = reinterpret_cast<const unsigned char *>(line);
    qsizetype alike = 0;
    while (alike < most && rank[first[alike]] == rank[other[alike]])
        ++alike;
    return alike;
}

void SummaryLines::append(const SummaryLines &more)
{
    if (more.isEmpty())
        return;
    const int before = size();
    const qsizetype at = m_text.size();
    // Every line of the other list reads as its first line for its common
    // characters, so as this list's first line for as many of them as that
    // line does.
    m_common = before == 0 ? more.m_common : alikeWithFirst(more.m_text.constData(), std::min(m_common, more.m_common));
    m_text.append(more.m_text);
    if (m_starts.empty())
        m_starts.push_back(0);
    for (std::size_t i = 1; i < more.m_starts.size(); ++i)
        m_starts.push_back(at + more.m_starts[i]);
    for (const Entry &e : more.m_entries)
        m_entries.push_back(Entry{e.key, before + e.arrival, e.cardNumber});
    for (const int row : more.m_rowOfArrival)
        m_rowOfArrival.push_back(before + row);
}

void SummaryLines::clear()
{
    m_text.truncate(0);
    m_starts.clear();
    m_entries.clear();
    m_rowOfArrival.clear();
    m_common = 0;
}

QByteArrayView SummaryLines::arrived(int arrival) const
{
    const qsizetype start = m_starts[std::size_t(arrival)];
    return QByteArrayView(m_text).sliced(start, m_starts[std::size_t(arrival) + 1] - start);
}

void SummaryLines::fillKey(Entry &entry, qsizetype depth) const
{
    const auto &rank = ranks();
    const QByteArrayView line = arrived(entry.arrival);
    const auto *from = reinterpret_cast<const unsigned char *>(line.data());
    entry.key = {};
    for (std::size_t w = 0; w < kKeyWords; ++w) {
        const qsizetype at = depth + qsizetype(w) * 8;
        const qsizetype end = std::min<qsizetype>(line.size(), at + 8);
        quint64 word = 0;
        for (qsizetype p = at; p < end; ++p)
            word |= quint64(rank[from[p]]) << (56 - 8 * (p - at));
        entry.key[w] = word;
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
    const std::size_t count = m_entries.size();
    if (count < 2)
        return;
    // Room the sort's passes move the entries through: as the lines, filled
    // at once.
    const std::unique_ptr<Entry[]> scratch(new Entry[count]);
    preferLargePages(scratch.get(), count * sizeof(Entry));
    // Each line's key after the characters every line has alike. The
    // entries come in the order the lines came, or, sorted before, with
    // equal lines in that order and the lines added since after them: the
    // passes below keep that order wherever lines are the same.
    for (Entry &e : m_entries)
        fillKey(e, m_common);
    sortRun(m_entries.data(), m_entries.data() + count, m_common, scratch.get());
    for (std::size_t row = 0; row < count; ++row)
        m_rowOfArrival[std::size_t(m_entries[row].arrival)] = int(row);
}

namespace {

// Sorts a range of entries by the bytes of their keys, least significant
// first, each pass keeping the order of the last (so equal keys keep theirs);
// a byte that no two keys differ in costs no pass. Scratch holds room for
// the range.
template <typename Entry>
void sortByKeyBytes(Entry *first, Entry *last, Entry *scratch)
{
    constexpr std::size_t words = std::tuple_size_v<decltype(Entry::key)>;
    const std::size_t count = std::size_t(last - first);
    std::array<quint64, words> everywhere;
    everywhere.fill(~quint64(0));
    std::array<quint64, words> somewhere{};
    for (const Entry *e = first; e != last; ++e) {
        for (std::size_t w = 0; w < words; ++w) {
            everywhere[w] &= e->key[w];
            somewhere[w] |= e->key[w];
        }
    }
    struct Digit {
        std::size_t word;
        int shift;
    };
    std::array<Digit, words * 8> digits;
    std::size_t passes = 0;
    for (std::size_t w = words; w-- > 0;) {
        for (int shift = 0; shift < 64; shift += 8) {
            if (((everywhere[w] ^ somewhere[w]) >> shift) & 0xff)
                digits[passes++] = {w, shift};
        }
    }
    if (passes == 0)
        return;
    // Counted only for the bytes that need a pass: a long list sorts many
    // short runs again, each with few of them.
    std::array<std::array<std::size_t, 256>, words * 8> place;
    for (std::size_t d = 0; d < passes; ++d)
        place[d].fill(0);
    for (const Entry *e = first; e != last; ++e) {
        for (std::size_t d = 0; d < passes; ++d)
            ++place[d][(e->key[digits[d].word] >> digits[d].shift) & 0xff];
    }
    Entry *from = first;
    Entry *to = scratch;
    for (std::size_t d = 0; d < passes; ++d) {
        std::size_t at = 0;
        for (std::size_t &p : place[d])
            at += std::exchange(p, at);
        for (const Entry *e = from; e != from + count; ++e)
            to[place[d][(e->key[digits[d].word] >> digits[d].shift) & 0xff]++] = *e;
        std::swap(from, to);
    }
    if (from != first)
        std::copy(from, from + count, first);
}

}

void SummaryLines::sortRun(Entry *first, Entry *last, qsizetype depth, Entry *scratch)
{
    // The lines of [first, last) agree up to depth, those that are the same
    // in the order they came. A missing character counts as the smallest in
    // a key, so two keys never order two lines against their order; equal
    // keys keep the lines' arrival, and only a run that does not read the
    // same to the end is sorted again on its next characters. Many equal
    // lines (a file of empty cards) so cost one pass over them, not a
    // whole-line comparison at every step of the sort.
    if (last - first <= kComparedRange) {
        std::sort(first, last, [](const Entry &a, const Entry &b) {
            if (a.key[0] != b.key[0])
                return a.key[0] < b.key[0];
            if (a.key[1] != b.key[1])
                return a.key[1] < b.key[1];
            return a.arrival < b.arrival;
        });
    } else {
        sortByKeyBytes(first, last, scratch);
    }
    const qsizetype next = depth + kKeyCharacters;
    for (Entry *run = first; run != last;) {
        Entry *runEnd = std::find_if(run + 1, last, [&](const Entry &e) { return e.key != run->key; });
        if (runEnd - run > 1) {
            const QByteArrayView head = arrived(run->arrival);
            const QByteArrayView rest = head.size() > next ? head.sliced(next) : QByteArrayView();
            bool same = true;
            bool ended = true;
            for (const Entry *e = run + 1; e != runEnd; ++e) {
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
                for (Entry *e = run; e != runEnd; ++e)
                    fillKey(*e, next);
                sortRun(run, runEnd, next, scratch);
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

namespace {

// A long file is read by several threads at once: reading the file is most
// of a long list's time, and one thread copies it from the system's cache at
// a fraction of what the memory can give. Each thread has this many cards at
// least, so that starting it costs nothing beside its reading.
constexpr qint64 kCardsPerThread = 16384;
constexpr int kMostThreads = 4;

}

int listThreads(qint64 cards)
{
    const qint64 most = std::min(kMostThreads, std::max(1, QThread::idealThreadCount()));
    return int(std::clamp<qint64>(cards / kCardsPerThread, 1, most));
}

SummaryLines listCards(ArchivioCategoria &archivio, const std::function<bool(const RecordView &)> &lists,
                       ListReading reading)
{
    const qint64 cards = archivio.count();
    const int threads = reading.threads > 0 ? reading.threads : listThreads(cards);
    SummaryLines listed;
    listed.reserve(reservedLines(archivio));
    const auto into = [&lists](SummaryLines &lines) {
        return [&lists, &lines](int number, const RecordView &record) {
            if (lists(record))
                lines.add(record, number);
        };
    };
    // A file of more cards than a list numbers fails in the one pass.
    if (threads < 2 || !archivio.readableByThreads() || cards >= std::numeric_limits<int>::max()) {
        archivio.scan(into(listed));
        return listed;
    }

    // Each thread takes the next chunk, lists its cards apart, and joins
    // them to the list when every chunk before has joined; it holds one
    // chunk's lines at most. After a chunk the file ended within, or a
    // failure, nothing more joins.
    const qint64 chunk = std::max(1, reading.chunkCards);
    const qint64 chunks = (cards + chunk - 1) / chunk;
    std::mutex lock;
    std::condition_variable turn;
    qint64 taken = 0;  // chunks handed to a thread
    qint64 joined = 0; // chunks whose lines are in the list
    bool ended = false;
    std::exception_ptr failure;
    const auto fail = [&] {
        if (!failure)
            failure = std::current_exception();
        ended = true;
        turn.notify_all();
    };
    const auto work = [&] {
        SummaryLines piece;
        piece.reserve(int(std::min(chunk, cards)));
        for (;;) {
            qint64 c = 0;
            {
                const std::lock_guard held(lock);
                if (ended || taken == chunks)
                    return;
                c = taken++;
            }
            const qint64 asked = std::min(chunk, cards - c * chunk);
            qint64 got = 0;
            try {
                piece.clear();
                got = archivio.readRecords(c * chunk, asked, into(piece));
            } catch (...) {
                const std::lock_guard held(lock);
                fail();
                return;
            }
            std::unique_lock held(lock);
            turn.wait(held, [&] { return ended || joined == c; });
            if (ended)
                return;
            try {
                listed.append(piece);
            } catch (...) {
                fail();
                return;
            }
            joined = c + 1;
            ended = got < asked;
            turn.notify_all();
        }
    };
    {
        std::vector<std::jthread> helpers;
        helpers.reserve(std::size_t(threads) - 1);
        try {
            for (int t = 1; t < threads; ++t)
                helpers.emplace_back(work);
        } catch (const std::system_error &) {
            // Fewer threads to be had: the ones there are read it all.
        }
        work();
    }
    if (failure)
        std::rethrow_exception(failure);
    return listed;
}

SummaryLines listMatching(ArchivioCategoria &archivio, const CardMatch &match, ListReading reading)
{
    return listCards(archivio, [&match](const RecordView &record) { return match.listed(record); }, reading);
}

SummaryLines listWanted(ArchivioCategoria &archivio, ListReading reading)
{
    return listCards(archivio, [](const RecordView &record) { return onWantList(record); }, reading);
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
