#pragma once

#include <QString>

// Backups of a document file are kept beside it, under the file's name with its extension
// replaced by ".~" + the extension: data.csv -> data.~csv. With more than one backup the
// names are numbered data.~csv1 ... data.~csvN; the first free one is taken, and when all
// exist the unnumbered name is used (and replaced on every save).
QString BackupFileName(const QString &fileName, int numberOfBackups);

enum class BackupResult { NotWanted, Planned, Failed };

// Works out the backup of fileName for the save about to happen; backupName receives it.
// Nothing is wanted when numberOfBackups is 0 or less; Failed when there is no file to
// back up. The file itself stays where it is: the writer keeps its content under the
// backup name just before the new content replaces it (SafeFile::keepBackup), so the
// document's name holds a complete file at every moment, and a save that fails leaves
// both the file and its older backups as they were.
BackupResult MaakBackUp(const QString &fileName, int numberOfBackups, QString *backupName = nullptr);
