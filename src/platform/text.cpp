#include "platform/text.h"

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

namespace {
// Moves the 26 letters starting at `from` onto those starting at `to`; every other character stays.
QString shiftAsciiLetters(QStringView text, char16_t from, char16_t to)
{
    QString result = text.toString();
    for (QChar &c : result) {
        if (c >= QChar(from) && c < QChar(char16_t(from + 26)))
            c = QChar(char16_t(c.unicode() - from + to));
    }
    return result;
}
}

QString upperAsciiLetters(QStringView text)
{
    return shiftAsciiLetters(text, u'a', u'A');
}

QString lowerAsciiLetters(QStringView text)
{
    return shiftAsciiLetters(text, u'A', u'a');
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
