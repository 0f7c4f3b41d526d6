#pragma once

#include "document/document.h"

#include <QString>

// What Undo and Redo say in the menus and on the tool bar: the change they would take back
// or make again ("Undo Sort", "Redo Delete Columns"), or the plain word when it has no name
// or there is nothing to do.
inline QString undoCaption(const Document &document)
{
    const QString name = document.snapshotName();
    return name.isEmpty() ? QStringLiteral("Undo") : QStringLiteral("Undo ") + name;
}

inline QString redoCaption(const Document &document)
{
    const QString name = document.redoName();
    return name.isEmpty() ? QStringLiteral("Redo") : QStringLiteral("Redo ") + name;
}
