#include "document.h"

Document::Document(QObject *parent) : QObject(parent) {}

void Document::forgetSkippedLines()
{
    skipped_.clear();
    linesSkipped_ = false;
}

void Document::SetCSVFile(const QString &fileName, bool changed)
{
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
    snapshot_.reset();
    fixedImport_ = false;
}

void Document::clear()
{
    lines_.clear();
    forgetSkippedLines();
    loaded_ = false;
    snapshot_.reset();
    fixedImport_ = false;
    SetCSVFile(noFileName(), false);
}

void Document::StoreListview(const QString &name)
{
    snapshot_.reset();
    snapshot_.emplace(lines_);
    snapshotChanged_ = changed_;
    snapshotName_ = name;
}

bool Document::restoreSnapshot()
{
    if (!snapshot_)
        return false;
    lines_ = std::move(*snapshot_);
    snapshot_.reset();
    setChanged(snapshotChanged_);
    return true;
}
