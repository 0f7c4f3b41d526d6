/*
 * Keeps a list of entries, each pairing a target with its rule, a provided flag and an optional
 * extra condition, and apply gives every live target its enabled state. add replaces the entry of
 * a target already present, so each target has at most one entry, and each lookup scans the list.
 * A target is enabled only when it is provided, its rule allows the state and its extra condition,
 * if there is one, holds.
 */
#include "enablerules.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

void EnableRules::add(QObject *target, EnableRule rule, Provided provided, std::function<bool()> extra)
{
    Entry entry{target, rule, provided == Provided::Yes, std::move(extra)};
    // Adding a target again overwrites its rule, provided flag and extra condition together.
    if (Entry *e = find(target))
        *e = std::move(entry);
    else
        entries_.push_back(std::move(entry));
}

void EnableRules::provide(QObject *target)
{
    if (Entry *e = find(target))
        e->provided = true;
}

EnableRules::Entry *EnableRules::find(const QObject *target)
{
    for (Entry &e : entries_)
        if (e.target == target)
            return &e;
    return nullptr;
}

const EnableRules::Entry *EnableRules::find(const QObject *target) const
{
    // This shares the non-const lookup; nothing is changed through the returned entry.
    return const_cast<EnableRules *>(this)->find(target);
}

bool EnableRules::isProvided(const QObject *target) const
{
    const Entry *e = find(target);
    return e && e->provided;
}

bool EnableRules::isRegistered(const QObject *target) const
{
    return find(target) != nullptr;
}

bool EnableRules::ruleAllows(EnableRule rule, const EnableState &state)
{
    switch (rule) {
    case EnableRule::Always:
        return true;
    case EnableRule::NotSorting:
        return state.mode != dbmSort;
    case EnableRule::NotBusy:
        return state.mode != dbmBusy;
    case EnableRule::Browse:
        return state.mode == dbmBrowse;
    case EnableRule::UndoSnapshot:
        return state.hasSnapshot;
    case EnableRule::RedoLevel:
        return state.hasRedo;
    case EnableRule::Never:
        return false;
    }
    return false;
}

bool EnableRules::entryAllows(const Entry &e, const EnableState &state)
{
    // The check stops at the first failure, so extra is never called for a target that is not
    // provided or that its rule refuses.
    return e.provided && ruleAllows(e.rule, state) && (!e.extra || e.extra());
}

void EnableRules::apply(const EnableState &state) const
{
    for (const Entry &e : entries_) {
        QObject *target = e.target.data();
        // A destroyed target leaves a null QPointer; its entry stays in the list but is skipped.
        if (!target)
            continue;
        const bool enabled = entryAllows(e, state);
        // QAction is tested first. A QMenu, though also a QWidget, is switched through its
        // menuAction, so the item that opens it in the parent menu follows the rule.
        if (auto *action = qobject_cast<QAction *>(target))
            action->setEnabled(enabled);
        else if (auto *menu = qobject_cast<QMenu *>(target))
            menu->menuAction()->setEnabled(enabled);
        else if (auto *widget = qobject_cast<QWidget *>(target))
            widget->setEnabled(enabled);
    }
}
