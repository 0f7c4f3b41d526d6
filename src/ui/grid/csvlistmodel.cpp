/*
 * Serves grid cells straight from the document's lines through a Qt table model. The captions give
 * the column count and the document's line count gives the row count. Every cell request goes
 * through fetch(), which splits one line into splitter_ and caches that split, keyed by row, a
 * generation counter, the line's address and size, and the separator. Any change that could alter
 * what a row shows bumps the generation through invalidate(), so the next request splits the line
 * again. Edits go the other way: setCellText rebuilds one line and stores it in the document.
 */
#include "csvlistmodel.h"

#include "document/document.h"
#include "ops/celledit.h"
#include "ops/filecheck.h"

#include <QBrush>
#include <QFont>

CsvListModel::CsvListModel(Document &document, QObject *parent)
    : QAbstractTableModel(parent), document_(document)
{
    // The splitter is given the double-quote character once here; the separator, by contrast, is
    // read from the document on each fetch.
    splitter_.setDQUtf8("\"");
    colors_.odd = QColor(0xFF, 0xFF, 0xC1);
    colors_.even = QColor(0xFE, 0xFF, 0xE1);
    colors_.matchText = Qt::red;
    colors_.matchBackground = Qt::yellow;
}

void CsvListModel::setColumns(const QStringList &captions)
{
    beginResetModel();
    captions_ = captions;
    // Without captions there are no columns, so no rows are shown whatever the line count.
    rows_ = captions.isEmpty() ? 0 : int(document_.lineCount());
    invalidate();
    endResetModel();
}

void CsvListModel::clearColumns()
{
    setColumns({});
}

void CsvListModel::setCaption(int column, const QString &caption)
{
    // Out-of-range columns and unchanged captions emit nothing.
    if (column < 0 || column >= captions_.size() || captions_.at(column) == caption)
        return;
    captions_[column] = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void CsvListModel::setRowCount(int rows)
{
    // Invalidated first, so rows that stay are split again even when the count does not change.
    invalidate();
    if (captions_.isEmpty())
        rows = 0;
    // Only the difference is announced, so the view keeps selections on rows that stay. Going from
    // 10 to 15 rows, for example, inserts rows 10 to 14.
    if (rows > rows_) {
        beginInsertRows(QModelIndex(), rows_, rows - 1);
        rows_ = rows;
        endInsertRows();
    } else if (rows < rows_) {
        beginRemoveRows(QModelIndex(), rows, rows_ - 1);
        rows_ = rows;
        endRemoveRows();
    }
    // Every remaining cell is announced as changed; the view repaints its viewport whole for such
    // a range.
    if (rows_ > 0 && !captions_.isEmpty())
        emit dataChanged(index(0, 0), index(rows_ - 1, int(captions_.size()) - 1));
}

void CsvListModel::refreshRows()
{
    setRowCount(captions_.isEmpty() ? 0 : int(document_.lineCount()));
}

void CsvListModel::setRowFilter(std::function<bool(int, const TNewCSV &)> filter)
{
    filter_ = std::move(filter);
    invalidate();
}

void CsvListModel::rowFilterChanged()
{
    invalidate();
    if (rows_ > 0 && !captions_.isEmpty())
        emit dataChanged(index(0, 0), index(rows_ - 1, int(captions_.size()) - 1),
                         {Qt::BackgroundRole, Qt::ForegroundRole, Qt::FontRole});
}

void CsvListModel::setRowColors(const RowColors &colors)
{
    colors_ = colors;
    if (rows_ > 0 && !captions_.isEmpty())
        emit dataChanged(index(0, 0), index(rows_ - 1, int(captions_.size()) - 1),
                         {Qt::BackgroundRole, Qt::ForegroundRole});
}

bool CsvListModel::fetch(int row) const
{
    // A row outside either count, or any row while not browsing, stays blank and the cache is left
    // untouched.
    if (row < 0 || row >= rows_ || std::size_t(row) >= document_.lineCount() || !browsing())
        return false;
    const LineStore &lines = document_.lines();
    std::string_view line = lines.line(std::size_t(row));
    // The cached split is reused only when row, generation, line address, line size and separator
    // all match. A line stored anew at another address or with another length is split again.
    if (row == cachedRow_ && generation_ == cachedGeneration_ && line.data() == cachedData_ &&
        line.size() == cachedSize_ && splitter_.separatorUtf8() == document_.separatorUtf8())
        return true;

    if (splitter_.separatorUtf8() != document_.separatorUtf8())
        splitter_.setSeparatorUtf8(document_.separatorUtf8());
    // A line with fewer fields than the grid has columns shows empty cells past its end;
    // showing a line never changes it.
    splitter_.SetSourceString(line);
    cachedRow_ = row;
    cachedGeneration_ = generation_;
    cachedData_ = line.data();
    cachedSize_ = line.size();
    // Without a filter no row counts as matched.
    cachedMatch_ = filter_ ? filter_(row, splitter_) : false;
    return true;
}

QString CsvListModel::cellText(int row, int field) const
{
    // The range test comes before fetch, so a bad column never causes a line to be split.
    if (field < 0 || field >= columns() || !fetch(row))
        return QString();
    const std::string_view v = splitter_.fieldOrEmpty(field);
    return QString::fromUtf8(v.data(), qsizetype(v.size()));
}

bool CsvListModel::rowMatched(int row) const
{
    return fetch(row) && cachedMatch_;
}

QColor CsvListModel::rowBackground(int row) const
{
    if (rowMatched(row))
        return colors_.matchBackground;
    // Rows are zero-based, so row 1 (the second shown) takes the odd colour and row 2 the even
    // one. With evenOdd off, every unmatched row takes the even colour.
    return (row % 2 == 1 && colors_.evenOdd) ? colors_.odd : colors_.even;
}

void CsvListModel::setCellText(int row, int column, const QString &value)
{
    if (row < 0 || row >= rows_ || std::size_t(row) >= document_.lineCount() || column < 0 ||
        column >= columns())
        return;
    // Without a provider the default WriteOptions decide the quoting.
    const WriteOptions options = writeOptions_ ? writeOptions_() : WriteOptions{};
    const std::optional<std::string> rebuilt = lineWithCell(document_.lines().line(std::size_t(row)), column,
                                                            value.toStdString(), document_.separatorUtf8(), options);
    // When lineWithCell returns nothing, the line and the changed flag stay as they were.
    if (!rebuilt)
        return;
    document_.lines().set(std::size_t(row), *rebuilt);
    document_.setChanged(true);
    const QModelIndex changed = index(row, column);
    // The whole row is announced because the filter judges the whole line, so the row's colours in
    // every column may change after the edit.
    emit dataChanged(changed.siblingAtColumn(0), changed.siblingAtColumn(columns() - 1));
}

int CsvListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int CsvListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(captions_.size());
}

QVariant CsvListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return cellText(index.row(), index.column());
    case Qt::BackgroundRole:
        return QBrush(rowBackground(index.row()));
    case Qt::ForegroundRole:
        if (rowMatched(index.row()))
            return QBrush(colors_.matchText);
        return {};
    case Qt::FontRole:
        if (rowMatched(index.row())) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    default:
        return {};
    }
}

QVariant CsvListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < captions_.size())
        return captions_.at(section);
    return {};
}

Qt::ItemFlags CsvListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // No editable flag: edits reach the document only through setCellText, never through a view's
    // editor.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}
