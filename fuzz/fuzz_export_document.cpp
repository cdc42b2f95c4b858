// The export document over any values: read back with a reader of its own,
// every cell holds its value exactly (trimmed of blanks and controls at its
// ends), and no value can reach the markup around it.
#include "cards/categorie.h"
#include "cards/foglioesportazione.h"
#include "cards/schedamoneta.h"
#include "fuzzsupport.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/text.h"

#include <QStringList>

using namespace calvetra;

namespace {

// A strict reader of the document as the writer lays it out.
class DocumentReader {
public:
    explicit DocumentReader(QByteArray bytes)
        : m_bytes(std::move(bytes))
    {
    }

    bool skipPast(QByteArrayView marker)
    {
        const qsizetype found = m_bytes.indexOf(marker, m_at);
        if (found < 0)
            return false;
        m_at = found + marker.size();
        return true;
    }

    bool take(QByteArrayView expected)
    {
        if (!QByteArrayView(m_bytes).sliced(m_at).startsWith(expected))
            return false;
        m_at += expected.size();
        return true;
    }

    bool atRowStart() const { return QByteArrayView(m_bytes).sliced(m_at).startsWith("<tr>"); }

    // "<td ...>text</td>": the text with its references read.
    std::optional<QString> cell()
    {
        if (!take("<td"))
            return std::nullopt;
        const qsizetype close = m_bytes.indexOf('>', m_at);
        if (close < 0)
            return std::nullopt;
        m_at = close + 1;
        std::optional<QString> text = textUntil('<');
        if (!text || !take("</td>"))
            return std::nullopt;
        return text;
    }

    // Cell text up to the next markup: only the four references the writer
    // uses for markup characters and numeric ones for the rest; none of the
    // markup characters themselves.
    std::optional<QString> textUntil(char end)
    {
        static const QString codePage = [] {
            QByteArray every(256, Qt::Uninitialized);
            for (int b = 0; b < 256; ++b)
                every[b] = char(b);
            return decodeCp1252(every);
        }();
        QString text;
        while (m_at < m_bytes.size() && m_bytes[m_at] != end) {
            const char c = m_bytes[m_at];
            if (c == '>' || c == '"')
                return std::nullopt;
            if (c != '&') {
                text += codePage.at(std::uint8_t(c));
                ++m_at;
                continue;
            }
            const qsizetype semicolon = m_bytes.indexOf(';', m_at);
            if (semicolon < 0 || semicolon - m_at > 10)
                return std::nullopt;
            const QByteArrayView name = QByteArrayView(m_bytes).sliced(m_at + 1, semicolon - m_at - 1);
            m_at = semicolon + 1;
            if (name == "amp") {
                text += u'&';
            } else if (name == "lt") {
                text += u'<';
            } else if (name == "gt") {
                text += u'>';
            } else if (name == "quot") {
                text += u'"';
            } else {
                if (!name.startsWith('#') || name.size() < 2)
                    return std::nullopt;
                bool ok = false;
                const uint code = name.sliced(1).toUInt(&ok, 10);
                if (!ok || code > 0x10FFFF || name.sliced(1) != QByteArray::number(code))
                    return std::nullopt;
                // A character the code page has is written as its byte, never as a reference.
                if (code <= 0xFFFF) {
                    const QChar character{char16_t(code)};
                    if (fitsCp1252(QStringView(&character, 1)))
                        return std::nullopt;
                    text += character;
                } else {
                    const char32_t ucs4 = code;
                    text += QString::fromUcs4(&ucs4, 1);
                }
            }
        }
        if (m_at >= m_bytes.size())
            return std::nullopt;
        return text;
    }

private:
    QByteArray m_bytes;
    qsizetype m_at = 0;
};

// A value of the fuzz input in one of the ways text reaches the export:
// from a card file (the code page), from the grid's edits (any UTF-16).
QString valueFrom(const QByteArray &piece)
{
    if (piece.isEmpty())
        return QString();
    const QByteArray bytes = piece.mid(1);
    switch (std::uint8_t(piece.front()) % 3) {
    case 0:
        return decodeCp1252(bytes);
    case 1:
        return QString::fromUtf8(bytes);
    default:
        return fuzz::utf16Units(bytes);
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::Input input(data, size);
    const int distinctRows = 1 + input.byte() % 4;
    const int repeats = 1 + input.byte() % 2; // long values fill the writer's buffer in a few rows
    const TDescrittoreCategoria &category = descriptor(kCategories[input.byte() % kCategories.size()]);
    QStringList values;
    while (!input.atEnd())
        values << valueFrom(input.until('\x1e'));
    if (values.isEmpty())
        values << QString();
    const int rowCount = distinctRows * repeats;
    const auto value = [&](int row, int column) {
        return values.at(((row % distinctRows) * kExportedFieldCount + column) % values.size());
    };

    const QString path = fuzz::scratchFolder() + category.exportFileName();
    writeExportDocument(path, category, rowCount, value);
    DocumentReader reader(readWholeFile(path, qint64(1) << 30));

    FUZZ_CHECK(reader.skipPast("<x:Name>"), QString());
    const std::optional<QString> sheet = reader.textUntil('<');
    FUZZ_CHECK(sheet && *sheet == category.NomeFoglio, QString());
    FUZZ_CHECK(reader.skipPast("<table x:str>") && reader.take("<tr>"), QString());
    for (const CardField &f : exportedFields()) {
        const std::optional<QString> title = reader.cell();
        FUZZ_CHECK(title && *title == f.titleText(), f.titleText());
    }
    FUZZ_CHECK(reader.take("</tr>"), QString());
    for (int row = 0; row < rowCount; ++row) {
        FUZZ_CHECK(reader.take("<tr>"), QString::number(row));
        for (int column = 0; column < kExportedFieldCount; ++column) {
            const std::optional<QString> text = reader.cell();
            const QString expected = trimControls(value(row, column));
            FUZZ_CHECK(text, QStringLiteral("row %1, column %2: not a cell").arg(row).arg(column));
            FUZZ_CHECK(*text == expected, QStringLiteral("row %1, column %2: %3 for %4")
                                              .arg(row).arg(column).arg(*text, expected));
        }
        FUZZ_CHECK(reader.take("</tr>"), QString::number(row));
    }
    FUZZ_CHECK(!reader.atRowStart() && reader.take("</table></body></html>"), QString());
    return 0;
}
