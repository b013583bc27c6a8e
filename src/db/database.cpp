#include "db/database.h"

#include "db/collation.h"
#include "db/jetsql.h"
#include "db/keycache.h"
#include "db/moneysql.h"
#include "db/reason.h"
#include "db/recordset.h"
#include "db/schemaindexes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QUrl>

#include <sqlcipher/sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {
const QString WrongPasswordText = QStringLiteral("数据库密码错误或不是本系统的数据库文件");

// Enough for the windows open on top of each other plus a few that reconnect.
constexpr int MaxIdleConnections = 8;

std::atomic<int> g_busyTimeoutMs = 5000;
std::atomic<int> g_windowReadWaitMs = Database::DefaultWindowReadWaitMs;
thread_local int t_writing = 0;
std::atomic<quint64> g_fileGeneration = 0;
// The hook and the thread it belongs to; a wait is told on that thread only.
std::mutex g_hookMutex;
BusyHook g_busyHook;
std::thread::id g_hookThread;
thread_local bool t_waiting = false;

void TellWaiting(bool waiting)
{
    std::lock_guard lock(g_hookMutex);
    if (g_busyHook && std::this_thread::get_id() == g_hookThread)
        g_busyHook(waiting);
}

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

// Connections of every thread come and go here: m_idle is touched under m_mutex only.
class IdleSet
{
public:
    ~IdleSet() { CloseAll(); }
    void CloseAll()
    {
        std::lock_guard lock(m_mutex);
        for (const IdleConnection &c : m_idle)
            sqlite3_close_v2(c.db);
        m_idle.clear();
    }
    std::mutex m_mutex;
    std::vector<IdleConnection> m_idle;
};

IdleSet &Idle()
{
    static IdleSet idle;
    return idle;
}

// True on the thread of the application object: the windows' thread.
bool OnWindowThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

int BusyHandler(void *, int count)
{
    thread_local QElapsedTimer waited;
    thread_local int limit = 0;
    if (count == 0) {
        waited.start();
        limit = t_writing > 0 || !OnWindowThread() ? g_busyTimeoutMs : qMin(g_windowReadWaitMs, g_busyTimeoutMs);
        if (!t_waiting) {
            t_waiting = true;
            TellWaiting(true);
        }
    }
    if (waited.elapsed() >= limit)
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

// The tables of the schema that the file lacks, in the schema's order; the engine's code.
int MissingTables(sqlite3 *db, QStringList *missing)
{
    missing->clear();
    QStringList held;
    int rc = SQLITE_OK;
    if (!FileSchemaNames(db, "table", &held, &rc))
        return rc;
    for (const SchemaTable &table : SchemaTables())
        if (!held.contains(table.name))
            *missing << table.name;
    return SQLITE_OK;
}

// The fields the file's table holds; the engine's code.
int TableFields(sqlite3 *db, const QString &table, QStringList *fields)
{
    fields->clear();
    sqlite3_stmt *stmt = nullptr;
    const QByteArray sql = "PRAGMA table_info(" + QuoteSqlIdentifier(table).toUtf8() + ")";
    int rc = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        *fields << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1)));
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The first read of the file: finds a wrong key, and that the file is this program's: it holds some table of
// the program's (one another program renamed or dropped does not make the file another's).
int CheckSignature(sqlite3 *db, bool *ours)
{
    QStringList missing;
    const int rc = MissingTables(db, &missing);
    *ours = rc == SQLITE_OK && missing.size() < SchemaTables().size();
    return rc;
}

QString FileNameOf(sqlite3 *db)
{
    const char *file = sqlite3_db_filename(db, "main");
    return file ? QFile::decodeName(file) : QString();
}

// True when the file of a connection that reads its first page with `key` as a page of `pageSize` bytes is
// shorter than that page says, or not whole pages: it was cut short. A file under one page has no first page to
// say so: it is not called cut short.
bool IsCutShort(sqlite3 *db, const QByteArray &key, int pageSize)
{
    // Pages still in a write-ahead log beside it (a checkpoint cut off half-way) are not missing.
    const qint64 size = FileSizeOf(db);
    if (size < pageSize || QFileInfo(FileNameOf(db) + QStringLiteral("-wal")).size() > 0)
        return false;
    if (size % pageSize != 0)
        return true;
    FileHeader header;
    return ReadFileHeader(db, key, pageSize, &header) && size < header.pageCount * pageSize;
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

// Unique indexes that a file's rows prevent (a value held twice), by the file and the version of its schema when
// they were tried: building one reads every row, too long to be tried again at every connect. A file put in its
// place, or a schema changed since (a copy through the engine changes it), is tried again; so is every file at the
// program's next start.
struct BlockedIndexes
{
    FileIdentity file;
    QString schemaVersion;
    QStringList names;
};
std::mutex g_blockedMutex;
std::vector<BlockedIndexes> g_blocked;

// A file gets the indexes of the schema it lacks, unique ones too, looked over at every connect: a file of an
// earlier build, or one another program restored without them. The list of a file's indexes is read from the schema
// already in memory, and no note kept in the process can mistake another file (a restored one, or a new file on a
// reused inode) for one looked over before. It is not kept waiting for another program's lock, and a file that
// cannot be written now gets them at a later connect; the lists work without them, only slower.
void MakeMissingIndexes(sqlite3 *db, const QString &path)
{
    QStringList present;
    if (!FileSchemaNames(db, "index", &present))
        return;
    const QList<SchemaIndex> &indexes = SchemaIndexes();
    if (std::all_of(indexes.begin(), indexes.end(),
                    [&](const SchemaIndex &index) { return present.contains(index.name); }))
        return;
    const FileIdentity file = IdentityOf(path);
    QString version;
    if (QueryText(db, "PRAGMA schema_version", &version) != SQLITE_OK)
        return;
    QStringList skip;
    {
        std::lock_guard lock(g_blockedMutex);
        for (const BlockedIndexes &blocked : g_blocked)
            if (blocked.file == file && blocked.schemaVersion == version)
                skip = blocked.names;
    }
    sqlite3_busy_handler(db, nullptr, nullptr);
    QStringList blocked;
    QString error;
    const bool made = MakeSchemaIndexes(db, skip, &blocked, &error);
    sqlite3_busy_handler(db, BusyHandler, nullptr);
    if (!made || blocked.isEmpty() || QueryText(db, "PRAGMA schema_version", &version) != SQLITE_OK)
        return;
    std::lock_guard lock(g_blockedMutex);
    std::erase_if(g_blocked, [&](const BlockedIndexes &b) { return b.file == file; });
    if (g_blocked.size() >= 16)
        g_blocked.erase(g_blocked.begin());
    g_blocked.push_back({file, version, blocked});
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
    std::lock_guard lock(g_hookMutex);
    BusyHook previous = std::move(g_busyHook);
    g_busyHook = std::move(hook);
    g_hookThread = std::this_thread::get_id();
    return previous;
}

BusyWaitScope::~BusyWaitScope()
{
    if (t_waiting) {
        t_waiting = false;
        TellWaiting(false);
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

void Database::SetWindowReadWait(int milliseconds)
{
    g_windowReadWaitMs = milliseconds;
}

int Database::WindowReadWait()
{
    return g_windowReadWaitMs;
}

LongLockWait::LongLockWait()
{
    ++t_writing;
}

LongLockWait::~LongLockWait()
{
    --t_writing;
}

quint64 Database::FileGeneration()
{
    return g_fileGeneration;
}

DatabaseFileEvents &FileEvents()
{
    static DatabaseFileEvents events;
    return events;
}

void Database::CloseIdleConnections()
{
    Idle().CloseAll();
}

int Database::IdleConnectionCount()
{
    std::lock_guard lock(Idle().m_mutex);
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
    // Only a connection opened to read and write, without a transaction and without statements (someone
    // else's, through Handle()), can serve another window.
    const FileIdentity file = IdentityOf(m_path);
    if (m_access == Access::ReadWrite && sqlite3_get_autocommit(m_db) && !sqlite3_next_stmt(m_db, nullptr) &&
        file != FileIdentity()) {
        SetCacheSize(m_db, IdleCacheKiB);
        std::lock_guard lock(Idle().m_mutex);
        std::vector<IdleConnection> &idle = Idle().m_idle;
        // The longest idle goes first.
        if (int(idle.size()) >= MaxIdleConnections) {
            sqlite3_close_v2(idle.front().db);
            idle.erase(idle.begin());
        }
        idle.push_back({m_db, m_path, m_password, file});
    } else
        sqlite3_close_v2(m_db); // statements still open keep it until they are finalized
    m_db = nullptr;
}

void Database::TakeEngineError(int code, const QString &engineText)
{
    m_lastCode = code;
    m_lastEngineText = engineText;
    // A page that cannot be read because the file ends before it: the file was cut short.
    if (IsDamagedCode(code) && IsFileCutShort())
        m_lastError = TruncatedFileReason(FileNameOf(m_db));
    else
        m_lastError = EngineFailureReason(code, engineText);
    // A field named without its table: the table of the schema that has it and the file lacks, so that a missing
    // field reads the same wherever it is met.
    const QString field = (code & 0xff) == SQLITE_ERROR && m_db ? UnqualifiedMissingField(engineText) : QString();
    if (field.isEmpty())
        return;
    QStringList lacking;
    for (const SchemaTable &table : SchemaTables()) {
        QStringList held;
        if (table.fields.contains(field) && TableFields(m_db, table.name, &held) == SQLITE_OK && !held.isEmpty() &&
            !held.contains(field))
            lacking << table.name;
    }
    if (lacking.size() == 1)
        m_lastError = MissingFieldReason(lacking.first(), field);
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

bool Database::LastFailureWasLock() const
{
    return (m_lastCode & 0xff) == SQLITE_BUSY || (m_lastCode & 0xff) == SQLITE_LOCKED;
}

bool Database::EnsureOpen()
{
    if (m_db)
        return true;
    if (m_path.isEmpty()) {
        m_lastError = QStringLiteral("数据库未连接");
        return false;
    }
    return Connect(m_path, m_password, m_access);
}

void Database::ContentsReplaced()
{
    // What the open lists read came from the contents replaced.
    ++g_fileGeneration;
    emit FileEvents().replaced();
}

bool Database::IsFileCutShort()
{
    // The page size is the connection's own: known without reading the file.
    QString pageSize;
    if (!m_db || QueryText(m_db, "PRAGMA page_size", &pageSize) != SQLITE_OK)
        return false;
    return IsCutShort(m_db, RawKeyFor(m_db, m_password), pageSize.toInt());
}

bool Database::IsWriteAheadLogFile()
{
    QString pageSize;
    if (!EnsureOpen() || QueryText(m_db, "PRAGMA page_size", &pageSize) != SQLITE_OK)
        return false;
    FileHeader header;
    return ReadFileHeader(m_db, RawKeyFor(m_db, m_password), pageSize.toInt(), &header) && header.writeAheadLog;
}

bool Database::Connect(const QString &path, const QString &password, Access access)
{
    Disconnect();
    m_lastError.clear();
    m_lastEngineText.clear();
    m_lastCode = 0;
    m_problem = OpenProblem::None;
    // Kept for EnsureOpen when this fails.
    m_path = path;
    m_password = password;
    m_access = access;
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
    if (access == Access::ReadOnly)
        return OpenFresh(canonical, password);

    // A kept connection of the same file (the same file still: not one put in its place since), the one kept
    // last first: its pages are those of the window closed last.
    const FileIdentity file = IdentityOf(canonical);
    for (;;) {
        sqlite3 *db = nullptr;
        bool sameFile = false;
        {
            std::lock_guard lock(Idle().m_mutex);
            std::vector<IdleConnection> &idle = Idle().m_idle;
            for (size_t i = idle.size(); i-- > 0;) {
                if (idle[i].path != canonical || idle[i].password != password)
                    continue;
                db = idle[i].db;
                sameFile = idle[i].file == file;
                idle.erase(idle.begin() + qsizetype(i));
                break;
            }
        }
        if (!db)
            break;
        bool ours = false;
        if (sameFile && CheckSignature(db, &ours) == SQLITE_OK && ours && CheckJournal(db, false) == SQLITE_OK) {
            SetCacheSize(db, ActiveCacheKiB);
            MakeMissingIndexes(db, canonical);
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
    auto truncated = [&](sqlite3 *db) {
        m_problem = OpenProblem::Truncated;
        m_lastError = TruncatedFileReason(path);
        sqlite3_close_v2(db);
        return false;
    };
    const bool readOnly = m_access == Access::ReadOnly;
    auto open = [&](sqlite3 **db) {
        *db = nullptr;
        if (readOnly)
            return sqlite3_open_v2(ReadOnlyFileUri(path).constData(), db,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_FULLMUTEX, nullptr);
        return sqlite3_open_v2(QFile::encodeName(path).constData(), db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX,
                               nullptr);
    };

    // Page sizes tried: this program's, then that of files written by earlier builds.
    const int pageSizes[] = {DatabasePageSize, LegacyDatabasePageSize};
    sqlite3 *db = nullptr;
    int rc = SQLITE_OK;
    bool ours = false;
    QByteArray key;
    int pageSize = 0;
    // The key reads the first page's header, yet the engine cannot read the page: damaged, or cut short.
    bool keyFits = false;
    bool cut = false;
    for (int size : pageSizes) {
        pageSize = size;
        rc = open(&db);
        if (rc != SQLITE_OK)
            return fail(db,
                        ::access(QFile::encodeName(path).constData(), R_OK) != 0 ? OpenProblem::NoPermission
                                                                                 : ProblemOf(rc),
                        sqlite3_extended_errcode(db), QStringLiteral("无法打开数据库文件"));
        key = RawKeyFor(db, password);
        if (key.isEmpty()) // not even a salt: an empty file, or a few bytes of something else
            return fail(db, OpenProblem::WrongPassword, 0, WrongPasswordText);
        ApplyRawKey(db, key, pageSize);
        sqlite3_busy_handler(db, BusyHandler, nullptr);
        RegisterChineseCollation(db);
        (void)RegisterMoneyFunctions(db); // without them a sum or a repayment fails, saying so
        rc = CheckSignature(db, &ours);
        if ((rc & 0xff) != SQLITE_NOTADB)
            break;
        FileHeader header;
        if (ReadFileHeader(db, key, pageSize, &header)) {
            keyFits = true;
            cut = IsCutShort(db, key, pageSize);
        }
        sqlite3_close_v2(db);
        db = nullptr;
    }
    if (!db) {
        if (keyFits)
            return cut ? truncated(nullptr)
                       : fail(nullptr, OpenProblem::Damaged, 0, QStringLiteral("数据库文件已损坏（第一页无法读取）"));
        // No key reads a whole first page: another password, or not this program's file (a text, a file under one
        // page). Nothing in it says how long it was to be, so it is never called cut short.
        return fail(nullptr, OpenProblem::WrongPassword, 0, WrongPasswordText);
    }
    if (rc != SQLITE_OK) {
        // The engine refuses a file whose first page says it has more pages than it holds.
        if (IsDamagedCode(rc) && IsCutShort(db, key, pageSize))
            return truncated(db);
        const OpenProblem problem = ProblemOf(rc);
        const QString what = problem == OpenProblem::InUse ? QStringLiteral("数据库文件正被其他程序使用")
                             : problem == OpenProblem::Damaged ? QStringLiteral("数据库文件已损坏")
                                                               : QStringLiteral("无法读取数据库文件");
        return fail(db, problem, sqlite3_extended_errcode(db), what);
    }
    if (!ours)
        return fail(db, OpenProblem::NotOurs, 0, QStringLiteral("不是本系统的数据库文件"));
    // Cut inside its last page, it still opens; nothing is written to it before it is known whole.
    if (IsCutShort(db, key, pageSize))
        return truncated(db);
    if (!readOnly) {
        rc = CheckJournal(db, true);
        if (rc != SQLITE_OK)
            return fail(db, ProblemOf(rc), rc, QStringLiteral("无法设置数据库文件的保存方式"));
    }
    SetCacheSize(db, ActiveCacheKiB);
    if (!readOnly)
        MakeMissingIndexes(db, path);
    m_db = db;
    m_path = path;
    m_password = password;
    return true;
}

bool Database::Execute(const QString &sql)
{
    if (!EnsureOpen()) {
        m_lastCode = 0;
        return false;
    }
    if (HasRefusedNumber(sql)) {
        m_lastCode = 0;
        m_lastError = QStringLiteral("语句中的数值无效");
        return false;
    }
    BusyWaitScope busy;
    // What the windows run here writes (or begins and ends a transaction).
    const LongLockWait writing;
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

bool CheckDatabaseIntact(Database &db, QString *reason, OpenProblem *problem)
{
    auto fail = [&](OpenProblem kind, const QString &text) {
        if (reason)
            *reason = text;
        if (problem)
            *problem = kind;
        return false;
    };
    if (!db.EnsureOpen())
        return fail(db.Problem(), db.LastError());
    sqlite3 *h = db.Handle();
    BusyWaitScope busy;
    // The pages the file says it has must all be there: a truncated file opens and reads its first pages.
    if (db.IsFileCutShort())
        return fail(OpenProblem::Truncated, TruncatedFileReason(FileNameOf(h)));
    QStringList missing;
    int rc = MissingTables(h, &missing);
    if (rc == SQLITE_OK && !missing.isEmpty())
        return fail(OpenProblem::MissingTable, MissingTableReason(missing.first()));
    // Every field of the schema: a window that meets a missing one fails on every use.
    for (const SchemaTable &table : SchemaTables()) {
        QStringList held;
        if (rc == SQLITE_OK)
            rc = TableFields(h, table.name, &held);
        for (const QString &field : table.fields)
            if (rc == SQLITE_OK && !held.contains(field))
                return fail(OpenProblem::MissingField, MissingFieldReason(table.name, field));
    }
    // Every table's first page can be read.
    for (const SchemaTable &table : SchemaTables()) {
        if (rc != SQLITE_OK)
            break;
        QString ignored;
        const QByteArray sql =
            "select count(*) from (select 1 from " + QuoteSqlIdentifier(table.name).toUtf8() + " limit 1)";
        rc = QueryText(h, sql.constData(), &ignored);
    }
    if (rc != SQLITE_OK) {
        db.TakeEngineError(sqlite3_extended_errcode(h), QString::fromUtf8(sqlite3_errmsg(h)));
        return fail(db.IsFileCutShort() ? OpenProblem::Truncated : ProblemOf(rc), db.LastError());
    }
    return true;
}

bool ReadContentsMark(sqlite3 *db, qint64 *mark, QString *error)
{
    sqlite3_stmt *stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &stmt, nullptr);
    if (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        *mark = sqlite3_column_int64(stmt, 0);
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK && error)
        *error = EngineFailureReason(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)));
    return rc == SQLITE_OK;
}

QByteArray ReadOnlyFileUri(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QByteArray uri = QUrl::fromLocalFile(absolute).toEncoded() + "?mode=ro";
    // What a writer left beside the file is part of it: read through the engine, which reads the log and
    // refuses a journal it would have to roll back. Without them, nothing beside the file is needed.
    const auto holdsSomething = [&](const char *suffix) { return QFileInfo(absolute + suffix).size() > 0; };
    if (!holdsSomething("-wal") && !holdsSomething("-journal"))
        uri += "&immutable=1";
    return uri;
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
