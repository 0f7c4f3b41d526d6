#pragma once

#include <QObject>
#include <QStringList>

class QAction;
class QMenu;

// One visible recent-files list: the entries of a menu, full paths newest first, at most
// maxItems of them. Clicking an entry reports its file name. The list lives in memory only;
// it is filled from the recent-files component at start-up.
class RecentFilesList : public QObject
{
    Q_OBJECT

public:
    explicit RecentFilesList(QMenu *menu, QObject *parent = nullptr);

    QStringList items() const { return items_; }

    // The list is cut from its end when it is longer.
    void setMaxItems(int value);

    // Puts fileName on top (an earlier entry of the same name goes).
    void addToTop(const QString &fileName);
    // The whole list at once, newest first: duplicates and empty names are left out and the
    // list is cut to maxItems, as putting the names on top one by one from the oldest would.
    void setItems(const QStringList &fileNames);
    void remove(const QString &fileName);

    // The menu entry of a file; nullptr when the list does not hold it.
    QAction *actionFor(const QString &fileName) const;

signals:
    void clicked(const QString &fileName);

private:
    void rebuildMenu();

    QMenu *menu_ = nullptr; // owned by the window
    QStringList items_;
    int maxItems_ = 20;
};
