#pragma once

#include "ops/rows.h"

#include <QObject>

class QSpinBox;
class TMainForm;

// Deleting the selected rows (the deleted lines go to the clipboard), moving them to the top
// or the bottom, and adding empty rows, as the main window runs them: the "Delete" button,
// the Edit menu, the grid menu and the Delete key; the grid menu's two move items; " Add
// empty Rows " on the page "Column Edit 2".
class RowOperations : public QObject
{
    Q_OBJECT

public:
    explicit RowOperations(TMainForm &form);
    RowOperations(const RowOperations &) = delete;
    RowOperations &operator=(const RowOperations &) = delete;

    void BtnDelItemLVClick();
    void MoveselectedItemstoTop1Click(MoveTarget to);
    void BtnAddEmptyRowsClick();
    // Appends count empty records; a count out of range is refused with a message.
    void AddEmptyRows(qint64 count);

    QSpinBox *spERows() const { return rowsToAdd_; }

private:
    void placeCommands();
    // Clears the grid's selection once its rows were taken.
    void deselectRows();

    TMainForm &form_;
    QSpinBox *rowsToAdd_ = nullptr;
};
