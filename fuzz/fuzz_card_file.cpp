// A card file of any bytes: counted, every card read, scanned in blocks
// however the device hands them out, and listed as the search, the want
// list and the find in list do.
#include "cards/archiviocategoria.h"
#include "cards/cardlists.h"
#include "cards/recordscan.h"
#include "cards/riepilogo.h"
#include "cards/searchcriteria.h"
#include "fuzzsupport.h"
#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/text.h"
#include "testsupport/listreference.h"

#include <QBuffer>
#include <cstring>
#include <vector>

using namespace calvetra;

namespace {

constexpr qsizetype kRecord = TSchedaMoneta::RecordSize;

// A device that hands out at most `chunk` bytes a read, as a pipe or a
// network file may: the scan must not depend on where reads end.
class ChunkedDevice : public QIODevice {
public:
    ChunkedDevice(QByteArray bytes, qint64 chunk)
        : m_bytes(std::move(bytes)), m_chunk(chunk)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    qint64 size() const override { return m_bytes.size(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 n = qMin(qMin(maxSize, m_chunk), qint64(m_bytes.size()) - pos());
        if (n <= 0)
            return 0;
        std::memcpy(data, m_bytes.constData() + pos(), std::size_t(n));
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_chunk;
};

std::unique_ptr<ArchivioCategoria> archiveOver(QByteArray *bytes)
{
    auto buffer = std::make_unique<QBuffer>(bytes);
    buffer->open(QIODevice::ReadWrite);
    return std::make_unique<ArchivioCategoria>(std::move(buffer));
}

QString lowered(const QString &s)
{
    return lowerAsciiLetters(s);
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArray file(reinterpret_cast<const char *>(data), qsizetype(size));
    const QByteArray original = file;
    const int whole = int(file.size() / kRecord);
    // The stray bytes after the last whole record are no card; they give the
    // size of the scan's reads, the search's criterion and the find's typed text.
    const QByteArray stray = file.mid(qsizetype(whole) * kRecord);

    auto archive = archiveOver(&file);
    FUZZ_CHECK(archive->count() == whole, QString::number(archive->count()));

    std::vector<TSchedaMoneta> cards;
    for (int n = 1; n <= whole; ++n) {
        cards.push_back(archive->read(n));
        FUZZ_CHECK(cards.back() == TSchedaMoneta::decode(QByteArrayView(original).sliced((n - 1) * kRecord, kRecord)),
                   QString::number(n));
    }
    for (int n : {0, -1, whole + 1}) {
        bool refused = false;
        try {
            archive->read(n);
        } catch (const FileError &) {
            refused = true;
        }
        FUZZ_CHECK(refused, QString::number(n));
    }

    // The block-wise scan sees every whole record once, in order, whatever
    // size the reads come in.
    fuzz::Input tail(reinterpret_cast<const std::uint8_t *>(stray.constData()), std::size_t(stray.size()));
    const qint64 chunk = stray.isEmpty() ? kRecord : 1 + tail.byte() * 97;
    const QString criterion = decodeCp1252(tail.until('\0').left(40));
    const QString typed = decodeCp1252(tail.until('\0').left(12));
    ChunkedDevice chunked(original, chunk);
    int visited = 0;
    scanRecords(chunked, [&](int number, const RecordView &record) {
        ++visited;
        FUZZ_CHECK(number == visited, QString::number(number));
        FUZZ_CHECK(record.card() == cards[std::size_t(number - 1)], QString::number(number));
        FUZZ_CHECK(RigaRiepilogo(record) == RigaRiepilogo(record.card()), QString::number(number));
        FUZZ_CHECK(RigaRiepilogo(record) == test::summaryLineReference(record.card()), QString::number(number));
    });
    FUZZ_CHECK(visited == whole, QString::number(visited));

    // The want list: exactly the cards whose trimmed flag is "Sì".
    SummaryLines wanted = listWanted(*archive);
    std::vector<int> wantedNumbers;
    for (int n = 1; n <= whole; ++n) {
        if (trimControls(cards[std::size_t(n - 1)].Mancolista) == wantListYes())
            wantedNumbers.push_back(n);
    }
    FUZZ_CHECK(wanted.size() == int(wantedNumbers.size()), QString::number(wanted.size()));

    // The search with one criterion on the description: listed exactly when
    // the criterion, A to Z read as a to z, occurs in the field so read.
    const CardField &field = fieldOf(&TSchedaMoneta::Descrizione);
    const CardMatch match({SearchCriterion{&field, criterion}});
    SummaryLines found = listMatching(*archive, match);
    std::vector<int> expected;
    for (int n = 1; n <= whole; ++n) {
        const bool inUse = !trimControls(criterion).isEmpty();
        if (!inUse || lowered(cards[std::size_t(n - 1)].Descrizione).contains(lowered(criterion)))
            expected.push_back(n);
    }
    FUZZ_CHECK(found.size() == int(expected.size()),
               QStringLiteral("%1 listed, %2 expected").arg(found.size()).arg(expected.size()));

    // Sorted, the lines are in the lists' order, equal lines in card order,
    // and each line is its card's.
    found.sort();
    for (int i = 0; i < found.size(); ++i) {
        const int number = found.cardNumber(i);
        FUZZ_CHECK(found.line(i) == RigaRiepilogo(cards[std::size_t(number - 1)]), QString::number(number));
        if (i > 0) {
            const int order = test::compareSummaryLines(found.line(i - 1), found.line(i));
            FUZZ_CHECK(order < 0 || (order == 0 && found.cardNumber(i - 1) < number), QString::number(i));
        }
    }

    // Find in list over the held lines finds what it finds over the texts.
    QString heldKey;
    QString textKey;
    int heldSelected = -1;
    int textSelected = -1;
    const QStringList lines = found.lines();
    for (int round = 0; round < 3; ++round) {
        heldSelected = found.find(heldSelected, typed, heldKey);
        textSelected = test::findInList(lines, textSelected, typed, textKey);
        FUZZ_CHECK(heldSelected == textSelected, QStringLiteral("%1 != %2").arg(heldSelected).arg(textSelected));
        FUZZ_CHECK(heldKey == textKey, QString());
    }

    // The lists of chunks of the file, split where the input says, joined
    // one after another: the one list, sorted and found in alike.
    const int chunks = 1 + tail.byte() % 5;
    std::vector<SummaryLines> parts(static_cast<std::size_t>(chunks));
    for (int n = 1; n <= whole; ++n) {
        const RecordView record(QByteArrayView(original).sliced(qsizetype(n - 1) * kRecord, kRecord));
        if (match.listed(record))
            parts[std::size_t(qint64(n - 1) * chunks / whole)].add(record, n);
    }
    SummaryLines joined;
    for (const SummaryLines &part : parts)
        joined.append(part);
    joined.sort();
    FUZZ_CHECK(joined.size() == found.size(), QString::number(joined.size()));
    for (int i = 0; i < found.size(); ++i)
        FUZZ_CHECK(joined.cardNumber(i) == found.cardNumber(i), QString::number(i));
    QString joinedKey;
    int joinedSelected = -1;
    heldKey.clear();
    heldSelected = -1;
    for (int round = 0; round < 3; ++round) {
        heldSelected = found.find(heldSelected, typed, heldKey);
        joinedSelected = joined.find(joinedSelected, typed, joinedKey);
        FUZZ_CHECK(heldSelected == joinedSelected, QStringLiteral("%1 != %2").arg(heldSelected).arg(joinedSelected));
    }

    // Reading never writes.
    FUZZ_CHECK(file == original, QString());
    return 0;
}
