#pragma once
#include "cards/schedamoneta.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace calvetra {

class ArchivioCategoria;
class CardMatch;
class RecordView;

// A card as the search and want lists show it: its summary line and the
// number of the card it was built from, so that a double-click reloads that
// card and no other with the same line.
struct ListedCard {
    QString line;
    int cardNumber = 0;
};

// The lines of a search or want list, each with the number of its card. The
// lines are held as the card file holds their text, in its code page, one
// byte a character, all in one buffer, which the find searches as it is, A
// to Z read as a to z on the way: a list of a million cards is built,
// sorted and searched near the speed of the file it comes from, in far less
// memory than a million texts of their own.
class SummaryLines {
public:
    // Room for this many lines, so that the buffers never move while a long
    // list is built.
    void reserve(int lines);
    void add(const RecordView &record, int cardNumber);
    // A line of characters that the code page holds.
    void add(QStringView line, int cardNumber);

    // The lines of another list after these, each with its card, as if they
    // had been added here.
    void append(const SummaryLines &more);
    // No lines, the room kept.
    void clear();

    int size() const { return int(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty(); }
    QString line(int i) const;
    QString lowered(int i) const;
    int cardNumber(int i) const { return m_entries.at(std::size_t(i)).cardNumber; }
    ListedCard listed(int i) const { return {line(i), cardNumber(i)}; }
    QStringList lines() const;

    // Into the lists' order: character by character by character code once
    // a to z are read as A to Z (accented letters keep their case), a line
    // that begins another first; equal lines stay in the order they were
    // added, which is card order.
    void sort();

    // Find in list: the row to select after a find with the typed text,
    // from the selected row (-1 for none, read as the first). The key is the
    // typed text with A to Z as a to z, and a line holds it when it occurs
    // there read the same way; an empty key occurs nowhere. A new key tests
    // every line from the first; the same key again goes on after the
    // selected line, going round to the top and testing the selected line
    // last. Where no line holds the key the selection stays. The remembered
    // key becomes this find's; an empty list gives -1 and keeps it.
    int find(int selected, const QString &typed, QString &lastKey) const;

private:
    // Takes the line just appended to the text.
    void added(int cardNumber);
    // How many of the first `most` characters of the line read as the first
    // line's in the order.
    qsizetype alikeWithFirst(const char *line, qsizetype most) const;
    QByteArrayView text(int i) const;
    QByteArrayView arrived(int arrival) const;

    // The first characters of a line from some depth on, by their weights in
    // the order, one byte each, eight to a word, most significant first: a
    // sort compares there, without reaching into the buffers, until two
    // lines begin alike.
    static constexpr int kKeyWords = 2;
    static constexpr int kKeyCharacters = kKeyWords * 8;
    struct Entry {
        std::array<quint64, kKeyWords> key;
        int arrival; // the line's place in the order the lines came
        int cardNumber;
    };
    // The key of the characters from depth on.
    void fillKey(Entry &entry, qsizetype depth) const;
    // Sorts a range by the keys, and each run of equal keys on the
    // characters after them. Scratch holds room for the range.
    void sortRun(Entry *first, Entry *last, qsizetype depth, Entry *scratch);

    // The lines one after another in the order they came, so that a find
    // runs through all of them as one text.
    QByteArray m_text;
    // By arrival: where each line starts in the text, and then the end.
    std::vector<qsizetype> m_starts;
    std::vector<Entry> m_entries;    // in list order
    std::vector<int> m_rowOfArrival; // by arrival: the line's row in list order
    // How many first characters every line has alike in the order (the
    // lines built from cards all begin with the code's caption): the sort
    // starts after them.
    qsizetype m_common = 0;
};

// How a list reads a long card file: several threads at once, each taking
// the next chunk of consecutive cards as it is done with one, so that the
// disk is read near one place, the chunks' lines joined in file order.
struct ListReading {
    int threads = 0; // 0: as many as the file's length and the machine's processors call for
    int chunkCards = 2048; // 6.6 MB of the file: few hand-overs, and the threads read near one another
};
// How many threads read a list from a file of this many cards here.
int listThreads(qint64 cards);

// The lines of the cards the test lists, in file order, from a block-wise
// pass over the whole records; the test runs on all the reading threads at
// once. A file cut meanwhile gives its cards up to where it ends. Throws
// FileError.
SummaryLines listCards(ArchivioCategoria &archivio, const std::function<bool(const RecordView &)> &lists,
                       ListReading reading = {});
// The cards the search lists and the cards on the want list.
SummaryLines listMatching(ArchivioCategoria &archivio, const CardMatch &match, ListReading reading = {});
SummaryLines listWanted(ArchivioCategoria &archivio, ListReading reading = {});

struct FoundCard {
    int cardNumber;
    TSchedaMoneta card;
};

// The card behind a listed line: the card it was listed from while that card
// still gives the line (trimmed lines compared exactly); when it changed
// meanwhile, the last card of the file that gives it; none when no card does.
// Throws FileError.
std::optional<FoundCard> findListedCard(ArchivioCategoria &archivio, const ListedCard &listed);

}
