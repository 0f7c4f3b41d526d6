#pragma once

#include <QString>
#include <QStringList>

// The persistent list of recently used files and their folders, newest first, kept in a
// section of the main settings file. The File menu's list and the Open button's drop-down
// are filled from it at start-up.
class TjoxMRU
{
public:
    QStringList FileItems() const { return FFileItems; }
    QStringList FolderItems() const { return FFolderItems; }

    int MaxItems() const { return FMaxItems; }
    // 0 becomes 1; a negative value means no limit. The file list is cut at once, the
    // folder list at the next AddItem.
    void SetMaxItems(int value);

    QString Section() const { return FSection; }
    QString IniFile() const { return FIniFile; }
    // Storage moves to another settings file: the lists are read from it.
    void SetIniFile(const QString &value);
    QString RegistryPath() const { return FRegistryPath; }
    // Kept for the stored form; this program has no registry, so the settings file is the
    // only storage.
    void SetRegistryPath(const QString &value);
    bool ShowFullPath() const { return FShowFullPath; }
    void SetShowFullPath(bool value) { FShowFullPath = value; }

    // Moves fileName (and its folder) to the top of the lists and writes them.
    void AddItem(const QString &fileName);

    void readStorage();
    void writeStorage() const;

    // The folder of a file as the folder list keeps it, with a trailing separator.
    static QString folderOf(const QString &fileName);
    // Puts item on top of list (an earlier entry of the same text goes) and cuts the list
    // to maxItems when that is positive.
    static void moveToTop(QStringList &list, const QString &item, int maxItems);

private:
    QStringList FFileItems;
    QStringList FFolderItems;
    int FMaxItems = 12;
    QString FSection = QStringLiteral("MRU");
    QString FIniFile;
    QString FRegistryPath;
    bool FShowFullPath = true;
};
