#pragma once

#include "shell/dbmode.h"

#include <QObject>
#include <QString>

#include <cstdint>

class QAction;
class QCheckBox;
class QFont;
class QLineEdit;
class QPushButton;
class TMainForm;

// Editing single cells in place. While the cell-edit switch is on, the strip above the grid
// shows the text of the last clicked cell; Enter writes the box back into that field of
// the line, and with "Enable Direct Editing" every keystroke does. "..." opens the cell
// editor window on the same text.
//
// A write changes only the field's bytes (lineWithCell) and takes an undo level "Cell
// Edit"; with direct editing the writes from one click to the next click, Enter or
// suspension share one level. Leaving Browse mode, a key released in the grid and a row
// dropped in it suspend cell editing: the current cell is dropped, so a box left over from
// before never writes into a line that moved.
//
// The object is a child of the main window named "CellEditing".
class CellEditing : public QObject
{
    Q_OBJECT

public:
    explicit CellEditing(TMainForm &form);

    // ---- the switch ----
    bool isOn() const { return on_; }
    // The three "Cell Edit" items: toggles the switch (ignored during start-up).
    void tbCellEdit7Click();
    // Shows the switch: the items checked, the strip shown and its box enabled, or the strip
    // hidden and the box cleared.
    void SetCellEdit(bool on);

    // ---- the current cell ----
    int currentRow() const { return row_; }
    int currentColumn() const { return column_; }
    bool hasCurrentCell() const { return row_ >= 0 && column_ >= 0; }
    QString clickedText() const { return clickedText_; }
    // The grid's cell clicks (field: the field shown in the clicked column).
    void ListViewLeftClickCell(int row, int field);
    void ListViewRightClickCell(int row, int field);

    // ---- writing ----
    // Enter in the box: the box's text goes into the current cell.
    void EditCellReturn();
    // The user changed the box: with direct editing the text goes in at once.
    void EditCellChange();
    // "..." and "Edit Field in Cell Editor ...": the cell editor window on the box's text.
    void BtnCellEditClick();

    // ---- suspension ----
    void DisableCellEdit();
    void EnableCellEdit();
    bool suspended() const { return suspended_; }

    // The box's font (black when focused, grey when not).
    void SetCellEditFont(const QFont &font);

    QLineEdit *EditCell() const { return edit_; }
    QPushButton *BtnCellEdit() const { return editorButton_; }
    QCheckBox *cbDirectEditing() const { return direct_; }
    QAction *tbCellEdit7() const { return toolItem_; }
    QAction *menuItem() const { return menuItem_; }
    QAction *gridItem() const { return gridItem_; }
    QAction *gridEditorItem() const { return gridEditorItem_; }

private:
    void buildStrip();
    void buildItems();
    void loadSettings();
    void saveSettings();
    void cellClicked(int row, int field);
    // Drops the current cell and empties the box without writing anything.
    void dropCurrentCell();
    void setBoxText(const QString &text);
    // Writes the box into the current cell; sameLevel joins the level of the writes before.
    void write(bool sameLevel);
    void modeChanged(TDBmode mode);
    void suspendForGrid();

    TMainForm &form_;
    QLineEdit *edit_ = nullptr;
    QPushButton *editorButton_ = nullptr;
    QCheckBox *direct_ = nullptr;
    QAction *toolItem_ = nullptr;
    QAction *menuItem_ = nullptr;
    QAction *gridItem_ = nullptr;
    QAction *gridEditorItem_ = nullptr;

    bool on_ = false;
    int row_ = -1;
    int column_ = -1;
    QString clickedText_;
    // Suspension: the switch and the direct-editing box as they were.
    bool suspended_ = false;
    bool rememberedOn_ = false;
    bool rememberedDirect_ = false;
    // Direct editing's open undo level: the lines as its last write left them.
    bool levelOpen_ = false;
    std::uint64_t levelVersion_ = 0;
};
