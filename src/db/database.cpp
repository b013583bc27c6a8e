#include "db/database.h"

#include "db/collation.h"
#include "db/jetsql.h"
#include "db/keycache.h"

#include <QFileInfo>

#include <sqlcipher/sqlite3.h>

namespace {
// A table every database file of this program holds.
const char *const SignatureTable = "病历资料库";
} // namespace

int TableColumns::indexOf(const QString &name) const
{
    return names.indexOf(name);
}

Database::~Database()
{
    Disconnect();
}

void Database::Disconnect()
{
    if (m_db) {
        // Statements of record sets still bound to this connection keep it alive until they finish.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_columns.clear();
}

void Database::TakeEngineError(const QString &context)
{
    const QString engine = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("数据库未连接");
    m_lastError = context.isEmpty() ? engine : context + QStringLiteral("：") + engine;
}

bool Database::Connect(const QString &path, const QString &password)
{
    Disconnect();
    m_lastError.clear();

    if (!QFileInfo(path).isFile()) {
        m_lastError = QStringLiteral("数据库文件不存在：") + path;
        return false;
    }
    const QByteArray key = RawKeyFor(path, password);
    if (key.isEmpty()) {
        m_lastError = QStringLiteral("无法读取数据库文件：") + path;
        return false;
    }
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr) !=
        SQLITE_OK) {
        m_lastError = QStringLiteral("无法打开数据库文件：") + path;
        sqlite3_close_v2(db);
        return false;
    }
    const QByteArray pragma = "PRAGMA key = \"x'" + key.toHex() + "'\";";
    sqlite3_exec(db, pragma.constData(), nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(db, 5000);
    RegisterChineseCollation(db);

    // A wrong key is only noticed by the first statement that reads the file.
    sqlite3_stmt *stmt = nullptr;
    const int rc = sqlite3_prepare_v2(db, "select count(*) from sqlite_master where type='table' and name=?1", -1,
                                      &stmt, nullptr);
    bool ours = false;
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, SignatureTable, -1, SQLITE_STATIC);
        if (sqlite3_step(stmt) == SQLITE_ROW)
            ours = sqlite3_column_int(stmt, 0) == 1;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK) {
        m_lastError = QStringLiteral("数据库密码错误或不是本系统的数据库文件：") + path;
        sqlite3_close_v2(db);
        return false;
    }
    if (!ours) {
        m_lastError = QStringLiteral("不是本系统的数据库文件：") + path;
        sqlite3_close_v2(db);
        return false;
    }
    m_db = db;
    return true;
}

bool Database::Execute(const QString &sql)
{
    if (!m_db) {
        m_lastError = QStringLiteral("数据库未连接");
        return false;
    }
    if (HasRefusedNumber(sql)) {
        m_lastError = QStringLiteral("语句中的数值无效");
        return false;
    }
    char *error = nullptr;
    const int rc = sqlite3_exec(m_db, TranslateJetSql(sql).toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        m_lastError = QString::fromUtf8(error ? error : sqlite3_errmsg(m_db));
        sqlite3_free(error);
        return false;
    }
    return true;
}

const TableColumns *Database::Columns(const QString &table)
{
    auto found = m_columns.constFind(table);
    if (found != m_columns.constEnd())
        return &*found;
    if (!m_db)
        return nullptr;
    sqlite3_stmt *stmt = nullptr;
    const QByteArray sql = "PRAGMA table_info(\"" + QString(table).replace('"', "\"\"").toUtf8() + "\")";
    if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
        return nullptr;
    TableColumns columns;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        columns.names << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1)));
        const QString type = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 2))).toUpper();
        columns.numeric << (type.contains(QLatin1String("INT")) || type.contains(QLatin1String("REAL")) ||
                            type.contains(QLatin1String("NUM")) || type.contains(QLatin1String("FLOA")) ||
                            type.contains(QLatin1String("DOUB")));
    }
    sqlite3_finalize(stmt);
    if (columns.names.isEmpty())
        return nullptr;
    return &*m_columns.insert(table, columns);
}

Transaction::Transaction(Database &db) : m_db(db)
{
    m_active = m_db.Execute(QStringLiteral("begin immediate"));
}

Transaction::~Transaction()
{
    Rollback();
}

bool Transaction::Commit()
{
    if (!m_active)
        return false;
    if (!m_db.Execute(QStringLiteral("commit")))
        return false;
    m_active = false;
    return true;
}

void Transaction::Rollback()
{
    if (!m_active)
        return;
    const QString keep = m_db.LastError();
    m_db.Execute(QStringLiteral("rollback"));
    m_db.SetLastError(keep);
    m_active = false;
}
