#pragma once

#include "dbmode.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

// When a command or control may be used. Most things work on the document and so only
// while browsing; Open and New only refuse while sorting.
enum class EnableRule
{
    Always,
    NotSorting,   // every mode but Sort
    NotBusy,      // every mode but Busy (Exit)
    Browse,       // only while browsing
    UndoSnapshot, // while the document holds an undo snapshot
    RedoLevel,    // while the document has a change to redo
    Never,        // present but never used (kept for its place in the menus)
};

// Whether the command's handler exists. A command that is not provided stays disabled
// whatever its rule says, so the menus can show the whole program from the start.
enum class Provided
{
    No,
    Yes
};

// What the rules look at; filled by the main window at every idle moment.
struct EnableState
{
    TDBmode mode = dbmInactive;
    bool hasSnapshot = false;
    bool hasRedo = false;
};

// The one table of enable rules. Every action, menu, page or control that depends on the
// mode is registered here once; UpdateActions applies the table. A later control adds
// itself with add() and, when its rule needs more than the mode, an extra condition.
class EnableRules
{
public:
    // target is a QAction, QMenu or QWidget. extra, when given, must also hold.
    void add(QObject *target, EnableRule rule, Provided provided = Provided::Yes,
             std::function<bool()> extra = {});
    // Marks an already registered target as provided (its handler now exists).
    void provide(QObject *target);
    bool isProvided(const QObject *target) const;
    bool isRegistered(const QObject *target) const;

    // Gives every target the state it should have now.
    void apply(const EnableState &state) const;

    static bool ruleAllows(EnableRule rule, const EnableState &state);

private:
    struct Entry
    {
        QPointer<QObject> target;
        EnableRule rule;
        bool provided;
        std::function<bool()> extra;
    };
    Entry *find(const QObject *target);
    const Entry *find(const QObject *target) const;
    static bool entryAllows(const Entry &e, const EnableState &state);

    std::vector<Entry> entries_;
};
