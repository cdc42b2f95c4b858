#include "cards/foglioesportazione.h"

#include "cards/schedamoneta.h"
#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/programfolder.h"
#include "platform/text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace calvetra {
namespace {

constexpr qsizetype kBufferSize = 1 << 16;

// How much of a file is written before its writing to the disk is started.
constexpr qint64 kWritebackStep = 8 << 20;

// The most bytes one UTF-16 code unit of a value can take in the document:
// a numeric reference such as "&#65535;".
constexpr qsizetype kMaxBytesPerUnit = 8;

// The characters written as their own code: the code page's byte is the
// character's code below 0x80 and from 0xA0 on, markup characters aside.
constexpr std::array<bool, 256> kOwnByte = [] {
    std::array<bool, 256> own{};
    for (std::size_t c = 0; c < own.size(); ++c)
        own[c] = c < 0x80 || c >= 0xA0;
    for (char markup : {'&', '<', '>', '"'})
        own[std::size_t(markup)] = false;
    return own;
}();

// A stored byte's longest form in the document: "&quot;".
constexpr qsizetype kMaxBytesPerStoredByte = 6;

// The stored bytes that the document writes as character references.
constexpr std::array<bool, 256> kMarkupByte = [] {
    std::array<bool, 256> markup{};
    for (char c : {'&', '<', '>', '"'})
        markup[std::size_t(c)] = true;
    return markup;
}();

constexpr QByteArrayView kCellStart = "<td style=\"text-align: left;\">";
constexpr QByteArrayView kCellEnd = "</td>";

// Whether one of the eight bytes of the word is a markup character. '<'
// and '>' differ only in the bit 0x02, '"' and '&' only in 0x04, and no
// other byte becomes one of them when the bit is set.
constexpr bool hasMarkupByte(std::uint64_t word)
{
    constexpr std::uint64_t ones = 0x0101010101010101u;
    constexpr std::uint64_t highs = 0x8080808080808080u;
    const auto hasZeroByte = [](std::uint64_t w) { return ((w - ones) & ~w & highs) != 0; };
    return hasZeroByte((word | ones * 0x02) ^ (ones * '>')) || hasZeroByte((word | ones * 0x04) ^ (ones * '&'));
}

QByteArrayView markupReference(char c)
{
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    default:
        return "&quot;";
    }
}

constexpr const char *kHead[] = {
    "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
    "xmlns=\"http://www.w3.org/TR/REC-html40\">",
    "<head>",
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">",
    "<!--[if gte mso 9]><xml>",
    "<x:ExcelWorkbook>",
    "<x:ExcelWorksheets>",
    "<x:ExcelWorksheet>",
    nullptr, // the worksheet's name
    "<x:WorksheetOptions>",
    "<x:Selected/>",
    "<x:Panes>",
    "<x:Pane>",
    "<x:Number>1</x:Number>",
    "<x:ActiveRow>3</x:ActiveRow>",
    "</x:Pane>",
    "</x:Panes>",
    "<x:ProtectContents>False</x:ProtectContents>",
    "<x:ProtectObjects>False</x:ProtectObjects>",
    "<x:ProtectScenarios>False</x:ProtectScenarios>",
    "</x:WorksheetOptions>",
    "</x:ExcelWorksheet>",
    "</x:ExcelWorksheets>",
    "</x:ExcelWorkbook>",
    "</xml><![endif]-->",
    "</head>",
    "<body>",
    "<table x:str>",
};
static_assert(std::size(kHead) == 27);

}

FoglioEsportazione::FoglioEsportazione(QIODevice &device, const TDescrittoreCategoria &category)
    : m_device(device), m_file(qobject_cast<QFileDevice *>(&device)), m_descriptor(category),
      m_buffer(kBufferSize + 4096, Qt::Uninitialized)
{
}

char *FoglioEsportazione::writeCell(char *at, QStringView text)
{
    auto put = [&at](const char *bytes, std::size_t length) {
        std::memcpy(at, bytes, length);
        at += length;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (u < kOwnByte.size() && kOwnByte[u]) {
            *at++ = char(u);
            continue;
        }
        switch (u) {
        case u'&':
            put("&amp;", 5);
            continue;
        case u'<':
            put("&lt;", 4);
            continue;
        case u'>':
            put("&gt;", 4);
            continue;
        case u'"':
            put("&quot;", 6);
            continue;
        default:
            break;
        }
        if (fitsCp1252(QStringView(&c, 1))) {
            *at++ = encodeCp1252(QStringView(&c, 1)).at(0);
            continue;
        }
        // One reference for the whole character, a surrogate pair included.
        char32_t code = u;
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            code = QChar::surrogateToUcs4(c, text.at(++i));
        const QByteArray reference = "&#" + QByteArray::number(quint32(code)) + ';';
        put(reference.constData(), std::size_t(reference.size()));
    }
    return at;
}

char *FoglioEsportazione::writeStoredCell(char *at, QByteArrayView bytes)
{
    // The code page is exact both ways, so a stored byte decoded and written
    // as text comes back as itself: only the markup characters change.
    const char *p = bytes.data();
    const char *const end = p + bytes.size();
    while (p != end) {
        // Most values hold no markup: eight bytes at a time while none is.
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            if (hasMarkupByte(word))
                break;
            std::memcpy(at, &word, sizeof word);
            at += sizeof word;
            p += sizeof word;
        }
        const char *const stop = std::min(p + 8, end);
        for (; p != stop; ++p) {
            if (kMarkupByte[static_cast<unsigned char>(*p)]) {
                const QByteArrayView reference = markupReference(*p);
                std::memcpy(at, reference.data(), std::size_t(reference.size()));
                at += reference.size();
            } else {
                *at++ = *p;
            }
        }
    }
    return at;
}

void FoglioEsportazione::writeHead()
{
    for (const char *piece : kHead) {
        if (piece) {
            put(piece);
        } else {
            put("<x:Name>");
            putCell(m_descriptor.NomeFoglio);
            put("</x:Name>");
        }
    }
    put("<tr>");
    for (const CardField &f : exportedFields()) {
        put("<td style=\"text-align: left; font-weight: bold;\" width=");
        put(QByteArray::number(f.sheetWidth));
        put(">");
        putCell(f.titleText());
        put("</td>");
    }
    put("</tr>");
}

void FoglioEsportazione::writeRow(const std::function<QString(int)> &cell)
{
    beginRow();
    for (int column = 0; column < kExportedFieldCount; ++column)
        textCell(cell(column));
    endRow();
}

void FoglioEsportazione::beginRow()
{
    put("<tr>");
    m_cellsInRow = 0;
}

void FoglioEsportazione::storedCell(QByteArrayView bytes)
{
    bytes = trimmedControlBytes(bytes);
    char *at = room(kCellStart.size() + bytes.size() * kMaxBytesPerStoredByte + kCellEnd.size());
    std::memcpy(at, kCellStart.data(), std::size_t(kCellStart.size()));
    at = writeStoredCell(at + kCellStart.size(), bytes);
    std::memcpy(at, kCellEnd.data(), std::size_t(kCellEnd.size()));
    m_used = at + kCellEnd.size() - m_buffer.constData();
    ++m_cellsInRow;
}

void FoglioEsportazione::textCell(QStringView text)
{
    put(kCellStart);
    putCell(trimmedControls(text));
    put(kCellEnd);
    ++m_cellsInRow;
}

void FoglioEsportazione::endRow()
{
    // A row short of a cell would shift every column after it.
    if (m_cellsInRow != kExportedFieldCount)
        throw std::logic_error("an export row of " + std::to_string(m_cellsInRow) + " cells");
    put("</tr>");
    if (m_used >= kBufferSize)
        flush();
}

void FoglioEsportazione::finish()
{
    put("</table>");
    put("</body>");
    put("</html>");
    flush();
}

void FoglioEsportazione::makeRoom(qsizetype bytes)
{
    flush();
    if (bytes > m_buffer.size())
        m_buffer.resize(bytes);
}

void FoglioEsportazione::put(QByteArrayView bytes)
{
    std::memcpy(room(bytes.size()), bytes.data(), std::size_t(bytes.size()));
    m_used += bytes.size();
}

void FoglioEsportazione::putCell(QStringView text)
{
    m_used = writeCell(room(text.size() * kMaxBytesPerUnit), text) - m_buffer.constData();
}

void FoglioEsportazione::flush()
{
    if (m_used == 0)
        return;
    if (m_device.write(m_buffer.constData(), m_used) != m_used)
        throw FileError("cannot write the export document: " + m_device.errorString().toStdString());
    m_used = 0;
    // The document is synced before it replaces the old one: its disk writes
    // run while the rest is formatted instead of all at the end.
    if (m_file && m_file->pos() - m_writebackFrom >= kWritebackStep) {
        startWriteback(*m_file, m_writebackFrom);
        m_writebackFrom = m_file->pos();
    }
}

QString exportFilePath(const TDescrittoreCategoria &category)
{
    return CartellaProgramma() + category.exportFileName();
}

void writeExportDocument(const QString &path, const TDescrittoreCategoria &category, int rowCount,
                         const std::function<QString(int, int)> &cell)
{
    writeExportDocument(path, category, [&](FoglioEsportazione &document) {
        for (int row = 0; row < rowCount; ++row)
            document.writeRow([&](int column) { return cell(row, column); });
    });
}

void writeExportDocument(const QString &path, const TDescrittoreCategoria &category,
                         const std::function<void(FoglioEsportazione &)> &rows)
{
    FileReplacer file(path);
    FoglioEsportazione document(file.device(), category);
    document.writeHead();
    rows(document);
    document.finish();
    file.commit();
}

}
