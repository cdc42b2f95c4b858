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
#include "testsupport/records.h"
#include "testsupport/testfolder.h"

#include <QImageReader>
#include <QLoggingCategory>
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
using test::fieldBytes;
using test::kRecordSize;

// A small JPEG whose frame header claims another size: all the decoder has
// to go by before it allocates.
QByteArray declaringSize(QByteArray jpeg, int width, int height)
{
    qsizetype at = 2;
    while (at + 9 < jpeg.size()) {
        const uchar marker = uchar(jpeg[at + 1]);
        if (marker == 0xC0 || marker == 0xC2) {
            jpeg[at + 5] = char(height >> 8);
            jpeg[at + 6] = char(height & 0xFF);
            jpeg[at + 7] = char(width >> 8);
            jpeg[at + 8] = char(width & 0xFF);
            return jpeg;
        }
        at += 2 + ((uchar(jpeg[at + 2]) << 8) | uchar(jpeg[at + 3]));
    }
    return QByteArray();
}

// The JPEG with bytes put in after its first segment, where the decoder
// skips them on its way to the next marker.
QByteArray withBytesAfterFirstSegment(QByteArray jpeg, const QByteArray &bytes)
{
    const qsizetype next = 4 + ((uchar(jpeg[4]) << 8) | uchar(jpeg[5]));
    return jpeg.insert(next, bytes);
}

// The JPEG with its first scan cut down to the frame's first component, as
// a file whose components come one scan each begins; a JPEG decoder keeps
// every coefficient of such a picture until its last scan.
QByteArray withFirstScanOfOneComponent(const QByteArray &jpeg)
{
    const qsizetype sos = jpeg.indexOf("\xFF\xDA");
    const int components = uchar(jpeg[sos + 4]);
    const qsizetype data = sos + 2 + ((uchar(jpeg[sos + 2]) << 8) | uchar(jpeg[sos + 3]));
    return jpeg.left(sos) + QByteArray("\xFF\xDA\x00\x08\x01", 5) + jpeg.mid(sos + 5, 2)
        + jpeg.mid(sos + 5 + 2 * components, 3) + jpeg.mid(data);
}

// The JPEG with a copy of its frame header that declares another size put
// in right behind the first.
QByteArray withSecondFrame(const QByteArray &jpeg, int width, int height)
{
    const qsizetype frame = jpeg.indexOf("\xFF\xC2");
    const qsizetype end = frame + 2 + ((uchar(jpeg[frame + 2]) << 8) | uchar(jpeg[frame + 3]));
    const QByteArray second = declaringSize(jpeg.left(2) + jpeg.mid(frame, end - frame), width, height).mid(2);
    return jpeg.left(end) + second + jpeg.mid(end);
}

// The first half of a JPEG closed with its end marker: the decoder reaches
// the marker before the last block of its scan.
QByteArray withScanCutShort(const QByteArray &jpeg)
{
    return jpeg.left(jpeg.size() / 2) + "\xFF\xD9";
}

// The JPEG claiming a JFIF version that does not exist, which the decoder
// warns of while it reads the header.
QByteArray withUnknownJfifVersion(QByteArray jpeg)
{
    jpeg[11] = 2; // the major version, after the marker, length and "JFIF\0" of the first segment
    return jpeg;
}

QByteArray withStrayByteAfterStart(QByteArray jpeg)
{
    return jpeg.insert(2, '\x32');
}

QByteArray svgWithPicture(const QByteArray &href)
{
    return "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='100' "
           "height='100'><image width='100' height='100' xlink:href='"
        + href + "'/></svg>";
}

// A PNG that declares its size and holds a little compressed data: the
// decoder has the header to go by, and nothing in the file hints at the size.
QByteArray pngDeclaringSize(quint32 width, quint32 height)
{
    const auto crc32 = [](QByteArrayView bytes) {
        quint32 crc = 0xFFFFFFFFu;
        for (char b : bytes) {
            crc ^= quint8(b);
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    };
    const auto bigEndian = [](quint32 v) {
        const char bytes[] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        return QByteArray(bytes, 4);
    };
    const auto chunk = [&](const char *type, const QByteArray &data) {
        const QByteArray typed = QByteArray(type) + data;
        return bigEndian(quint32(data.size())) + typed + bigEndian(crc32(typed));
    };
    // Eight bits a channel, RGBA: four bytes a pixel once decoded.
    const QByteArray header = bigEndian(width) + bigEndian(height) + QByteArray("\x08\x06\x00\x00\x00", 5);
    // A zlib stream of blank rows, without qCompress's own length in front.
    const QByteArray rows = qCompress(QByteArray(64 * 1024, '\0'), 9).mid(4);
    return QByteArray("\x89PNG\r\n\x1a\n") + chunk("IHDR", header) + chunk("IDAT", rows) + chunk("IEND", QByteArray());
}

// A device as long as a card file of that many bytes that holds none of
// them: it reads as zeros, and keeps what is written with its offset.
class HollowDevice : public QIODevice {
public:
    explicit HollowDevice(qint64 size) : m_size(size) { open(QIODevice::ReadWrite); }
    qint64 size() const override { return m_size; }
    QList<QPair<qint64, QByteArray>> writes;

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 got = std::clamp<qint64>(m_size - pos(), 0, maxSize);
        std::memset(data, 0, std::size_t(got));
        return got;
    }
    qint64 writeData(const char *data, qint64 size) override
    {
        writes.append({pos(), QByteArray(data, size)});
        m_size = std::max(m_size, pos() + size);
        return size;
    }

private:
    qint64 m_size;
};

QByteArray pictureBytes(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QByteArray bmpBytes(const QImage &image)
{
    return pictureBytes(image, "BMP");
}

// The same picture with its rows stored from the top down, which a negative
// height in the header says.
QByteArray topDownBmp(const QImage &image)
{
    QByteArray bytes = bmpBytes(image.convertToFormat(QImage::Format_RGB32));
    const auto number = [&bytes](int at) { return qFromLittleEndian<qint32>(bytes.constData() + at); };
    const int pixelsAt = number(10);
    const int height = number(22);
    const int rowBytes = (bytes.size() - pixelsAt) / height;
    QByteArray rows;
    for (int row = height - 1; row >= 0; --row)
        rows += bytes.mid(pixelsAt + row * rowBytes, rowBytes);
    qToLittleEndian<qint32>(-height, bytes.data() + 22);
    return bytes.left(pixelsAt) + rows;
}

}

class TestCards : public QObject {
    Q_OBJECT
private slots:
    void categories_rowsAndBuiltTexts_data();
    void categories_rowsAndBuiltTexts();
    void categories_tokenLookup_data();
    void categories_tokenLookup();
    void categories_placeholdersAreDistinctPictures();

    void record_fieldsPackInto3224Bytes();
    void record_codesValuesAtTheirOffsets_data();
    void record_codesValuesAtTheirOffsets();
    void record_roundTripsEveryField();
    void record_lengthByteLargerThanWidthReadsFullWidthOnly();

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
    void photo_damageSeenWhateverTheLoggingRules();
    // Before any large picture is built, so the peak memory they measure is their own.
    void photo_bombsAreUnreadableWithinTheLimit_data();
    void photo_bombsAreUnreadableWithinTheLimit();
    void photo_fewBitsAPixelHeldWithinTheLimit_data();
    void photo_fewBitsAPixelHeldWithinTheLimit();
    void photo_cameraPhotoPastQtsDefaultLimit();
};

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
    QCOMPARE(d.exportFileName(), d.cardFileName().replace(QStringLiteral(".pro"), QStringLiteral(".xls")));
    QCOMPARE(d.wantListHint(), QStringLiteral("Visualizza la mancolista delle monete ") + d.FraseCategoria + u'.');
}

void TestCards::categories_tokenLookup_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<int>("expected"); // -1: none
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
    QSet<QString> seen;
    for (TCategoria c : kCategories) {
        QSvgRenderer picture(descriptor(c).FotoSegnaposto);
        QVERIFY2(picture.isValid(), qPrintable(descriptor(c).FotoSegnaposto));
        QCOMPARE(picture.defaultSize(), QSize(308, 308));
        seen.insert(descriptor(c).FotoSegnaposto);
    }
    QCOMPARE(seen.size(), int(kCategories.size()));
}

void TestCards::record_fieldsPackInto3224Bytes()
{
    int offset = 0;
    for (const CardField &f : cardFields()) {
        QCOMPARE(f.offset, offset);
        offset += f.width + 1;
    }
    QCOMPARE(offset, TSchedaMoneta::RecordSize);
    QCOMPARE(TSchedaMoneta().encode().size(), TSchedaMoneta::RecordSize);
    // Card files already written hold records of this size: the other suites
    // count in RecordSize, this one pins it.
    QCOMPARE(TSchedaMoneta::RecordSize, 3224);
}

void TestCards::record_codesValuesAtTheirOffsets_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("want-list yes") << "Mancolista" << QStringLiteral("Sì") << QByteArray("\x53\xEC");
    QTest::newRow("trimmed") << "Nazione" << QStringLiteral(" \tItalia \r\n") << QByteArray("Italia");
    QTest::newRow("cut at width 120") << "Descrizione" << QString(130, u'x') << QByteArray(120, 'x');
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
    for (const CardField &f : cardFields()) {
        if (QLatin1String(f.name) == field)
            card.*f.member = value;
    }
    const QByteArray record = card.encode();
    QCOMPARE(fieldBytes(record, field.toLatin1().constData()), stored);
    // Nothing else is set.
    for (const CardField &f : cardFields()) {
        if (QLatin1String(f.name) != field)
            QCOMPARE(int(record[f.offset]), 0);
    }
}

void TestCards::record_roundTripsEveryField()
{
    TSchedaMoneta card;
    int i = 0;
    for (const CardField &f : cardFields())
        card.*f.member = QStringLiteral("%1 è%2").arg(QLatin1String(f.name)).arg(++i).left(f.width);
    QCOMPARE(TSchedaMoneta::decode(card.encode()), card);
}

void TestCards::record_lengthByteLargerThanWidthReadsFullWidthOnly()
{
    QByteArray record = TSchedaMoneta().encode();
    // Anno (width 20) at offset 203 claims 200 bytes; Zecca follows at 224.
    record[203] = char(200);
    record.replace(204, 20, QByteArray(20, 'A'));
    record[224] = char(3);
    record.replace(225, 3, "Bcd");
    const TSchedaMoneta card = TSchedaMoneta::decode(record);
    QCOMPARE(card.Anno, QString(20, u'A'));
    QCOMPARE(card.Zecca, QStringLiteral("Bcd"));
    // The last field cannot read past the record either.
    record[2973] = char(255);
    QCOMPARE(TSchedaMoneta::decode(record).Desc03.size(), 250);
}

void TestCards::file_missingIsCreatedEmpty()
{
    test::TestFolder folder;
    const TDescrittoreCategoria &d = descriptor(TCategoria::Cent_01);
    QVERIFY(!QFileInfo::exists(cardFilePath(d)));
    QCOMPARE(ApriArchivio(d)->count(), 0);
    QVERIFY(QFileInfo::exists(folder.file(QStringLiteral("Archivio_Monete_Cent_01.pro"))));
    QCOMPARE(QFileInfo(cardFilePath(d)).size(), 0);
    QCOMPARE(ApriArchivio(d)->append(cardWith(QStringLiteral("prima"))), 1);
}

void TestCards::file_strayBytesAreNoCardAndAreOverwrittenByAppend()
{
    test::TestFolder folder;
    const QString name = QStringLiteral("Archivio_Monete_Rare.pro");
    folder.write(name, cardRecords(2) + QByteArray(100, '\x7F'));
    const TDescrittoreCategoria &d = descriptor(TCategoria::Monete_Rare);
    {
        auto archivio = ApriArchivio(d);
        QCOMPARE(archivio->count(), 2);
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
    QCOMPARE(after.left(kRecordSize), before.left(kRecordSize));
    QCOMPARE(after.mid(2 * kRecordSize), before.mid(2 * kRecordSize));
    QCOMPARE(fieldBytes(after.mid(kRecordSize, kRecordSize), "Descrizione"), QByteArray("nuova"));
}

void TestCards::file_readsOnlyTheRequestedRecord()
{
    // The device allows exactly one record to be read: reading card 3 of 3 must not need more.
    auto device = std::make_unique<test::FailingDevice>(cardRecords(3), kRecordSize);
    ArchivioCategoria archivio(std::move(device));
    QCOMPARE(archivio.read(3).Descrizione, QStringLiteral("Moneta 3"));
}

void TestCards::file_existingPathThatCannotBeOpenedFailsUnchanged()
{
    test::TestFolder folder;
    // A folder where the card file should be: it exists, but cannot be opened as a file.
    QVERIFY(QDir().mkdir(folder.file(QStringLiteral("Archivio_Monete_Cent_50.pro"))));
    QVERIFY_THROWS_EXCEPTION(FileError, ApriArchivio(descriptor(TCategoria::Cent_50)));
    QVERIFY(QFileInfo(folder.file(QStringLiteral("Archivio_Monete_Cent_50.pro"))).isDir());

    // A folder that cannot hold files: no card file exists afterwards.
    folder.write(QStringLiteral("notafolder"), "x");
    QVERIFY_THROWS_EXCEPTION(FileError, ApriArchivio(folder.file(QStringLiteral("notafolder/Archivio.pro"))));
}

void TestCards::file_shortReadFails()
{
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
        const test::FileSizeLimit limit(kRecordSize);
        QVERIFY_THROWS_EXCEPTION(FileError, archivio->append(cardWith(QStringLiteral("seconda"))));
    }
    QCOMPARE(folder.read(name).size(), cardRecords(1).size());
    QCOMPARE(folder.read(name), cardRecords(1));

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
    QTest::newRow("overwrite past the end, appended") << test::cardRecords(2) << 5 << 2 * test::kRecordSize + 500;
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
    ArchivioCategoria archivio(std::make_unique<test::FailingDevice>(cardRecords(2)));
    QVERIFY_THROWS_EXCEPTION(FileError, archivio.read(0));
    QVERIFY_THROWS_EXCEPTION(FileError, archivio.read(3));
    QVERIFY_THROWS_EXCEPTION(FileError, archivio.overwrite(0, TSchedaMoneta()));
}

void TestCards::file_recordThatIsNotWholeIsNeverWritten()
{
    auto device = std::make_unique<test::FailingDevice>(cardRecords(2));
    QBuffer *buffer = device.get();
    ArchivioCategoria archivio(std::move(device));
    const QByteArray record = cardWith(QStringLiteral("nuova")).encode();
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
    const SavedRecord saved = ApriArchivio(descriptor(TCategoria::Cent_20))->overwrite(card, cardWith(QStringLiteral("quinta")));
    QCOMPARE(saved.card, appendedAs);
    QVERIFY(saved.appended);
    const QByteArray bytes = folder.read(name);
    QCOMPARE(bytes.size(), appendedAs * kRecordSize);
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
    QCOMPARE(::flock(holder.handle(), LOCK_EX | LOCK_NB), 0);
    auto archivio = ApriArchivio(descriptor(TCategoria::Euro_02));
    QElapsedTimer waited;
    waited.start();
    QVERIFY_THROWS_EXCEPTION(FileError, archivio->append(cardWith(QStringLiteral("terza"))));
    QVERIFY_THROWS_EXCEPTION(FileError, archivio->overwrite(1, cardWith(QStringLiteral("prima"))));
    QVERIFY2(waited.elapsed() < 2 * 1500, qPrintable(QStringLiteral("%1 ms for two saves").arg(waited.elapsed())));
    QVERIFY(waited.elapsed() >= 2 * 900); // a short wait first, for another copy's save to end
    QCOMPARE(folder.read(name), cardRecords(2));
    // Let go, the next save goes through.
    ::flock(holder.handle(), LOCK_UN);
    QCOMPARE(archivio->append(cardWith(QStringLiteral("terza"))), 3);
}

void TestCards::file_overwriteNeedsNothingRead()
{
    // Not a byte of the file can be read: card 2 is replaced whole all the same.
    auto device = std::make_unique<test::FailingDevice>(cardRecords(3), 0);
    QBuffer *buffer = device.get();
    ArchivioCategoria archivio(std::move(device));
    archivio.overwrite(2, cardWith(QStringLiteral("nuova")));
    QCOMPARE(buffer->data().mid(kRecordSize, kRecordSize), cardWith(QStringLiteral("nuova")).encode());
    QCOMPARE(buffer->data().left(kRecordSize), cardRecords(1));
}

void TestCards::file_countsPast32Bits()
{
    // 2^32 + 5 cards: a count of 32 bits would say 5, and append over card 6.
    const qint64 cards = (qint64(1) << 32) + 5;
    auto device = std::make_unique<HollowDevice>(cards * kRecordSize);
    HollowDevice *hollow = device.get();
    ArchivioCategoria archivio(std::move(device));
    QCOMPARE(archivio.count(), cards);
    QCOMPARE(archivio.read(cards).Descrizione, QString());
    const TSchedaMoneta card = cardWith(QStringLiteral("nuova"));
    QCOMPARE(archivio.append(card), cards + 1);
    QCOMPARE(hollow->writes.size(), 1);
    QCOMPARE(hollow->writes.first().first, cards * kRecordSize);
    QCOMPARE(hollow->writes.first().second, card.encode());
    archivio.overwrite(cards - 1, card);
    QCOMPARE(hollow->writes.last().first, (cards - 2) * kRecordSize);
    // A card number whose offset no file can have is refused, not wrapped.
    QVERIFY_THROWS_EXCEPTION(FileError, archivio.overwrite(std::numeric_limits<qint64>::max() / 1000, card));
}

void TestCards::accessErrorText()
{
    const QString text = ErroreAccessoArchivio();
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
    QTest::newRow("JPEG larger than the frame") << test::jpegBytes(QSize(2000, 1500)) << frame << true
                                                << QSize(2000, 1500) << QSize(308, 231);
    QTest::newRow("JPEG smaller than the frame") << test::jpegBytes(QSize(200, 100)) << frame << true
                                                 << QSize(200, 100) << QSize(200, 100);
    QTest::newRow("progressive JPEG") << test::jpegBytes(QSize(1200, 900), {.progressive = true}) << frame << true
                                      << QSize(1200, 900) << QSize(308, 231);
    // Stored lying down, shown upright: the bounds apply to the upright picture.
    QTest::newRow("JPEG turned by the camera")
        << test::jpegBytes(QSize(400, 200), {.turned = QImageIOHandler::TransformationRotate90}) << QSize(100, 50)
        << true << QSize(200, 400) << QSize(25, 50);
    QTest::newRow("BMP, held whole") << bmpBytes(test::detailedPicture(QSize(500, 400))) << frame << false
                                     << QSize(500, 400) << QSize(500, 400);
    QTest::newRow("BMP stored top down, held whole") << topDownBmp(test::detailedPicture(QSize(500, 400))) << frame
                                                     << false << QSize(500, 400) << QSize(500, 400);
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
    const QSize fitted = ownSize.scaled(bounds, Qt::KeepAspectRatio).boundedTo(ownSize);
    QCOMPARE(photo.picture(bounds).size(), fitted);
    QCOMPARE(photo.picture(QSize()).size(), ownSize);
    // As the zoom, the slide show and the print read it from its file.
    const QImage read = decodePicture(file, bounds);
    QCOMPARE(read.size(), fitted);
    QCOMPARE(read.pixelColor(read.width() / 4, read.height() / 4).rgb(),
             photo.picture(bounds).pixelColor(read.width() / 4, read.height() / 4).rgb());
}

void TestCards::photo_jpegFileKeepsItsBytes()
{
    test::TestFolder folder;
    const QByteArray original = test::jpegBytes(QSize(600, 400), {.quality = 97});
    CardPhoto photo = CardPhoto::fromBytes(original, QSize(308, 308));
    QCOMPARE(photo.jpegFile(), original);
    writePhoto(photo, folder.file(QStringLiteral("copia.jpg")));
    QCOMPARE(folder.read(QStringLiteral("copia.jpg")), original);
    // Another format is the picture itself, whole, in that format.
    writePhoto(photo, folder.file(QStringLiteral("copia.png")));
    QImageReader png(folder.file(QStringLiteral("copia.png")));
    QCOMPARE(png.format(), QByteArray("png"));
    QCOMPARE(png.size(), QSize(600, 400));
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
    CardPhoto photo = CardPhoto::fromPicture(disc);
    QVERIFY(!photo.isJpegFile());
    const QImage stored = decodePicture(photo.jpegFile());
    QCOMPARE(stored.size(), QSize(120, 120));
    for (const QPoint corner : {QPoint(1, 1), QPoint(118, 1), QPoint(1, 118), QPoint(118, 118)}) {
        const QColor c = stored.pixelColor(corner);
        QVERIFY2(qMin(qMin(c.red(), c.green()), c.blue()) > 240, qPrintable(c.name()));
    }
    const QColor centre = stored.pixelColor(60, 60);
    QVERIFY2(centre.red() > 200 && centre.green() < 50, qPrintable(centre.name()));
    QVERIFY(photo.isJpegFile());
}

void TestCards::photo_onlyWholeJpegPngOrBmp_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QSize>("size"); // none: refused, the placeholder shows
    const QImage picture = test::detailedPicture(QSize(400, 300));
    const QByteArray jpeg = test::jpegBytes(picture);
    const QByteArray png = pictureBytes(picture, "PNG");
    const QByteArray bmp = bmpBytes(picture);
    const QSize whole(400, 300);

    QTest::newRow("JPEG") << jpeg << whole;
    QTest::newRow("PNG") << png << whole;
    QTest::newRow("BMP") << bmp << whole;
    QTest::newRow("JPEG, a stray byte after the start marker") << withStrayByteAfterStart(jpeg) << whole;
    // As some cameras leave them: skipped once the picture is whole.
    QTest::newRow("JPEG, bytes before the end marker") << QByteArray(jpeg).insert(jpeg.size() - 2, QByteArray(4, '\0'))
                                                       << whole;

    // Formats the platform reads too, chosen by the content whatever the name.
    QTest::newRow("SVG") << QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
                                       "<rect width='100' height='100' fill='red'/></svg>")
                         << QSize();
    QTest::newRow("SVG naming a picture beside it") << svgWithPicture("@FOLDER@vicina.png") << QSize();
    QTest::newRow("SVG naming a FIFO") << svgWithPicture("@FOLDER@attesa") << QSize();
    QTest::newRow("XPM") << pictureBytes(picture, "XPM") << QSize();
    QTest::newRow("PPM") << pictureBytes(picture, "PPM") << QSize();
    QTest::newRow("ICO") << pictureBytes(picture.scaled(64, 48), "ICO") << QSize();
    QTest::newRow("GIF") << QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==")
                         << QSize();

    QTest::newRow("JPEG cut short behind a stray byte") << withStrayByteAfterStart(jpeg).left(jpeg.size() / 2)
                                                         << QSize();
    QTest::newRow("JPEG scan cut short") << withScanCutShort(jpeg) << QSize();
    // The decoder's first warning is of the stray byte; it tells of nothing after it.
    QTest::newRow("JPEG scan cut short behind a stray byte") << withScanCutShort(withStrayByteAfterStart(jpeg))
                                                             << QSize();
    QTest::newRow("JPEG scan cut short behind a header warning") << withScanCutShort(withUnknownJfifVersion(jpeg))
                                                                 << QSize();
    QTest::newRow("progressive JPEG scan cut short behind a stray byte")
        << withScanCutShort(withStrayByteAfterStart(test::jpegBytes(picture, {.progressive = true}))) << QSize();
    QTest::newRow("PNG cut short") << png.left(png.size() / 2) << QSize();
    QTest::newRow("BMP cut short") << bmp.left(bmp.size() / 2) << QSize();
}

void TestCards::photo_onlyWholeJpegPngOrBmp()
{
    QFETCH(QByteArray, file);
    QFETCH(QSize, size);
    test::TestFolder folder;
    // What the SVG rows name: a picture and a FIFO that no one writes, which would block a reader.
    folder.write(QStringLiteral("vicina.png"), pictureBytes(test::detailedPicture(QSize(100, 100)), "PNG"));
    QCOMPARE(mkfifo(QFile::encodeName(folder.file(QStringLiteral("attesa"))).constData(), 0600), 0);
    file.replace("@FOLDER@", QFile::encodeName(folder.path()));
    const QString name = folder.file(QStringLiteral("Moneta_Cent_01_1.jpg"));
    folder.write(QStringLiteral("Moneta_Cent_01_1.jpg"), file);

    const QImage whole = decodePicture(file);
    QCOMPARE(whole.isNull() ? QSize() : whole.size(), size);
    const CardPhoto photo = CardPhoto::fromFile(name, QSize(308, 308));
    QCOMPARE(photo.isNull() ? QSize() : photo.size(), size);
    QCOMPARE(readPicture(name, QSize(308, 308)).isNull(), !size.isValid());
}

void TestCards::photo_damageSeenWhateverTheLoggingRules()
{
    // Rules that silence the decoder's warnings must not silence the damage they tell of.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio.jpeg.warning=false\nqt.*=false"));
    const QByteArray jpeg = test::jpegBytes(QSize(400, 300));
    const bool refused = decodePicture(withScanCutShort(jpeg)).isNull();
    const bool whole = !decodePicture(jpeg).isNull();
    QLoggingCategory::setFilterRules(QString());
    QVERIFY(refused);
    QVERIFY(whole);
}

void TestCards::photo_bombsAreUnreadableWithinTheLimit_data()
{
    QTest::addColumn<QByteArray>("file");
    const QByteArray tiny = test::jpegBytes(QSize(16, 16));
    const QByteArray tinyProgressive = test::jpegBytes(QSize(16, 16), {.progressive = true});
    QTest::newRow("60000 x 60000 in a few hundred bytes") << declaringSize(tiny, 60000, 60000);
    // Few enough pixels to be read, but its decoder would keep 675 MB of coefficients.
    QTest::newRow("progressive, 15000 x 15000") << declaringSize(tinyProgressive, 15000, 15000);
    // The decoder finds the frame past bytes that are no segment of their own.
    const QByteArray progressiveBomb = declaringSize(tinyProgressive, 15000, 15000);
    QTest::newRow("progressive, behind bytes that are no marker")
        << withBytesAfterFirstSegment(progressiveBomb, "\x32\x32\x32");
    QTest::newRow("progressive, one stray byte after the start marker")
        << withStrayByteAfterStart(declaringSize(tinyProgressive, 15000, 16000));
    QTest::newRow("baseline, first scan of one component") << withFirstScanOfOneComponent(declaringSize(tiny, 15000, 16000));
    // The decoder honours only the first frame header and refuses a second.
    QTest::newRow("a second frame header declaring more") << withSecondFrame(tinyProgressive, 15000, 16000);
    QTest::newRow("PNG, 60000 x 60000") << pngDeclaringSize(60000, 60000);
    // Few enough pixels to be read, but 900 MB decoded whole.
    QTest::newRow("PNG, 15000 x 15000") << pngDeclaringSize(15000, 15000);
}

void TestCards::photo_bombsAreUnreadableWithinTheLimit()
{
    QFETCH(QByteArray, file);
    QVERIFY(!file.isEmpty() && file.size() < 1000);
    const qint64 before = test::peakMemoryMB();
    QVERIFY(decodePicture(file, QSize(308, 308)).isNull());
    QVERIFY(decodePicture(file).isNull());
    QVERIFY(CardPhoto::fromBytes(file, QSize(308, 308)).isNull());
    const qint64 grown = test::peakMemoryMB() - before;
    QVERIFY2(grown < 64, qPrintable(QStringLiteral("memory grew by %1 MB").arg(grown)));
}

void TestCards::photo_fewBitsAPixelHeldWithinTheLimit_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QSize>("size"); // none: refused
    const auto oneBit = [](QSize size, const char *format) {
        QImage picture(size, QImage::Format_Mono);
        picture.fill(1);
        return pictureBytes(picture, format);
    };
    QTest::newRow("1-bit PNG, 2000 x 1500") << oneBit(QSize(2000, 1500), "PNG") << QSize(2000, 1500);
    QTest::newRow("1-bit BMP, 2000 x 1500") << oneBit(QSize(2000, 1500), "BMP") << QSize(2000, 1500);
    // 10 MB as decoded, but 324 MB at four bytes a pixel, as it is scaled and painted.
    QTest::newRow("1-bit BMP, 9000 x 9000") << oneBit(QSize(9000, 9000), "BMP") << QSize();
}

void TestCards::photo_fewBitsAPixelHeldWithinTheLimit()
{
    QFETCH(QByteArray, file);
    QFETCH(QSize, size);
    const qint64 before = test::peakMemoryMB();
    const QImage framed = decodePicture(file, QSize(308, 308));
    const QImage whole = decodePicture(file);
    const CardPhoto photo = CardPhoto::fromBytes(file, QSize(308, 308));
    const QImage zoomed = photo.picture(QSize(960, 540));
    const qint64 grown = test::peakMemoryMB() - before;
    QVERIFY2(grown < kPictureMemoryLimitMB, qPrintable(QStringLiteral("memory grew by %1 MB").arg(grown)));
    if (!size.isValid()) {
        QVERIFY(framed.isNull() && whole.isNull() && photo.isNull());
        return;
    }
    QCOMPARE(whole.size(), size);
    QCOMPARE(framed.size(), fittedWithin(size, QSize(308, 308)));
    QCOMPARE(zoomed.size(), fittedWithin(size, QSize(960, 540)));
    QCOMPARE(framed.pixelColor(framed.rect().center()).rgb(), whole.pixelColor(whole.rect().center()).rgb());
}

void TestCards::photo_cameraPhotoPastQtsDefaultLimit()
{
    // 48 megapixels: decoded whole it would take 192 MB, past Qt's default 128 MB.
    const QByteArray camera = test::jpegBytes(QSize(8000, 6000), {.quality = 80});
    CardPhoto photo = CardPhoto::fromBytes(camera, QSize(308, 308));
    QVERIFY(!photo.isNull());
    QCOMPARE(photo.size(), QSize(8000, 6000));
    QCOMPARE(photo.shown().size(), QSize(308, 231));
    QCOMPARE(photo.picture(QSize(1860, 990)).size(), QSize(1320, 990));
    QCOMPARE(photo.jpegFile(), camera);
}

QTEST_MAIN(TestCards)
#include "tst_cards.moc"
