#include "db/reason.h"

#include <sqlcipher/sqlite3.h>

bool IsDamagedCode(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool IsUniqueConflictCode(int code)
{
    return code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY;
}

QString EngineFailureReason(int code, const QString &engineText)
{
    QString reason;
    switch (code & 0xff) {
    case SQLITE_READONLY:
        reason = QStringLiteral("数据库文件或所在文件夹只读，无法写入，请检查写入权限");
        break;
    case SQLITE_FULL:
        reason = QStringLiteral("磁盘已满，无法写入，请腾出磁盘空间后再试");
        break;
    case SQLITE_IOERR:
        reason = QStringLiteral("读写数据库文件出错（磁盘故障、磁盘已满或文件只读）");
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        reason = QStringLiteral("数据库正被其他程序使用，请稍后再试或关闭其他程序");
        break;
    case SQLITE_CONSTRAINT:
        reason = IsUniqueConflictCode(code) ? QStringLiteral("编号已被其他用户占用")
                                            : QStringLiteral("数据不符合数据库的要求");
        break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        reason = QStringLiteral("数据库文件已损坏，请用备份恢复数据");
        break;
    case SQLITE_CANTOPEN:
        reason = QStringLiteral("无法打开数据库文件（文件不存在或没有权限）");
        break;
    case SQLITE_PERM:
    case SQLITE_AUTH:
        reason = QStringLiteral("没有访问数据库文件的权限");
        break;
    case SQLITE_NOMEM:
        reason = QStringLiteral("内存不足");
        break;
    case SQLITE_TOOBIG:
        reason = QStringLiteral("数据太长，无法保存");
        break;
    default:
        reason = QStringLiteral("数据库操作失败");
        break;
    }
    if (engineText.isEmpty())
        return reason;
    return reason + QStringLiteral("（") + engineText + QStringLiteral("）");
}
