#include "platform/text.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace calvetra {

QString trimControls(QStringView text)
{
    return trimmedControls(text).toString();
}

QStringView trimmedControls(QStringView text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= 32)
        ++first;
    while (last > first && text.at(last - 1).unicode() <= 32)
        --last;
    return text.sliced(first, last - first);
}

QString upperAsciiLetters(QStringView text)
{
    QString result = text.toString();
    for (QChar &c : result)
        c = QChar(upperAsciiLetter(c.unicode()));
    return result;
}

QString lowerAsciiLetters(QStringView text)
{
    QString result = text.toString();
    for (QChar &c : result)
        c = QChar(lowerAsciiLetter(c.unicode()));
    return result;
}

void lowerAsciiLetters(QByteArrayView from, char *to)
{
    // Eight bytes a word: a byte below 0x80 between 'A' and 'Z' gains its
    // 0x20 bit, which is what the table does to it; every other byte stays.
    const qsizetype total = from.size();
    const char *in = from.data();
    qsizetype p = 0;
    constexpr quint64 ones = 0x0101010101010101ULL;
    for (; p + 8 <= total; p += 8) {
        quint64 word;
        std::memcpy(&word, in + p, 8);
        const quint64 low7 = word & (0x7F * ones);
        const quint64 atLeastA = low7 + (0x80 - 'A') * ones;
        const quint64 pastZ = low7 + (0x7F - 'Z') * ones;
        const quint64 upper = (atLeastA ^ pastZ) & ~word & (0x80 * ones);
        word |= upper >> 2;
        std::memcpy(to + p, &word, 8);
    }
    for (; p < total; ++p)
        to[p] = lowerAsciiLetter(in[p]);
}

qsizetype indexOfAsciiFolded(QByteArrayView text, QByteArrayView needle, qsizetype from)
{
    const qsizetype length = needle.size();
    const qsizetype lastStart = text.size() - length;
    if (length == 0 || from < 0 || from > lastStart)
        return -1;
    const char *in = text.data();
    const char *wanted = needle.data();
    const auto holdsAt = [&](qsizetype p) {
        for (qsizetype k = 0; k < length; ++k) {
            if (lowerAsciiLetter(in[p + k]) != wanted[k])
                return false;
        }
        return true;
    };
    // The needle's first byte and, for a letter, its capital: the bytes that fold onto it.
    const unsigned char first = static_cast<unsigned char>(wanted[0]);
    const unsigned char capital = kAsciiFold.upper[first];
    constexpr quint64 ones = 0x0101010101010101ULL;
    constexpr quint64 highs = 0x80 * ones;
    const quint64 firsts = first * ones;
    const quint64 capitals = capital * ones;
    qsizetype p = from;
#if defined(__SSE2__)
    // Sixteen places at a time where the needle's first two bytes stand, in
    // either case: few places are left to check in full.
    {
        const bool pair = length >= 2;
        const char second = pair ? wanted[1] : 0;
        const __m128i firstLow = _mm_set1_epi8(char(first));
        const __m128i firstUp = _mm_set1_epi8(char(capital));
        const __m128i secondLow = _mm_set1_epi8(second);
        const __m128i secondUp = _mm_set1_epi8(upperAsciiLetter(second));
        // The second byte of the last place looked at is at p + 16, still inside the text.
        for (; p + 15 <= lastStart; p += 16) {
            const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + p));
            __m128i places = _mm_or_si128(_mm_cmpeq_epi8(here, firstLow), _mm_cmpeq_epi8(here, firstUp));
            if (pair) {
                const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + p + 1));
                places = _mm_and_si128(places,
                                       _mm_or_si128(_mm_cmpeq_epi8(next, secondLow), _mm_cmpeq_epi8(next, secondUp)));
            }
            for (unsigned marks = unsigned(_mm_movemask_epi8(places)); marks; marks &= marks - 1) {
                const qsizetype at = p + std::countr_zero(marks);
                if (holdsAt(at))
                    return at;
            }
        }
    }
#endif
    for (; p + 8 <= lastStart + 1; p += 8) {
        quint64 word;
        std::memcpy(&word, in + p, 8);
        const quint64 x = word ^ firsts;
        const quint64 y = word ^ capitals;
        // A high bit for each byte that is zero in x or y; a borrow can mark
        // a byte above a true one as well, which the check below turns away.
        quint64 marks = (((x - ones) & ~x) | ((y - ones) & ~y)) & highs;
        while (marks) {
            const qsizetype at = p + std::countr_zero(marks) / 8;
            if (holdsAt(at))
                return at;
            marks &= marks - 1;
        }
    }
    for (; p <= lastStart; ++p) {
        if (holdsAt(p))
            return p;
    }
    return -1;
}

}

namespace calvetra {
QString withDisplayLineBreaks(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

QByteArrayView trimmedControlBytes(QByteArrayView bytes)
{
    qsizetype first = 0;
    qsizetype last = bytes.size();
    while (first < last && static_cast<unsigned char>(bytes[first]) <= 32)
        ++first;
    while (last > first && static_cast<unsigned char>(bytes[last - 1]) <= 32)
        --last;
    return bytes.sliced(first, last - first);
}

}
