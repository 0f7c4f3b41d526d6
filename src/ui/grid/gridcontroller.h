#pragma once

#include "csvlistview.h"
#include "gridsettings.h"

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <string_view>

struct CaptionOptions;
class CheckListBox;
class ColumnLists;
class CsvListModel;
class Document;
class GridHost;
class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class QToolButton;

// The grid and everything that works on its columns as a whole: building it for the
// document, captions, widths, hiding, the column order, the column-selection lists,
// jumping to a row or a column, and Undo. The window places the widgets made here and
// forwards its actions to the handlers.
class GridController : public QObject
{
    Q_OBJECT

public:
    // What a header click may sort by (the column sort fills this in).
    struct ColumnSortHook
    {
        std::function<bool()> enabled;    // "Column Sort" is on
        std::function<bool()> leftButton; // the left button sorts (else the right one)
        std::function<bool()> running;    // a column sort is under way
        std::function<void(int position, bool ascending)> sort;
    };

    GridController(Document &document, GridHost &host, QWidget *owner);
    ~GridController() override;

    TCSVListView *ListView() const { return view_; }
    CsvListModel *model() const { return model_; }
    ColumnLists *lists() const { return lists_; }
    Document &document() const { return document_; }

    // Widgets of the pages and the side panel.
    CheckListBox *cbHideCols() const;
    QPushButton *hideButton() const { return hideButton_; }
    QPushButton *unhideButton() const { return unhideButton_; }
    QSpinBox *spColWidth() const { return spColWidth_; }
    QPushButton *BtnSaveNCO() const { return saveOrderButton_; }
    QPushButton *BtnResetColOrder() const { return resetOrderButton_; }
    QCheckBox *CBUseFirstRow() const { return useFirstRow_; }
    QCheckBox *cbplusPrefixNumber() const { return numberPrefix_; }
    QComboBox *cbColName() const { return columnName_; }
    QLineEdit *edLineNumber() const { return lineNumber_; }
    QLineEdit *edColNumber() const { return columnNumber_; }
    QToolButton *jumpColumnButton() const { return jumpColumnButton_; }
    QToolButton *gotoRowButton() const { return gotoRowButton_; }
    QMenu *gridMenu() const { return gridMenu_; }

    void applySettings(const GridSettings &settings);
    // The settings as they stand now, to be written at exit.
    GridSettings settings() const;
    // The widths of the columns in collection order (0 for hidden ones).
    QList<int> columnWidths() const;

    // ---- building and refreshing ----
    // (Re)builds the grid for the document: columns from line, the row count from the
    // line store, captions, widths, the lists. Marks the document unchanged.
    void PopulateListView(const QString &fileName, std::string_view line);
    // The document is closed: no columns, no rows, empty lists.
    void clearGrid();
    // After a change that keeps the columns: the rows follow the lines and repaint.
    void refreshRows();
    // After the lines were put back from the undo snapshot, or an operation changed the
    // columns: the grid is built again from the first line with the document's separator,
    // and the document keeps its changed flag.
    void rebuildFromDocument();
    // After an operation put a new column at the end of every line: the grid is built again
    // as rebuildFromDocument does, the old columns keep their widths (hidden ones stay
    // hidden), and the new one gets the default width and this caption.
    void appendColumn(const QString &caption);
    // The work mode changed: the background is "BGColor" again, and the rows get their
    // texts (browsing) or stay blank (anything else).
    void modeChanged();

    // ---- captions, widths, hiding, order ----
    void DrawColumnCaptions();
    void CBUseFirstRowClick();
    void SetColWidth();
    void AutoSizeCols();
    void savecolumnpositions1Click();
    void HideColumns();
    void UnhideColumns();
    bool hiddenColumns() const { return hiddenColumns_; }
    void setHiddenColumns(bool hidden);
    // The positions of the hidden columns, and hiding the columns at given positions again
    // (ticked in the hide list), as an operation that unhid them for its work does.
    QList<int> hiddenColumnPositions() const;
    void hideColumnsAt(const QList<int> &positions);
    void ListViewColumnDragged();
    QList<int> SetNewOrder();
    void BtnSaveNCOClick();
    void BtnResetColOrderClick();
    void UpdateCBs();

    // ---- header clicks and the column sort ----
    void ListViewColumnClick(int position);
    void ListViewColumnRightClick(int position);
    void setColumnSortHook(const ColumnSortHook &hook) { sortHook_ = hook; }
    int lastClickedColumn() const { return lastClickedColumn_; }
    bool sortAscending() const { return ascending_; }

    // ---- navigation ----
    void Jump2Column(int n);
    void BtnJump2ColClick();
    void lbColumnJumpClick();
    void BtnJump2RowClick();
    void BtnGotoRow();
    // Row (from 0) becomes the one selected row, scrolled into view; the counter follows.
    // A row the grid does not have changes nothing.
    void selectRow(int row);
    // selectRow, and the cell of field (a column's tag) is scrolled into view across as well:
    // a found cell is shown, however far right its column lies.
    void selectCell(int row, int field);
    void armSkipNextEdit() { skipNextEdit_ = true; }
    bool skipNextEditArmed() const { return skipNextEdit_; }
    // A request to edit the current record: swallowed once after a row jump.
    void requestEditRecord();

    // ---- rows ----
    // The row the record commands work on; -1 when there is none, also when it lies past the
    // last line (after a delete, an Undo or another file).
    int currentRecordRow() const;
    void setCurrentRecordRow(int row) { currentRecordRow_ = row; }
    int searchStartRow() const { return searchStartRow_; }
    void setSearchStartRow(int row) { searchStartRow_ = row; }
    // What a grid key does; keys without a command do nothing.
    void setKeyCommand(GridKey key, std::function<void()> command);
    void setEditRecordCommand(std::function<void()> command) { editRecord_ = std::move(command); }
    // Cell editing is suspended around every key release and row drop in the grid.
    void setCellEditSuspension(std::function<void()> suspend, std::function<void()> resume);

    // ---- looks ----
    void SetListviewFont(const QFont &font);
    void BtnFontClick();

    // ---- undo ----
    void BtnUndoClick();
    void UndoLastChange();
    void BtnRedoClick();
    void RedoLastChange();

signals:
    // AutoSize Columns started (true) or ended (false): its tool bar item follows.
    void autoSizeRunning(bool running);
    // The grid font was chosen in the font dialog; the cell editor takes it too.
    void fontChosen(const QFont &font);

private:
    void ListViewClick();
    void ListViewKeyUp(GridKey key);
    void ListViewDragDrop(int source, int target);
    void onHeaderClick(int position, Qt::MouseButton button);
    // What both header clicks do: the sort direction, the column sort when the clicked
    // button is the one that sorts, the preselection in the lists.
    void headerClick(int position, bool right);
    // PopulateListView's work once the document's separator is set.
    void buildColumns(const QString &fileName, std::string_view line);
    // Where the captions come from, as the start-row boxes and the name box say now.
    CaptionOptions captionOptions() const;
    QStringList currentCaptions() const;
    void deselectRows();
    // Where the column at position starts in the grid's whole width (hidden columns are 0 wide).
    int columnLeft(int position) const;
    // The grid background in "BGColor" (the palette's base colour where that names none).
    void applyBackground();
    // Undo or Redo: the document's step, then the grid built again for the lines it left.
    void putBackLevel(bool (Document::*step)());
    bool eventFilter(QObject *watched, QEvent *event) override;

    Document &document_;
    GridHost &host_;
    CsvListModel *model_ = nullptr;
    TCSVListView *view_ = nullptr;
    ColumnLists *lists_ = nullptr;
    GridSettings settings_;

    QPushButton *hideButton_ = nullptr;
    QPushButton *unhideButton_ = nullptr;
    QSpinBox *spColWidth_ = nullptr;
    QPushButton *saveOrderButton_ = nullptr;
    QPushButton *resetOrderButton_ = nullptr;
    QCheckBox *useFirstRow_ = nullptr;
    QCheckBox *numberPrefix_ = nullptr;
    QComboBox *columnName_ = nullptr;
    QLineEdit *lineNumber_ = nullptr;
    QLineEdit *columnNumber_ = nullptr;
    QToolButton *jumpColumnButton_ = nullptr;
    QToolButton *gotoRowButton_ = nullptr;
    QMenu *gridMenu_ = nullptr;
    QAction *undoItem_ = nullptr;
    QAction *redoItem_ = nullptr;

    bool hiddenColumns_ = false;
    bool skipNextEdit_ = false;
    int currentRecordRow_ = -1;
    int searchStartRow_ = -1;
    int lastClickedColumn_ = -1;
    bool ascending_ = false;
    ColumnSortHook sortHook_;
    std::map<GridKey, std::function<void()>> keyCommands_;
    std::function<void()> editRecord_;
    std::function<void()> suspendCellEdit_;
    std::function<void()> resumeCellEdit_;
};
