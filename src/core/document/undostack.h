#pragma once

#include "linestore.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

// One state of the document's lines kept for Undo or Redo: the lines, the changed flag the
// document had then, and the name of the change that leads away from it ("Sort").
struct UndoLevel
{
    LineStore lines;
    bool changed = false;
    QString name;
};

// The document's Undo and Redo history. A level is a copy of the lines, which shares the
// text and the index blocks with the document, so taking one costs a table of blocks; it
// holds memory of its own only for what changed after it.
//
// The history is bounded twice: by a number of levels and by the memory that only the
// levels hold (text and index the document no longer uses). When either is passed the
// oldest levels go first; the newest Undo level always stays, so Undo never does less
// than a single snapshot would. With one level there is no Redo: the history is then a
// single snapshot, taken, consumed or replaced.
//
// Redo belongs to the lines an Undo or Redo left: once the lines change in any other way
// (an operation, a cell edit), the Redo side is out of date and is dropped.
class UndoStack
{
public:
    static constexpr int kDefaultLevels = 20;
    // With the memory limit at its default, the document's own size, small documents may
    // still keep this much, so their history is not cut short by a few blocks.
    static constexpr std::size_t kMemoryFloor = std::size_t(64) << 20;

    // levels: at least 1. memoryBytes: 0 means the document's own size (text and index),
    // but not less than kMemoryFloor.
    void setLimits(int levels, std::size_t memoryBytes);
    int levelLimit() const { return levels_; }

    // Takes a level of `lines` before a change called `name`. Costs a copy of the table of
    // blocks; the oldest level goes when the depth is passed.
    void push(const LineStore &lines, bool changed, const QString &name);
    bool canUndo() const { return !undo_.empty(); }
    // The name of the change Undo would take back; empty without one or when unnamed.
    QString undoName() const { return undo_.empty() ? QString() : undo_.back().name; }
    const LineStore *newest() const { return undo_.empty() ? nullptr : &undo_.back().lines; }
    // The newest level, taken off the history without touching Redo: the way an operation
    // that was stopped or failed puts back the level it took. False when there is none.
    bool takeNewest(UndoLevel &level);
    void dropNewest();

    // The user's Undo: the newest level's lines and flag replace `lines` and `changed`, and
    // what they were goes to the Redo side. False when there is nothing to undo.
    bool undo(LineStore &lines, bool &changed);
    // The user's Redo, the same the other way. False when there is nothing to redo.
    bool redo(LineStore &lines, bool &changed);
    bool canRedo(const LineStore &lines) const;
    QString redoName(const LineStore &lines) const;

    void clear();
    // The document was saved; written: the file now holds `lines`. With one level the
    // single snapshot goes, as it always did after a save. Deeper, the history stays, and
    // each level gives back "changed" unless it holds the text the file now holds.
    void afterSave(bool written, const LineStore &lines);
    // Drops a Redo side that no longer belongs to `lines`, then levels over the limits.
    void trim(const LineStore &lines);
    // Memory held by the levels and not by `lines`.
    std::size_t heldBytes(const LineStore &lines) const;
    // The memory limit that applies next to `lines`.
    std::size_t memoryLimit(const LineStore &lines) const;
    int undoCount() const { return int(undo_.size()); }
    int redoCount() const { return int(redo_.size()); }

private:
    void dropStaleRedo(const LineStore &lines);

    std::deque<UndoLevel> undo_; // oldest first
    std::deque<UndoLevel> redo_; // the next to redo last
    std::uint64_t redoVersion_ = 0;
    int levels_ = kDefaultLevels;
    std::size_t memory_ = 0;
};
