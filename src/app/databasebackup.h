#pragma once

#include <QString>

class Database;

// The backup folder in the user's home folder.
inline const QString BackupFolderName = QStringLiteral("青穗堂数据备份(重要资料)");
QString BackupFolder();

// Backs the database of `live` up into the backup folder (made when missing) as
// 门诊_<date>_<n>_备份.mdb, n the number of entries the folder already holds, or the next free n: an
// existing file is never replaced. *file names the copy made.
[[nodiscard]] bool BackUpDatabase(Database &live, QString *file, QString *error);

// Replaces the clinic's data by those of the file `source`, which must open with the database password, be
// whole (not cut short), hold every table and field of this program, pass the engine's quick check and hold each
// visit number once. The source is opened read-only and left as it was. The current data are backed up first
// (*safetyCopy names that copy). The live file keeps its connections; it is replaced whole or not at all, and gets
// every index of the schema and a fresh contents mark with the restored data.
[[nodiscard]] bool RestoreDatabase(const QString &source, QString *safetyCopy, QString *error);

// Removes what a backup or restore killed on the way left in the backup folder under a temporary name (at start-up).
void RemoveBackupLeftovers();
