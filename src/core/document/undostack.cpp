#include "undostack.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

void UndoStack::setLimits(int levels, std::size_t memoryBytes)
{
    levels_ = std::max(1, levels);
    memory_ = memoryBytes;
}

void UndoStack::push(const LineStore &lines, bool changed, const QString &name)
{
    // The Redo side stays while the operation runs: when it is stopped and its level put
    // back, the lines are what they were and Redo still applies. Once the lines change
    // the side is out of date and trim drops it.
    dropStaleRedo(lines);
    undo_.push_back(UndoLevel{lines, changed, name});
    // The new level shares everything with the lines, so only the depth can be passed
    // here; the memory bound is looked at once the change is made (trim).
    if (int(undo_.size()) > levels_)
        undo_.pop_front();
}

bool UndoStack::takeNewest(UndoLevel &level)
{
    if (undo_.empty())
        return false;
    level = std::move(undo_.back());
    undo_.pop_back();
    return true;
}

void UndoStack::dropNewest()
{
    if (!undo_.empty())
        undo_.pop_back();
}

bool UndoStack::undo(LineStore &lines, bool &changed)
{
    if (undo_.empty())
        return false;
    dropStaleRedo(lines);
    UndoLevel level = std::move(undo_.back());
    undo_.pop_back();
    if (levels_ > 1)
        redo_.push_back(UndoLevel{std::move(lines), changed, level.name});
    lines = std::move(level.lines);
    changed = level.changed;
    redoVersion_ = lines.version();
    trim(lines);
    return true;
}

bool UndoStack::redo(LineStore &lines, bool &changed)
{
    if (!canRedo(lines))
        return false;
    UndoLevel level = std::move(redo_.back());
    redo_.pop_back();
    undo_.push_back(UndoLevel{std::move(lines), changed, level.name});
    lines = std::move(level.lines);
    changed = level.changed;
    redoVersion_ = lines.version();
    trim(lines);
    return true;
}

bool UndoStack::canRedo(const LineStore &lines) const
{
    return !redo_.empty() && lines.version() == redoVersion_;
}

QString UndoStack::redoName(const LineStore &lines) const
{
    return canRedo(lines) ? redo_.back().name : QString();
}

void UndoStack::clear()
{
    undo_.clear();
    redo_.clear();
}

void UndoStack::afterSave(bool written, const LineStore &lines)
{
    if (levels_ == 1) {
        clear();
        return;
    }
    if (!written)
        return;
    // A level differs from the file now unless it holds the very text just written (a level
    // taken before a change that changed nothing): the store's version names the text.
    const std::uint64_t saved = lines.version();
    for (UndoLevel &level : undo_)
        level.changed = level.lines.version() != saved;
    for (UndoLevel &level : redo_)
        level.changed = level.lines.version() != saved;
}

void UndoStack::dropStaleRedo(const LineStore &lines)
{
    if (!redo_.empty() && lines.version() != redoVersion_)
        redo_.clear();
}

std::size_t UndoStack::memoryLimit(const LineStore &lines) const
{
    if (memory_ > 0)
        return memory_;
    const std::size_t own = lines.textBytes() + lines.size() * sizeof(LineStore::Ref);
    return std::max(own, kMemoryFloor);
}

namespace {

// The pieces of memory a store holds, in `out` (emptied first).
void holdingsOf(const LineStore &lines, std::vector<LineStore::Holding> &out)
{
    out.clear();
    lines.collectHoldings(out);
}

} // namespace

std::size_t UndoStack::heldBytes(const LineStore &lines) const
{
    std::vector<LineStore::Holding> pieces;
    holdingsOf(lines, pieces);
    std::unordered_set<const void *> seen;
    seen.reserve(pieces.size() * 2);
    for (const auto &p : pieces)
        seen.insert(p.owner);
    std::size_t bytes = 0;
    auto count = [&](const UndoLevel &level) {
        holdingsOf(level.lines, pieces);
        for (const auto &p : pieces)
            if (seen.insert(p.owner).second)
                bytes += p.bytes;
    };
    for (const UndoLevel &level : undo_)
        count(level);
    for (const UndoLevel &level : redo_)
        count(level);
    return bytes;
}

void UndoStack::trim(const LineStore &lines)
{
    dropStaleRedo(lines);
    while (int(undo_.size()) > levels_)
        undo_.pop_front();
    if (levels_ == 1)
        redo_.clear();
    if (undo_.size() + redo_.size() <= 1)
        return;

    // What each level holds beyond the lines, and how many levels hold each piece: dropping
    // a level frees the pieces no other level holds. One pass over the levels, whatever
    // number of them goes.
    std::vector<LineStore::Holding> pieces;
    holdingsOf(lines, pieces);
    std::unordered_set<const void *> current;
    current.reserve(pieces.size() * 2);
    for (const auto &p : pieces)
        current.insert(p.owner);
    struct Use
    {
        std::size_t bytes = 0;
        int levels = 0;
    };
    std::unordered_map<const void *, Use> uses;
    auto ownPieces = [&](const UndoLevel &level) {
        std::vector<const void *> own;
        holdingsOf(level.lines, pieces);
        for (const auto &p : pieces) {
            if (current.count(p.owner))
                continue;
            Use &use = uses[p.owner];
            use.bytes = p.bytes;
            ++use.levels;
            own.push_back(p.owner);
        }
        return own;
    };
    std::deque<std::vector<const void *>> undoOwn, redoOwn;
    for (const UndoLevel &level : undo_)
        undoOwn.push_back(ownPieces(level));
    for (const UndoLevel &level : redo_)
        redoOwn.push_back(ownPieces(level));
    std::size_t held = 0;
    for (const auto &[owner, use] : uses)
        held += use.bytes;
    auto release = [&](const std::vector<const void *> &own) {
        for (const void *owner : own) {
            Use &use = uses[owner];
            if (--use.levels == 0)
                held -= use.bytes;
        }
    };

    const std::size_t limit = memoryLimit(lines);
    while (held > limit) {
        // The oldest Undo levels first; then the Redo levels farthest away. The newest
        // Undo level stays, or without one the next Redo level.
        if (undo_.size() > 1) {
            release(undoOwn.front());
            undoOwn.pop_front();
            undo_.pop_front();
        } else if (redo_.size() > (undo_.empty() ? 1u : 0u)) {
            release(redoOwn.front());
            redoOwn.pop_front();
            redo_.pop_front();
        } else {
            break;
        }
    }
}
