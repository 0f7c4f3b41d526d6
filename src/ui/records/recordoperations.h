#pragma once

#include "shell/dbmode.h"

#include <QObject>

class QPushButton;
class TMainForm;

// Editing, inserting and adding records in the main window: the "Edit Record" group's
// buttons, the Edit menu and grid menu items, the grid's keys (F2, Enter, Space, Insert) and
// its double click open the record edit window in the matching mode. While the window is
// open the document is not auto-saved.
class RecordOperations : public QObject
{
    Q_OBJECT

public:
    explicit RecordOperations(TMainForm &form);
    RecordOperations(const RecordOperations &) = delete;
    RecordOperations &operator=(const RecordOperations &) = delete;

    // Edit goes through the grid, which swallows one request right after a row jump.
    void BtnEditClick();
    void BtnInsertClick();
    void BtnAddClick();
    // Shows the record edit window in mode (dbmEdit, dbmInsert or dbmAdd) until it closes.
    void showEditWindow(TDBmode mode);

private:
    void placeCommands();

    TMainForm &form_;
};
