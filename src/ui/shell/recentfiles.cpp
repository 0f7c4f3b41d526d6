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
    list1_.clear();
    list2_.clear();
    setMaxFiles(maxFiles);
    const QStringList files = mru_.FileItems();
    for (auto it = files.crbegin(); it != files.crend(); ++it) {
        if (removeObsolete && !QFileInfo::exists(*it))
            continue;
        list1_.addToTop(*it);
        list2_.addToTop(*it);
    }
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
