#include "raw.h"

#include "db/collation.h"
#include "db/database.h"
#include "db/jetsql.h"
#include "db/keycache.h"

#include <sqlcipher/sqlite3.h>

#include <algorithm>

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
    // The lists sort names with the program's collation: the bare side sorts the same way.
    RegisterChineseCollation(m_db);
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
    return StepAll(m_db, TranslateJetSql(sql).toUtf8());
}

bool RawConnection::Execute(const QString &sql)
{
    return sqlite3_exec(m_db, TranslateJetSql(sql).toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

void RawOpenWithPassword(const QString &path, const QString &password, const QString &sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    KeyDatabase(db, password.toUtf8());
    StepAll(db, sql.toUtf8());
    sqlite3_close(db);
}

bool ProgramKeepsIdleConnections(const QString &path, const QString &password)
{
    {
        Database db;
        db.Connect(path, password);
    }
    return Database::IdleConnectionCount() > 0;
}

BareConnection::BareConnection(const QString &path, const QString &password) : m_path(path), m_password(password)
{
    if (ProgramKeepsIdleConnections(path, password))
        m_kept = std::make_unique<RawConnection>(path, password);
}

BareConnection::~BareConnection() = default;

void BareConnection::Run(const std::function<void(RawConnection &)> &work)
{
    if (m_kept) {
        work(*m_kept);
        return;
    }
    RawConnection fresh(m_path, m_password);
    work(fresh);
}

namespace {

QStringList *g_recording = nullptr;

int TraceStatement(unsigned type, void *, void *statement, void *)
{
    if (type != SQLITE_TRACE_STMT || !g_recording)
        return 0;
    auto *stmt = static_cast<sqlite3_stmt *>(statement);
    char *sql = sqlite3_expanded_sql(stmt);
    if (!sql)
        return 0;
    const QString text = QString::fromUtf8(sql).trimmed();
    sqlite3_free(sql);
    if (text.startsWith(QLatin1String("select"), Qt::CaseInsensitive) ||
        text.startsWith(QLatin1String("with"), Qt::CaseInsensitive))
        g_recording->append(text);
    return 0;
}

int TraceConnection(sqlite3 *db, char **, const sqlite3_api_routines *)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, TraceStatement, nullptr);
    return SQLITE_OK;
}

} // namespace

void InstallStatementTrace()
{
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(TraceConnection));
}

StatementRecorder::StatementRecorder()
{
    delete g_recording;
    g_recording = new QStringList;
}

StatementRecorder::~StatementRecorder()
{
    delete g_recording;
    g_recording = nullptr;
}

QStringList StatementRecorder::Statements() const
{
    return g_recording ? *g_recording : QStringList();
}

int RunStatements(RawConnection &connection, const QStringList &statements)
{
    int rows = 0;
    for (const QString &sql : statements)
        rows += std::max(0, StepAll(connection.Handle(), sql.toUtf8()));
    return rows;
}
