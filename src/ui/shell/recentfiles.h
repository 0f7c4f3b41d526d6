#pragma once

#include "recentfileslist.h"

#include "settings/joxmru.h"

#include <QObject>

class QMenu;

// The recent files and folders: the stored component (TjoxMRU, section "MRU" of the main
// settings file) and its two visible lists, the File menu's "Recent Used Files" and the
// drop-down of the Open tool bar button.
class RecentFiles : public QObject
{
    Q_OBJECT

public:
    RecentFiles(QMenu *fileMenuList, QMenu *openDropDown, QObject *parent = nullptr);

    RecentFilesList &MRUList1() { return list1_; }
    RecentFilesList &MRUList2() { return list2_; }

    // Start-up: the component reads its lists from the settings file; both visible lists
    // are filled from it, newest on top. With removeObsolete, files that no longer exist
    // are left out of the visible lists (the stored list keeps them until its next write).
    void start(const QString &iniFile, int maxFiles, bool removeObsolete);
    // The length of the component's list and of both visible lists.
    void setMaxFiles(int maxFiles);

    // A file was opened or saved under a new name: on top of the component (which writes
    // its section at once) and of both visible lists.
    void DoeMRU(const QString &fileName);
    // The visible lists only: a file opened from them moves to their top; a file that no
    // longer exists leaves them.
    void moveToTop(const QString &fileName);
    void remove(const QString &fileName);

signals:
    // An entry of either visible list was clicked.
    void clicked(const QString &fileName);

private:
    TjoxMRU mru_;
    RecentFilesList list1_;
    RecentFilesList list2_;
};
