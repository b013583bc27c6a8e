#include "app/databasebackup.h"

#include "db/backup.h"
#include "db/database.h"
#include "db/newfile.h"
#include "session/session.h"
#include "text/text.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace {

void SetError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// Names tried past the count before a backup gives up: the folder is full of names taken.
constexpr int MaxNameAttempts = 10000;

QString BackupName(const QString &folder, const QString &date, int n)
{
    return QDir(folder).filePath(QStringLiteral("门诊_%1_%2_备份.mdb").arg(date).arg(n));
}

// The reason, with the file it is about when it does not name it yet.
QString NamingFile(const QString &reason, const QString &path)
{
    return reason.contains(path) ? reason : reason + QStringLiteral("：") + path;
}

// The backup folder, made when it is missing.
bool MakeBackupFolder(QString *error)
{
    if (QDir().mkpath(BackupFolder()))
        return true;
    SetError(error, QStringLiteral("无法创建备份文件夹：") + QDir::toNativeSeparators(BackupFolder()));
    return false;
}

} // namespace

QString BackupFolder()
{
    return QDir(QDir::homePath()).filePath(BackupFolderName);
}

bool BackUpDatabase(Database &live, QString *file, QString *error)
{
    const QString folder = BackupFolder();
    if (!MakeBackupFolder(error))
        return false;
    // What a backup killed on the way left is no backup: it goes, and never counts.
    RemoveTemporaryLeftovers(folder);
    // n counts what the folder holds, whatever its names; a name already taken moves on to the next n.
    int n = 0;
    for (const QString &name :
         QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        n += IsTemporaryFileName(name) ? 0 : 1;
    const QString date = FormatDate(Clock::Now());
    const auto nameAt = [&](int attempt) {
        return attempt < MaxNameAttempts ? BackupName(folder, date, n + attempt) : QString();
    };
    return BackupToNewFile(live, folder, nameAt, Session().databasePassword, file, error);
}

bool RestoreDatabase(const QString &source, QString *safetyCopy, QString *error)
{
    if (source.trimmed().isEmpty()) {
        SetError(error, QStringLiteral("请先选择要恢复的数据库文件"));
        return false;
    }
    const QFileInfo chosen(source);
    if (!chosen.isFile()) {
        SetError(error, QStringLiteral("文件不存在：") + QDir::toNativeSeparators(source));
        return false;
    }
    const QString livePath = DatabasePath();
    if (IsSameFile(source, livePath)) {
        SetError(error, QStringLiteral("所选文件就是正在使用的数据库文件"));
        return false;
    }

    const QString password = Session().databasePassword;
    // The chosen file is the user's: it is only read, and stays as it was, whatever it turns out to be.
    Database from;
    if (!from.Connect(source, password, Database::Access::ReadOnly)) {
        SetError(error, from.LastError());
        return false;
    }
    Database live;
    if (!live.Connect(livePath, password)) {
        SetError(error, live.LastError());
        return false;
    }
    const QString named = chosen.canonicalFilePath();
    QString reason;
    if (!CheckDatabaseFile(from, &reason) || !HoldsTablesOf(from, live, &reason)) {
        SetError(error, NamingFile(reason, named));
        return false;
    }

    // The engine copies pages between files of one page size only, and a copy's first page says how its file is
    // kept: a file of the other size or kept with a write-ahead log (backups of earlier builds have 1,024-byte
    // pages and a log) is first written out with the live file's page size and a rollback journal.
    const int pageSize = PageSizeOf(live);
    Database converted;
    // Declared after its connection: the file goes first, and a connection to a file that is gone is closed,
    // not kept for reuse.
    std::optional<NewFile> work;
    Database *copyFrom = &from;
    if (PageSizeOf(from) != pageSize || from.IsWriteAheadLogFile()) {
        if (!MakeBackupFolder(error))
            return false;
        work.emplace(BackupFolder());
        if (!work->IsCreated()) {
            SetError(error, work->Error());
            return false;
        }
        if (!ExportDatabase(from, work->TemporaryPath(), password, pageSize, error))
            return false;
        if (!converted.Connect(work->TemporaryPath(), password, Database::Access::ReadOnly)) {
            SetError(error, converted.LastError());
            return false;
        }
        copyFrom = &converted;
    }

    // A wrong choice can be undone: the data of the moment go to the backup folder first.
    QString copy;
    if (!BackUpDatabase(live, &copy, &reason)) {
        SetError(error, QStringLiteral("恢复前备份现有数据失败：") + reason);
        return false;
    }
    if (safetyCopy)
        *safetyCopy = copy;
    return CopyDatabaseInto(*copyFrom, live, error);
}
