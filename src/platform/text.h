#pragma once
#include <QByteArrayView>
#include <QString>
#include <array>

namespace calvetra {

// Removes every leading and trailing character whose code is 32 or less
// (blanks and control characters); the text between stays as it is.
QString trimControls(QStringView text);
// The same without a copy: the part of the text that trimming keeps.
QStringView trimmedControls(QStringView text);

// The same for stored Windows-1252 bytes: the code page decodes the bytes 0
// to 32, and only those, to the characters 0 to 32, so this trims as the
// decoded text would be trimmed.
QByteArrayView trimmedControlBytes(QByteArrayView bytes);

// The one fold of the letters A to Z and a to z onto each other, for a byte
// of a Windows-1252 text (the code page keeps them where ASCII has them) and
// for a character; every other byte and character, accented letters
// included, stays as it is. The lists, the search and the INI names all
// ignore case through it.
struct AsciiFold {
    std::array<unsigned char, 256> lower; // A to Z as a to z
    std::array<unsigned char, 256> upper; // a to z as A to Z
};
inline constexpr AsciiFold kAsciiFold = [] {
    AsciiFold fold{};
    for (int b = 0; b < 256; ++b) {
        fold.lower[std::size_t(b)] = static_cast<unsigned char>(b >= 'A' && b <= 'Z' ? b + ('a' - 'A') : b);
        fold.upper[std::size_t(b)] = static_cast<unsigned char>(b >= 'a' && b <= 'z' ? b - ('a' - 'A') : b);
    }
    return fold;
}();

inline char lowerAsciiLetter(char b)
{
    return char(kAsciiFold.lower[static_cast<unsigned char>(b)]);
}
inline char upperAsciiLetter(char b)
{
    return char(kAsciiFold.upper[static_cast<unsigned char>(b)]);
}
inline char16_t lowerAsciiLetter(char16_t c)
{
    return c < 256 ? char16_t(kAsciiFold.lower[c]) : c;
}
inline char16_t upperAsciiLetter(char16_t c)
{
    return c < 256 ? char16_t(kAsciiFold.upper[c]) : c;
}

// Turns the letters a to z into A to Z; every other character, accented
// letters included, stays as it is.
QString upperAsciiLetters(QStringView text);

// Turns the letters A to Z into a to z only.
QString lowerAsciiLetters(QStringView text);

// The same for bytes of the code page, written to `to` (room for as many
// bytes as `from` holds), eight at a time: a long list is lowered at memory
// speed.
void lowerAsciiLetters(QByteArrayView from, char *to);

// Where `needle` (its letters already a to z) first occurs in `text` at or
// after `from`, the text's letters A to Z read as a to z; -1 where it does
// not. The text is looked at many bytes at a time for the needle's first
// bytes, so a long list is searched without a lowered copy of it. An empty
// needle occurs nowhere.
qsizetype indexOfAsciiFolded(QByteArrayView text, QByteArrayView needle, qsizetype from = 0);

}

namespace calvetra {
// The program's texts carry Windows line breaks (CR LF, and LF CR in some
// messages); a widget shows each break as one line end.
QString withDisplayLineBreaks(QString text);
}
