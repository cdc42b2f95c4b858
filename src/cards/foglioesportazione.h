#pragma once
#include "cards/categorie.h"

#include <QByteArray>
#include <QString>
#include <functional>

class QFileDevice;
class QIODevice;

namespace calvetra {

// A catalogue's export document: an HTML table with a spreadsheet's markup,
// one row per card and one column per exported field, written as one line
// in Windows-1252. It is streamed to its device a row at a time through a
// small buffer, so a large catalogue never sits whole in memory.
class FoglioEsportazione {
public:
    FoglioEsportazione(QIODevice &device, const TDescrittoreCategoria &category);

    // The head and the header row.
    void writeHead();
    // One data row: the text of each exported column in order, trimmed.
    void writeRow(const std::function<QString(int column)> &cell);

    // One data row a cell at a time: beginRow, then each exported column's
    // cell in order, then endRow.
    void beginRow();
    // A cell from the Windows-1252 bytes a card stores for it, trimmed as its
    // text would be; the same bytes as textCell of the decoded text.
    void storedCell(QByteArrayView bytes);
    // A cell from a text, trimmed.
    void textCell(QStringView text);
    void endRow();
    // The tail; everything still buffered reaches the device.
    void finish();

private:
    // Writes a value's bytes from `at`, which has room for 8 bytes a code
    // unit, and gives where they end.
    static char *writeCell(char *at, QStringView text);
    // The same for stored bytes, from `at` with room for 6 bytes a byte.
    static char *writeStoredCell(char *at, QByteArrayView bytes);
    // Where the given number of bytes can be written next.
    char *room(qsizetype bytes)
    {
        if (m_used + bytes > m_buffer.size()) [[unlikely]]
            makeRoom(bytes);
        return m_buffer.data() + m_used;
    }
    void makeRoom(qsizetype bytes);
    void put(QByteArrayView bytes);
    void putCell(QStringView text);
    void flush();

    QIODevice &m_device;
    QFileDevice *m_file; // the device when it is a file, else null
    const TDescrittoreCategoria &m_descriptor;
    QByteArray m_buffer; // written through a pointer: a catalogue runs to millions of cells
    qsizetype m_used = 0;
    qint64 m_writebackFrom = 0; // where the file's bytes not yet sent to the disk start
    int m_cellsInRow = 0; // checks that a row is given whole
};

// The catalogue's export file in the program folder.
QString exportFilePath(const TDescrittoreCategoria &category);

// Writes the whole document for rowCount rows to the path. It is written to
// a temporary file beside the target and takes its place only once complete,
// so a failure leaves the previous file whole. Throws FileError.
void writeExportDocument(const QString &path, const TDescrittoreCategoria &category, int rowCount,
                         const std::function<QString(int row, int column)> &cell);
// The same with the data rows written by `rows` (beginRow ... endRow for each).
void writeExportDocument(const QString &path, const TDescrittoreCategoria &category,
                         const std::function<void(FoglioEsportazione &document)> &rows);

}
