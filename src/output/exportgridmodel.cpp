#include "output/exportgridmodel.h"

#include "cards/archiviocategoria.h"
#include "cards/foglioesportazione.h"
#include "cards/recordscan.h"
#include "cards/schedamoneta.h"
#include "platform/text.h"
#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/heap.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <numeric>

namespace calvetra {
namespace {

// Blocks of packed cards, each twice the last up to the largest: a small
// catalogue takes little room, a large one few blocks, most of them mappings
// of their own on large pages, which a million cards fault in many times
// faster than small pages. Filling one never copies the others.
constexpr qsizetype kFirstBlockSize = 1 << 20;
constexpr qsizetype kLargestBlockSize = qsizetype(kOwnMappingBytes);

// The most bytes one card packs into.
qsizetype maxPackedSize()
{
    static const qsizetype size = std::accumulate(exportedFields().begin(), exportedFields().end(), qsizetype(0),
                                                  [](qsizetype sum, const CardField &f) { return sum + 1 + f.width; });
    return size;
}

// Where each exported field lies in the record, looked up once: the load
// packs every field of every card.
struct FieldPlace {
    int offset;
    int width;
};
const std::array<FieldPlace, kExportedFieldCount> &exportedPlaces()
{
    static const auto places = [] {
        std::array<FieldPlace, kExportedFieldCount> p{};
        for (std::size_t i = 0; i < p.size(); ++i)
            p[i] = {exportedFields()[i].offset, exportedFields()[i].width};
        return p;
    }();
    return places;
}

}

ExportGridModel::ExportGridModel(QObject *parent) : QAbstractTableModel(parent)
{
}

ExportGridModel::~ExportGridModel() = default;

void ExportGridModel::load(ArchivioCategoria &cardFile)
{
    beginResetModel();
    m_blocks.clear();
    m_blockUsed = 0;
    m_rows.clear();
    m_edits.clear();
    // The cards the file's length holds; a record cut short at its end is none.
    // A grid numbers its rows with an int: a file of more cards is refused
    // whole rather than shown as the few its count wraps to.
    const qint64 count = cardFile.count();
    if (count > std::numeric_limits<int>::max())
        throw FileError("the card file holds more cards than a grid can show");
    const int cards = int(count);
    m_rowCount = cards > 0 ? cards : EmptyRows;
    m_rows.reserve(std::size_t(cards));
    try {
        cardFile.scan([&](int cardNumber, const RecordView &record) {
            if (cardNumber <= cards)
                pack(record);
        });
    } catch (...) {
        trimLastBlock();
        endResetModel();
        throw;
    }
    trimLastBlock();
    endResetModel();
}

void ExportGridModel::pack(const RecordView &record)
{
    if (m_blocks.empty() || m_blockUsed + maxPackedSize() > m_blocks.back().size()) {
        const qsizetype size = m_blocks.empty() ? kFirstBlockSize
                                                : std::min(2 * m_blocks.back().size(), kLargestBlockSize);
        m_blocks.emplace_back(size, Qt::Uninitialized);
        // Only the largest are mappings of their own: the smaller ones share
        // the heap, where large pages would round up what the grid holds.
        if (size == kLargestBlockSize)
            preferLargePages(m_blocks.back().data(), std::size_t(size));
        m_blockUsed = 0;
    }
    m_rows.push_back({quint32(m_blocks.size() - 1), quint32(m_blockUsed)});
    char *const start = m_blocks.back().data() + m_blockUsed;
    char *at = start;
    const auto *bytes = reinterpret_cast<const unsigned char *>(record.data());
    for (const FieldPlace &f : exportedPlaces()) {
        // The value as its length byte gives it, never past its width, trimmed.
        const unsigned char *value = bytes + f.offset + 1;
        int length = std::min<int>(bytes[f.offset], f.width);
        while (length > 0 && *value <= 32) {
            ++value;
            --length;
        }
        while (length > 0 && value[length - 1] <= 32)
            --length;
        *at++ = char(length);
        std::memcpy(at, value, std::size_t(length));
        at += length;
    }
    m_blockUsed += at - start;
}

void ExportGridModel::trimLastBlock()
{
    if (!m_blocks.empty()) {
        m_blocks.back().truncate(m_blockUsed);
        m_blocks.back().squeeze();
    }
}

QString ExportGridModel::text(int row, int column) const
{
    if (row < 0 || row >= m_rowCount || column < 0 || column >= ColumnCount)
        return QString();
    if (const auto edit = m_edits.constFind(editKey(row, column)); edit != m_edits.cend())
        return *edit;
    if (row >= cardCount())
        return QString();
    if (column == NumberColumn)
        return QString::number(row + 1);
    const RowStart start = m_rows[std::size_t(row)];
    const char *at = m_blocks[start.block].constData() + start.offset;
    for (int skip = 1; skip < column; ++skip)
        at += 1 + static_cast<unsigned char>(*at);
    return decodeCp1252(QByteArrayView(at + 1, static_cast<unsigned char>(*at)));
}

void ExportGridModel::writeRows(FoglioEsportazione &document) const
{
    // The edits in the order the cells are written, so that each cell costs
    // one comparison rather than a look-up.
    std::vector<qint64> edited(m_edits.keyBegin(), m_edits.keyEnd());
    std::sort(edited.begin(), edited.end());
    auto nextEdit = edited.cbegin();
    for (int row = 0; row < m_rowCount; ++row) {
        const char *at = nullptr;
        if (row < cardCount()) {
            const RowStart start = m_rows[std::size_t(row)];
            at = m_blocks[start.block].constData() + start.offset;
        }
        document.beginRow();
        for (int column = NumberColumn + 1; column < ColumnCount; ++column) {
            const qint64 key = editKey(row, column);
            while (nextEdit != edited.cend() && *nextEdit < key)
                ++nextEdit;
            const bool isEdited = nextEdit != edited.cend() && *nextEdit == key;
            if (isEdited)
                document.textCell(m_edits.value(key));
            else if (at)
                document.storedCell(QByteArrayView(at + 1, static_cast<unsigned char>(*at)));
            else
                document.storedCell({});
            if (at)
                at += 1 + static_cast<unsigned char>(*at);
        }
        document.endRow();
    }
}

int ExportGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int ExportGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ExportGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !checkIndex(index) || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    return text(index.row(), index.column());
}

bool ExportGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || !checkIndex(index) || role != Qt::EditRole || !isEditable(index.column()))
        return false;
    const QString typed = value.toString();
    const qint64 key = editKey(index.row(), index.column());
    // An edit back to the value as read takes no room.
    m_edits.remove(key);
    if (text(index.row(), index.column()) != typed)
        m_edits.insert(key, typed);
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags ExportGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || !checkIndex(index))
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (isEditable(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant ExportGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return QVariant();
    return title(section);
}

bool ExportGridModel::isEditable(int column)
{
    return column > NumberColumn && column < ColumnCount && exportedFields()[std::size_t(column - 1)].gridEditable;
}

QString ExportGridModel::title(int column)
{
    if (column == NumberColumn)
        return QStringLiteral("N.");
    return exportedFields()[std::size_t(column - 1)].titleText();
}

int ExportGridModel::width(int column)
{
    if (column == NumberColumn)
        return 60;
    return exportedFields()[std::size_t(column - 1)].gridWidth;
}

}
