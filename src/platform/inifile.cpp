#include "platform/inifile.h"

#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/text.h"

#include <QList>

namespace calvetra {
namespace {

struct Line {
    qsizetype start; // first byte of the line
    qsizetype end;   // first byte after the text, before the line end
    qsizetype next;  // first byte of the next line
};

QList<Line> splitLines(const QByteArray &content)
{
    QList<Line> lines;
    qsizetype pos = 0;
    while (pos < content.size()) {
        qsizetype end = pos;
        while (end < content.size() && content[end] != '\n' && content[end] != '\r')
            ++end;
        qsizetype next = end;
        if (next < content.size() && content[next] == '\r')
            ++next;
        if (next < content.size() && content[next] == '\n')
            ++next;
        lines.append({pos, end, next});
        pos = next;
    }
    return lines;
}

QByteArray lineEndOf(const QByteArray &content)
{
    const qsizetype lf = content.indexOf('\n');
    if (lf > 0 && content[lf - 1] == '\r')
        return "\r\n";
    if (lf >= 0)
        return "\n";
    return "\r\n";
}

// Names compare without regard to the case of A to Z only: "VALORÈ" is not "valorè".
QString sameCase(const QString &s)
{
    return lowerAsciiLetters(s);
}

// An editor may save the file as UTF-8 with a byte-order mark in front. The
// mark is no part of the first line; the text behind it is UTF-8, and a
// file written back keeps the mark and the encoding.
const QByteArray kUtf8Bom("\xEF\xBB\xBF");

struct IniText {
    QByteArray bom;  // the byte-order mark, or empty
    QByteArray body; // the lines
    bool utf8 = false;

    explicit IniText(const QByteArray &content)
    {
        if (content.startsWith(kUtf8Bom)) {
            bom = kUtf8Bom;
            body = content.mid(kUtf8Bom.size());
            utf8 = true;
        } else {
            body = content;
        }
    }
    QString decode(const QByteArray &bytes) const { return utf8 ? QString::fromUtf8(bytes) : decodeCp1252(bytes); }
    QByteArray encode(const QString &text) const { return utf8 ? text.toUtf8() : encodeCp1252(text); }
};

// The section named by a "[name]" line, if the line is one.
std::optional<QString> sectionOf(const QByteArray &text, const IniText &ini)
{
    const QByteArray t = text.trimmed();
    if (!t.startsWith('['))
        return std::nullopt;
    const qsizetype close = t.indexOf(']');
    if (close < 0)
        return std::nullopt;
    return ini.decode(t.mid(1, close - 1).trimmed());
}

struct KeyLine {
    QString key;
    QString value;
};

std::optional<KeyLine> keyOf(const QByteArray &text, const IniText &ini)
{
    const QByteArray t = text.trimmed();
    if (t.isEmpty() || t.startsWith(';') || t.startsWith('['))
        return std::nullopt;
    const qsizetype eq = t.indexOf('=');
    if (eq <= 0)
        return std::nullopt;
    QByteArray value = t.mid(eq + 1).trimmed();
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.mid(1, value.size() - 2);
    return KeyLine{ini.decode(t.left(eq).trimmed()), ini.decode(value)};
}

}

std::optional<QString> iniValue(const QByteArray &content, const QString &section, const QString &key)
{
    const IniText ini(content);
    bool inSection = false;
    for (const Line &line : splitLines(ini.body)) {
        const QByteArray text = ini.body.mid(line.start, line.end - line.start);
        if (const auto name = sectionOf(text, ini)) {
            inSection = sameCase(*name) == sameCase(section);
            continue;
        }
        if (!inSection)
            continue;
        if (const auto kv = keyOf(text, ini); kv && sameCase(kv->key) == sameCase(key))
            return kv->value;
    }
    return std::nullopt;
}

QByteArray iniWithValue(const QByteArray &content, const QString &section, const QString &key,
                        const QString &value)
{
    const IniText ini(content);
    const QByteArray &body = ini.body;
    const QByteArray eol = lineEndOf(body);
    const QByteArray keyLine = ini.encode(key) + '=' + ini.encode(value);
    const QList<Line> lines = splitLines(body);

    bool inSection = false;
    qsizetype insertAt = -1; // after the last non-blank line of the section
    for (const Line &line : lines) {
        const QByteArray text = body.mid(line.start, line.end - line.start);
        if (const auto name = sectionOf(text, ini)) {
            if (inSection)
                break;
            inSection = sameCase(*name) == sameCase(section);
            if (inSection)
                insertAt = line.next;
            continue;
        }
        if (!inSection)
            continue;
        if (const auto kv = keyOf(text, ini); kv && sameCase(kv->key) == sameCase(key)) {
            QByteArray result = body;
            result.replace(line.start, line.end - line.start, keyLine);
            return ini.bom + result;
        }
        if (!text.trimmed().isEmpty())
            insertAt = line.next;
    }

    QByteArray result = body;
    if (insertAt >= 0) {
        // The section's last line may be the file's last, without a line end.
        QByteArray insertion = keyLine + eol;
        if (insertAt > 0 && result[insertAt - 1] != '\n' && result[insertAt - 1] != '\r')
            insertion = eol + keyLine;
        result.insert(insertAt, insertion);
        return ini.bom + result;
    }
    if (!result.isEmpty() && !result.endsWith('\n') && !result.endsWith('\r'))
        result += eol;
    result += '[' + ini.encode(section) + ']' + eol + keyLine + eol;
    return ini.bom + result;
}

QString readIniString(const QString &path, const QString &section, const QString &key,
                      const QString &defaultValue, qint64 maxBytes)
{
    if (!fileExists(path))
        return defaultValue;
    try {
        return iniValue(readWholeFile(path, maxBytes), section, key).value_or(defaultValue);
    } catch (const std::exception &) {
        return defaultValue;
    }
}

void writeIniString(const QString &path, const QString &section, const QString &key, const QString &value,
                    qint64 maxBytes)
{
    const QByteArray content = fileExists(path) ? readWholeFile(path, maxBytes) : QByteArray();
    saveWholeFile(path, iniWithValue(content, section, key, value));
}

}
