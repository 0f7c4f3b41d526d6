#include "recentfileslist.h"

#include "settings/joxmru.h"

#include <QAction>
#include <QMenu>

RecentFilesList::RecentFilesList(QMenu *menu, QObject *parent) : QObject(parent), menu_(menu) {}

void RecentFilesList::setMaxItems(int value)
{
    maxItems_ = std::max(1, value);
    if (items_.size() > maxItems_) {
        items_.resize(maxItems_);
        rebuildMenu();
    }
}

void RecentFilesList::addToTop(const QString &fileName)
{
    if (fileName.isEmpty())
        return;
    TjoxMRU::moveToTop(items_, fileName, maxItems_);
    rebuildMenu();
}

void RecentFilesList::setItems(const QStringList &fileNames)
{
    // As if each name, from the last to the first, had been put on top: every name once, at
    // its first place, empty names left out, cut to maxItems.
    items_.clear();
    for (const QString &fileName : fileNames) {
        if (items_.size() >= maxItems_)
            break;
        if (!fileName.isEmpty() && !items_.contains(fileName))
            items_ << fileName;
    }
    rebuildMenu();
}

void RecentFilesList::remove(const QString &fileName)
{
    if (items_.removeAll(fileName) > 0)
        rebuildMenu();
}

QAction *RecentFilesList::actionFor(const QString &fileName) const
{
    if (!menu_)
        return nullptr;
    const QList<QAction *> actions = menu_->actions();
    for (QAction *action : actions)
        if (action->data().toString() == fileName)
            return action;
    return nullptr;
}

void RecentFilesList::rebuildMenu()
{
    if (!menu_)
        return;
    // The click that leads here may still be running in one of these actions.
    const QList<QAction *> old = menu_->actions();
    for (QAction *action : old) {
        menu_->removeAction(action);
        action->deleteLater();
    }
    for (const QString &fileName : std::as_const(items_)) {
        // An ampersand in a path is text, not a keyboard accelerator.
        QString caption = fileName;
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        auto *action = new QAction(caption, menu_);
        menu_->addAction(action);
        action->setData(fileName);
        connect(action, &QAction::triggered, this, [this, fileName] { emit clicked(fileName); });
    }
}
