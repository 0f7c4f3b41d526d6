#pragma once

#include "encoding.h"
#include "linestore.h"
#include "loader.h"

#include <QObject>
#include <QString>

#include <optional>
#include <string>

// The open document: its lines, the lines set aside above the start row, the separator
// its lines are written with, its file name and changed flag, the encoding it was read
// in, and the one undo snapshot. The main window owns one for the whole run.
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

    // Undo: one snapshot of the lines. Taking it copies the line references only. name says
    // what the change after it is ("Sort", "Delete Columns"), for the Undo and Redo captions.
    void StoreListview(const QString &name = QString());
    // What the change after the snapshot is called; empty when unnamed or without a snapshot.
    QString snapshotName() const { return snapshot_ ? snapshotName_ : QString(); }
    bool hasSnapshot() const { return snapshot_.has_value(); }
    // Puts the snapshot's lines back and consumes it. Returns false when there is none.
    // The changed flag returns to what it was when the snapshot was taken.
    bool restoreSnapshot();
    void discardSnapshot() { snapshot_.reset(); }
    const LineStore *snapshot() const { return snapshot_ ? &*snapshot_ : nullptr; }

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
    std::optional<LineStore> snapshot_;
    bool snapshotChanged_ = false;
    QString snapshotName_;
};
