#pragma once

#include <QString>

#include <optional>

// The work mode of the window. Most commands work only while browsing, and the grid
// produces row texts only then; a long operation shows Busy so nothing else starts.
// The numbers are the order below, counted from 0.
enum TDBmode
{
    dbmInactive,
    dbmClipbrd,
    dbmBrowse,
    dbmEdit,
    dbmInsert,
    dbmAdd,
    dbmAddPlus,
    dbmSave,
    dbmLoad,
    dbmBusy,
    dbmSort,
    dbmExport,
};

// The status bar text of a mode, e.g. " browse". dbmAddPlus has none of its own: the
// mode item keeps the text it shows, so it gives nullopt.
std::optional<QString> dbModeText(TDBmode mode);

// True while a long operation, a load, a save, a sort or an export runs: nothing else
// may start then, and the window may not close.
bool operationRunning(TDBmode mode);

// The row/column counter of the menu bar, e.g. "  120 x 5 [1][37]  ". count 0 gives " ".
// currentRow is 1-based, 0 when no single row is selected.
QString countText(qint64 count, int columns, qint64 selectedRows, qint64 currentRow);
