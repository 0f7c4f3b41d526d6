/*
 * Keeps the settings component's stored list and two menu lists in step. start fills both menus
 * from the component. DoeMRU writes to the component and then to both menus. moveToTop and remove
 * change the menus only.
 */
#include "recentfiles.h"

#include <QFileInfo>

RecentFiles::RecentFiles(QMenu *fileMenuList, QMenu *openDropDown, QObject *parent)
    : QObject(parent), list1_(fileMenuList, this), list2_(openDropDown, this)
{
    connect(&list1_, &RecentFilesList::clicked, this, &RecentFiles::clicked);
    connect(&list2_, &RecentFilesList::clicked, this, &RecentFiles::clicked);
}

void RecentFiles::start(const QString &iniFile, int maxFiles, bool removeObsolete)
{
    mru_.SetRegistryPath(QString());
    mru_.SetIniFile(iniFile);
    // Comes before setItems, because setItems stops adding once a list holds maxItems names.
    setMaxFiles(maxFiles);
    QStringList files = mru_.FileItems();
    if (removeObsolete)
        files.removeIf([](const QString &file) { return !QFileInfo::exists(file); });
    list1_.setItems(files);
    list2_.setItems(files);
}

void RecentFiles::setMaxFiles(int maxFiles)
{
    mru_.SetMaxItems(maxFiles);
    list1_.setMaxItems(maxFiles);
    list2_.setMaxItems(maxFiles);
}

void RecentFiles::DoeMRU(const QString &fileName)
{
    mru_.AddItem(fileName);
    moveToTop(fileName);
}

void RecentFiles::moveToTop(const QString &fileName)
{
    list1_.addToTop(fileName);
    list2_.addToTop(fileName);
}

void RecentFiles::remove(const QString &fileName)
{
    list1_.remove(fileName);
    list2_.remove(fileName);
}
