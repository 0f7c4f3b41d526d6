#pragma once

#include <QString>

// Backups of a document file are kept beside it, under the file's name with its extension
// replaced by ".~" + the extension: data.csv -> data.~csv. With more than one backup the
// names are numbered data.~csv1 ... data.~csvN; the first free one is taken, and when all
// exist the unnumbered name is used (and replaced on every save).
QString BackupFileName(const QString &fileName, int numberOfBackups);

enum class BackupResult { NotWanted, Made, Failed };

// Moves the existing file to its backup name (an older backup of that name is deleted
// first). Nothing happens when numberOfBackups is 0 or less. backupName receives the
// name used, so that a failed save can move the file back.
BackupResult MaakBackUp(const QString &fileName, int numberOfBackups, QString *backupName = nullptr);

// Moves the backup made for the current save back to fileName. Returns false when it
// could not be moved.
bool RestoreBackUp(const QString &backupName, const QString &fileName);
