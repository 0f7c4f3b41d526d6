/*
 * Works out the backup name for a document before a save, choosing between a plain name and a
 * numbered one beside the file; the file itself is left untouched.
 */
#include "backup.h"

#include <QFileInfo>

namespace {

// The file name with its last extension replaced by ".~" + that extension + suffix.
QString replacedExtension(const QString &fileName, const QString &suffix)
{
    // Only a dot after the last slash starts an extension, so "dir.v2/data" becomes
    // "dir.v2/data.~" and the folder name is kept whole, while "data.csv" with suffix "2" becomes
    // "data.~csv2".
    const int slash = int(fileName.lastIndexOf(QLatin1Char('/')));
    const int dot = int(fileName.lastIndexOf(QLatin1Char('.')));
    if (dot > slash)
        return fileName.left(dot) + QStringLiteral(".~") + fileName.mid(dot + 1) + suffix;
    return fileName + QStringLiteral(".~") + suffix;
}

bool exists(const QString &path)
{
    const QFileInfo info(path);
    // A broken symbolic link also counts as a taken name, because QFileInfo::exists follows the
    // link and is false for it.
    return info.exists() || info.isSymLink();
}

} // namespace

QString BackupFileName(const QString &fileName, int numberOfBackups)
{
    if (numberOfBackups > 1) {
        for (int n = 1; n <= numberOfBackups; ++n) {
            const QString candidate = replacedExtension(fileName, QString::number(n));
            if (!exists(candidate))
                return candidate;
        }
    }
    return replacedExtension(fileName, QString());
}

BackupResult MaakBackUp(const QString &fileName, int numberOfBackups, QString *backupName)
{
    if (numberOfBackups <= 0)
        return BackupResult::NotWanted;
    const QString backup = BackupFileName(fileName, numberOfBackups);
    if (backupName)
        *backupName = backup;
    return QFileInfo(fileName).isFile() ? BackupResult::Planned : BackupResult::Failed;
}
