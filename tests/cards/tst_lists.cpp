/*
 * Checks how the card lists are made and used. It covers the summary line with fixed columns,
 * built from a card or from its stored record, and the list order and find, which fold only A to
 * Z. It also covers search criteria and the want-list flag, and reading a card file one record at
 * a time or by several threads in chunks. SummaryLines sorting is checked against reference rules,
 * and so are finding a listed card again, the key remembered per window and catalogue, and the
 * slideshow steps. Most checks compare the library with a reference in test::
 * (summaryLineReference, summaryLineBefore, findInList), or a one-thread read with a threaded
 * read, row by row.
 */
#include "cards/archiviocategoria.h"
#include "cards/cardlists.h"
#include "cards/recordscan.h"
#include "cards/riepilogo.h"
#include "cards/searchcriteria.h"
#include "cards/slideshowstep.h"
#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/text.h"
#include "testsupport/builders.h"
#include "testsupport/failingfiles.h"
#include "testsupport/listreference.h"

#include <QtTest>
#include <algorithm>
#include <atomic>
#include <numeric>
#include <random>

using namespace calvetra;
using test::listed;

namespace {

// The line of a card as its record stores it.
QString storedLine(const TSchedaMoneta &card)
{
    // Going through encode first builds the line from the record's bytes, as the lists do when
    // they read the file.
    const QByteArray record = card.encode();
    return RigaRiepilogo(RecordView(record));
}

// Whether the lines, added as cards 1, 2, ... in that order, are listed in
// the rules' order, equal lines in the order they came.
bool listedInTheRulesOrder(const SummaryLines &lines, const QStringList &added)
{
    // Starting from card numbers 1..n and sorting them stably with the reference comparator keeps
    // equal lines in the order they were added, which is what the lists must reproduce.
    QList<int> expected(added.size());
    std::iota(expected.begin(), expected.end(), 1);
    std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
        return test::summaryLineBefore(added.at(a - 1), added.at(b - 1));
    });
    QList<int> listed;
    for (int row = 0; row < lines.size(); ++row)
        listed << lines.cardNumber(row);
    return listed == expected;
}

// Field descriptor for a card member, used to pair a criterion with the bytes it reads.
const CardField &field(QString TSchedaMoneta::*member)
{
    return fieldOf(member);
}

}

class TestLists : public QObject {
    Q_OBJECT
private slots:
    void summaryLine_columns_data();
    void summaryLine_columns();
    void summaryLine_sameFromCardAndRecord();
    void primiCaratteri_cutsOnly();

    void order_foldsAToZOnly_data();
    void order_foldsAToZOnly();

    void find_walksTheList_data();
    void find_walksTheList();
    void find_emptyListKeepsTheKey();

    void match_criteria_data();
    void match_criteria();
    void wantList_flag_data();
    void wantList_flag();

    void scan_readsEveryWholeRecordInOrder();
    void scan_failedReadThrows();
    void scan_fileCutMeanwhileGivesItsFirstCards();

    void summaryLines_sortedInTheListsOrder();
    void summaryLines_longTiesAgreeWithTheRules();
    void summaryLines_manyLinesAgreeWithTheRules();
    void lists_readByThreadsAsByOne_data();
    void lists_readByThreadsAsByOne();
    void listedCard_foundAgain_data();
    void listedCard_foundAgain();
    void remembered_keyPerWindowAndCatalogue();

    void slideshow_steps_data();
    void slideshow_steps();
};

void TestLists::summaryLine_columns_data()
{
    QTest::addColumn<TSchedaMoneta>("card");
    QTest::addColumn<QString>("line");

    const QString blank18(18, u' ');
    const QString blank50(50, u' ');
    const QString blank22(22, u' ');
    // Columns are "Cod. " and the code padded to 18, then two blanks and the description padded to
    // 50, "  Nazione: " and 18, "  Catalogo: " and 22, and finally "  Anno: " with the year uncut:
    // 5 + 18 + 2 + 50 + 11 + 18 + 12 + 22 + 8 = 146.
    QTest::newRow("all empty: 146 characters ending in a blank")
        << TSchedaMoneta() << QStringLiteral("Cod. ") + blank18 + QStringLiteral("  ") + blank50
               + QStringLiteral("  Nazione: ") + blank18 + QStringLiteral("  Catalogo: ") + blank22
               + QStringLiteral("  Anno: ");
    QTest::newRow("code of 18 fills its column")
        << listed(QStringLiteral("ABCDEFGHIJKLMNOPQR"), QString())
        << QStringLiteral("Cod. ABCDEFGHIJKLMNOPQR  ") + blank50 + QStringLiteral("  Nazione: ") + blank18
               + QStringLiteral("  Catalogo: ") + blank22 + QStringLiteral("  Anno: ");
    QTest::newRow("code of 19 loses its last character")
        << listed(QStringLiteral("ABCDEFGHIJKLMNOPQRS"), QString())
        << QStringLiteral("Cod. ABCDEFGHIJKLMNOPQR  ") + blank50 + QStringLiteral("  Nazione: ") + blank18
               + QStringLiteral("  Catalogo: ") + blank22 + QStringLiteral("  Anno: ");
    // After trimming, "IT 01" (5) takes 13 blanks to fill 18, and "Città del Vaticano" (18) takes
    // 32 to fill 50. "Italia" takes 12 and "KM 1" takes 18, while the 20-digit year is appended
    // whole.
    QTest::newRow("values trimmed, inner blanks kept, year never cut")
        << listed(QStringLiteral("  IT 01 \t"), QStringLiteral(" Città del Vaticano "), QStringLiteral("Italia"),
                  QStringLiteral("KM 1"), QStringLiteral("12345678901234567890"))
        << QStringLiteral("Cod. IT 01") + QString(13, u' ') + QStringLiteral("  Città del Vaticano")
               + QString(32, u' ') + QStringLiteral("  Nazione: Italia") + QString(12, u' ')
               + QStringLiteral("  Catalogo: KM 1") + QString(18, u' ') + QStringLiteral("  Anno: 12345678901234567890");
    // A field of blanks only trims to nothing and leaves its column all blank.
    QTest::newRow("blank-only field gives a blank column")
        << listed(QString(), QStringLiteral("     "), QString(), QString(), QStringLiteral("2002"))
        << QStringLiteral("Cod. ") + blank18 + QStringLiteral("  ") + blank50 + QStringLiteral("  Nazione: ")
               + blank18 + QStringLiteral("  Catalogo: ") + blank22 + QStringLiteral("  Anno: 2002");
}

void TestLists::summaryLine_columns()
{
    QFETCH(TSchedaMoneta, card);
    QFETCH(QString, line);
    QCOMPARE(RigaRiepilogo(card), line);
    QCOMPARE(test::summaryLineReference(card), line);
    // 166 is 146 plus the 20-character year of the longest row here.
    QVERIFY(line.size() >= 146 && line.size() <= 166);
}

void TestLists::summaryLine_sameFromCardAndRecord()
{
    // The list is filled from records read in blocks, the reload compares
    // against the same line: both paths must agree to the character.
    const TSchedaMoneta card = listed(QStringLiteral(" ÀÈ-1 "), QString(130, u'x'), QStringLiteral("España"),
                                      QStringLiteral("Krause €"), QStringLiteral(" 1999 "));
    QCOMPARE(storedLine(card), RigaRiepilogo(TSchedaMoneta::decode(card.encode())));
    QCOMPARE(storedLine(card), test::summaryLineReference(TSchedaMoneta::decode(card.encode())));

    // A field shortened since it was first written keeps its old bytes past
    // its length byte: they are no part of the value, and reach no column.
    for (const TSchedaMoneta &shortened : {card, listed(QStringLiteral("A"), QStringLiteral("b"), QString(),
                                                        QStringLiteral("c"), QStringLiteral("2"))}) {
        QByteArray record = shortened.encode();
        // As read here, each field has a length byte at f.offset followed by f.width bytes, of
        // which only the first length bytes belong to the value.
        for (const CardField &f : cardFields()) {
            const int length = static_cast<unsigned char>(record[f.offset]);
            for (int i = length; i < f.width; ++i)
                record[f.offset + 1 + i] = 'Z';
        }
        // The garbled record must give the same line as the clean card, so the line reads only
        // length bytes of each field.
        QCOMPARE(RigaRiepilogo(RecordView(record)), test::summaryLineReference(shortened));
    }
}

void TestLists::primiCaratteri_cutsOnly()
{
    QCOMPARE(PrimiCaratteri(QStringLiteral("abcdef"), 3), QStringLiteral("abc"));
    QCOMPARE(PrimiCaratteri(QStringLiteral("ab"), 3), QStringLiteral("ab"));
    // A count of 0 gives an empty string, and a count past the end returns the text unchanged.
    QCOMPARE(PrimiCaratteri(QStringLiteral("ab"), 0), QString());
}

void TestLists::order_foldsAToZOnly_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

    // Each row is a pair in which first must sort before second. The rows pin what the order
    // folds, A to Z only, and what it leaves: a beginning before its longer lines, digits as text
    // so "10" comes before "2", underscore after every letter, accented letters after Z, and À
    // before à.
    QTest::newRow("letters ignore case") << QStringLiteral("alfa") << QStringLiteral("BETA");
    QTest::newRow("shorter value first: A1 before A10")
        << QStringLiteral("Cod. A1                ") << QStringLiteral("Cod. A10               ");
    QTest::newRow("codes sort as text") << QStringLiteral("10") << QStringLiteral("2");
    QTest::newRow("underscore after every letter") << QStringLiteral("z") << QStringLiteral("_");
    QTest::newRow("accented after unaccented") << QStringLiteral("Z") << QStringLiteral("à");
    QTest::newRow("a beginning comes first") << QStringLiteral("Cod") << QStringLiteral("Cod.");
    QTest::newRow("accented letters keep their case") << QStringLiteral("À") << QStringLiteral("à");
}

void TestLists::order_foldsAToZOnly()
{
    // Lines that differ only in A to Z case compare equal.
    QCOMPARE(test::compareSummaryLines(u"Cod. AbC", u"cOD. aBc"), 0);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QVERIFY(test::summaryLineBefore(first, second));
    QVERIFY(!test::summaryLineBefore(second, first));

    // The lists' own order, over the stored lines, agrees.
    SummaryLines lines;
    // Added in reverse order, so sort() has to move them.
    lines.add(second, 1);
    lines.add(first, 2);
    lines.sort();
    QCOMPARE(lines.lines(), (QStringList{first, second}));
}

void TestLists::find_walksTheList_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("lastKey");
    QTest::addColumn<int>("found");

    const QStringList lines = {QStringLiteral("Cod. A Italia"), QStringLiteral("Cod. B Francia"),
                               QStringLiteral("Cod. C Italia"), QStringLiteral("Cod. D ÉIRE")};
    QTest::newRow("new key starts from the first line") << lines << 2 << QStringLiteral("ITAL") << QString() << 0;
    QTest::newRow("same key goes on after the selected line")
        << lines << 0 << QStringLiteral("ital") << QStringLiteral("ital") << 2;
    QTest::newRow("same key wraps to the first line")
        << lines << 2 << QStringLiteral("ital") << QStringLiteral("ital") << 0;
    QTest::newRow("key only in the selected line keeps it")
        << lines << 1 << QStringLiteral("franc") << QStringLiteral("franc") << 1;
    QTest::newRow("no line selected: the first is") << lines << -1 << QStringLiteral("zzz") << QString() << 0;
    QTest::newRow("not found keeps the selection") << lines << 3 << QStringLiteral("zzz") << QString() << 3;
    // An empty key finds nothing and keeps the selection, yet it still replaces the remembered
    // key.
    QTest::newRow("empty key finds nothing") << lines << 2 << QString() << QStringLiteral("x") << 2;
    // Every line holds "cod.", so searching again from the last row wraps to row 0.
    QTest::newRow("'cod.' again moves one line down")
        << lines << 3 << QStringLiteral("cod.") << QStringLiteral("cod.") << 0;
    // Only A to Z are folded: É does not find é, so row 1 is the match.
    QTest::newRow("capital accent does not match small")
        << QStringList{QStringLiteral("a é"), QStringLiteral("b É")} << 0 << QStringLiteral("É") << QString() << 1;
    // The key's trailing blank is matched as typed, so only "Italia " holds it.
    QTest::newRow("trailing blank needs a blank after")
        << QStringList{QStringLiteral("Italia"), QStringLiteral("Italia ")} << 0 << QStringLiteral("italia ")
        << QString() << 1;
}

void TestLists::find_walksTheList()
{
    QFETCH(QStringList, lines);
    QFETCH(int, selected);
    QFETCH(QString, typed);
    QFETCH(QString, lastKey);
    QFETCH(int, found);
    // Copied before the reference runs, because findInList rewrites lastKey and the library must
    // start from the same remembered key.
    QString loweredKey = lastKey;
    QCOMPARE(test::findInList(lines, selected, typed, lastKey), found);
    // After a find over a non-empty list, the remembered key is the typed text with A to Z
    // lowered.
    QCOMPARE(lastKey, lowerAsciiLetters(typed));

    // The lists' own lines, kept lowered beside them, must find the same.
    SummaryLines summary;
    for (const QString &line : lines)
        summary.add(line, 0);
    QCOMPARE(summary.find(selected, typed, loweredKey), found);
    QCOMPARE(loweredKey, lastKey);
}

void TestLists::find_emptyListKeepsTheKey()
{
    QString lastKey = QStringLiteral("prima");
    // With no lines, both implementations return -1 and leave the remembered key as it was.
    QCOMPARE(test::findInList({}, -1, QStringLiteral("dopo"), lastKey), -1);
    QCOMPARE(lastKey, QStringLiteral("prima"));
    QCOMPARE(SummaryLines().find(-1, QStringLiteral("dopo"), lastKey), -1);
    QCOMPARE(lastKey, QStringLiteral("prima"));
}

void TestLists::match_criteria_data()
{
    QTest::addColumn<TSchedaMoneta>("card");
    QTest::addColumn<QString>("nazione");
    QTest::addColumn<QString>("descrizione");
    QTest::addColumn<bool>("isListed");

    TSchedaMoneta italia;
    italia.Nazione = QStringLiteral("Repubblica Italiana");
    italia.Descrizione = QStringLiteral("Dante");
    TSchedaMoneta francia;
    francia.Nazione = QStringLiteral("Francia");
    francia.Descrizione = QStringLiteral("La Semeuse");
    TSchedaMoneta exact;
    exact.Nazione = QStringLiteral("Italia");

    // Criteria match as substrings of their field with A to Z folded. An empty or blank-only
    // criterion is not in use, and every criterion in use must match.
    QTest::newRow("no criterion lists every card") << francia << QString() << QString() << true;
    QTest::newRow("substring ignoring A to Z case") << italia << QStringLiteral("ITAL") << QString() << true;
    QTest::newRow("a failing criterion") << francia << QStringLiteral("ital") << QString() << false;
    // The criterion's blank must appear in the field, and "Italia" has none after it.
    QTest::newRow("trailing blank is matched as typed") << exact << QStringLiteral("italia ") << QString() << false;
    QTest::newRow("blank-only criterion does not make up for a failure")
        << francia << QStringLiteral("italia") << QStringLiteral(" ") << false;
    QTest::newRow("blank-only criterion alone is not in use") << italia << QString() << QStringLiteral("   ")
                                                              << true;
    TSchedaMoneta full;
    full.Nazione = QString(50, u'a');
    // Nazione holds 50 characters here. A criterion of 51 cannot fit inside it, while one of 50
    // matches regardless of case.
    QTest::newRow("criterion longer than its field never matches")
        << full << QString(51, u'a') << QString() << false;
    QTest::newRow("criterion as long as its field") << full << QString(50, u'A') << QString() << true;
    TSchedaMoneta eire;
    eire.Nazione = QStringLiteral("éire");
    QTest::newRow("capital accent matches only itself") << eire << QStringLiteral("É") << QString() << false;
    // A criterion with a character that no record can hold matches nothing.
    QTest::newRow("a character no record holds never matches")
        << italia << QStringLiteral("Ital\u0151") << QString() << false;
}

void TestLists::match_criteria()
{
    QFETCH(TSchedaMoneta, card);
    QFETCH(QString, nazione);
    QFETCH(QString, descrizione);
    QFETCH(bool, isListed);
    // Each criterion pairs a field descriptor with its text, and the match reads the encoded
    // record, not the card.
    const CardMatch match({{&field(&TSchedaMoneta::Nazione), nazione},
                           {&field(&TSchedaMoneta::Descrizione), descrizione}});
    const QByteArray record = card.encode();
    QCOMPARE(match.listed(RecordView(record)), isListed);
}

void TestLists::wantList_flag_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<bool>("wanted");
    // Only the exact flag counts: changing the case of its accented letter makes it no longer the
    // flag.
    QTest::newRow("Sì") << QStringLiteral("Sì") << true;
    QTest::newRow("other case") << QStringLiteral("SÌ") << false;
    QTest::newRow("No") << QStringLiteral("No") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestLists::wantList_flag()
{
    QFETCH(QString, flag);
    QFETCH(bool, wanted);
    TSchedaMoneta card;
    card.Mancolista = flag;
    const QByteArray record = card.encode();
    // The flag is read from the record's bytes, as the want list reads it while scanning.
    QCOMPARE(onWantList(RecordView(record)), wanted);
}

void TestLists::scan_readsEveryWholeRecordInOrder()
{
    // More records than one read takes, and a cut-short record at the end.
    const int count = 2500;
    QByteArray bytes;
    for (int i = 1; i <= count; ++i)
        bytes += listed(QString::number(i), QStringLiteral("Moneta")).encode();
    bytes += QByteArray(100, 'x');
    auto archivio = std::make_unique<ArchivioCategoria>(std::make_unique<test::FailingDevice>(bytes));
    int visited = 0;
    archivio->scan([&](int number, const RecordView &record) {
        ++visited;
        // Numbers start at 1 and follow file order, and each record carries its own number as its
        // code, so a skipped or reordered record would show.
        QCOMPARE(number, visited);
        QCOMPARE(record.text(&TSchedaMoneta::Codice), QString::number(number));
    });
    // Every whole record is visited, and the short tail is not offered as a record.
    QCOMPARE(visited, count);

    // A device other than the card file is read in one pass, by one thread
    // whatever the list asks for.
    const SummaryLines all = listCards(*archivio, [](const RecordView &) { return true; }, {3, 7});
    QCOMPARE(all.size(), count);
    // The last row belongs to the last card, so numbering survives the single pass.
    QCOMPARE(all.cardNumber(count - 1), count);
}

void TestLists::scan_fileCutMeanwhileGivesItsFirstCards()
{
    // Three threads, chunks of 100 cards. The thread of the third chunk,
    // holding its first block, cuts the file in the middle of the second
    // while the thread of the second waits with its own first block: the
    // second chunk then ends early, and what the third had read no longer
    // follows on. The list holds the cards up to the cut, none missing.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cards.pro"));
    const int count = 300;
    const int cut = 150;
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (int i = 1; i <= count; ++i)
            QVERIFY(file.write(listed(QString::number(i), QStringLiteral("Moneta")).encode()) == TSchedaMoneta::RecordSize);
    }
    auto archivio = ApriArchivio(path);
    // Atomic because one reading thread sets it while another spins on it.
    std::atomic<bool> isCut = false;
    // Card 201 opens the third chunk, and reading it cuts the file. Card 101 opens the second
    // chunk, and its thread holds until the cut, so the cut lands while that chunk is still
    // unread.
    const auto cutting = [&](const RecordView &record) {
        const int number = record.text(&TSchedaMoneta::Codice).toInt();
        if (number == 201) {
            // Resizing to cut * RecordSize leaves exactly cards 1 to 150 in the file.
            QFile::resize(path, qint64(cut) * TSchedaMoneta::RecordSize);
            isCut = true;
        }
        // Never for good: should one thread read it all, nothing cuts.
        for (QDeadlineTimer wait(5000); number == 101 && !isCut && !wait.hasExpired();)
            QThread::yieldCurrentThread();
        return true;
    };
    // 3 threads with 100 cards per chunk give chunks 1-100, 101-200 and 201-300.
    const SummaryLines lines = listCards(*archivio, cutting, {3, 100});
    QVERIFY(isCut);
    // Exactly the 150 cards left after the cut, in number order.
    QCOMPARE(lines.size(), cut);
    for (int i = 0; i < lines.size(); ++i) {
        // Each row's line starts with its own code, so numbers and lines stay paired through the
        // merge.
        QCOMPARE(lines.cardNumber(i), i + 1);
        QVERIFY(lines.line(i).startsWith(QStringLiteral("Cod. %1 ").arg(i + 1)));
    }

    // A failure on any thread is the list's, and no thread waits on for the
    // chunk that failed.
    const auto failing = [](const RecordView &record) {
        if (record.text(&TSchedaMoneta::Codice) == QLatin1String("20"))
            throw FileError("the card cannot be read");
        return true;
    };
    // With 4 threads and chunks of 7, card 20 falls in the third chunk. Its FileError must come
    // out of listCards rather than being lost on that thread.
    QVERIFY_THROWS_EXCEPTION(FileError, listCards(*archivio, failing, {4, 7}));
}

void TestLists::scan_failedReadThrows()
{
    QByteArray bytes;
    for (int i = 0; i < 3; ++i)
        bytes += TSchedaMoneta().encode();
    // With RecordSize + 10 passed to the device, one record reaches the callback and then the scan
    // throws.
    ArchivioCategoria archivio(std::make_unique<test::FailingDevice>(bytes, TSchedaMoneta::RecordSize + 10));
    int visited = 0;
    QVERIFY_THROWS_EXCEPTION(FileError, archivio.scan([&](int, const RecordView &) { ++visited; }));
    // The record read before the failure was handed over, and nothing after it was.
    QCOMPARE(visited, 1);
}

void TestLists::summaryLines_sortedInTheListsOrder()
{
    // Lines alike over their first 24 characters and beyond, short lines, the
    // characters after Z, accented capitals, and equal lines.
    const QString alike = QStringLiteral("Cod. ABCDEFGHIJKLMNOPQR  ");
    const QStringList added = {alike + QStringLiteral("Zeta"), QStringLiteral("Cod. A10"),
                               alike + QStringLiteral("alfa"), QStringLiteral("cod. a1"), QStringLiteral("Cod. _"), QStringLiteral("Cod. À"),
                               QStringLiteral("Cod. B"), QStringLiteral("COD. A1"), QStringLiteral("Cod. à"),
                               QStringLiteral("Cod. z"), QStringLiteral("Cod"), alike + QStringLiteral("alfa"),
                               QStringLiteral("Cod. €")};
    SummaryLines lines;
    for (int i = 0; i < added.size(); ++i)
        lines.add(added.at(i), i + 1);
    lines.sort();
    // Expected: the beginning "Cod" first, then "cod. a1" and "COD. A1", equal once folded, then
    // "Cod. A10". The alike lines follow with alfa before Zeta, then B and z, and last _, À, à and
    // €.
    QCOMPARE(lines.lines(), (QStringList{"Cod", "cod. a1", "COD. A1", "Cod. A10", alike + "alfa", alike + "alfa",
                                         alike + "Zeta", "Cod. B", "Cod. z", "Cod. _", "Cod. À", "Cod. à",
                                         "Cod. €"}));
    // Equal lines in the order they came, each with its own card.
    QCOMPARE(lines.cardNumber(1), 4);
    QCOMPARE(lines.cardNumber(2), 8);
    QCOMPARE(lines.cardNumber(4), 3);
    QCOMPARE(lines.cardNumber(5), 12);
    // lowered() keeps each line's text with only A to Z lowered: "COD. A1" gives "cod. a1", while
    // "Cod. À" keeps its capital À.
    QCOMPARE(lines.lowered(2), QStringLiteral("cod. a1"));
    QCOMPARE(lines.lowered(10), QStringLiteral("cod. À"));

    // The find walks the sorted rows, whatever order the lines came in.
    QString key;
    int row = -1;
    // "ALFA" is a new key, so from row -1 it finds row 4, resumes to row 5, then wraps back to row
    // 4.
    for (int expected : {4, 5, 4}) {
        row = lines.find(row, QStringLiteral("ALFA"), key);
        QCOMPARE(row, expected);
    }
    // "cod. a1" is another new key. It finds rows 1 and 2, then row 3, since "Cod. A10" contains
    // it, then wraps to row 1.
    for (int expected : {1, 2, 3, 1}) {
        row = lines.find(row, QStringLiteral("cod. a1"), key);
        QCOMPARE(row, expected);
    }
    // A key found nowhere leaves the row where it was.
    QCOMPARE(lines.find(row, QStringLiteral("nowhere"), key), row);

    // Lines built from the stored records are the cards' summary lines.
    SummaryLines stored;
    const TSchedaMoneta card = listed(QStringLiteral(" ÀÈ-1 "), QString(130, u'x'), QStringLiteral("España"),
                                      QStringLiteral("Krause €"), QStringLiteral(" 1999 "));
    const QByteArray record = card.encode();
    // add() with a record builds the line from the stored bytes. The two rows share one line but
    // keep cards 7 and 9.
    stored.add(RecordView(record), 7);
    stored.add(RecordView(record), 9);
    QCOMPARE(stored.line(1), RigaRiepilogo(card));
    QCOMPARE(stored.lowered(0), lowerAsciiLetters(RigaRiepilogo(card)));
    // listed(row) pairs the row's line with the card it came from.
    QCOMPARE(stored.listed(1).cardNumber, 9);

    // Every character of the code page, lowered only where it is A to Z.
    QByteArray everyByte;
    // Bytes 1 to 255 cover the whole code page except NUL.
    for (int b = 1; b < 256; ++b)
        everyByte += char(b);
    SummaryLines all;
    all.add(decodeCp1252(everyByte), 1);
    // The lowered line equals lowerAsciiLetters of the decoded text, so no character outside A to
    // Z is changed.
    QCOMPARE(all.lowered(0), lowerAsciiLetters(decodeCp1252(everyByte)));
}

void TestLists::summaryLines_longTiesAgreeWithTheRules()
{
    // Full-length lines that agree far beyond their first characters, as a
    // file of empty or near-copied cards gives: they differ, if at all, by
    // the case of a late letter, a late character or a trailing NUL. The
    // order must be the rules' own, equal lines in the order they came.
    const QString head = QStringLiteral("Cod. ") + QString(18, u' ') + QStringLiteral("  ") + QString(50, u' ')
                         + QStringLiteral("  Nazione: ") + QString(18, u' ') + QStringLiteral("  Catalogo: ");
    // The tails differ only by the case of a late letter, a late character, a shorter year or
    // trailing NULs behind an identical head.
    const QString tails[] = {QString(22, u' ') + QStringLiteral("  Anno: "),
                             QString(21, u' ') + QStringLiteral("a  Anno: 2002"),
                             QString(21, u' ') + QStringLiteral("A  Anno: 2002"),
                             QString(21, u' ') + QStringLiteral("b  Anno: 2002"),
                             QString(22, u' ') + QStringLiteral("  Anno: 2002"),
                             QString(22, u' ') + QStringLiteral("  Anno: 2002") + QChar(u'\0'),
                             QString(22, u' ') + QStringLiteral("  Anno: 200"),
                             QString(22, u' ') + QStringLiteral("  Anno: "),
                             QString(22, u' ') + QStringLiteral("  Anno: ") + QChar(u'\0') + QChar(u'\0')};
    QStringList added;
    // (i * 7) % 9 visits all nine tails because 7 and 9 share no factor, so the 60 lines hold each
    // tail 6 or 7 times.
    for (int i = 0; i < 60; ++i)
        added << head + tails[(i * 7) % std::size(tails)];
    SummaryLines lines;
    for (int i = 0; i < added.size(); ++i)
        lines.add(added.at(i), i + 1);
    lines.sort();
    QVERIFY(listedInTheRulesOrder(lines, added));

    // A second sort, after more lines came, starts again from the first characters.
    const int first = lines.cardNumber(0);
    // "Cod. " is a beginning of every line, so it must now lead, with the former first card right
    // behind it.
    lines.add(QStringLiteral("Cod. "), 61);
    lines.sort();
    QCOMPARE(lines.cardNumber(0), 61);
    QCOMPARE(lines.cardNumber(1), first);
}

void TestLists::summaryLines_manyLinesAgreeWithTheRules()
{
    // Lists long enough to be sorted by their keys' bytes rather than by
    // comparing: lines from a few letters that tie by case, accents, the
    // characters after Z and NULs, behind common beginnings of several
    // lengths, so that runs of equal keys are sorted again deeper down.
    // Sorted, then sorted again with more lines, the order is the rules'
    // own, equal lines in the order they came.
    const QString letters = QStringLiteral("aAbB _z0à\u00C0\u20AC");
    // The beginnings are 5, 5, 13, 0 and 37 characters long, and the first two are alike but for
    // case.
    const QString beginnings[] = {QStringLiteral("Cod. "), QStringLiteral("cOD. "), QStringLiteral("Cod. IT-2002-"),
                                  QString(), QStringLiteral("Cod. ") + QString(30, u'A') + QStringLiteral("  ")};
    // A fixed seed gives the same lines on every run, so a failure repeats.
    std::mt19937 random(2026);
    const auto randomLine = [&] {
        QString line = beginnings[random() % std::size(beginnings)];
        // Up to 39 characters follow the beginning, and about one in nine of them is a NUL.
        for (std::uint32_t n = random() % 40; n > 0; --n)
            line += random() % 9 == 0 ? QChar(u'\0') : letters.at(qsizetype(random() % std::uint32_t(letters.size())));
        return line;
    };
    QStringList added;
    SummaryLines lines;
    // 3000 lines are sorted and checked, then 500 more are added and a second sort runs over all
    // 3500.
    for (int batch : {3000, 500}) {
        for (int i = 0; i < batch; ++i) {
            added << randomLine();
            lines.add(added.last(), int(added.size()));
        }
        lines.sort();
        QVERIFY2(listedInTheRulesOrder(lines, added), qPrintable(QStringLiteral("%1 lines").arg(added.size())));
    }
    // Every line alike but for its last letter's case: one run to the end.
    added.clear();
    lines = SummaryLines();
    // One line in three ends in Q and the rest in q. All 200 lines tie but for that last letter.
    for (int i = 0; i < 200; ++i) {
        added << QStringLiteral("Cod. ") + QString(60, u'x') + (i % 3 ? u'q' : u'Q');
        lines.add(added.last(), i + 1);
    }
    lines.sort();
    QVERIFY(listedInTheRulesOrder(lines, added));
}

void TestLists::lists_readByThreadsAsByOne_data()
{
    QTest::addColumn<int>("cards");
    QTest::addColumn<int>("threads");
    QTest::addColumn<int>("chunkCards");
    QTest::addColumn<QString>("criterion"); // in the description; empty for none
    QTest::addColumn<bool>("wanted");       // the want list instead of the search

    // Columns are cards, threads and cards per chunk. "LIRE" over 400 cards in chunks of 40
    // matches cards 1-40 and 361-400, exactly the first and last chunks.
    QTest::newRow("every card, 3 threads") << 400 << 3 << 7 << QString() << false;
    QTest::newRow("chunks of one card") << 60 << 4 << 1 << QString() << false;
    QTest::newRow("more threads than chunks") << 5 << 8 << 2 << QString() << false;
    QTest::newRow("empty file") << 0 << 4 << 7 << QString() << false;
    QTest::newRow("cards of the first and last chunks only") << 400 << 4 << 40 << QStringLiteral("LIRE") << false;
    QTest::newRow("want list, 7 threads") << 400 << 7 << 13 << QString() << true;
}

void TestLists::lists_readByThreadsAsByOne()
{
    QFETCH(int, cards);
    QFETCH(int, threads);
    QFETCH(int, chunkCards);
    QFETCH(QString, criterion);
    QFETCH(bool, wanted);
    // Each half's lines begin alike beyond where the two halves part, with
    // twins and ties by case among them: joined with a wrong common
    // beginning, the sort would skip the characters that order them.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cards.pro"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (int i = 1; i <= cards; ++i) {
            // i % 13 repeats codes within each half. The halves differ in case and in the year
            // digits.
            const QString code = (i <= cards / 2 ? QStringLiteral("IT-2002-000%1") : QStringLiteral("it-2003-9%1")).arg(i % 13);
            // The first and last tenths of the file describe lire, and the rest describe euro.
            const bool lire = i <= cards / 10 || i > cards - cards / 10;
            TSchedaMoneta card = listed(code, lire ? QStringLiteral("100 Lire") : QStringLiteral("Euro %1").arg(i % 3));
            // Every third card is on the want list.
            card.Mancolista = i % 3 ? QString() : wantListYes();
            QVERIFY(file.write(card.encode()) == TSchedaMoneta::RecordSize);
        }
    }
    auto archivio = ApriArchivio(path);
    const std::vector<SearchCriterion> criteria{{&field(&TSchedaMoneta::Descrizione), criterion}};
    const CardMatch match(criteria);
    const auto list = [&](ListReading reading) {
        return wanted ? listWanted(*archivio, reading) : listMatching(*archivio, match, reading);
    };
    // A single thread reads the reference list. The threaded read must give the same card numbers
    // in file order, and the same lines and numbers after sorting.
    SummaryLines onePass = list({1, chunkCards});
    SummaryLines byThreads = list({threads, chunkCards});
    const auto numbers = [](const SummaryLines &lines) {
        QList<int> all;
        for (int row = 0; row < lines.size(); ++row)
            all << lines.cardNumber(row);
        return all;
    };
    // Every row with cards lists at least one card, so an empty list is accepted only for the
    // empty file.
    QVERIFY(onePass.size() > 0 || cards == 0);
    QCOMPARE(numbers(byThreads), numbers(onePass));
    onePass.sort();
    byThreads.sort();
    QCOMPARE(byThreads.lines(), onePass.lines());
    QCOMPARE(numbers(byThreads), numbers(onePass));
    QString key;
    QString sameKey;
    // Three finds from row 2, each list with its own remembered key. Repeating "it-2003-9" resumes
    // the walk, and both lists must land on the same rows.
    for (const QString &typed : {QStringLiteral("it-2003-9"), QStringLiteral("2002-0001"), QStringLiteral("it-2003-9")})
        QCOMPARE(byThreads.find(2, typed, key), onePass.find(2, typed, sameKey));
}

void TestLists::listedCard_foundAgain_data()
{
    QTest::addColumn<int>("cardNumber");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("found"); // 0 for none

    // Cards 1 and 3 give the same line; card 2 another.
    const QString twin = RigaRiepilogo(listed(QStringLiteral("IT-01"), QStringLiteral("Dante")));
    const QString other = RigaRiepilogo(listed(QStringLiteral("FR-01"), QStringLiteral("Semeuse")));
    QTest::newRow("the card it was listed from, not the later twin") << 1 << twin << 1;
    QTest::newRow("the later twin when listed from it") << 3 << twin << 3;
    QTest::newRow("card changed meanwhile: the last card with the line") << 2 << twin << 3;
    QTest::newRow("card number past the end: the last card with the line") << 9 << twin << 3;
    QTest::newRow("trailing blanks do not count") << 2 << other + QStringLiteral("   ") << 2;
    QTest::newRow("no card gives the line any more") << 2 << QStringLiteral("Cod. XX") << 0;
}

void TestLists::listedCard_foundAgain()
{
    QFETCH(int, cardNumber);
    QFETCH(QString, line);
    QFETCH(int, found);
    QByteArray bytes = listed(QStringLiteral("IT-01"), QStringLiteral("Dante")).encode();
    bytes += listed(QStringLiteral("FR-01"), QStringLiteral("Semeuse")).encode();
    TSchedaMoneta later = listed(QStringLiteral("IT-01"), QStringLiteral("Dante"));
    later.Note = QStringLiteral("the later one");
    bytes += later.encode();
    ArchivioCategoria archivio(std::make_unique<test::FailingDevice>(bytes));

    // The lookup takes the line and the card number it was listed from, and a miss gives no card.
    const std::optional<FoundCard> card = findListedCard(archivio, {line, cardNumber});
    QCOMPARE(card ? card->cardNumber : 0, found);
    if (card)
        QCOMPARE(card->card.Note, found == 3 ? QStringLiteral("the later one") : QString());
}

void TestLists::remembered_keyPerWindowAndCatalogue()
{
    // UltimaChiave gives a writable slot per window and catalogue, and setting one leaves the
    // others empty.
    UltimaChiave(ListWindow::Trova, TCategoria::Cent_01) = QStringLiteral("ital");
    QCOMPARE(UltimaChiave(ListWindow::Trova, TCategoria::Cent_01), QStringLiteral("ital"));
    QVERIFY(UltimaChiave(ListWindow::Mancolista, TCategoria::Cent_01).isEmpty());
    QVERIFY(UltimaChiave(ListWindow::Trova, TCategoria::Cent_02).isEmpty());
    // Cleared so the key set here does not stay behind for later code.
    UltimaChiave(ListWindow::Trova, TCategoria::Cent_01).clear();
}

void TestLists::slideshow_steps_data()
{
    QTest::addColumn<QString>("position");
    QTest::addColumn<qint64>("cards");
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("card");
    QTest::addColumn<qint64>("prepared"); // the card after the one on screen

    const auto row = [](const char *name, const QString &position, qint64 cards, SlideStep::Kind kind, qint64 card,
                        qint64 prepared) { QTest::newRow(name) << position << cards << int(kind) << card << prepared; };
    // Columns are the position label, the count, the expected kind and card, and what cardAfter
    // gives for the card shown, or for 0 when none is shown.
    row("first tick", QString(), 3, SlideStep::ShowCard, 1, 2);
    // The position is trimmed, so " 2 " moves on to 3, and the card after 3 of 3 wraps to 1.
    row("next card", QStringLiteral(" 2 "), 3, SlideStep::ShowCard, 3, 1);
    // At the last card the show reports StartAgain instead of wrapping at once. The next row, at
    // position 0, shows card 1.
    row("last card stays one more tick", QStringLiteral("3"), 3, SlideStep::StartAgain, 0, 1);
    row("after the reset: card 1", QStringLiteral("0"), 3, SlideStep::ShowCard, 1, 2);
    // A position past the count, as after the file shrank, also starts again.
    row("file shortened under the show: start again", QStringLiteral("7"), 3, SlideStep::StartAgain, 0, 1);
    // With a single card, the card after card 1 is card 1 again.
    row("single card", QStringLiteral("0"), 1, SlideStep::ShowCard, 1, 1);
    // With no cards the step is EmptyCatalogue and there is nothing to prepare.
    row("no card", QStringLiteral("2"), 0, SlideStep::EmptyCatalogue, 0, 0);
    // Past 2^32 cards the numbers go on, never wrapping onto card 5.
    const qint64 past32Bits = (qint64(1) << 32) + 5;
    // Counts past 32 bits keep the card number whole, and the card after the last wraps to 1.
    row("past 2^32 cards", QString::number(past32Bits - 1), past32Bits, SlideStep::ShowCard, past32Bits, 1);
    row("past 2^32 cards, the last", QString::number(past32Bits), past32Bits, SlideStep::StartAgain, 0, 1);
}

void TestLists::slideshow_steps()
{
    QFETCH(QString, position);
    QFETCH(qint64, cards);
    QFETCH(int, kind);
    QFETCH(qint64, card);
    QFETCH(qint64, prepared);
    const SlideStep step = advanceSlide(position, cards);
    QCOMPARE(int(step.kind), kind);
    QCOMPARE(step.card, card);
    // Only a shown card has a card after it. Other steps ask for the card after 0, which is 1, or
    // 0 when there are no cards.
    const qint64 shown = step.kind == SlideStep::ShowCard ? step.card : 0;
    QCOMPARE(cardAfter(shown, cards), prepared);
}

QTEST_MAIN(TestLists)
#include "tst_lists.moc"
