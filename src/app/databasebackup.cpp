#include "app/databasebackup.h"

#include "db/backup.h"
#include "db/database.h"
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

QString BackupName(const QString &folder, const QString &date, int n)
{
    return QDir(folder).filePath(QStringLiteral("门诊_%1_%2_备份.mdb").arg(date).arg(n));
}

} // namespace

QString BackupFolder()
{
    return QDir(QDir::homePath()).filePath(BackupFolderName);
}

bool BackUpDatabase(Database &live, QString *file, QString *error)
{
    const QString folder = BackupFolder();
    if (!QDir().mkpath(folder)) {
        SetError(error, QStringLiteral("无法创建备份文件夹：") + QDir::toNativeSeparators(folder));
        return false;
    }
    // n counts what the folder holds, whatever its names; a name already taken moves on to the next n.
    int n = int(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size());
    const QString date = FormatDate(Clock::Now());
    QString path = BackupName(folder, date, n);
    while (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        path = BackupName(folder, date, ++n);
    if (!BackupToNewFile(live, path, Session().databasePassword, error))
        return false;
    if (file)
        *file = path;
    return true;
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
    if (chosen.canonicalFilePath() == QFileInfo(livePath).canonicalFilePath()) {
        SetError(error, QStringLiteral("所选文件就是正在使用的数据库文件"));
        return false;
    }

    const QString password = Session().databasePassword;
    // The chosen file is read as it is on disk now, not through a kept connection's page cache.
    Database::CloseIdleConnections();
    Database from;
    if (!from.Connect(source, password)) {
        SetError(error, from.LastError());
        return false;
    }
    Database live;
    if (!live.Connect(livePath, password)) {
        SetError(error, live.LastError());
        return false;
    }
    if (!HoldsTablesOf(from, live, error)) {
        SetError(error, QStringLiteral("不是本系统的数据库文件：") + (error ? *error : QString()));
        return false;
    }
    if (!QuickCheckDatabase(from, error))
        return false;

    // A wrong choice can be undone: the data of the moment go to the backup folder first.
    QString copy;
    QString reason;
    if (!BackUpDatabase(live, &copy, &reason)) {
        SetError(error, QStringLiteral("恢复前备份现有数据失败：") + reason);
        return false;
    }
    if (safetyCopy)
        *safetyCopy = copy;
    return CopyDatabaseInto(from, live, error);
}
