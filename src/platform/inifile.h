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

// No settings file of the program comes near this; a larger one is not read.
inline constexpr qint64 kIniFileMaxBytes = 1 << 20;

// Reads one string; a missing or unreadable file (also one that is no regular
// file or is larger than maxBytes), section or key gives the default.
QString readIniString(const QString &path, const QString &section, const QString &key,
                      const QString &defaultValue, qint64 maxBytes = kIniFileMaxBytes);

// Writes one string, creating the file when it is missing; the whole file is
// replaced through a temporary file. Throws FileError, also when the file in
// place cannot be read whole within maxBytes.
void writeIniString(const QString &path, const QString &section, const QString &key, const QString &value,
                    qint64 maxBytes = kIniFileMaxBytes);

}
