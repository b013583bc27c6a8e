/*
 * Turns failures of the database engine, and faults found in a file, into the Chinese sentences
 * the user sees. EngineFailureReason asks NamedCause first when the code is the general SQL error,
 * and otherwise chooses a sentence by the primary result code and appends the engine's text. The
 * builders for a missing table or field serve both NamedCause and outside callers, so the wording
 * is the same wherever the fault is met. No function changes shared state.
 */
#include "db/reason.h"

#include "db/schemaindexes.h"

#include <QRegularExpression>

#include <sqlcipher/sqlite3.h>

namespace {

// The engine's own sentences that name what is missing, in Chinese; empty for any other. Any thread asks, a
// list's reader thread too, up to the process's end: the patterns are made once and never destroyed, so that
// a reader still finishing while the process's statics go finds them whole.
QString NamedCause(const QString &engineText)
{
    // The optional "main." stays outside the capture, so "no such table: main.T" and "no such
    // table: T" both give T.
    static const QRegularExpression &noTable =
        *new QRegularExpression(QStringLiteral("^no such table: (?:main\\.)?(.+)$"));
    static const QRegularExpression &noColumn = *new QRegularExpression(QStringLiteral("^no such column: (.+)$"));
    static const QRegularExpression &noColumnNamed =
        *new QRegularExpression(QStringLiteral("^table (?:main\\.)?(\\S+) has no column named (.+)$"));
    static const QRegularExpression &noFunction = *new QRegularExpression(QStringLiteral("^no such function: (.+)$"));
    QRegularExpressionMatch m;
    if ((m = noTable.match(engineText)).hasMatch())
        return MissingTableReason(m.captured(1));
    if ((m = noColumnNamed.match(engineText)).hasMatch())
        return MissingFieldReason(m.captured(1), m.captured(2));
    if ((m = noColumn.match(engineText)).hasMatch()) {
        // "表.字段" when the statement named the table.
        const QString name = m.captured(1);
        // "T.F" is split at its last dot into table T and field F. Without a dot the index is -1
        // and the whole name is taken as the field.
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        return dot > 0 ? MissingFieldReason(name.left(dot), name.mid(dot + 1)) : MissingFieldReason(QString(), name);
    }
    if ((m = noFunction.match(engineText)).hasMatch())
        return QStringLiteral("数据库函数“%1”不存在").arg(m.captured(1));
    // Empty tells EngineFailureReason to go on to its general sentences.
    return QString();
}

} // namespace

QString UnqualifiedMissingField(const QString &engineText)
{
    // The class without a dot refuses a qualified name: "no such column: F" gives F, "no such
    // column: T.F" gives an empty text.
    static const QRegularExpression noColumn(QStringLiteral("^no such column: ([^.]+)$"));
    const QRegularExpressionMatch m = noColumn.match(engineText);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString TruncatedFileReason(const QString &path)
{
    return QStringLiteral("数据库文件不完整（已被截断）：") + path;
}

QString MissingTableReason(const QString &table)
{
    return QStringLiteral("数据表“%1”不存在").arg(table);
}

QString MissingFieldReason(const QString &table, const QString &field)
{
    if (table.isEmpty())
        return QStringLiteral("字段“%1”不存在").arg(field);
    return QStringLiteral("数据表“%1”中没有字段“%2”").arg(table, field);
}

QString DuplicateKeyReason(const DuplicateKey &key)
{
    // For a key of several columns, fields and values are joined in the same way: columns A and B
    // with values 1 and 2 read "A、B都是 1、2".
    const QString field = key.columns.join(QStringLiteral("、"));
    QString text = QStringLiteral("数据表“%1”中有 %2 条记录的%3都是 %4")
                       .arg(key.table)
                       .arg(key.rows)
                       .arg(field, key.value.join(QStringLiteral("、")));
    if (key.moreValues > 0)
        text += QStringLiteral("（另有 %1 个%2也重复）").arg(key.moreValues).arg(field);
    return text + QStringLiteral("，%1不能重复").arg(field);
}

bool IsDamagedCode(int code)
{
    // An extended code keeps its primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267
    // & 0xff is 11, SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool IsUniqueConflictCode(int code)
{
    // The whole extended code is compared here, not its low byte. A plain SQLITE_CONSTRAINT, or
    // one for NOT NULL, gives false.
    return code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY;
}

QString EngineFailureReason(int code, const QString &engineText)
{
    // What the engine names is said in full: its own words would only repeat it.
    if ((code & 0xff) == SQLITE_ERROR) {
        const QString named = NamedCause(engineText);
        if (!named.isEmpty())
            return named;
    }
    QString reason;
    switch (code & 0xff) {
    case SQLITE_READONLY:
        // Only the extended code tells a journal waiting to be rolled back from a lack of write
        // permission; with the bare primary code the second sentence is given.
        reason = code == SQLITE_READONLY_ROLLBACK
                     ? QStringLiteral("数据库文件有未完成的写入（旁边的日志文件），只读打开时无法恢复")
                     : QStringLiteral("数据库文件或所在文件夹只读，无法写入，请检查写入权限");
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
    case SQLITE_SCHEMA:
        reason = QStringLiteral("数据库的结构刚被其他程序改变，请再试一次");
        break;
    case SQLITE_ERROR:
        // Reached only when NamedCause did not recognise the text.
        reason = engineText.contains(QLatin1String("syntax error")) ? QStringLiteral("数据库语句有误")
                                                                    : QStringLiteral("数据库操作失败");
        break;
    default:
        reason = QStringLiteral("数据库操作失败");
        break;
    }
    // Without engine text the sentence stands alone, with no empty brackets after it.
    if (engineText.isEmpty())
        return reason;
    return reason + QStringLiteral("（") + engineText + QStringLiteral("）");
}
