/*
 * Turns text into hex and back with a running 16-bit key. Each character's low byte is XORed with
 * the key's high byte, then the key advances from the scrambled byte by a multiply and an add that
 * wrap to 16 bits. Both directions advance from the scrambled byte, so decrypting with the same
 * key values replays the same keys.
 */
#include "passwords/crypt.h"

#include "platform/buildsettings.h"
#include "platform/errors.h"

#include <QList>

namespace calvetra {
namespace {

std::uint16_t advance(std::uint16_t key, std::uint8_t scrambled, const ScramblerKey &k)
{
    return std::uint16_t((unsigned(scrambled) + key) * k.multiplier + k.addend);
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

}

ScramblerKey installedScramblerKey()
{
    return {settings::scramblerSeed, settings::scramblerMultiplier, settings::scramblerAddend};
}

QString EncryptHex(const QString &s, const ScramblerKey &k)
{
    static const char digits[] = "0123456789ABCDEF";
    QString result;
    result.reserve(s.size() * 2);
    std::uint16_t key = k.seed;
    for (QChar c : s) {
        // Only the low byte is kept, so a character above U+00FF does not come back as it was.
        const auto plain = std::uint8_t(c.unicode() & 0xFF);
        const auto scrambled = std::uint8_t(plain ^ (key >> 8));
        result += QChar(digits[scrambled >> 4]);
        result += QChar(digits[scrambled & 0x0F]);
        key = advance(key, scrambled, k);
    }
    return result;
}

QString DecryptHex(const QString &h, const ScramblerKey &k)
{
    // Every pair is checked before any output is produced.
    QList<std::uint8_t> bytes;
    bytes.reserve(h.size() / 2);
    // An odd last digit has no partner and is dropped.
    for (qsizetype i = 0; i + 1 < h.size(); i += 2) {
        const int high = hexDigit(h.at(i));
        const int low = hexDigit(h.at(i + 1));
        if (high < 0 || low < 0)
            throw ConversionError("not a hexadecimal pair");
        bytes.append(std::uint8_t(high * 16 + low));
    }
    QString result;
    result.reserve(bytes.size());
    std::uint16_t key = k.seed;
    for (std::uint8_t scrambled : bytes) {
        // Each output character is one byte value, from 0 to 255.
        result += QChar(char16_t(scrambled ^ (key >> 8)));
        key = advance(key, scrambled, k);
    }
    return result;
}

}
