#pragma once

#include "encoding.h"
#include "linestore.h"
#include "loader.h"
#include "undostack.h"

#include <QObject>
#include <QString>

#include <string>

// The open document: its lines, the lines set aside above the start row, the separator
// its lines are written with, its file name and changed flag, the encoding it was read
// in, and its Undo and Redo history. The main window owns one for the whole run.
class Document : public QObject
{
    Q_OBJECT

public:
    static QString noFileName() { return QStringLiteral("[none]"); }

    explicit Document(QObject *parent = nullptr);

    LineStore &lines() { return lines_; }
    const LineStore &lines() const { return lines_; }
    std::size_t lineCount() const { return lines_.size(); }

    // The lines above the start row, written in front of every list written through the
    // document writer while the flag is set.
    const LineStore &skippedLines() const { return skipped_; }
    bool linesSkipped() const { return linesSkipped_; }
    void forgetSkippedLines();

    // The separator every split of a stored line uses.
    QString separator() const { return QString::fromStdString(separator_); }
    std::string_view separatorUtf8() const { return separator_; }
    void setSeparator(const QString &separator) { separator_ = separator.toStdString(); }

    QString fileName() const { return fileName_; }
    bool hasFileName() const { return fileName_ != noFileName(); }
    bool ldbChanged() const { return changed_; }
    // Sets the file name and the changed flag together.
    void SetCSVFile(const QString &fileName, bool changed);
    void setChanged(bool changed) { SetCSVFile(fileName_, changed); }

    TextEncoding encoding() const { return encoding_; }
    void setEncoding(TextEncoding encoding) { encoding_ = encoding; }
    TextDecoder decoder() const { return decoder_; }

    bool loaded() const { return loaded_; }
    void setLoaded(bool loaded) { loaded_ = loaded; }

    // Whether the lines came from a fixed-width text import (the fixed-length output offers
    // its file-menu entry by it). Taking over a read file and emptying the document clear it.
    bool fixedImport() const { return fixedImport_; }
    void setFixedImport(bool on) { fixedImport_ = on; }

    // Takes over a freshly read file: lines, set-aside lines and encoding. The identity
    // (name, changed flag) is set by whoever shows the document.
    void adopt(LoadedText &&text);
    // Empties the document: no lines, nothing set aside, no name, not loaded.
    void clear();

    // Undo: a history of levels, each the lines as they were before a change (undostack.h).
    // Taking one copies the table of line blocks only. name says what the change after it
    // is ("Sort", "Delete Columns"), for the Undo and Redo captions.
    void StoreListview(const QString &name = QString());
    // What the change Undo would take back is called; empty when unnamed or without a level.
    QString snapshotName() const { return undo_.undoName(); }
    bool hasSnapshot() const { return undo_.canUndo(); }
    // Puts the newest level's lines back and drops it, leaving Redo alone: how an operation
    // that was stopped or failed returns to where it started. Returns false when there is
    // none. The changed flag returns to what it was when the level was taken.
    bool restoreSnapshot();
    // Drops the newest level (an operation stopped before it changed anything).
    void discardSnapshot() { undo_.dropNewest(); }
    const LineStore *snapshot() const { return undo_.newest(); }

    // The user's Undo and Redo: the lines and the changed flag of the level come back, and
    // the state they replace goes to the other side. False when there is nothing to do.
    bool undo();
    bool redo();
    bool canRedo() const { return undo_.canRedo(lines_); }
    QString redoName() const { return undo_.redoName(lines_); }
    // Empties both sides (loading another file, closing, a save that rewrote the lines).
    void clearUndo() { undo_.clear(); }
    // The lines were saved (UndoStack::afterSave).
    void undoAfterSave(bool written) { undo_.afterSave(written, lines_); }
    // The depth and the memory bound of the history (UndoStack::setLimits).
    void setUndoLimits(int levels, std::size_t memoryBytes);
    // Drops what the limits no longer allow; an operation calls it once it has ended.
    void trimUndo() { undo_.trim(lines_); }
    const UndoStack &undoStack() const { return undo_; }

signals:
    // The file name or the changed flag changed.
    void identityChanged(const QString &fileName, bool changed);

private:
    LineStore lines_;
    LineStore skipped_;
    bool linesSkipped_ = false;
    std::string separator_ = ",";
    QString fileName_ = noFileName();
    bool changed_ = false;
    TextEncoding encoding_ = TextEncoding::Utf16BE;
    TextDecoder decoder_ = TextDecoder::Ansi;
    bool loaded_ = false;
    bool fixedImport_ = false;
    UndoStack undo_;
};
