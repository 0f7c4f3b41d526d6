/*
 * Keeps two newest-first lists, files and their folders, which AddItem updates through moveToTop.
 * The lists are stored in one settings section as wpath, Count with F0, F1, … and CountFo with
 * Fo0, Fo1, …. readStorage and writeStorage do nothing to the file while the settings-file path or
 * the section is empty or a registry path is set.
 */
#include "joxmru.h"

#include "tinifile.h"

#include "common/textutil.h"

#include <QFileInfo>

void TjoxMRU::SetMaxItems(int value)
{
    // 0 becomes 1, while a negative value is kept and disables the cut below.
    if (value == 0)
        value = 1;
    FMaxItems = value;
    // Only the file list is cut here; the folder list keeps its length until moveToTop next trims
    // it.
    if (FMaxItems > 0 && FFileItems.size() > FMaxItems)
        FFileItems = FFileItems.mid(0, FMaxItems);
}

void TjoxMRU::SetIniFile(const QString &value)
{
    // Setting the same path again skips the re-read, which would otherwise throw away the lists
    // held in memory.
    if (value == FIniFile)
        return;
    FIniFile = value;
    readStorage();
}

void TjoxMRU::SetRegistryPath(const QString &value)
{
    if (value == FRegistryPath)
        return;
    FRegistryPath = value;
    readStorage();
}

QString TjoxMRU::folderOf(const QString &fileName)
{
    return withSlash(QFileInfo(fileName).path());
}

void TjoxMRU::moveToTop(QStringList &list, const QString &item, int maxItems)
{
    // removeAll drops every exact, case-sensitive copy, so the item appears once, at index 0.
    list.removeAll(item);
    list.prepend(item);
    if (maxItems > 0 && list.size() > maxItems)
        list = list.mid(0, maxItems);
}

void TjoxMRU::AddItem(const QString &fileName)
{
    if (fileName.isEmpty())
        return;
    moveToTop(FFileItems, fileName, FMaxItems);
    // The folder goes to the top even when it is already listed, so the folder list follows the
    // file list's order of use.
    moveToTop(FFolderItems, folderOf(fileName), FMaxItems);
    writeStorage();
}

void TjoxMRU::readStorage()
{
    FFileItems.clear();
    FFolderItems.clear();
    // The lists are cleared before this check, so a set registry path or an empty settings-file
    // path leaves both lists empty.
    if (FIniFile.isEmpty() || FSection.isEmpty() || !FRegistryPath.isEmpty())
        return;
    const TIniFile ini(FIniFile);
    // The value already held in memory serves as the default when the file has no wpath key.
    FShowFullPath = ini.ReadBool(FSection, QStringLiteral("wpath"), FShowFullPath);
    const int count = ini.ReadInteger(FSection, QStringLiteral("Count"), 0);
    for (int i = 0; i < count; ++i)
        FFileItems << ini.ReadString(FSection, QStringLiteral("F%1").arg(i), QString());
    const int folders = ini.ReadInteger(FSection, QStringLiteral("CountFo"), 0);
    for (int i = 0; i < folders; ++i)
        FFolderItems << ini.ReadString(FSection, QStringLiteral("Fo%1").arg(i), QString());
}

void TjoxMRU::writeStorage() const
{
    if (FIniFile.isEmpty() || FSection.isEmpty() || !FRegistryPath.isEmpty())
        return;
    TIniFile ini(FIniFile);
    const TIniFile::Batch batch(ini);
    // The section is erased first so that entries beyond the new counts do not remain. An empty
    // list writes no count, and its count then reads back as 0.
    ini.EraseSection(FSection);
    if (!FFileItems.isEmpty()) {
        ini.WriteBool(FSection, QStringLiteral("wpath"), FShowFullPath);
        ini.WriteInteger(FSection, QStringLiteral("Count"), int(FFileItems.size()));
        for (int i = 0; i < FFileItems.size(); ++i)
            ini.WriteString(FSection, QStringLiteral("F%1").arg(i), FFileItems.at(i));
    }
    if (!FFolderItems.isEmpty()) {
        ini.WriteInteger(FSection, QStringLiteral("CountFo"), int(FFolderItems.size()));
        for (int i = 0; i < FFolderItems.size(); ++i)
            ini.WriteString(FSection, QStringLiteral("Fo%1").arg(i), FFolderItems.at(i));
    }
}
