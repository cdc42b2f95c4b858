/*
 * Tests the coin card catalogue in four groups. The first covers the category descriptors and the
 * texts built from them. The second checks the fixed-width card record TSchedaMoneta against
 * kStoredLayout, a layout written out here, with storedValue reading encoded bytes back by field
 * name. The third tests the card file, ArchivioCategoria, either on a real file in a TestFolder
 * opened with ApriArchivio or on a device handed to it that fails or records on cue. fromListing
 * and listedCards supply a stored card file and the values it must read as, so reading and writing
 * back can be compared byte for byte. The photo tests check CardPhoto's decoded sizes, its JPEG
 * bytes and peak memory growth.
 */
#include "cards/archiviocategoria.h"
#include "cards/archiviofoto.h"
#include "cards/cardphoto.h"
#include "cards/categorie.h"
#include "cards/messaggi.h"
#include "cards/schedamoneta.h"
#include "platform/errors.h"
#include "platform/picture.h"
#include "testsupport/builders.h"
#include "testsupport/failingfiles.h"
#include "testsupport/memory.h"
#include "testsupport/pictures.h"
#include "testsupport/records.h"
#include "testsupport/testfolder.h"

#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QtTest>
#include <algorithm>
#include <cstring>
#include <limits>

#include <sys/file.h>
#include <sys/stat.h>

using namespace calvetra;

namespace {

using test::cardRecords;
using test::cardWith;
using test::kRecordSize;

// The card record as card files already written hold it, written out here
// rather than read from the program's field table: a change of the table
// that would read every stored catalogue wrong has to fail this suite.
struct StoredField {
    // The field name as spelled in the program's field table; storedField and
    // record_layoutIsTheStoredOne match on it.
    const char *name;
    int offset; // of the length byte
    int width;  // value bytes after it
};
// The sum over all fields of one length byte plus the width. The last field, Desc03, starts at
// 2973, so the record ends at 2973 + 1 + 250 = 3224.
constexpr int kStoredRecordSize = 3224;
// clang-format off
constexpr StoredField kStoredLayout[] = {
    // name                offset width
    {"Descrizione",         0, 120},
    {"Codice",            121,  30},
    {"Nazione",           152,  50},
    {"Anno",              203,  20},
    {"Zecca",             224,  50},
    {"Periodo",           275,  50},
    {"Tiratura",          326,  50},
    {"Tipologia",         377,  50},
    {"Materiale",         428,  50},
    {"Quotazione",        479,  50},
    {"Raffigurazione",    530, 120},
    {"Disegnatore",       651,  50},
    {"Catalogo",          702,  50},
    {"Luogo",             753,  50},
    {"Colori",            804,  50},
    {"Contorno",          855,  50},
    {"Possessore",        906, 120},
    {"Dritto",           1027, 120},
    {"Verso",            1148, 120},
    {"Rarita",           1269,  50},
    {"Condizioni",       1320,  50},
    {"Peso",             1371,  30},
    {"Diametro",         1402,  30},
    {"Spessore",         1433,  30},
    {"Note",             1464, 250},
    {"Mancolista",       1715,   2},
    {"File01",           1718, 250},
    {"File02",           1969, 250},
    {"File03",           2220, 250},
    {"Desc01",           2471, 250},
    {"Desc02",           2722, 250},
    {"Desc03",           2973, 250},
};
// clang-format on

const StoredField &storedField(const QString &name)
{
    // A linear search; qFatal stops the run on a name not in the layout, so a misspelled field in
    // a test row cannot slip through.
    for (const StoredField &f : kStoredLayout) {
        if (QLatin1String(f.name) == name)
            return f;
    }
    qFatal("no stored field %s", qPrintable(name));
}

// The value bytes of a field of a record, as the stored layout places them.
QByteArray storedValue(const QByteArray &record, const QString &name)
{
    const StoredField &f = storedField(name);
    // The length byte says how many value bytes are used, but at most the field's width is taken.
    // The uchar cast keeps lengths above 127 positive. For example, Anno at 203 with a length byte
    // of 200 gives bytes 204 to 223, 20 in all.
    return record.mid(f.offset + 1, std::min<int>(uchar(record.at(f.offset)), f.width));
}

QString &member(TSchedaMoneta &card, const QString &name)
{
    // Reaches the card's QString through the field table's pointer to member, so tests can set and
    // compare fields by their stored name.
    for (const CardField &f : cardFields()) {
        if (QLatin1String(f.name) == name)
            return card.*f.member;
    }
    qFatal("no card field %s", qPrintable(name));
}

// A card file from a hex listing (tests/cards/data): lines "START+OFFSET
// HEX..." give bytes where they begin, "size N" the file's length; every
// other byte is zero, "#" begins a comment.
QByteArray fromListing(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    QByteArray bytes;
    QList<QPair<qsizetype, QByteArray>> runs;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        // Anything from '#' on is dropped. simplified() then squeezes blank runs, so split(' ')
        // gives one word per token.
        const qsizetype comment = raw.indexOf('#');
        const QByteArray line = (comment < 0 ? raw : raw.first(comment)).simplified();
        if (line.isEmpty())
            continue;
        const QList<QByteArray> words = line.split(' ');
        // A size line makes a zeroed buffer of N bytes; with no number it is empty, and a later
        // size line replaces an earlier one.
        if (words[0] == "size") {
            bytes = QByteArray(words.value(1).toInt(), '\0');
            continue;
        }
        // Both parts are decimal and added, and a missing part counts as zero. "100+21 0A 0B"
        // places byte 0x0A at 121 and 0x0B at 122; the bytes after the position are hex.
        const QList<QByteArray> at = words[0].split('+');
        QByteArray run;
        for (qsizetype i = 1; i < words.size(); ++i)
            run += char(words[i].toInt(nullptr, 16));
        runs.append({at.value(0).toLongLong() + at.value(1).toLongLong(), run});
    }
    // Runs are placed only after every line is read, so the size line may come anywhere in the
    // listing; a run past that size stops the run with qFatal.
    for (const auto &[at, run] : runs) {
        if (at + run.size() > bytes.size())
            qFatal("%s: bytes at %lld past its size", qPrintable(path), qlonglong(at));
        bytes.replace(at, run.size(), run);
    }
    return bytes;
}

// The cards of data/three_cards.hex, field by field; every other field is empty.
struct ListedValue {
    // Card number counted from 1, as the file counts cards.
    int card;
    const char *field;
    QString value;
};
const QList<ListedValue> &listedCards()
{
    static const QList<ListedValue> values = {
        {1, "Descrizione", QStringLiteral("2 euro commemorativo Dante Alighieri")},
        {1, "Codice", QStringLiteral("IT-2002-DANTE-ALIGHIERI-000001")}, // the full width
        {1, "Nazione", QStringLiteral("Italia")},
        {1, "Anno", QStringLiteral("2002")},
        {1, "Zecca", QStringLiteral("Roma")},
        {1, "Periodo", QStringLiteral("2002-oggi")},
        {1, "Tipologia", QStringLiteral("Circolante")},
        {1, "Materiale", QStringLiteral("Nichel-ottone")},
        {1, "Rarita", QStringLiteral("Comune")},
        {1, "Condizioni", QStringLiteral("FDC")},
        {1, "Peso", QStringLiteral("8,50 g")},
        {1, "Note", QStringLiteral("Città del Vaticano, 2 €")},
        {1, "Mancolista", QStringLiteral("No")},
        {2, "Descrizione", QStringLiteral("1 euro")},
        {2, "Codice", QStringLiteral("FR01")},
        {2, "Nazione", QStringLiteral("Francia")},
        {2, "Anno", QStringLiteral("1999")},
        {2, "Zecca", QStringLiteral("Pessac")},
        {2, "Periodo", QStringLiteral("1999-2020")},
        {2, "Verso", QStringLiteral("Albero della vita")},
        {2, "Mancolista", QStringLiteral("Sì")},
        {2, "File01", QStringLiteral("dritto.jpg")},
        {2, "Desc01", QStringLiteral("Il dritto")},
        {2, "Desc03", QStringLiteral("ultimo campo")}, // the record's last bytes
        {3, "Descrizione", QStringLiteral("Scheda vuota")},
        {3, "Mancolista", QStringLiteral("No")},
    };
    return values;
}

QList<TSchedaMoneta> listedCardValues()
{
    // Three blank cards, then each listed value is set through its field name, with v.card - 1 as
    // the list index.
    QList<TSchedaMoneta> cards(3);
    for (const ListedValue &v : listedCards())
        member(cards[v.card - 1], QLatin1String(v.field)) = v.value;
    return cards;
}

// A device as long as a card file of that many bytes that holds none of
// them: it reads as zeros, and keeps what is written with its offset.
class HollowDevice : public QIODevice {
public:
    // Opened on construction so ArchivioCategoria receives a device that is ready. It stores no
    // bytes, so it can claim sizes far past memory.
    explicit HollowDevice(qint64 size) : m_size(size) { open(QIODevice::ReadWrite); }
    qint64 size() const override { return m_size; }
    // Each write, as its starting position and bytes, in call order.
    QList<QPair<qint64, QByteArray>> writes;

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // Zero bytes at or past the end; otherwise as many zeros as remain, up to maxSize.
        const qint64 got = std::clamp<qint64>(m_size - pos(), 0, maxSize);
        std::memset(data, 0, std::size_t(got));
        return got;
    }
    qint64 writeData(const char *data, qint64 size) override
    {
        writes.append({pos(), QByteArray(data, size)});
        // A write past the current size lengthens the device, as it would a file.
        m_size = std::max(m_size, pos() + size);
        return size;
    }

private:
    qint64 m_size;
};

}

class TestCards : public QObject {
    Q_OBJECT
private slots:
    void categories_rowsAndBuiltTexts_data();
    void categories_rowsAndBuiltTexts();
    void categories_tokenLookup_data();
    void categories_tokenLookup();
    void categories_placeholdersAreDistinctPictures();

    void record_layoutIsTheStoredOne();
    void record_codesValuesAtTheirOffsets_data();
    void record_codesValuesAtTheirOffsets();
    void record_roundTripsEveryField();
    void record_lengthByteLargerThanWidthReadsFullWidthOnly();

    void file_storedCardsReadAndWriteBackByteForByte();
    void file_missingIsCreatedEmpty();
    void file_strayBytesAreNoCardAndAreOverwrittenByAppend();
    void file_overwriteTouchesOnlyItsRecord();
    void file_readsOnlyTheRequestedRecord();
    void file_existingPathThatCannotBeOpenedFailsUnchanged();
    void file_shortReadFails();
    void file_failedWriteIsReported();
    void file_failedWriteLeavesTheLengthItHad_data();
    void file_failedWriteLeavesTheLengthItHad();
    void file_outOfRangeCardFails();
    void file_recordThatIsNotWholeIsNeverWritten();
    void file_overwritePastTheEndAppends_data();
    void file_overwritePastTheEndAppends();
    void file_lockedByAnotherFileFailsWithinASecond();
    void file_overwriteNeedsNothingRead();
    void file_countsPast32Bits();
    void accessErrorText();

    void photo_decodedAtTheSizeShown_data();
    void photo_decodedAtTheSizeShown();
    void photo_jpegFileKeepsItsBytes();
    void photo_otherPicturesAreStoredOnWhite();
    void photo_onlyWholeJpegPngOrBmp_data();
    void photo_onlyWholeJpegPngOrBmp();
    // Before any large picture is built, so the peak memory they measure is their own.
    void photo_bombsAreUnreadableWithinTheLimit_data();
    void photo_bombsAreUnreadableWithinTheLimit();
    void photo_fewBitsAPixelHeldWithinTheLimit_data();
    void photo_fewBitsAPixelHeldWithinTheLimit();
    void photo_cameraPhotoPastQtsDefaultLimit();
};

// Rows fix the texts built from each descriptor: singular "centesimo" for 1 cent against plural
// "centesimi" for 2, "di" dropped from the editor caption only for other values, and rare coins
// without a repeated token.
void TestCards::categories_rowsAndBuiltTexts_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("cardFile");
    QTest::addColumn<QString>("photoOf7");
    QTest::addColumn<QString>("editorCaption");
    QTest::addColumn<QString>("searchCaption");
    QTest::addColumn<QString>("sheet");
    QTest::newRow("2 euro") << int(TCategoria::Euro_02) << "Archivio_Monete_Euro_02.pro" << "Moneta_Euro_02_7.jpg"
                            << " Calvetra - Catalogo monete da 2 euro" << " Trova monete da 2 euro in catalogo"
                            << "Catalogo Monete 2 Euro";
    QTest::newRow("1 cent is singular")
        << int(TCategoria::Cent_01) << "Archivio_Monete_Cent_01.pro" << "Moneta_Cent_01_7.jpg"
        << " Calvetra - Catalogo monete da 1 centesimo" << " Trova monete da 1 centesimo in catalogo"
        << "Catalogo Monete 1 Cent";
    QTest::newRow("2 cent is plural")
        << int(TCategoria::Cent_02) << "Archivio_Monete_Cent_02.pro" << "Moneta_Cent_02_7.jpg"
        << " Calvetra - Catalogo monete da 2 centesimi" << " Trova monete da 2 centesimi in catalogo"
        << "Catalogo Monete 2 Cent";
    QTest::newRow("other values drop di in the editor caption only")
        << int(TCategoria::Altri_Valori) << "Archivio_Monete_Altri_Valori.pro" << "Moneta_Altri_Valori_7.jpg"
        << " Calvetra - Catalogo monete altri valori" << " Trova monete di altri valori in catalogo"
        << "Catalogo Monete Altri Valori";
    QTest::newRow("rare coins do not repeat their token")
        << int(TCategoria::Monete_Rare) << "Archivio_Monete_Rare.pro" << "Moneta_Rara_7.jpg"
        << " Calvetra - Catalogo monete rare" << " Trova monete rare in catalogo" << "Catalogo Monete Rare";
}

void TestCards::categories_rowsAndBuiltTexts()
{
    QFETCH(int, category);
    const TDescrittoreCategoria &d = descriptor(TCategoria(category));
    QTEST(d.cardFileName(), "cardFile");
    QTEST(d.photoFileName(7), "photoOf7");
    QTEST(d.editorCaption(), "editorCaption");
    QTEST(d.searchCaption(), "searchCaption");
    QTEST(d.NomeFoglio, "sheet");
    // The export name is the card file name with .pro turned into .xls, e.g.
    // Archivio_Monete_Euro_02.xls.
    QCOMPARE(d.exportFileName(), d.cardFileName().replace(QStringLiteral(".pro"), QStringLiteral(".xls")));
    // The want-list hint is a fixed phrase, then the category's own phrase, then a full stop.
    QCOMPARE(d.wantListHint(), QStringLiteral("Visualizza la mancolista delle monete ") + d.FraseCategoria + u'.');
}

void TestCards::categories_tokenLookup_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<int>("expected"); // -1: none
    // Lookup trims surrounding blanks but is case-sensitive and matches whole tokens only.
    QTest::newRow("exact") << "cent_01" << int(TCategoria::Cent_01);
    QTest::newRow("blanks around") << "  monete_rare \t" << int(TCategoria::Monete_Rare);
    QTest::newRow("other letter case") << "Cent_01" << -1;
    QTest::newRow("part of a token") << "cent" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestCards::categories_tokenLookup()
{
    QFETCH(QString, token);
    QFETCH(int, expected);
    const auto found = categoryFromToken(token);
    QCOMPARE(found ? int(*found) : -1, expected);
}

void TestCards::categories_placeholdersAreDistinctPictures()
{
    // Each placeholder must be a valid SVG of 308 by 308. The set of their sources must have one
    // entry per category, so no two categories share a picture.
    QSet<QString> seen;
    for (TCategoria c : kCategories) {
        QSvgRenderer picture(descriptor(c).FotoSegnaposto);
        QVERIFY2(picture.isValid(), qPrintable(descriptor(c).FotoSegnaposto));
        QCOMPARE(picture.defaultSize(), QSize(308, 308));
        seen.insert(descriptor(c).FotoSegnaposto);
    }
    QCOMPARE(seen.size(), int(kCategories.size()));
}

void TestCards::record_layoutIsTheStoredOne()
{
    // The written-out layout packs the fields with no gap into one record...
    int end = 0;
    for (const StoredField &f : kStoredLayout) {
        // Each field starts right after the previous one: Descrizione ends at 0 + 1 + 120 = 121,
        // where Codice begins.
        QCOMPARE(f.offset, end);
        end = f.offset + 1 + f.width;
    }
    QCOMPARE(end, kStoredRecordSize);
    // ...and the program's field table is that layout, field by field.
    QCOMPARE(int(cardFields().size()), int(std::size(kStoredLayout)));
    for (std::size_t i = 0; i < std::size(kStoredLayout); ++i) {
        const CardField &f = cardFields()[i];
        const StoredField &stored = kStoredLayout[i];
        QCOMPARE(QLatin1String(f.name), QLatin1String(stored.name));
        QCOMPARE(f.offset, stored.offset);
        QCOMPARE(f.width, stored.width);
    }
    // Both the constant and an encoded blank card must have the stored size.
    QCOMPARE(TSchedaMoneta::RecordSize, kStoredRecordSize);
    QCOMPARE(TSchedaMoneta().encode().size(), kStoredRecordSize);
}

void TestCards::record_codesValuesAtTheirOffsets_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("stored");
    // stored holds the value bytes the record must contain after encoding: trimmed, cut to the
    // field's width, one byte per character, and '?' for a letter outside the code page.
    QTest::newRow("want-list yes") << "Mancolista" << QStringLiteral("Sì") << QByteArray("\x53\xEC");
    QTest::newRow("trimmed") << "Nazione" << QStringLiteral(" \tItalia \r\n") << QByteArray("Italia");
    QTest::newRow("cut at width 120") << "Descrizione" << QString(130, u'x') << QByteArray(120, 'x');
    // Trimming comes before the cut: 2 blanks and 25 nines trim to 25 nines, which are then cut to
    // Anno's width of 20.
    QTest::newRow("trimmed then cut") << "Anno" << (QStringLiteral("  ") + QString(25, u'9')) << QByteArray(20, '9');
    QTest::newRow("accented") << "Note" << QStringLiteral("Città €") << QByteArray("Citt\xE0 \x80");
    QTest::newRow("outside the code page") << "Zecca" << QStringLiteral("Ωmega") << QByteArray("?mega");
    QTest::newRow("last field") << "Desc03" << QStringLiteral("ultimo") << QByteArray("ultimo");
}

void TestCards::record_codesValuesAtTheirOffsets()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QByteArray, stored);
    TSchedaMoneta card;
    // Only the named field is set, so every other length byte in the record must stay zero.
    for (const CardField &f : cardFields()) {
        if (QLatin1String(f.name) == field)
            card.*f.member = value;
    }
    const QByteArray record = card.encode();
    QCOMPARE(storedValue(record, field), stored);
    // Nothing else is set.
    for (const StoredField &f : kStoredLayout) {
        if (QLatin1String(f.name) != field)
            QCOMPARE(int(record[f.offset]), 0);
    }
}

void TestCards::record_roundTripsEveryField()
{
    TSchedaMoneta card;
    int i = 0;
    // Each value is distinct and cut to its field's width, so encode keeps it whole and swapped
    // fields would show. The first is "Descrizione è1", so a non-ASCII letter makes the round trip
    // too.
    for (const CardField &f : cardFields())
        card.*f.member = QStringLiteral("%1 è%2").arg(QLatin1String(f.name)).arg(++i).left(f.width);
    QCOMPARE(TSchedaMoneta::decode(card.encode()), card);
}

void TestCards::record_lengthByteLargerThanWidthReadsFullWidthOnly()
{
    QByteArray record = TSchedaMoneta().encode();
    // Anno (width 20) at offset 203 claims 200 bytes; Zecca follows at 224.
    record[203] = char(200);
    // Anno's full 20 bytes; a length of 200 left uncapped would run into Zecca's length byte at
    // 224.
    record.replace(204, 20, QByteArray(20, 'A'));
    record[224] = char(3);
    record.replace(225, 3, "Bcd");
    const TSchedaMoneta card = TSchedaMoneta::decode(record);
    QCOMPARE(card.Anno, QString(20, u'A'));
    QCOMPARE(card.Zecca, QStringLiteral("Bcd"));
    // The last field cannot read past the record either.
    record[2973] = char(255);
    // Desc03 starts at 2973; a length of 255 would reach past the record's 3224 bytes, so it is
    // capped at the width of 250.
    QCOMPARE(TSchedaMoneta::decode(record).Desc03.size(), 250);
}

void TestCards::file_storedCardsReadAndWriteBackByteForByte()
{
    const QByteArray stored = fromListing(QStringLiteral(CALVETRA_TEST_DATA "/three_cards.hex"));
    // Three records of 3224 bytes each.
    QCOMPARE(stored.size(), 3 * kStoredRecordSize);
    const QList<TSchedaMoneta> expected = listedCardValues();
    test::TestFolder folder;
    const QString name = QStringLiteral("Archivio_Monete_Euro_02.pro");
    const TDescrittoreCategoria &d = descriptor(TCategoria::Euro_02);

    folder.write(name, stored);
    {
        // The archive lives only in this block, so the file is read back after it is released.
        auto archivio = ApriArchivio(d);
        QCOMPARE(archivio->count(), 3);
        QStringList misread; // "card N field: read, listed"
        for (qint64 n = 1; n <= 3; ++n) {
            const TSchedaMoneta card = archivio->read(n);
            for (const CardField &f : cardFields()) {
                // Mismatches are collected rather than failed on at once, so a single run reports
                // every misread field.
                if (card.*f.member != expected[n - 1].*f.member)
                    misread << QStringLiteral("card %1 %2: \"%3\", listed \"%4\"")
                                   .arg(QString::number(n), QLatin1String(f.name), card.*f.member,
                                        expected[n - 1].*f.member);
            }
            // Saved again in place, the card keeps every byte.
            archivio->overwrite(n, card);
        }
        QVERIFY2(misread.isEmpty(), qPrintable(misread.join(QStringLiteral("; "))));
    }
    // Writing each card back must reproduce the listing exactly, including the zero bytes after
    // each value.
    QCOMPARE(folder.read(name), stored);

    // The same cards saved into a new file give the same bytes.
    QFile::remove(folder.file(name));
    {
        auto archivio = ApriArchivio(d);
        for (const TSchedaMoneta &card : expected)
            archivio->append(card);
    }
    // Appending the listed cards to an empty file must reproduce the same bytes.
    QCOMPARE(folder.read(name), stored);
}

void TestCards::file_missingIsCreatedEmpty()
{
    test::TestFolder folder;
    const TDescrittoreCategoria &d = descriptor(TCategoria::Cent_01);
    // cardFilePath points into the test folder, where no card file exists yet.
    QVERIFY(!QFileInfo::exists(cardFilePath(d)));
    // Opening a missing card file creates it empty, so the first append becomes card 1.
    QCOMPARE(ApriArchivio(d)->count(), 0);
    QVERIFY(QFileInfo::exists(folder.file(QStringLiteral("Archivio_Monete_Cent_01.pro"))));
    QCOMPARE(QFileInfo(cardFilePath(d)).size(), 0);
    QCOMPARE(ApriArchivio(d)->append(cardWith(QStringLiteral("prima"))), 1);
}

void TestCards::file_strayBytesAreNoCardAndAreOverwrittenByAppend()
{
    test::TestFolder folder;
    const QString name = QStringLiteral("Archivio_Monete_Rare.pro");
    // Two whole records followed by 100 bytes that make no record; count takes whole records only.
    folder.write(name, cardRecords(2) + QByteArray(100, '\x7F'));
    const TDescrittoreCategoria &d = descriptor(TCategoria::Monete_Rare);
    {
        auto archivio = ApriArchivio(d);
        QCOMPARE(archivio->count(), 2);
        // The append goes at 2 * kRecordSize, over the stray bytes, and the file ends with the new
        // record.
        QCOMPARE(archivio->append(cardWith(QStringLiteral("terza"))), 3);
    }
    const QByteArray bytes = folder.read(name);
    QCOMPARE(bytes.size(), 3 * kRecordSize);
    QCOMPARE(bytes.left(2 * kRecordSize), cardRecords(2));
    QCOMPARE(ApriArchivio(d)->read(3).Descrizione, QStringLiteral("terza"));
}

void TestCards::file_overwriteTouchesOnlyItsRecord()
{
    test::TestFolder folder;
    const QString name = QStringLiteral("Archivio_Monete_Euro_02.pro");
    // Bytes after each value carry no meaning; make them visible to catch stray writes.
    QByteArray before = cardRecords(3);
    for (int i = 0; i < before.size(); ++i) {
        if (before[i] == '\0')
            before[i] = '\x55';
    }
    folder.write(name, before);
    ApriArchivio(descriptor(TCategoria::Euro_02))->overwrite(2, cardWith(QStringLiteral("nuova")));
    const QByteArray after = folder.read(name);
    QCOMPARE(after.size(), before.size());
    // Records 1 and 3 must come back unchanged; only the middle record may differ.
    QCOMPARE(after.left(kRecordSize), before.left(kRecordSize));
    QCOMPARE(after.mid(2 * kRecordSize), before.mid(2 * kRecordSize));
    QCOMPARE(storedValue(after.mid(kRecordSize, kRecordSize), QStringLiteral("Descrizione")), QByteArray("nuova"));
}

void TestCards::file_readsOnlyTheRequestedRecord()
{
    // The device allows exactly one record to be read: reading card 3 of 3 must not need more.
    auto device = std::make_unique<test::FailingDevice>(cardRecords(3), kRecordSize);
    ArchivioCategoria archivio(std::move(device));
    // Card 3 begins at 2 * kRecordSize, so only seeking there and reading a single record can
    // succeed.
    QCOMPARE(archivio.read(3).Descrizione, QStringLiteral("Moneta 3"));
}

void TestCards::file_existingPathThatCannotBeOpenedFailsUnchanged()
{
    test::TestFolder folder;
    // A folder where the card file should be: it exists, but cannot be opened as a file.
    QVERIFY(QDir().mkdir(folder.file(QStringLiteral("Archivio_Monete_Cent_50.pro"))));
    // Opening throws and leaves the folder as it was.
    QVERIFY_THROWS_EXCEPTION(FileError, ApriArchivio(descriptor(TCategoria::Cent_50)));
    QVERIFY(QFileInfo(folder.file(QStringLiteral("Archivio_Monete_Cent_50.pro"))).isDir());

    // A folder that cannot hold files: no card file exists afterwards.
    folder.write(QStringLiteral("notafolder"), "x");
    // ApriArchivio also takes a plain path, here one that lies under a regular file.
    QVERIFY_THROWS_EXCEPTION(FileError, ApriArchivio(folder.file(QStringLiteral("notafolder/Archivio.pro"))));
}

void TestCards::file_shortReadFails()
{
    // The device lets kRecordSize + 1000 bytes be read: card 1 whole and card 2 only in part. The
    // partial card must throw rather than decode as a partly blank card.
    ArchivioCategoria archivio(std::make_unique<test::FailingDevice>(cardRecords(2), kRecordSize + 1000));
    QCOMPARE(archivio.read(1).Descrizione, QStringLiteral("Moneta 1"));
    QVERIFY_THROWS_EXCEPTION(FileError, archivio.read(2));
}

void TestCards::file_failedWriteIsReported()
{
    test::TestFolder folder;
    const QString name = QStringLiteral("Archivio_Monete_Cent_10.pro");
    folder.write(name, cardRecords(1));
    {
        auto archivio = ApriArchivio(descriptor(TCategoria::Cent_10));
        // The limit equals the file's current length, so none of the second record can be written.
        const test::FileSizeLimit limit(kRecordSize);
        QVERIFY_THROWS_EXCEPTION(FileError, archivio->append(cardWith(QStringLiteral("seconda"))));
    }
    // The failed append leaves the file neither longer nor changed.
    QCOMPARE(folder.read(name).size(), cardRecords(1).size());
    QCOMPARE(folder.read(name), cardRecords(1));

    // An overwrite on a device built to fail while writing throws as well.
    ArchivioCategoria failing(std::make_unique<test::FailingDevice>(cardRecords(1), -1, 100));
    QVERIFY_THROWS_EXCEPTION(FileError, failing.overwrite(1, cardWith(QStringLiteral("x"))));
}

void TestCards::file_failedWriteLeavesTheLengthItHad_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("card"); // 0: append
    QTest::addColumn<int>("limit");
    // Each limit lets part of the record reach the disk before the write fails.
    QTest::newRow("append to two cards") << test::cardRecords(2) << 0 << 8192;
    QTest::newRow("append over stray bytes") << test::cardRecords(2) + QByteArray(100, 'x') << 0 << 8192;
    // Card 5 of two is appended as card 3, and a limit of two records plus 500 bytes lets only
    // part of it reach the disk.
    QTest::newRow("overwrite past the end, appended") << test::cardRecords(2) << 5 << 2 * test::kRecordSize + 500;
    // Card 2 starts at kRecordSize, so 500 bytes of the new record land before the limit strikes.
    QTest::newRow("overwrite inside the file") << test::cardRecords(2) << 2 << test::kRecordSize + 500;
}

void TestCards::file_failedWriteLeavesTheLengthItHad()
{
    QFETCH(QByteArray, before);
    QFETCH(int, card);
    QFETCH(int, limit);
    test::TestFolder folder;
    const QString name = QStringLiteral("Archivio_Monete_Euro_01.pro");
    folder.write(name, before);
    {
        auto archivio = ApriArchivio(descriptor(TCategoria::Euro_01));
        const test::FileSizeLimit full{rlim_t(limit)};
        if (card == 0)
            QVERIFY_THROWS_EXCEPTION(FileError, archivio->append(cardWith(QStringLiteral("nuova"))));
        else
            QVERIFY_THROWS_EXCEPTION(FileError, archivio->overwrite(card, cardWith(QStringLiteral("nuova"))));
    }
    // The cards are as they were; stray bytes, which are no card, may differ.
    QCOMPARE(folder.read(name).size(), before.size());
    QCOMPARE(folder.read(name).left(2 * test::kRecordSize), test::cardRecords(2));
}

void TestCards::file_outOfRangeCardFails()
{
    // Cards are counted from 1, so with two cards both 0 and 3 are out of range for read, and
    // overwrite refuses card 0.
    ArchivioCategoria archivio(std::make_unique<test::FailingDevice>(cardRecords(2)));
    QVERIFY_THROWS_EXCEPTION(FileError, archivio.read(0));
    QVERIFY_THROWS_EXCEPTION(FileError, archivio.read(3));
    QVERIFY_THROWS_EXCEPTION(FileError, archivio.overwrite(0, TSchedaMoneta()));
}

void TestCards::file_recordThatIsNotWholeIsNeverWritten()
{
    auto device = std::make_unique<test::FailingDevice>(cardRecords(2));
    // A raw pointer kept before ownership moves into the archive, so the device's bytes can be
    // inspected afterwards.
    QBuffer *buffer = device.get();
    ArchivioCategoria archivio(std::move(device));
    const QByteArray record = cardWith(QStringLiteral("nuova")).encode();
    // Records of the wrong length are refused, whether one byte short, one byte long or empty, and
    // nothing reaches the device.
    QVERIFY_THROWS_EXCEPTION(FileError, archivio.overwrite(1, record.left(kRecordSize - 1)));
    QVERIFY_THROWS_EXCEPTION(FileError, archivio.append(record + 'x'));
    QVERIFY_THROWS_EXCEPTION(FileError, archivio.append(QByteArray()));
    QCOMPARE(buffer->data(), cardRecords(2));
}

void TestCards::file_overwritePastTheEndAppends_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("card");
    QTest::addColumn<int>("appendedAs");
    // appendedAs is the card number the record lands as: the count of whole cards plus one. For
    // example, 2 cards and 100 stray bytes give 3, and an empty file gives 1.
    QTest::newRow("card 5 of a file cut to 3") << cardRecords(3) << 5 << 4;
    QTest::newRow("card 5 of a file cut to 0") << QByteArray() << 5 << 1;
    QTest::newRow("card 4 of a file cut to 3") << cardRecords(3) << 4 << 4;
    QTest::newRow("card 5 of 2 cards and stray bytes") << cardRecords(2) + QByteArray(100, 'x') << 5 << 3;
}

void TestCards::file_overwritePastTheEndAppends()
{
    // A card the file no longer reaches goes after its last card, as a new
    // card: never past the end, where the gap would read as blank cards.
    QFETCH(QByteArray, before);
    QFETCH(int, card);
    QFETCH(int, appendedAs);
    test::TestFolder folder;
    const QString name = QStringLiteral("Archivio_Monete_Cent_20.pro");
    folder.write(name, before);
    // SavedRecord reports where the card went and whether it was appended.
    const SavedRecord saved = ApriArchivio(descriptor(TCategoria::Cent_20))->overwrite(card, cardWith(QStringLiteral("quinta")));
    QCOMPARE(saved.card, appendedAs);
    QVERIFY(saved.appended);
    const QByteArray bytes = folder.read(name);
    QCOMPARE(bytes.size(), appendedAs * kRecordSize);
    // Cards before the new one are unchanged, and the new record forms the file's last bytes.
    QCOMPARE(bytes.left((appendedAs - 1) * kRecordSize), before.left((appendedAs - 1) * kRecordSize));
    QCOMPARE(bytes.mid((appendedAs - 1) * kRecordSize), cardWith(QStringLiteral("quinta")).encode());

    // A card the file reaches is overwritten in place.
    const SavedRecord again = ApriArchivio(descriptor(TCategoria::Cent_20))->overwrite(appendedAs, cardWith(QStringLiteral("di nuovo")));
    QCOMPARE(again.card, appendedAs);
    QVERIFY(!again.appended);
    QCOMPARE(folder.read(name).size(), appendedAs * kRecordSize);
}

void TestCards::file_lockedByAnotherFileFailsWithinASecond()
{
    // The lock is another process's when taken through another opening of
    // the file, in this process too.
    test::TestFolder folder;
    const QString name = QStringLiteral("Archivio_Monete_Euro_02.pro");
    folder.write(name, cardRecords(2));
    QFile holder(folder.file(name));
    QVERIFY(holder.open(QIODevice::ReadOnly));
    // flock locks belong to an open file description, so this separate opening holds a lock that
    // the archive's own opening cannot take.
    QCOMPARE(::flock(holder.handle(), LOCK_EX | LOCK_NB), 0);
    auto archivio = ApriArchivio(descriptor(TCategoria::Euro_02));
    QElapsedTimer waited;
    waited.start();
    QVERIFY_THROWS_EXCEPTION(FileError, archivio->append(cardWith(QStringLiteral("terza"))));
    QVERIFY_THROWS_EXCEPTION(FileError, archivio->overwrite(1, cardWith(QStringLiteral("prima"))));
    // Each refused save waits between 900 ms and 1500 ms; two saves therefore take between 1800 ms
    // and 3000 ms in all.
    QVERIFY2(waited.elapsed() < 2 * 1500, qPrintable(QStringLiteral("%1 ms for two saves").arg(waited.elapsed())));
    QVERIFY(waited.elapsed() >= 2 * 900); // a short wait first, for another copy's save to end
    // Neither refused save changed the file.
    QCOMPARE(folder.read(name), cardRecords(2));
    // Let go, the next save goes through.
    ::flock(holder.handle(), LOCK_UN);
    QCOMPARE(archivio->append(cardWith(QStringLiteral("terza"))), 3);
}

void TestCards::file_overwriteNeedsNothingRead()
{
    // Not a byte of the file can be read: card 2 is replaced whole all the same.
    auto device = std::make_unique<test::FailingDevice>(cardRecords(3), 0);
    // A raw pointer into the device, kept to read its bytes after the archive takes ownership.
    QBuffer *buffer = device.get();
    ArchivioCategoria archivio(std::move(device));
    archivio.overwrite(2, cardWith(QStringLiteral("nuova")));
    // Card 2's record is written whole at (2 - 1) * kRecordSize without reading anything first.
    QCOMPARE(buffer->data().mid(kRecordSize, kRecordSize), cardWith(QStringLiteral("nuova")).encode());
    QCOMPARE(buffer->data().left(kRecordSize), cardRecords(1));
}

void TestCards::file_countsPast32Bits()
{
    // 2^32 + 5 cards: a count of 32 bits would say 5, and append over card 6.
    const qint64 cards = (qint64(1) << 32) + 5;
    // The size is over 2^32 records of 3224 bytes each, which the hollow device only claims to
    // hold.
    auto device = std::make_unique<HollowDevice>(cards * kRecordSize);
    HollowDevice *hollow = device.get();
    ArchivioCategoria archivio(std::move(device));
    QCOMPARE(archivio.count(), cards);
    // The hollow device reads as zeros, which decode to an empty description.
    QCOMPARE(archivio.read(cards).Descrizione, QString());
    const TSchedaMoneta card = cardWith(QStringLiteral("nuova"));
    QCOMPARE(archivio.append(card), cards + 1);
    // Append makes exactly one write, at the old end, cards * kRecordSize.
    QCOMPARE(hollow->writes.size(), 1);
    QCOMPARE(hollow->writes.first().first, cards * kRecordSize);
    QCOMPARE(hollow->writes.first().second, card.encode());
    archivio.overwrite(cards - 1, card);
    // Card cards - 1 begins at (cards - 2) * kRecordSize, since cards are counted from 1.
    QCOMPARE(hollow->writes.last().first, (cards - 2) * kRecordSize);
    // A card number whose offset no file can have is refused, not wrapped.
    QVERIFY_THROWS_EXCEPTION(FileError, archivio.overwrite(std::numeric_limits<qint64>::max() / 1000, card));
}

void TestCards::accessErrorText()
{
    const QString text = ErroreAccessoArchivio();
    // Only the start and the end of the text are fixed, with its line breaks written as \n\r.
    QVERIFY(text.startsWith(QStringLiteral("Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\rAccertarsi")));
    QVERIFY(text.endsWith(QStringLiteral("nella cartella di installazione del programma.")));
}

void TestCards::photo_decodedAtTheSizeShown_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QSize>("bounds");
    QTest::addColumn<bool>("jpeg");
    QTest::addColumn<QSize>("ownSize");
    QTest::addColumn<QSize>("shown");
    const QSize frame(308, 308);
    // 2000 by 1500 fitted into 308 by 308 keeps 4:3, giving 308 by 231.
    QTest::newRow("JPEG larger than the frame") << test::jpegBytes(QSize(2000, 1500)) << frame << true
                                                << QSize(2000, 1500) << QSize(308, 231);
    // A picture smaller than the frame is not enlarged and stays 200 by 100.
    QTest::newRow("JPEG smaller than the frame") << test::jpegBytes(QSize(200, 100)) << frame << true
                                                 << QSize(200, 100) << QSize(200, 100);
    QTest::newRow("progressive JPEG") << test::jpegBytes(QSize(1200, 900), {.progressive = true}) << frame << true
                                      << QSize(1200, 900) << QSize(308, 231);
    // Stored lying down, shown upright: the bounds apply to the upright picture.
    QTest::newRow("JPEG turned by the camera")
        << test::jpegBytes(QSize(400, 200), {.turned = QImageIOHandler::TransformationRotate90}) << QSize(100, 50)
        << true << QSize(200, 400) << QSize(25, 50);
    // A BMP is held whole, so it is shown at its own 500 by 400 even though that is larger than
    // the frame.
    QTest::newRow("BMP, held whole") << test::pictureBytes(test::detailedPicture(QSize(500, 400)), "BMP") << frame
                                     << false << QSize(500, 400) << QSize(500, 400);
    QTest::newRow("BMP stored top down, held whole") << test::topDownBmp(test::detailedPicture(QSize(500, 400)))
                                                     << frame << false << QSize(500, 400) << QSize(500, 400);
}

void TestCards::photo_decodedAtTheSizeShown()
{
    QFETCH(QByteArray, file);
    QFETCH(QSize, bounds);
    QFETCH(bool, jpeg);
    QFETCH(QSize, ownSize);
    QFETCH(QSize, shown);
    const CardPhoto photo = CardPhoto::fromBytes(file, bounds);
    QVERIFY(!photo.isNull());
    QCOMPARE(photo.isJpegFile(), jpeg);
    QCOMPARE(photo.size(), ownSize);
    QCOMPARE(photo.shown().size(), shown);
    // picture(bounds) fits within the bounds but does not grow past the photo's own size; an empty
    // QSize gives the whole picture.
    const QSize fitted = ownSize.scaled(bounds, Qt::KeepAspectRatio).boundedTo(ownSize);
    QCOMPARE(photo.picture(bounds).size(), fitted);
    QCOMPARE(photo.picture(QSize()).size(), ownSize);
    // As the zoom, the slide show and the print read it from its file.
    const QImage read = decodePicture(file, bounds);
    QCOMPARE(read.size(), fitted);
    // A sample a quarter of the way in must match the card's own picture.
    QCOMPARE(read.pixelColor(read.width() / 4, read.height() / 4).rgb(),
             photo.picture(bounds).pixelColor(read.width() / 4, read.height() / 4).rgb());
}

void TestCards::photo_jpegFileKeepsItsBytes()
{
    test::TestFolder folder;
    const QByteArray original = test::jpegBytes(QSize(600, 400), {.quality = 97});
    CardPhoto photo = CardPhoto::fromBytes(original, QSize(308, 308));
    // A JPEG source keeps its own bytes rather than being encoded again.
    QCOMPARE(photo.jpegFile(), original);
    writePhoto(photo, folder.file(QStringLiteral("copia.jpg")));
    QCOMPARE(folder.read(QStringLiteral("copia.jpg")), original);
    // Another format is the picture itself, whole, in that format.
    writePhoto(photo, folder.file(QStringLiteral("copia.png")));
    QImageReader png(folder.file(QStringLiteral("copia.png")));
    QCOMPARE(png.format(), QByteArray("png"));
    QCOMPARE(png.size(), QSize(600, 400));
    // An extension with no known picture format is refused with FileError.
    QVERIFY_THROWS_EXCEPTION(FileError, writePhoto(photo, folder.file(QStringLiteral("copia.senzaformato"))));
}

void TestCards::photo_otherPicturesAreStoredOnWhite()
{
    // A disc on a transparent square, like the placeholders with their rounded corners.
    QImage disc(120, 120, QImage::Format_ARGB32_Premultiplied);
    disc.fill(Qt::transparent);
    {
        QPainter painter(&disc);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::red);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(disc.rect());
    }
    // fromPicture gives a photo that is not yet a JPEG file; jpegFile() encodes it, and JPEG
    // carries no transparency.
    CardPhoto photo = CardPhoto::fromPicture(disc);
    QVERIFY(!photo.isJpegFile());
    const QImage stored = decodePicture(photo.jpegFile());
    QCOMPARE(stored.size(), QSize(120, 120));
    // The corners lie outside the disc and are transparent there, so they must come out near
    // white, with every channel above 240.
    for (const QPoint corner : {QPoint(1, 1), QPoint(118, 1), QPoint(1, 118), QPoint(118, 118)}) {
        const QColor c = stored.pixelColor(corner);
        QVERIFY2(qMin(qMin(c.red(), c.green()), c.blue()) > 240, qPrintable(c.name()));
    }
    const QColor centre = stored.pixelColor(60, 60);
    QVERIFY2(centre.red() > 200 && centre.green() < 50, qPrintable(centre.name()));
    // Once jpegFile() has been asked for, the photo reports itself as a JPEG file.
    QVERIFY(photo.isJpegFile());
}

void TestCards::photo_onlyWholeJpegPngOrBmp_data()
{
    test::addWholeOrRefusedPictureRows();
}

void TestCards::photo_onlyWholeJpegPngOrBmp()
{
    QFETCH(QByteArray, file);
    QFETCH(QSize, size);
    test::TestFolder folder;
    test::preparePictureFile(folder, file);
    const QString name = folder.file(QStringLiteral("Moneta_Cent_01_1.jpg"));
    folder.write(QStringLiteral("Moneta_Cent_01_1.jpg"), file);

    const CardPhoto photo = CardPhoto::fromFile(name, QSize(308, 308));
    QCOMPARE(photo.isNull() ? QSize() : photo.size(), size);
    // An invalid expected size marks a file that both CardPhoto and readPicture must refuse.
    QCOMPARE(readPicture(name, QSize(308, 308)).isNull(), !size.isValid());
}

void TestCards::photo_bombsAreUnreadableWithinTheLimit_data()
{
    test::addPictureBombRows();
}

void TestCards::photo_bombsAreUnreadableWithinTheLimit()
{
    QFETCH(QByteArray, file);
    // Each bomb is under 1000 bytes, yet decoding it must not raise peak memory by 64 MB or more.
    QVERIFY(!file.isEmpty() && file.size() < 1000);
    const qint64 before = test::peakMemoryMB();
    QVERIFY(CardPhoto::fromBytes(file, QSize(308, 308)).isNull());
    const qint64 grown = test::peakMemoryMB() - before;
    QVERIFY2(grown < 64, qPrintable(QStringLiteral("memory grew by %1 MB").arg(grown)));
}

void TestCards::photo_fewBitsAPixelHeldWithinTheLimit_data()
{
    test::addFewBitsAPixelRows();
}

void TestCards::photo_fewBitsAPixelHeldWithinTheLimit()
{
    QFETCH(QByteArray, file);
    QFETCH(QSize, size);
    const qint64 before = test::peakMemoryMB();
    const CardPhoto photo = CardPhoto::fromBytes(file, QSize(308, 308));
    // The 960 by 540 zoom is built inside the measured span as well, so its memory counts toward
    // the limit.
    const QImage zoomed = photo.picture(QSize(960, 540));
    const qint64 grown = test::peakMemoryMB() - before;
    QVERIFY2(grown < kPictureMemoryLimitMB, qPrintable(QStringLiteral("memory grew by %1 MB").arg(grown)));
    if (!size.isValid()) {
        QVERIFY(photo.isNull());
        return;
    }
    QCOMPARE(photo.size(), size);
    // The zoom is the photo's own size fitted within 960 by 540.
    QCOMPARE(zoomed.size(), fittedWithin(size, QSize(960, 540)));
}

void TestCards::photo_cameraPhotoPastQtsDefaultLimit()
{
    // 48 megapixels: decoded whole it would take 192 MB, past Qt's default 128 MB.
    const QByteArray camera = test::jpegBytes(QSize(8000, 6000), {.quality = 80});
    CardPhoto photo = CardPhoto::fromBytes(camera, QSize(308, 308));
    QVERIFY(!photo.isNull());
    QCOMPARE(photo.size(), QSize(8000, 6000));
    // 8000 by 6000 fitted into 308 by 308 keeps 4:3, giving 308 by 231.
    QCOMPARE(photo.shown().size(), QSize(308, 231));
    // In 1860 by 990 the height is the limit: 990 * 8000 / 6000 = 1320 wide.
    QCOMPARE(photo.picture(QSize(1860, 990)).size(), QSize(1320, 990));
    // Even this large JPEG keeps its own bytes.
    QCOMPARE(photo.jpegFile(), camera);
}

QTEST_MAIN(TestCards)
#include "tst_cards.moc"
