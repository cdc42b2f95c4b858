// The INI reader and writer over any file: setting one key changes its own
// line only (or adds one, or a section at the end); every other line keeps
// its bytes, and the key reads back as set.
#include "fuzzsupport.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/inifile.h"

#include <QList>

using namespace calvetra;

namespace {

struct Line {
    QByteArray text;
    QByteArray end; // "\r\n", "\n", "\r" or empty for the last line
};

// Lines as the reader splits them: at LF, CR LF or a lone CR.
QList<Line> linesOf(const QByteArray &body)
{
    QList<Line> lines;
    qsizetype at = 0;
    while (at < body.size()) {
        qsizetype end = at;
        while (end < body.size() && body[end] != '\n' && body[end] != '\r')
            ++end;
        qsizetype next = end;
        if (next < body.size() && body[next] == '\r')
            ++next;
        if (next < body.size() && body[next] == '\n')
            ++next;
        lines.append({body.mid(at, end - at), body.mid(end, next - end)});
        at = next;
    }
    return lines;
}

QString describe(const QList<Line> &lines)
{
    QStringList parts;
    for (const Line &l : lines)
        parts << QString::fromLatin1((l.text + l.end).toPercentEncoding(" =[];"));
    return parts.join(QStringLiteral(" | "));
}

// A section or key name: printable, without the characters that the
// format gives a meaning.
QString nameFrom(const QByteArray &bytes)
{
    QByteArray kept;
    for (char c : bytes) {
        const auto b = std::uint8_t(c);
        if (b > 32 && b != 0x7F && !QByteArrayView("=[];\"").contains(c))
            kept += c;
    }
    return decodeCp1252(kept.left(24));
}

const QByteArray kBom("\xEF\xBB\xBF");

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::Input input(data, size);
    QString section = nameFrom(input.until('\0'));
    QString key = nameFrom(input.until('\0'));
    QByteArray valueBytes = input.until('\0').left(60);
    valueBytes.replace('\r', ' ').replace('\n', ' ');
    const QString value = decodeCp1252(valueBytes);
    const QByteArray content = input.rest();
    if (key.isEmpty())
        key = QStringLiteral("Valore");

    const QByteArray result = iniWithValue(content, section, key, value);

    // The byte-order mark stays, and with it the encoding of the names and values.
    const bool utf8 = content.startsWith(kBom);
    FUZZ_CHECK(result.startsWith(kBom) == utf8, QString());
    const auto encode = [&](const QString &s) { return utf8 ? s.toUtf8() : encodeCp1252(s); };
    const auto decode = [&](const QByteArray &b) { return utf8 ? QString::fromUtf8(b) : decodeCp1252(b); };
    const QList<Line> before = linesOf(utf8 ? content.mid(3) : content);
    const QList<Line> after = linesOf(utf8 ? result.mid(3) : result);
    const QByteArray keyLine = encode(key) + '=' + encode(value);
    const QString detail = describe(before) + QStringLiteral("  =>  ") + describe(after);

    // The lines that differ: from the first that does to the last.
    qsizetype head = 0;
    while (head < before.size() && head < after.size() && before[head].text == after[head].text
           && before[head].end == after[head].end)
        ++head;
    qsizetype tail = 0;
    while (tail < before.size() - head && tail < after.size() - head
           && before[before.size() - 1 - tail].text == after[after.size() - 1 - tail].text
           && before[before.size() - 1 - tail].end == after[after.size() - 1 - tail].end)
        ++tail;
    const QList<Line> removed = before.mid(head, before.size() - head - tail);
    const QList<Line> added = after.mid(head, after.size() - head - tail);

    if (removed.isEmpty() && added.isEmpty()) {
        // The key's line was already what it becomes.
        FUZZ_CHECK(result == content, detail);
    } else if (removed.size() == 1 && added.size() == 1 && removed[0].end == added[0].end) {
        // The key's own line, replaced; its line end stays.
        FUZZ_CHECK(added[0].text == keyLine, detail);
    } else if (removed.isEmpty()) {
        // A line added in the section, or the section added at the end.
        FUZZ_CHECK(added.size() == 1 || added.size() == 2, detail);
        if (added.size() == 1)
            FUZZ_CHECK(added[0].text == keyLine && !added[0].end.isEmpty(), detail);
        else
            FUZZ_CHECK(added[0].text == '[' + encode(section) + ']' && added[1].text == keyLine, detail);
    } else {
        // The file's last line had no line end: it gains one, its text kept,
        // and what is added follows it.
        FUZZ_CHECK(removed.size() == 1 && tail == 0 && head == before.size() - 1 && removed[0].end.isEmpty(), detail);
        FUZZ_CHECK(added.size() >= 2 && added[0].text == removed[0].text && !added[0].end.isEmpty(), detail);
        const QList<Line> rest = added.mid(1);
        FUZZ_CHECK((rest.size() == 1 && rest[0].text == keyLine)
                       || (rest.size() == 2 && rest[0].text == '[' + encode(section) + ']' && rest[1].text == keyLine),
                   detail);
    }

    // Read back: the value as set, without its outer blanks and quotes.
    QByteArray stored = encode(value).trimmed();
    if (stored.size() >= 2 && stored.front() == '"' && stored.back() == '"')
        stored = stored.mid(1, stored.size() - 2);
    const std::optional<QString> read = iniValue(result, section, key);
    FUZZ_CHECK(read && *read == decode(stored), detail);

    // Through a file, the same bytes.
    const QString path = fuzz::scratchFolder() + QStringLiteral("prova.ini");
    saveWholeFile(path, content);
    writeIniString(path, section, key, value);
    FUZZ_CHECK(readWholeFile(path, kIniFileMaxBytes) == result, detail);
    FUZZ_CHECK(readIniString(path, section, key, QStringLiteral("-")) == decode(stored), detail);
    return 0;
}
