#include "backup.h"

#include "common/textutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>


namespace {

// The file name with its last extension replaced by ".~" + that extension + suffix.
QString replacedExtension(const QString &fileName, const QString &suffix)
{
    const int slash = int(fileName.lastIndexOf(QLatin1Char('/')));
    const int dot = int(fileName.lastIndexOf(QLatin1Char('.')));
    if (dot > slash)
        return fileName.left(dot) + QStringLiteral(".~") + fileName.mid(dot + 1) + suffix;
    return fileName + QStringLiteral(".~") + suffix;
}

bool exists(const QString &path)
{
    const QFileInfo info(path);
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
    const QFileInfo old(backup);
    if (old.isSymLink() || old.isFile())
        QFile::remove(backup);
    else if (old.isDir())
        QDir().rmdir(backup); // only an empty folder is ever removed
    return renameFile(fileName, backup) ? BackupResult::Made : BackupResult::Failed;
}

bool RestoreBackUp(const QString &backupName, const QString &fileName)
{
    return renameFile(backupName, fileName);
}
