#include "app/databasebackup.h"

#include "db/backup.h"
#include "db/database.h"
#include "db/newfile.h"
#include "session/session.h"
#include "text/text.h"

#include <QDir>
#include <QFileInfo>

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
    // What a backup or restore killed on the way left goes first, whatever becomes of this one.
    RemoveBackupLeftovers();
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
    // The visit numbers of the chosen file are looked over too: the live file must keep its unique index.
    if (!CheckDatabaseFile(from, &reason) || !HoldsTablesOf(from, live, &reason) || !CheckUniqueValues(from, &reason)) {
        SetError(error, NamingFile(reason, named));
        return false;
    }
    qint64 liveMark = 0;
    if (!ReadContentsMark(live.Handle(), &liveMark, error))
        return false;

    // The restored data go first into a work copy in the backup folder, with the live file's page size, every
    // index of the schema and a fresh contents mark, and from there into the live file in one transaction: the
    // mark arrives with the contents, so that the lists of other programs learn of the restore. The copy is never
    // a backup: it goes when the restore is over, and a restore killed on the way leaves it to the next cleanup.
    if (!MakeBackupFolder(error))
        return false;
    Database work;
    // Declared after its connection: the file goes first, and a connection to a file that is gone is closed,
    // not kept for reuse.
    NewFile copy(BackupFolder());
    if (!copy.IsCreated()) {
        SetError(error, copy.Error());
        return false;
    }
    if (!WriteReplacementCopy(from, copy.TemporaryPath(), password, PageSizeOf(live), liveMark, error))
        return false;
    if (!work.Connect(copy.TemporaryPath(), password, Database::Access::ReadOnly)) {
        SetError(error, work.LastError());
        return false;
    }

    // A wrong choice can be undone: the data of the moment go to the backup folder first.
    QString former;
    if (!BackUpDatabase(live, &former, &reason)) {
        SetError(error, QStringLiteral("恢复前备份现有数据失败：") + reason);
        return false;
    }
    if (safetyCopy)
        *safetyCopy = former;
    return CopyDatabaseInto(work, live, error);
}

void RemoveBackupLeftovers()
{
    if (QFileInfo(BackupFolder()).isDir())
        RemoveTemporaryLeftovers(BackupFolder());
}
