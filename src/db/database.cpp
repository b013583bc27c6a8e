#include "db/database.h"

#include "db/collation.h"
#include "db/jetsql.h"
#include "db/keycache.h"
#include "db/moneysql.h"
#include "db/reason.h"
#include "db/recordset.h"
#include "db/schemaindexes.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <sqlcipher/sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace {
// A table every database file of this program holds.
const char *const SignatureTable = "病历资料库";
// Enough for the windows open on top of each other plus a few that reconnect.
constexpr int MaxIdleConnections = 8;
// The page cache of a connection in use holds a long list's pages and those of its count, so that showing the
// list again reads (and decrypts) nothing from the file. A connection kept idle holds its most recent pages
// only: reused it is still warm, idle it takes little memory.
constexpr int ActiveCacheKiB = 32 * 1024;
constexpr int IdleCacheKiB = 2 * 1024;

int g_busyTimeoutMs = 5000;
BusyHook g_busyHook;
bool g_waiting = false;

struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity &) const = default;
};

FileIdentity IdentityOf(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {st.st_dev, st.st_ino};
}

// An engine connection kept for the next Connect to the same file with the same password.
struct IdleConnection
{
    sqlite3 *db;
    QString path;
    QString password;
    FileIdentity file;
};

class IdleSet
{
public:
    ~IdleSet() { CloseAll(); }
    void CloseAll()
    {
        for (const IdleConnection &c : m_idle)
            sqlite3_close_v2(c.db);
        m_idle.clear();
    }
    std::vector<IdleConnection> m_idle;
};

IdleSet &Idle()
{
    static IdleSet idle;
    return idle;
}

int BusyHandler(void *, int count)
{
    static QElapsedTimer waited;
    if (count == 0) {
        waited.start();
        if (!g_waiting) {
            g_waiting = true;
            if (g_busyHook)
                g_busyHook(true);
        }
    }
    if (waited.elapsed() >= g_busyTimeoutMs)
        return 0;
    QThread::msleep(count < 10 ? 2 : 20);
    return 1;
}

// Runs a one-value statement; the engine's code, the value in `value`.
int QueryText(sqlite3 *db, const char *sql, QString *value)
{
    sqlite3_stmt *stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            *value = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            value->clear();
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(stmt);
    return rc;
}

// The first read of the file: finds a wrong key, and that the file is this program's.
int CheckSignature(sqlite3 *db, bool *ours)
{
    sqlite3_stmt *stmt = nullptr;
    int rc =
        sqlite3_prepare_v2(db, "select count(*) from sqlite_master where type='table' and name=?1", -1, &stmt, nullptr);
    *ours = false;
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, SignatureTable, -1, SQLITE_STATIC);
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            *ours = sqlite3_column_int(stmt, 0) == 1;
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(stmt);
    return rc;
}

// Each saved write is in the file itself when the commit returns: a rollback journal, synced in full.
int CheckJournal(sqlite3 *db, bool set)
{
    QString mode;
    int rc = QueryText(db, set ? "PRAGMA journal_mode = DELETE" : "PRAGMA journal_mode", &mode);
    if (rc == SQLITE_OK && mode.compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0)
        rc = SQLITE_BUSY; // another connection keeps the file in its write-ahead log
    if (rc == SQLITE_OK && set)
        rc = sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    return rc;
}

void SetCacheSize(sqlite3 *db, int kib)
{
    sqlite3_exec(db, ("PRAGMA cache_size = -" + QByteArray::number(kib)).constData(), nullptr, nullptr, nullptr);
}

// A file of an earlier build gets the schema's plain indexes it lacks, once per file and process. It is not
// kept waiting for another program's lock, and a file that cannot be written now gets them at a later connect;
// the lists work without them, only slower.
void MakeMissingIndexes(sqlite3 *db, const FileIdentity &file)
{
    static std::vector<FileIdentity> done;
    if (std::find(done.begin(), done.end(), file) != done.end())
        return;
    QStringList present;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, "select name from sqlite_master where type = 'index'", -1, &stmt, nullptr) != SQLITE_OK)
        return;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        present << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    static const QRegularExpression named(QStringLiteral("^CREATE INDEX (\\S+) ON "));
    QList<QByteArray> missing;
    for (const char *const *statement = SchemaIndexStatements; *statement; ++statement) {
        const QString sql = QString::fromUtf8(*statement);
        if (!present.contains(named.match(sql).captured(1)))
            missing << QString(sql)
                           .replace(QStringLiteral("CREATE INDEX "), QStringLiteral("CREATE INDEX IF NOT EXISTS "))
                           .toUtf8();
    }
    if (!missing.isEmpty()) {
        sqlite3_busy_handler(db, nullptr, nullptr);
        bool made = sqlite3_exec(db, "begin immediate", nullptr, nullptr, nullptr) == SQLITE_OK;
        for (const QByteArray &sql : std::as_const(missing))
            made = made && sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
        made = made && sqlite3_exec(db, "commit", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!made && !sqlite3_get_autocommit(db))
            sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr);
        sqlite3_busy_handler(db, BusyHandler, nullptr);
        if (!made)
            return;
    }
    done.push_back(file);
}

OpenProblem ProblemOf(int code)
{
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return OpenProblem::InUse;
    case SQLITE_NOTADB:
        return OpenProblem::WrongPassword;
    case SQLITE_CORRUPT:
        return OpenProblem::Damaged;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH:
        return OpenProblem::NoPermission;
    default:
        return OpenProblem::Other;
    }
}

} // namespace

int TableColumns::indexOf(const QString &name) const
{
    return names.indexOf(name);
}

BusyHook SetDatabaseBusyHook(BusyHook hook)
{
    BusyHook previous = std::move(g_busyHook);
    g_busyHook = std::move(hook);
    return previous;
}

BusyWaitScope::~BusyWaitScope()
{
    if (g_waiting) {
        g_waiting = false;
        if (g_busyHook)
            g_busyHook(false);
    }
}

void Database::SetBusyTimeout(int milliseconds)
{
    g_busyTimeoutMs = milliseconds;
}

int Database::BusyTimeout()
{
    return g_busyTimeoutMs;
}

void Database::CloseIdleConnections()
{
    Idle().CloseAll();
}

int Database::IdleConnectionCount()
{
    return int(Idle().m_idle.size());
}

Database::~Database()
{
    Disconnect();
    for (RecordSet *rs : std::as_const(m_recordSets))
        rs->m_db = nullptr;
}

void Database::Bind(RecordSet *rs)
{
    if (!m_recordSets.contains(rs))
        m_recordSets.append(rs);
}

void Database::Unbind(RecordSet *rs)
{
    m_recordSets.removeAll(rs);
}

void Database::Disconnect()
{
    m_columns.clear();
    if (!m_db)
        return;
    // The record sets' statements belong to this connection: they go with it.
    for (RecordSet *rs : std::as_const(m_recordSets))
        rs->ResetResult();
    if (!sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "rollback", nullptr, nullptr, nullptr);
    // Only a connection without a transaction and without statements (someone else's, through Handle())
    // can serve another window.
    std::vector<IdleConnection> &idle = Idle().m_idle;
    const FileIdentity file = IdentityOf(m_path);
    if (sqlite3_get_autocommit(m_db) && !sqlite3_next_stmt(m_db, nullptr) && file != FileIdentity()) {
        // The longest idle goes first.
        if (int(idle.size()) >= MaxIdleConnections) {
            sqlite3_close_v2(idle.front().db);
            idle.erase(idle.begin());
        }
        SetCacheSize(m_db, IdleCacheKiB);
        idle.push_back({m_db, m_path, m_password, file});
    } else
        sqlite3_close_v2(m_db); // statements still open keep it until they are finalized
    m_db = nullptr;
}

void Database::TakeEngineError(int code, const QString &engineText)
{
    m_lastCode = code;
    m_lastEngineText = engineText;
    m_lastError = EngineFailureReason(code, engineText);
}

void Database::TakeEngineError(const QString &context)
{
    if (!m_db) {
        m_lastCode = 0;
        m_lastEngineText.clear();
        m_lastError = QStringLiteral("数据库未连接");
    } else {
        TakeEngineError(sqlite3_extended_errcode(m_db), QString::fromUtf8(sqlite3_errmsg(m_db)));
    }
    if (!context.isEmpty())
        m_lastError = context + QStringLiteral("：") + m_lastError;
}

bool Database::Connect(const QString &path, const QString &password)
{
    Disconnect();
    m_lastError.clear();
    m_lastEngineText.clear();
    m_lastCode = 0;
    m_problem = OpenProblem::None;
    BusyWaitScope busy;

    const QFileInfo info(path);
    if (!info.exists()) {
        m_problem = OpenProblem::Missing;
        m_lastError = QStringLiteral("数据库文件不存在：") + path;
        return false;
    }
    if (!info.isFile()) {
        m_problem = OpenProblem::Other;
        m_lastError = QStringLiteral("不是数据库文件：") + path;
        return false;
    }
    const QString canonical = info.canonicalFilePath();

    // A kept connection of the same file (the same file still: not one put in its place since), the one kept
    // last first: its pages are those of the window closed last.
    std::vector<IdleConnection> &idle = Idle().m_idle;
    const FileIdentity file = IdentityOf(canonical);
    for (size_t i = idle.size(); i-- > 0;) {
        if (idle[i].path != canonical || idle[i].password != password)
            continue;
        sqlite3 *db = idle[i].db;
        const bool sameFile = idle[i].file == file;
        idle.erase(idle.begin() + qsizetype(i));
        bool ours = false;
        if (sameFile && CheckSignature(db, &ours) == SQLITE_OK && ours && CheckJournal(db, false) == SQLITE_OK) {
            SetCacheSize(db, ActiveCacheKiB);
            m_db = db;
            m_path = canonical;
            m_password = password;
            return true;
        }
        sqlite3_close_v2(db);
    }
    return OpenFresh(canonical, password);
}

bool Database::OpenFresh(const QString &path, const QString &password)
{
    auto fail = [&](sqlite3 *db, OpenProblem problem, int code, const QString &what) {
        m_problem = problem;
        const QString engine = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
        m_lastCode = code;
        m_lastEngineText = code != 0 ? engine : QString();
        m_lastError = what + QStringLiteral("：") + path;
        if (code != 0)
            m_lastError += QStringLiteral("\n") + EngineFailureReason(code, engine);
        sqlite3_close_v2(db);
        return false;
    };
    auto open = [&](sqlite3 **db) {
        *db = nullptr;
        return sqlite3_open_v2(QFile::encodeName(path).constData(), db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX,
                               nullptr);
    };

    // Page sizes tried: this program's, then that of files written by earlier builds.
    const int pageSizes[] = {DatabasePageSize, LegacyDatabasePageSize};
    sqlite3 *db = nullptr;
    int rc = SQLITE_OK;
    bool ours = false;
    for (int pageSize : pageSizes) {
        rc = open(&db);
        if (rc != SQLITE_OK)
            return fail(db,
                        ::access(QFile::encodeName(path).constData(), R_OK) != 0 ? OpenProblem::NoPermission
                                                                                 : ProblemOf(rc),
                        sqlite3_extended_errcode(db), QStringLiteral("无法打开数据库文件"));
        const QByteArray key = RawKeyFor(db, password);
        if (key.isEmpty())
            return fail(db, OpenProblem::Damaged, 0, QStringLiteral("数据库文件为空或已截断"));
        ApplyRawKey(db, key, pageSize);
        sqlite3_busy_handler(db, BusyHandler, nullptr);
        RegisterChineseCollation(db);
        (void)RegisterMoneyFunctions(db); // without them a sum or a repayment fails, saying so
        rc = CheckSignature(db, &ours);
        if ((rc & 0xff) != SQLITE_NOTADB)
            break;
        sqlite3_close_v2(db);
        db = nullptr;
    }
    if (!db) {
        // No key opens a file that is not whole pages, or shorter than a page of the program's files: it was
        // cut short, whatever the password.
        const qint64 size = QFileInfo(path).size();
        if (size < DatabasePageSize || size % LegacyDatabasePageSize != 0)
            return fail(nullptr, OpenProblem::Damaged, 0, QStringLiteral("数据库文件不完整（已被截断）"));
        return fail(nullptr, OpenProblem::WrongPassword, 0, QStringLiteral("数据库密码错误或不是本系统的数据库文件"));
    }
    if (rc != SQLITE_OK) {
        const OpenProblem problem = ProblemOf(rc);
        const QString what = problem == OpenProblem::InUse ? QStringLiteral("数据库文件正被其他程序使用")
                             : problem == OpenProblem::Damaged ? QStringLiteral("数据库文件已损坏")
                                                               : QStringLiteral("无法读取数据库文件");
        return fail(db, problem, sqlite3_extended_errcode(db), what);
    }
    if (!ours)
        return fail(db, OpenProblem::NotOurs, 0, QStringLiteral("不是本系统的数据库文件"));
    rc = CheckJournal(db, true);
    if (rc != SQLITE_OK)
        return fail(db, ProblemOf(rc), rc, QStringLiteral("无法设置数据库文件的保存方式"));
    SetCacheSize(db, ActiveCacheKiB);
    MakeMissingIndexes(db, IdentityOf(path));
    m_db = db;
    m_path = path;
    m_password = password;
    return true;
}

bool Database::Execute(const QString &sql)
{
    if (!m_db) {
        m_lastCode = 0;
        m_lastError = QStringLiteral("数据库未连接");
        return false;
    }
    if (HasRefusedNumber(sql)) {
        m_lastCode = 0;
        m_lastError = QStringLiteral("语句中的数值无效");
        return false;
    }
    BusyWaitScope busy;
    char *error = nullptr;
    const int rc = sqlite3_exec(m_db, TranslateJetSql(sql).toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        TakeEngineError(sqlite3_extended_errcode(m_db), QString::fromUtf8(error ? error : sqlite3_errmsg(m_db)));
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
    BusyWaitScope busy;
    sqlite3_stmt *stmt = nullptr;
    const QByteArray sql = "PRAGMA table_info(\"" + QString(table).replace('"', "\"\"").toUtf8() + "\")";
    if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        TakeEngineError();
        return nullptr;
    }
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

bool CheckDatabaseIntact(Database &db, QString *reason)
{
    sqlite3 *h = db.Handle();
    if (!h)
        return false;
    BusyWaitScope busy;
    // The pages the file says it has must all be there: a truncated file opens and reads its first pages.
    QString pages, pageSize;
    int rc = QueryText(h, "PRAGMA page_count", &pages);
    if (rc == SQLITE_OK)
        rc = QueryText(h, "PRAGMA page_size", &pageSize);
    const char *file = sqlite3_db_filename(h, "main");
    struct stat st;
    const qint64 pageBytes = pageSize.toLongLong();
    if (rc == SQLITE_OK && file && ::stat(file, &st) == 0 && pageBytes > 0 &&
        (st.st_size < pages.toLongLong() * pageBytes || st.st_size % pageBytes != 0)) {
        *reason = QStringLiteral("数据库文件不完整（已被截断）");
        return false;
    }
    // Every table's first page can be read.
    QStringList tables;
    sqlite3_stmt *stmt = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(h, "select name from sqlite_master where type='table'", -1, &stmt, nullptr);
    while (rc == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        tables << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    if (stmt && rc == SQLITE_OK)
        rc = sqlite3_reset(stmt);
    sqlite3_finalize(stmt);
    for (const QString &table : std::as_const(tables)) {
        if (rc != SQLITE_OK)
            break;
        QString ignored;
        const QByteArray sql =
            "select count(*) from (select 1 from \"" + QString(table).replace('"', "\"\"").toUtf8() + "\" limit 1)";
        rc = QueryText(h, sql.constData(), &ignored);
    }
    if (rc != SQLITE_OK) {
        db.TakeEngineError(sqlite3_extended_errcode(h), QString::fromUtf8(sqlite3_errmsg(h)));
        *reason = db.LastError();
        return false;
    }
    return true;
}

bool IsSameFile(const QString &a, const QString &b)
{
    const FileIdentity first = IdentityOf(a);
    return first != FileIdentity() && first == IdentityOf(b);
}

Transaction::Transaction(Database &db) : m_db(db)
{
    m_active = m_db.Execute(QStringLiteral("begin immediate"));
    m_handle = m_db.Handle();
}

Transaction::~Transaction()
{
    Rollback();
}

bool Transaction::Commit()
{
    if (!m_active)
        return false;
    if (m_db.Handle() != m_handle) {
        // The window connected again: its earlier connection rolled the transaction back.
        m_active = false;
        m_db.SetLastError(QStringLiteral("连接已更换，事务未保存"));
        return false;
    }
    if (!m_db.Execute(QStringLiteral("commit")))
        return false;
    m_active = false;
    return true;
}

void Transaction::Rollback()
{
    if (!m_active)
        return;
    m_active = false;
    if (m_db.Handle() != m_handle)
        return;
    const QString keep = m_db.LastError();
    // The failure that led here is the one to report; a rollback that fails stores nothing either, since the
    // engine undoes an open transaction when the connection goes.
    (void)m_db.Execute(QStringLiteral("rollback"));
    m_db.SetLastError(keep);
}
