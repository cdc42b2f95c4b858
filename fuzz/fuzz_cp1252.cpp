// The Windows-1252 codec both ways: every byte read is written back as it
// was, and every text the code page can hold comes back as it was.
#include "fuzzsupport.h"
#include "platform/cp1252.h"

using namespace calvetra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    // Bytes to text and back: one character a byte, the same bytes.
    const QString text = decodeCp1252(bytes);
    FUZZ_CHECK(text.size() == bytes.size(), QString());
    FUZZ_CHECK(fitsCp1252(text), text);
    FUZZ_CHECK(encodeCp1252(text) == bytes, text);
    for (QChar c : text)
        FUZZ_CHECK(!c.isSurrogate() && c != QChar::ReplacementCharacter, QString::number(c.unicode(), 16));

    // Text to bytes and back: exact when every character has a code; else
    // each character without one (a surrogate pair being one character)
    // becomes one "?" and the rest stays.
    const QString units = fuzz::utf16Units(bytes);
    const QByteArray encoded = encodeCp1252(units);
    const QString back = decodeCp1252(encoded);
    if (fitsCp1252(units)) {
        FUZZ_CHECK(back == units, units);
        return 0;
    }
    qsizetype at = 0;
    for (qsizetype i = 0; i < units.size(); ++i, ++at) {
        FUZZ_CHECK(at < back.size(), units);
        QChar c = units.at(i);
        const bool pair = c.isHighSurrogate() && i + 1 < units.size() && units.at(i + 1).isLowSurrogate();
        const bool fits = !pair && fitsCp1252(QStringView(&c, 1));
        FUZZ_CHECK(back.at(at) == (fits ? c : QChar(u'?')), units);
        if (pair)
            ++i;
    }
    FUZZ_CHECK(at == back.size(), units);
    return 0;
}
