#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

namespace calvetra {

// INI files in the classic Windows form: "[Section]" lines and "Key=Value"
// lines; section and key names compare without regard to the case of A to Z
// (accented letters compare as they are). The text is cp1252, or UTF-8 behind
// a leading UTF-8 byte-order mark. Writing one value keeps every other byte
// of the file as it was, the byte-order mark included.

// The value of the key in the section of an INI text, if present.
std::optional<QString> iniValue(const QByteArray &content, const QString &section, const QString &key);

// The INI text with the key of the section set to the value: the key's line
// is replaced, or a line is added at the end of the section, or the section is
// appended. Nothing else changes.
QByteArray iniWithValue(const QByteArray &content, const QString &section, const QString &key,
                        const QString &value);

// Reads one string; a missing or unreadable file, section or key gives the default.
QString readIniString(const QString &path, const QString &section, const QString &key,
                      const QString &defaultValue);

// Writes one string, creating the file when it is missing; the whole file is
// replaced through a temporary file. Throws FileError.
void writeIniString(const QString &path, const QString &section, const QString &key, const QString &value);

}
