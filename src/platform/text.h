#pragma once
#include <QByteArrayView>
#include <QString>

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

// Turns the letters a to z into A to Z; every other character, accented
// letters included, stays as it is.
QString upperAsciiLetters(QStringView text);

// Turns the letters A to Z into a to z only.
QString lowerAsciiLetters(QStringView text);

}

namespace calvetra {
// The program's texts carry Windows line breaks (CR LF, and LF CR in some
// messages); a widget shows each break as one line end.
QString withDisplayLineBreaks(QString text);
}
