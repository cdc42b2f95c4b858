#include "cards/archiviocategoria.h"
#include "cards/recordscan.h"
#include "cards/riepilogo.h"
#include "cards/searchcriteria.h"
#include "platform/errors.h"
#include "platform/text.h"
#include "testsupport/failingfiles.h"

#include <QtTest>

using namespace calvetra;

namespace {

TSchedaMoneta listed(const QString &codice, const QString &descrizione, const QString &nazione = QString(),
                     const QString &catalogo = QString(), const QString &anno = QString())
{
    TSchedaMoneta card;
    card.Codice = codice;
    card.Descrizione = descrizione;
    card.Nazione = nazione;
    card.Catalogo = catalogo;
    card.Anno = anno;
    return card;
}

// The line of a card as its record stores it.
QString storedLine(const TSchedaMoneta &card)
{
    const QByteArray record = card.encode();
    return RigaRiepilogo(RecordView(record));
}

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
};

void TestLists::summaryLine_columns_data()
{
    QTest::addColumn<TSchedaMoneta>("card");
    QTest::addColumn<QString>("line");

    const QString blank18(18, u' ');
    const QString blank50(50, u' ');
    const QString blank22(22, u' ');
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
    QTest::newRow("values trimmed, inner blanks kept, year never cut")
        << listed(QStringLiteral("  IT 01 \t"), QStringLiteral(" Città del Vaticano "), QStringLiteral("Italia"),
                  QStringLiteral("KM 1"), QStringLiteral("12345678901234567890"))
        << QStringLiteral("Cod. IT 01") + QString(13, u' ') + QStringLiteral("  Città del Vaticano")
               + QString(32, u' ') + QStringLiteral("  Nazione: Italia") + QString(12, u' ')
               + QStringLiteral("  Catalogo: KM 1") + QString(18, u' ') + QStringLiteral("  Anno: 12345678901234567890");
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
    QVERIFY(line.size() >= 146 && line.size() <= 166);
}

void TestLists::summaryLine_sameFromCardAndRecord()
{
    // The list is filled from records read in blocks, the reload compares
    // against the same line: both paths must agree to the character.
    const TSchedaMoneta card = listed(QStringLiteral(" ÀÈ-1 "), QString(130, u'x'), QStringLiteral("España"),
                                      QStringLiteral("Krause €"), QStringLiteral(" 1999 "));
    QCOMPARE(storedLine(card), RigaRiepilogo(TSchedaMoneta::decode(card.encode())));
}

void TestLists::primiCaratteri_cutsOnly()
{
    QCOMPARE(PrimiCaratteri(QStringLiteral("abcdef"), 3), QStringLiteral("abc"));
    QCOMPARE(PrimiCaratteri(QStringLiteral("ab"), 3), QStringLiteral("ab"));
    QCOMPARE(PrimiCaratteri(QStringLiteral("ab"), 0), QString());
}

void TestLists::order_foldsAToZOnly_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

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
    QCOMPARE(compareSummaryLines(u"Cod. AbC", u"cOD. aBc"), 0);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QVERIFY(summaryLineBefore(first, second));
    QVERIFY(!summaryLineBefore(second, first));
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
    QTest::newRow("empty key finds nothing") << lines << 2 << QString() << QStringLiteral("x") << 2;
    QTest::newRow("'cod.' again moves one line down")
        << lines << 3 << QStringLiteral("cod.") << QStringLiteral("cod.") << 0;
    QTest::newRow("capital accent does not match small")
        << QStringList{QStringLiteral("a é"), QStringLiteral("b É")} << 0 << QStringLiteral("É") << QString() << 1;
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
    QCOMPARE(findInList(lines, selected, typed, lastKey), found);
    QCOMPARE(lastKey, lowerAsciiLetters(typed));
}

void TestLists::find_emptyListKeepsTheKey()
{
    QString lastKey = QStringLiteral("prima");
    QCOMPARE(findInList({}, -1, QStringLiteral("dopo"), lastKey), -1);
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

    QTest::newRow("no criterion lists every card") << francia << QString() << QString() << true;
    QTest::newRow("substring ignoring A to Z case") << italia << QStringLiteral("ITAL") << QString() << true;
    QTest::newRow("a failing criterion") << francia << QStringLiteral("ital") << QString() << false;
    QTest::newRow("trailing blank is matched as typed") << exact << QStringLiteral("italia ") << QString() << false;
    QTest::newRow("blank-only criterion makes up for a failure")
        << francia << QStringLiteral("italia") << QStringLiteral(" ") << true;
    QTest::newRow("blank-only criterion alone is not in use") << italia << QString() << QStringLiteral("   ")
                                                              << true;
    TSchedaMoneta eire;
    eire.Nazione = QStringLiteral("éire");
    QTest::newRow("capital accent matches only itself") << eire << QStringLiteral("É") << QString() << false;
    QTest::newRow("a character no record holds never matches")
        << italia << QStringLiteral("Ital\u0151") << QString() << false;
}

void TestLists::match_criteria()
{
    QFETCH(TSchedaMoneta, card);
    QFETCH(QString, nazione);
    QFETCH(QString, descrizione);
    QFETCH(bool, isListed);
    const CardMatch match({{&field(&TSchedaMoneta::Nazione), nazione},
                           {&field(&TSchedaMoneta::Descrizione), descrizione}});
    const QByteArray record = card.encode();
    QCOMPARE(match.listed(RecordView(record)), isListed);
}

void TestLists::wantList_flag_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<bool>("wanted");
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
        QCOMPARE(number, visited);
        QCOMPARE(record.text(&TSchedaMoneta::Codice), QString::number(number));
    });
    QCOMPARE(visited, count);
}

void TestLists::scan_failedReadThrows()
{
    QByteArray bytes;
    for (int i = 0; i < 3; ++i)
        bytes += TSchedaMoneta().encode();
    ArchivioCategoria archivio(std::make_unique<test::FailingDevice>(bytes, TSchedaMoneta::RecordSize + 10));
    int visited = 0;
    QVERIFY_THROWS_EXCEPTION(FileError, archivio.scan([&](int, const RecordView &) { ++visited; }));
    QCOMPARE(visited, 1);
}

QTEST_MAIN(TestLists)
#include "tst_lists.moc"
