#pragma once

#include "ops/rows.h"

#include <QAbstractItemView>
#include <QColor>
#include <QPoint>
#include <QPointer>

#include <array>
#include <functional>
#include <optional>
#include <string_view>

class CsvListModel;
class QHeaderView;
class QLabel;
class QMenu;

enum class TScrollHintFormat
{
    schToplineOnly,
    schToptoBottom
};

// The commands of the grid's keys, raised when the key is released.
enum class GridKey
{
    EditRecord,   // F2, Enter, Space
    DeleteRows,   // Delete
    InsertRecord, // Insert
    CopyRecords,  // Ctrl+C
    PasteRecords, // Ctrl+V
    About,        // Ctrl+Shift+S
};

// The document grid: a report-style list over CsvListModel. Rows are painted straight
// from the model, one split per visible row, and rows have one fixed height, so showing
// any part of a document of millions of lines costs the same as showing its top. The
// columns are the sections of a horizontal header; their order can be changed by
// dragging a header, and a column's position in that order is its place in the column
// collection, while its logical index (the tag) is the field it shows.
class TCSVListView : public QAbstractItemView
{
    Q_OBJECT

public:
    explicit TCSVListView(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;
    CsvListModel *csvModel() const;
    QHeaderView *header() const { return header_; }

    // Scroll hint: while the scroll box is dragged, a small label names the top line.
    bool ScrollHint() const { return scrollHint_; }
    void setScrollHint(bool on) { scrollHint_ = on; }
    QColor ScrollHintColor() const { return scrollHintColor_; }
    void setScrollHintColor(const QColor &color);
    TScrollHintFormat ScrollHintFormat() const { return scrollHintFormat_; }
    void setScrollHintFormat(TScrollHintFormat format) { scrollHintFormat_ = format; }
    QString scrollHintText(int topRow) const;
    QLabel *scrollHintLabel() const { return hintLabel_; }

    // Columns, by their position in the collection (the order shown).
    int columnCount() const;
    int columnTag(int position) const;
    int columnPosition(int tag) const;
    // Width in pixels; 0 for a hidden column.
    int columnWidth(int position) const;
    // A width of 0 hides the column.
    void setColumnWidth(int position, int width);
    QString columnCaption(int position) const;
    void setColumnCaption(int position, const QString &caption);
    // The field of every column in the shown order: what the lines would be rewritten to.
    QList<int> columnTags() const;
    void setMinimumColumnWidth(int width);
    int minimumColumnWidth() const { return minimumColumnWidth_; }
    // Header dragging.
    void setColumnDragEnabled(bool enabled);
    bool columnDragEnabled() const;

    // Rows.
    int rowHeight() const { return rowHeight_; }
    int topRow() const;
    void setTopRow(int row);
    // Rows that fit the view completely (at least 1).
    int visibleRowCount() const;
    // The row at a viewport y, -1 below the last row.
    int rowAt(int y) const;
    // The field shown at a viewport x, -1 right of the last column.
    int fieldAt(int x) const;
    int firstSelectedRow() const;
    int selectedRowCount() const;
    // The selected rows as sorted, merged spans.
    RowSpans selectedSpans() const;
    bool isRowSelected(int row) const;
    // Focuses, selects and shows row alone.
    void selectSingleRow(int row);

    void setGridLines(bool on);
    bool gridLines() const { return gridLines_; }
    // The colour of the area without rows ("BGColor").
    void setBackgroundColor(const QColor &color);
    QColor backgroundColor() const;

    // Row texts as the grid shows them: iRow < 0 gives the caption of column iColumn,
    // otherwise field iColumn of that row; empty where there is none.
    QString GetTextAtColRow(int iColumn, int iRow) const;
    // Writes s into field c of line r (does nothing out of range).
    void SetTextAtColRow(int c, int r, const QString &s);

    // Called before a cell is measured by AutoSizeColumn, so the owner can set the font.
    std::function<void(int itemIndex, int subItemIndex, QFont &font, const QString &itemText)>
        OnDrawItemProp;
    // Makes the column of field `field` as wide as its widest cell + 20 pixels; the
    // caption is not measured. keepGoing is asked before every row; when it says no, the
    // column keeps its width and false is returned.
    bool AutoSizeColumn(int field, const std::function<bool()> &keepGoing = {});
    void AutoSizeColumns();

    // The menu shown on a right click, and whether the next one is held back.
    void setGridMenu(QMenu *menu) { gridMenu_ = menu; }
    QMenu *gridMenu() const { return gridMenu_; }
    void setAutoPopup(bool on) { autoPopup_ = on; }
    bool autoPopup() const { return autoPopup_; }

    // The drag data of one row of this grid (what a row drag carries).
    QMimeData *rowDragData(int row) const;
    // The source row of drag data made by this grid, -1 for anything else.
    int rowFromDragData(const QMimeData *data) const;

    QModelIndex indexAt(const QPoint &point) const override;
    QRect visualRect(const QModelIndex &index) const override;
    void scrollTo(const QModelIndex &index, QAbstractItemView::ScrollHint hint = EnsureVisible) override;
    void keyboardSearch(const QString &search) override;

protected slots:
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles = QList<int>()) override;

signals:
    void OnLeftClickCell(int iItem, int iSubItem);
    void OnRightClickCell(int iItem, int iSubItem);
    // A left click on the rows (after the selection changed).
    void gridClicked();
    void rowDoubleClicked(int row);
    // A key of the grid's key table was released.
    void gridKey(GridKey key);
    // Any key was released in the grid (raised before gridKey).
    void keyReleasedInGrid(int key, Qt::KeyboardModifiers modifiers);
    // A row was dropped; target is -1 below the last row.
    void rowDropped(int source, int target);
    // A header was dropped at a new place.
    void columnDragged();
    // A header was clicked; position in the collection order.
    void headerClicked(int position, Qt::MouseButton button);

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex &index) const override;
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection &selection) const override;
    QModelIndexList selectedIndexes() const override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateRowHeight();
    void showScrollHint(int topRow);
    void hideScrollHint();
    void onHeaderContextMenu(const QPoint &pos);
    int firstVisibleColumn() const;
    // While the window is not browsing (an operation or a load runs), the rows are blank and
    // the lines may move under them: clicks and keys then select nothing.
    bool takesInput() const;
    // The grid key a key event stands for, if any.
    static std::optional<GridKey> keyCommand(const QKeyEvent *event);
    // Width of a cell text in the grid font.
    int textWidth(std::string_view utf8) const;

    // The model may go before the view (the window's grid part is taken down first).
    QPointer<CsvListModel> model_;
    QHeaderView *header_ = nullptr;
    QLabel *hintLabel_ = nullptr;
    QMenu *gridMenu_ = nullptr;
    bool autoPopup_ = true;
    bool scrollHint_ = true;
    QColor scrollHintColor_;
    TScrollHintFormat scrollHintFormat_ = TScrollHintFormat::schToplineOnly;
    bool gridLines_ = true;
    int rowHeight_ = 18;
    int minimumColumnWidth_ = 0;
    // Where the left button went down; x is -1 once a row drag started from it.
    QPoint dragStart_{-1, -1};
    int dragSourceRow_ = -1;
    bool leftPressed_ = false;
    // Advances of the printable ASCII characters in the grid font, for fast measuring.
    mutable std::array<qreal, 128> asciiAdvance_{};
    mutable bool asciiAdvanceValid_ = false;
};
