/*
 * Holds the open document's lines and identity, and passes Undo, Redo and snapshot calls on to its
 * UndoStack. Any change of the file name or the changed flag is reported through identityChanged.
 */
#include "document.h"

Document::Document(QObject *parent) : QObject(parent) {}

void Document::forgetSkippedLines()
{
    skipped_.clear();
    linesSkipped_ = false;
}

void Document::SetCSVFile(const QString &fileName, bool changed)
{
    // Compared before assigning, so identityChanged fires only on a real change: calling
    // setChanged(true) twice emits once.
    const bool differs = fileName != fileName_ || changed != changed_;
    fileName_ = fileName;
    changed_ = changed;
    if (differs)
        emit identityChanged(fileName_, changed_);
}

void Document::adopt(LoadedText &&text)
{
    lines_ = std::move(text.lines);
    skipped_ = std::move(text.skipped);
    linesSkipped_ = text.linesSkipped;
    encoding_ = text.encoding;
    decoder_ = text.decoder;
    // An undo after opening another file must not put the old file's lines under its name.
    undo_.clear();
}

void Document::clear()
{
    lines_.clear();
    forgetSkippedLines();
    loaded_ = false;
    undo_.clear();
    // Emits identityChanged only when the document had a name or was marked changed.
    SetCSVFile(noFileName(), false);
}

void Document::StoreListview(const QString &name)
{
    undo_.push(lines_, changed_, name);
}

bool Document::restoreSnapshot()
{
    UndoLevel level;
    if (!undo_.takeNewest(level))
        return false;
    lines_ = std::move(level.lines);
    setChanged(level.changed);
    return true;
}

bool Document::undo()
{
    // UndoStack fills in the level's flag through this reference; when nothing is undone, changed_
    // stays as it was.
    bool changed = changed_;
    if (!undo_.undo(lines_, changed))
        return false;
    setChanged(changed);
    return true;
}

bool Document::redo()
{
    bool changed = changed_;
    if (!undo_.redo(lines_, changed))
        return false;
    setChanged(changed);
    return true;
}

void Document::setUndoLimits(int levels, std::size_t memoryBytes)
{
    undo_.setLimits(levels, memoryBytes);
    // Trimmed at once, so lowered limits take effect without waiting for the next operation.
    undo_.trim(lines_);
}
