#include "enablerules.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

void EnableRules::add(QObject *target, EnableRule rule, Provided provided, std::function<bool()> extra)
{
    for (Entry &e : entries_) {
        if (e.target == target) {
            e = Entry{target, rule, provided == Provided::Yes, std::move(extra)};
            return;
        }
    }
    entries_.push_back(Entry{target, rule, provided == Provided::Yes, std::move(extra)});
}

void EnableRules::provide(QObject *target)
{
    for (Entry &e : entries_)
        if (e.target == target)
            e.provided = true;
}

const EnableRules::Entry *EnableRules::find(const QObject *target) const
{
    for (const Entry &e : entries_)
        if (e.target == target)
            return &e;
    return nullptr;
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
    case EnableRule::Never:
        return false;
    }
    return false;
}

bool EnableRules::entryAllows(const Entry &e, const EnableState &state)
{
    return e.provided && ruleAllows(e.rule, state) && (!e.extra || e.extra());
}

bool EnableRules::allows(const QObject *target, const EnableState &state) const
{
    const Entry *e = find(target);
    return e && entryAllows(*e, state);
}

void EnableRules::apply(const EnableState &state) const
{
    for (const Entry &e : entries_) {
        QObject *target = e.target.data();
        if (!target)
            continue;
        const bool enabled = entryAllows(e, state);
        if (auto *action = qobject_cast<QAction *>(target))
            action->setEnabled(enabled);
        else if (auto *menu = qobject_cast<QMenu *>(target))
            menu->menuAction()->setEnabled(enabled);
        else if (auto *widget = qobject_cast<QWidget *>(target))
            widget->setEnabled(enabled);
    }
}
