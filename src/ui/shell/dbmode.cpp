/*
 * Maps the window's work mode to its status bar text and to whether a long operation is running,
 * and formats the menu bar's row and column counter.
 */
#include "dbmode.h"

std::optional<QString> dbModeText(TDBmode mode)
{
    switch (mode) {
    case dbmInactive:
        return QStringLiteral(" inactive");
    case dbmClipbrd:
        return QStringLiteral(" clipboard");
    case dbmBrowse:
        return QStringLiteral(" browse");
    case dbmEdit:
        return QStringLiteral(" edit");
    case dbmInsert:
        return QStringLiteral(" insert");
    case dbmAdd:
        return QStringLiteral(" add");
    case dbmAddPlus:
        return std::nullopt;
    case dbmSave:
        // Save shows an empty text, unlike the other long operations, yet operationRunning still
        // counts it as running.
        return QStringLiteral("");
    case dbmLoad:
        return QStringLiteral(" loading");
    case dbmBusy:
        return QStringLiteral(" busy");
    case dbmSort:
        return QStringLiteral(" sorting");
    case dbmExport:
        return QStringLiteral(" exporting");
    }
    // This is reached only for a value that matches no enumerator, such as a cast integer.
    return std::nullopt;
}

bool operationRunning(TDBmode mode)
{
    return mode == dbmBusy || mode == dbmLoad || mode == dbmSave || mode == dbmSort || mode == dbmExport;
}

QString countText(qint64 count, int columns, qint64 selectedRows, qint64 currentRow)
{
    // With no records the counter is a single space rather than "0 x n".
    if (count == 0)
        return QStringLiteral(" ");
    return QStringLiteral("  %1 x %2 [%3][%4]  ")
        .arg(count)
        .arg(columns)
        .arg(selectedRows)
        .arg(currentRow);
}
