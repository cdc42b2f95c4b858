// One card record of 3224 bytes, as a damaged or foreign card file may hold
// it: decoded, coded again, and its summary line built both ways.
#include "cards/recordscan.h"
#include "cards/riepilogo.h"
#include "cards/schedamoneta.h"
#include "fuzzsupport.h"
#include "platform/cp1252.h"
#include "testsupport/listreference.h"

#include <cstring>

using namespace calvetra;

namespace {

// What a field keeps of its stored bytes: as many as the length byte says,
// never past the width, without the blanks and controls at either end.
QByteArray keptBytes(const QByteArray &record, const CardField &field)
{
    const int length = qMin(int(std::uint8_t(record[field.offset])), field.width);
    QByteArray bytes = record.mid(field.offset + 1, length);
    while (!bytes.isEmpty() && std::uint8_t(bytes.front()) <= 32)
        bytes.remove(0, 1);
    while (!bytes.isEmpty() && std::uint8_t(bytes.back()) <= 32)
        bytes.chop(1);
    return bytes;
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArray record(TSchedaMoneta::RecordSize, '\0');
    std::memcpy(record.data(), data, qMin<std::size_t>(size, std::size_t(record.size())));

    const TSchedaMoneta card = TSchedaMoneta::decode(record);

    // Coded again, the record is the one the same card saved by the program
    // holds: every field as its kept bytes, zeros everywhere else. A record
    // that is already so comes back byte for byte.
    QByteArray expected(TSchedaMoneta::RecordSize, '\0');
    for (const CardField &f : cardFields()) {
        const QByteArray kept = keptBytes(record, f);
        expected[f.offset] = char(kept.size());
        expected.replace(f.offset + 1, kept.size(), kept);
    }
    const QByteArray encoded = card.encode();
    FUZZ_CHECK(encoded.size() == TSchedaMoneta::RecordSize, QString());
    for (const CardField &f : cardFields())
        FUZZ_CHECK(encoded.mid(f.offset, f.width + 1) == expected.mid(f.offset, f.width + 1),
                   QString::fromLatin1(f.name));
    FUZZ_CHECK(encoded == expected, QStringLiteral("bytes outside every field"));

    // The saved card reads back as the card, trimmed; saving it again changes nothing.
    const TSchedaMoneta saved = TSchedaMoneta::decode(encoded);
    for (const CardField &f : cardFields())
        FUZZ_CHECK(saved.*f.member == decodeCp1252(keptBytes(record, f)), QString::fromLatin1(f.name));
    FUZZ_CHECK(saved.encode() == encoded, QString());

    // The lists build a card's line from its stored bytes, the reload from
    // the card read: both must give the line the plain rule gives the card.
    const RecordView view(record);
    FUZZ_CHECK(view.card() == card, QString());
    const QString fromBytes = RigaRiepilogo(view);
    const QString fromCard = RigaRiepilogo(card);
    FUZZ_CHECK(fromBytes == fromCard, fromBytes + QStringLiteral(" | ") + fromCard);
    const QString reference = test::summaryLineReference(card);
    FUZZ_CHECK(fromBytes == reference, fromBytes + QStringLiteral(" | ") + reference);
    return 0;
}
