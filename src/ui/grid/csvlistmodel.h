#pragma once

#include "document/newcsv.h"
#include "document/recordwriter.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>

#include <functional>
#include <string_view>

class Document;

// How rows are coloured.
struct RowColors
{
    QColor odd;             // "OColor": the 2nd, 4th, ... row
    QColor even;            // "EColor": every other row
    bool evenOdd = true;    // "evenodd": alternate the two
    QColor matchText;       // "clTextColor": text of a row the filter matched
    QColor matchBackground; // "clBGColor": background of such a row
};

// The grid's rows, read from the document's lines only when a row is asked for. Row i is
// line i; column k shows field k of the line. Nothing is kept per row: the last row split
// is remembered so that painting its cells one by one splits the line once.
class CsvListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit CsvListModel(Document &document, QObject *parent = nullptr);

    Document &document() const { return document_; }

    // Rebuilds the columns (one per caption) and sets the row count to the line count.
    void setColumns(const QStringList &captions);
    // No columns, no rows.
    void clearColumns();
    int columns() const { return int(captions_.size()); }
    QString caption(int column) const { return captions_.value(column); }
    void setCaption(int column, const QString &caption);

    // A refresh without rebuild: the row count follows the line count and every row is
    // split again when next shown. Selections of rows that stay are kept.
    void setRowCount(int rows);
    void refreshRows();
    int rows() const { return rows_; }

    // Rows get texts only while this says so (the window is browsing); otherwise they
    // stay blank, so that an operation running on the lines is never disturbed.
    void setBrowseCheck(std::function<bool()> check) { browsing_ = std::move(check); }
    bool browsing() const { return !browsing_ || browsing_(); }
    // The filter's say on a row being produced: true when it matches.
    void setRowFilter(std::function<bool(int row, const TNewCSV &fields)> filter);
    // The filter's rule changed: every row is judged again when next shown, and the grid
    // repaints.
    void rowFilterChanged();
    // How a cell written through setCellText is quoted.
    void setWriteOptions(std::function<WriteOptions()> options) { writeOptions_ = std::move(options); }

    void setRowColors(const RowColors &colors);
    const RowColors &rowColors() const { return colors_; }

    // Produces row: splits its line and asks the filter. A short line is shown with empty
    // cells and stays as it is. False when the row stays blank.
    bool fetch(int row) const;
    // Field of the row last fetched (empty past its end).
    std::string_view fetchedField(int field) const { return splitter_.fieldOrEmpty(field); }
    QString cellText(int row, int field) const;
    bool rowMatched(int row) const;
    QColor rowBackground(int row) const;

    // Writes value into field column of line row, padding the line with empty fields when
    // it is shorter. Marks the document changed when the line changed.
    void setCellText(int row, int column, const QString &value);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void invalidate() { ++generation_; }

    Document &document_;
    QStringList captions_;
    int rows_ = 0;
    RowColors colors_;
    std::function<bool()> browsing_;
    std::function<bool(int, const TNewCSV &)> filter_;
    std::function<WriteOptions()> writeOptions_;

    mutable TNewCSV splitter_;
    mutable int cachedRow_ = -1;
    mutable quint64 cachedGeneration_ = 0;
    mutable const char *cachedData_ = nullptr;
    mutable std::size_t cachedSize_ = 0;
    mutable bool cachedMatch_ = false;
    quint64 generation_ = 1;
};
