#pragma once
#include "cards/schedamoneta.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QHash>
#include <QString>
#include <vector>

namespace calvetra {

class ArchivioCategoria;
class FoglioEsportazione;
class RecordView;

// The export window's grid: a catalogue's cards as read from its card file,
// one row per card, the card's number and its 26 exported fields. The
// fields are held as their stored bytes, trimmed, and decoded only when a
// cell is asked for, so the grid takes less memory than the card file; what
// the user types is kept beside them, never in the card file.
class ExportGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int NumberColumn = 0;
    // The card's number, then a column for each exported field.
    static constexpr int ColumnCount = 1 + kExportedFieldCount;
    // Rows of a catalogue without cards, empty, as the grid stands at design time.
    static constexpr int EmptyRows = 10;

    explicit ExportGridModel(QObject *parent = nullptr);
    ~ExportGridModel() override;

    // Reads the file's cards into the grid, as many as its length holds whole
    // records. On a failed read (FileError) the grid keeps a row for every
    // card, those read before the failure filled and the others empty.
    void load(ArchivioCategoria &cardFile);

    // The text of a cell as the grid shows it.
    QString text(int row, int column) const;
    // Every row of the grid as the document's data rows, the exported
    // columns in order: a cell the user has not changed straight from its
    // stored bytes, an edited one from its text.
    void writeRows(FoglioEsportazione &document) const;
    // The number of cards read.
    int cardCount() const { return int(m_rows.size()); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    static bool isEditable(int column);
    static QString title(int column);
    static int width(int column);

private:
    // Where a card's packed fields start: each field one length byte and its bytes.
    struct RowStart {
        quint32 block;
        quint32 offset;
    };
    void pack(const RecordView &record);
    // Gives back the room the last block did not fill.
    void trimLastBlock();
    static qint64 editKey(int row, int column) { return qint64(row) * ColumnCount + column; }

    std::vector<QByteArray> m_blocks; // filled one after another, never moved once full
    qsizetype m_blockUsed = 0;        // bytes of the last block in use
    std::vector<RowStart> m_rows;
    int m_rowCount = EmptyRows;
    QHash<qint64, QString> m_edits;
};

}
