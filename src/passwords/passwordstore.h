#pragma once
#include <QString>

namespace calvetra {

// The password store: "unins000.dll" in the program folder, an INI file whose
// section "Accesso", key "Valore" holds the scrambled stored password.
QString passwordFilePath();

// A password as it is stored and compared: trimmed, the letters a to z in
// capitals. The scrambler keeps eight bits per character, so a character
// above code 255 takes its Windows-1252 byte, the same for the typed and the
// stored password; one that has no such byte stays as typed, and so never
// equals a stored character.
QString normalisePassword(const QString &password);

// The password file holds one short line; a file larger than this is not it.
inline constexpr qint64 kPasswordFileMaxBytes = 64 * 1024;

// Whether the store holds the password as it is: every character of its
// normalised form has a code from 0 to 255.
bool canStorePassword(const QString &password);

// The stored password, unscrambled and trimmed; empty when the file, section
// or key is missing, and when the file cannot be read (no regular file,
// larger than kPasswordFileMaxBytes). Throws ConversionError on a value that
// cannot be read.
QString readPassword(const QString &path = passwordFilePath());

// Stores the normalised, scrambled password; throws FileError, leaving the
// previous file whole, and ConversionError, writing nothing, for a password
// the store cannot hold.
void writePassword(const QString &password, const QString &path = passwordFilePath());

}
