#include "platform/text.h"

#include <cstring>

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
