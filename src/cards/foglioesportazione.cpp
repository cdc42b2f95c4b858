#include "cards/foglioesportazione.h"

#include "cards/schedamoneta.h"
#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/programfolder.h"
#include "platform/text.h"

#include <QSaveFile>

namespace calvetra {
namespace {

constexpr qsizetype kBufferSize = 1 << 16;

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
    : m_device(device), m_descriptor(category)
{
    m_buffer.reserve(kBufferSize + 4096);
}

QByteArray FoglioEsportazione::cellBytes(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case u'&':
            bytes += "&amp;";
            continue;
        case u'<':
            bytes += "&lt;";
            continue;
        case u'>':
            bytes += "&gt;";
            continue;
        case u'"':
            bytes += "&quot;";
            continue;
        default:
            break;
        }
        if (fitsCp1252(QStringView(&c, 1))) {
            bytes += encodeCp1252(QStringView(&c, 1));
            continue;
        }
        // One reference for the whole character, a surrogate pair included.
        char32_t code = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            code = QChar::surrogateToUcs4(c, text.at(++i));
        bytes += "&#" + QByteArray::number(quint32(code)) + ';';
    }
    return bytes;
}

void FoglioEsportazione::writeHead()
{
    for (const char *piece : kHead) {
        if (piece) {
            put(piece);
        } else {
            put("<x:Name>");
            put(cellBytes(m_descriptor.NomeFoglio));
            put("</x:Name>");
        }
    }
    put("<tr>");
    for (const CardField &f : exportedFields()) {
        put("<td style=\"text-align: left; font-weight: bold;\" width=");
        put(QByteArray::number(f.sheetWidth));
        put(">");
        put(cellBytes(f.titleText()));
        put("</td>");
    }
    put("</tr>");
}

void FoglioEsportazione::writeRow(const std::function<QString(int)> &cell)
{
    put("<tr>");
    for (int column = 0; column < kExportedFieldCount; ++column) {
        put("<td style=\"text-align: left;\">");
        put(cellBytes(trimControls(cell(column))));
        put("</td>");
    }
    put("</tr>");
    if (m_buffer.size() >= kBufferSize)
        flush();
}

void FoglioEsportazione::finish()
{
    put("</table>");
    put("</body>");
    put("</html>");
    flush();
}

void FoglioEsportazione::put(QByteArrayView bytes)
{
    m_buffer.append(bytes);
}

void FoglioEsportazione::flush()
{
    if (m_buffer.isEmpty())
        return;
    if (m_device.write(m_buffer) != m_buffer.size())
        throw FileError("cannot write the export document: " + m_device.errorString().toStdString());
    m_buffer.clear();
}

QString exportFilePath(const TDescrittoreCategoria &category)
{
    return CartellaProgramma() + category.exportFileName();
}

void writeExportDocument(const QString &path, const TDescrittoreCategoria &category, int rowCount,
                         const std::function<QString(int, int)> &cell)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError("cannot create the export document: " + file.errorString().toStdString());
    FoglioEsportazione document(file, category);
    document.writeHead();
    for (int row = 0; row < rowCount; ++row)
        document.writeRow([&](int column) { return cell(row, column); });
    document.finish();
    // commit() can miss a failed last write: flush and check first.
    if (!file.flush() || file.error() != QFileDevice::NoError || !file.commit())
        throw FileError("cannot complete the export document: " + file.errorString().toStdString());
}

}
