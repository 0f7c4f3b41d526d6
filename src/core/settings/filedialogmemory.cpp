/*
 * Builds the three key names for a dialog from an optional "S" for Save, a base name and the
 * dialog's tag, and reads or writes those keys in section "Files". The overloads that take a file
 * path open a TIniFile for that single call and hand it to the overloads that take an open
 * TIniFile.
 */
#include "filedialogmemory.h"

#include "common/textutil.h"

#include "tinifile.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kFiles = QStringLiteral("Files");
const QString kNone = QStringLiteral("[none]");

QString prefixed(FileDialogMemory::Kind kind, const char *key, const QString &tag)
{
    // Only Save kind adds "S": Save, "LOP" and "new" give "SLOPnew", while Open gives "LOPnew".
    return (kind == FileDialogMemory::Kind::Save ? QStringLiteral("S") : QString()) +
           QLatin1String(key) + tag;
}

} // namespace

QString FileDialogMemory::folderKey(Kind kind, const QString &tag)
{
    return prefixed(kind, "LOP", tag);
}
QString FileDialogMemory::fileNameKey(Kind kind, const QString &tag)
{
    return prefixed(kind, "LFN", tag);
}
QString FileDialogMemory::filterIndexKey(Kind kind, const QString &tag)
{
    return prefixed(kind, "FI", tag);
}

FileDialogMemory::Entry FileDialogMemory::read(const TIniFile &ini, Kind kind, const QString &tag,
                                               const QString &programFolder)
{
    Entry entry;
    // The default is "[none]", so a missing key and a stored "[none]" both fall back to
    // programFolder. A value that is only spaces is trimmed to empty and falls back as well.
    entry.folder = ini.ReadString(kFiles, folderKey(kind, tag), kNone).trimmed();
    if (entry.folder.isEmpty() || entry.folder == kNone)
        entry.folder = programFolder;
    entry.folder = withSlash(entry.folder);
    entry.fileName = ini.ReadString(kFiles, fileNameKey(kind, tag), QString());
    // A missing filter-index key reads as 0.
    entry.filterIndex = ini.ReadInteger(kFiles, filterIndexKey(kind, tag), 0);
    return entry;
}

FileDialogMemory::Entry FileDialogMemory::read(const QString &iniPath, Kind kind, const QString &tag,
                                               const QString &programFolder)
{
    const TIniFile ini(iniPath);
    return read(ini, kind, tag, programFolder);
}

void FileDialogMemory::write(TIniFile &ini, Kind kind, const QString &tag, const QString &chosenPath,
                             int filterIndex)
{
    const QFileInfo info(chosenPath);
    // The batch object lives until the function returns, so it spans all three writes.
    const TIniFile::Batch batch(ini);
    // absolutePath resolves a relative chosenPath against the current folder, and cleanPath
    // removes "." and ".." parts: "/a/b/../c/x.csv" is stored as folder "/a/c/" with file name
    // "x.csv".
    ini.WriteString(kFiles, folderKey(kind, tag), withSlash(QDir::cleanPath(info.absolutePath())));
    ini.WriteString(kFiles, fileNameKey(kind, tag), info.fileName());
    ini.WriteInteger(kFiles, filterIndexKey(kind, tag), filterIndex);
}

void FileDialogMemory::write(const QString &iniPath, Kind kind, const QString &tag,
                             const QString &chosenPath, int filterIndex)
{
    TIniFile ini(iniPath);
    write(ini, kind, tag, chosenPath, filterIndex);
}
