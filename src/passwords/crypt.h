#pragma once
#include <QString>
#include <cstdint>

namespace calvetra {

// The password scrambler: each character is XORed with the high byte of a
// running 16-bit key, which then advances with the scrambled byte. The three
// constants are installation settings.
struct ScramblerKey {
    std::uint16_t seed;
    std::uint16_t multiplier;
    std::uint16_t addend;
};

ScramblerKey installedScramblerKey();

// Two upper-case hexadecimal digits per character (codes 0 to 255).
QString EncryptHex(const QString &s, const ScramblerKey &key = installedScramblerKey());

// The plain text of a hexadecimal text (either case; an odd last digit takes
// no part). Throws ConversionError on a pair that is not hexadecimal.
QString DecryptHex(const QString &h, const ScramblerKey &key = installedScramblerKey());

}
