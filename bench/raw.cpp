#include "raw.h"

#include "db/keycache.h"

#include <sqlcipher/sqlite3.h>

const char *const CipherPageSizeSql = "PRAGMA cipher_page_size = 4096;";

RawConnection::RawConnection(const QString &path, const QString &password)
{
    sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
    const QByteArray key = RawKeyFor(m_db, password);
    ApplyRawKey(m_db, key);
    // A data file written before the page size was raised keeps its 1,024-byte pages.
    if (sqlite3_exec(m_db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close(m_db);
        sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        ApplyRawKey(m_db, key, LegacyDatabasePageSize);
    }
}

RawConnection::~RawConnection()
{
    sqlite3_close(m_db);
}

static int StepAll(sqlite3 *db, const QByteArray &sql)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
        return -1;
    int rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        ++rows;
        for (int c = 0, n = sqlite3_column_count(stmt); c < n; ++c)
            sqlite3_column_text(stmt, c);
    }
    sqlite3_finalize(stmt);
    return rows;
}

int RawConnection::Query(const QString &sql)
{
    return StepAll(m_db, sql.toUtf8());
}

bool RawConnection::Execute(const QString &sql)
{
    return sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

void RawOpenWithPassword(const QString &path, const QString &password, const QString &sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const QByteArray pass = password.toUtf8();
    sqlite3_key(db, pass.constData(), pass.size());
    sqlite3_exec(db, CipherPageSizeSql, nullptr, nullptr, nullptr);
    StepAll(db, sql.toUtf8());
    sqlite3_close(db);
}
