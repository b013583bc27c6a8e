/*
 * Measures plain SQLite work on the data file, and replays there the reading statements the
 * program ran itself. A hook on newly opened connections traces statements into one shared list
 * while a StatementRecorder lives; the recorded reads then go through RunReads and StepRows on a
 * RawConnection. BareConnection decides whether that connection is kept between runs or opened
 * anew. Statements run on several threads, so the list and the noted columns are touched only
 * under g_recordingMutex. A failure is stored on the connection and passed up as -1 or false.
 */
#include "raw.h"

#include "db/collation.h"
#include "db/database.h"
#include "db/jetsql.h"
#include "db/keycache.h"
#include "db/moneysql.h"
#include "db/recordset.h"

#include <QHash>

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <mutex>
#include <thread>

namespace {

QString EngineError(sqlite3 *db, const QString &what)
{
    return what + QStringLiteral(": ") + QString::fromUtf8(db ? sqlite3_errmsg(db) : "no connection");
}

// Steps the statement, reading `columns` of each row (all of them when empty) as text, at most `rowLimit` rows
// (every row for 0). The rows read, or -1 with the engine's reason.
int StepRows(sqlite3 *db, const QByteArray &sql, const std::vector<int> &columns, int rowLimit,
             QList<QStringList> *texts, QString *error)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK) {
        *error = EngineError(db, QStringLiteral("bare statement not prepared"));
        // A failed prepare leaves stmt null, and finalizing null does nothing.
        sqlite3_finalize(stmt);
        return -1;
    }
    const int count = sqlite3_column_count(stmt);
    int rows = 0;
    int rc = SQLITE_DONE;
    // The limit is tested before the step, so that no row beyond it is ever fetched and timed.
    while ((rowLimit <= 0 || rows < rowLimit) && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        ++rows;
        QStringList row;
        // The text is fetched even when nobody collects it, so that its conversion stays part of
        // the timed work. It is fetched before its byte count, which is then the length of the
        // UTF-8 form; a NULL column gives a null string.
        auto read = [&](int c) {
            const char *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, c));
            if (texts)
                row << QString::fromUtf8(text, sqlite3_column_bytes(stmt, c));
        };
        if (columns.empty()) {
            for (int c = 0; c < count; ++c)
                read(c);
        } else {
            for (int c : columns)
                read(c);
        }
        if (texts)
            texts->append(row);
    }
    // Stopping at the limit leaves rc at SQLITE_ROW, which is no failure: with a limit of 2 and 5
    // rows to read, the loop ends at rows == 2 and 2 is returned. Below the limit only SQLITE_DONE
    // is a proper end.
    const bool failed = (rowLimit <= 0 || rows < rowLimit) && rc != SQLITE_DONE;
    if (failed)
        *error = EngineError(db, QStringLiteral("bare statement failed"));
    sqlite3_finalize(stmt);
    return failed ? -1 : rows;
}

} // namespace

RawConnection::RawConnection(const QString &path, const QString &password)
{
    // Without SQLITE_OPEN_CREATE a missing file is an error here, not a new empty database.
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        Fail(EngineError(m_db, QStringLiteral("bare connection not opened")));
        return;
    }
    const QByteArray key = RawKeyFor(m_db, password);
    if (key.isEmpty() || !ApplyRawKey(m_db, key)) {
        Fail(QStringLiteral("bare connection not keyed"));
        return;
    }
    // A data file written before the page size was raised keeps its 1,024-byte pages.
    if (sqlite3_exec(m_db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
        // SQLCipher finds out that a key or page size does not fit when it first reads a page,
        // which the count above forces. The retry needs a new handle, since the page size must be
        // set before that first read; the derived key is used again.
        sqlite3_close(m_db);
        m_db = nullptr;
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
            !ApplyRawKey(m_db, key, LegacyDatabasePageSize) ||
            sqlite3_exec(m_db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
            Fail(EngineError(m_db, QStringLiteral("bare connection cannot read the file")));
            return;
        }
    }
    // The lists sort names with the program's collation: the bare side sorts the same way.
    if (!RegisterChineseCollation(m_db))
        Fail(QStringLiteral("bare connection has no Chinese collation"));
    // The lists' sums read their money the program's way: the bare side has the same functions.
    if (!RegisterMoneyFunctions(m_db))
        Fail(QStringLiteral("bare connection has no money functions"));
    SetCacheKiB(Database::ActiveCacheKiB);
}

// A negative cache_size is in KiB, a positive one in pages: 2000 becomes "-2000", about 2 MB
// whatever the file's page size.
void RawConnection::SetCacheKiB(int kib)
{
    if (m_db)
        sqlite3_exec(m_db, ("PRAGMA cache_size = -" + QByteArray::number(kib)).constData(), nullptr, nullptr, nullptr);
}

RawConnection::~RawConnection()
{
    sqlite3_close(m_db);
}

// Keeps the first failure, as later ones may only follow from it. Nothing clears it, so from then
// on Query returns -1 and Execute false without touching the file.
void RawConnection::Fail(const QString &error)
{
    if (m_error.isEmpty())
        m_error = error;
}

int RawConnection::Query(const QString &sql)
{
    if (!Ok())
        return -1;
    QString error;
    const int rows = StepRows(m_db, TranslateJetSql(sql).toUtf8(), {}, 0, nullptr, &error);
    if (rows < 0)
        Fail(error);
    return rows;
}

bool RawConnection::Execute(const QString &sql)
{
    if (!Ok())
        return false;
    if (sqlite3_exec(m_db, TranslateJetSql(sql).toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        Fail(EngineError(m_db, QStringLiteral("bare statement failed")));
        return false;
    }
    return true;
}

// The query is part of the test, since a wrong password shows only when a page is read. The SQL
// goes to the engine untranslated, unlike in Query, and the handle is closed on failure too.
bool RawOpenWithPassword(const QString &path, const QString &password, const QString &sql)
{
    sqlite3 *db = nullptr;
    bool ok = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    ok = ok && KeyDatabase(db, password.toUtf8());
    QString error;
    ok = ok && StepRows(db, sql.toUtf8(), {}, 0, nullptr, &error) >= 0;
    sqlite3_close(db);
    return ok;
}

BareConnection::BareConnection(const QString &path, const QString &password) : m_path(path), m_password(password)
{
    // The program keeps a closed connection of the file for the next one: the bare side keeps one too.
    {
        // The inner scope closes this connection before the idle ones are counted below; the count
        // then tells whether the program keeps closed connections at all.
        Database db;
        db.Connect(path, password);
    }
    if (Database::IdleConnectionCount() > 0)
        m_kept = std::make_unique<RawConnection>(path, password);
}

BareConnection::~BareConnection() = default;

bool BareConnection::Run(const std::function<bool(RawConnection &)> &work)
{
    if (m_kept) {
        // As the program's kept connection: grown while in use, shrunk to an idle one's when let go.
        m_kept->SetCacheKiB(Database::ActiveCacheKiB);
        // Ok() is asked again after the work, which may return true although one of its statements
        // failed. As the error stays, a kept connection that failed once fails each later run
        // without calling `work`.
        const bool done = m_kept->Ok() && work(*m_kept) && m_kept->Ok();
        m_kept->SetCacheKiB(Database::IdleCacheKiB);
        if (!done)
            m_error = m_kept->Error();
        return done;
    }
    // Opened, keyed and closed within the run, so that a caller's timing includes that work. The
    // error is copied out because the connection ends with this call.
    RawConnection fresh(m_path, m_password);
    const bool done = fresh.Ok() && work(fresh) && fresh.Ok();
    if (!done)
        m_error = fresh.Error();
    return done;
}

namespace {

// The lists read their ids and totals on threads of their own: the recording is shared under a lock.
std::mutex g_recordingMutex;
// Null while no recorder lives, and tracing then does nothing. There is one list for the whole
// process, so recorders must not overlap: a second one discards the first one's reads, and the end
// of either stops the recording.
QList<RecordedRead> *g_recording = nullptr;
std::thread::id g_guiThread;
// The columns a record set reads of a statement it is about to step, until the statement is traced.
QHash<void *, std::vector<int>> g_keptColumns;

int TraceStatement(unsigned type, void *, void *statement, void *)
{
    std::lock_guard lock(g_recordingMutex);
    if (type != SQLITE_TRACE_STMT || !g_recording)
        return 0;
    auto *stmt = static_cast<sqlite3_stmt *>(statement);
    char *sql = sqlite3_expanded_sql(stmt);
    if (!sql)
        return 0;
    const QString text = QString::fromUtf8(sql).trimmed();
    sqlite3_free(sql);
    // take() removes the noted columns, so that a later statement allocated at the same address
    // does not inherit them. A statement without a note gets an empty vector, which StepRows reads
    // as all columns.
    if (text.startsWith(QLatin1String("select"), Qt::CaseInsensitive) ||
        text.startsWith(QLatin1String("with"), Qt::CaseInsensitive))
        g_recording->append({text, g_keptColumns.take(stmt), std::this_thread::get_id() == g_guiThread});
    return 0;
}

// SQLite calls this for each connection opened after the registration, the bare ones included:
// reads replayed while a recorder lives are recorded as well.
int TraceConnection(sqlite3 *db, char **, const sqlite3_api_routines *)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, TraceStatement, nullptr);
    return SQLITE_OK;
}

void NoteKeptColumns(sqlite3_stmt *statement, const std::vector<int> &columns)
{
    std::lock_guard lock(g_recordingMutex);
    if (g_recording)
        g_keptColumns.insert(statement, columns);
}

} // namespace

// Must be called on the GUI thread, whose id is kept here to tell its reads from those of the
// lists' threads.
void InstallStatementTrace()
{
    g_guiThread = std::this_thread::get_id();
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(TraceConnection));
    RecordSet::SetKeptColumnsHook(NoteKeptColumns);
}

// Notes left from earlier statements are dropped, since their addresses may be in use again.
StatementRecorder::StatementRecorder()
{
    std::lock_guard lock(g_recordingMutex);
    delete g_recording;
    g_recording = new QList<RecordedRead>;
    g_keptColumns.clear();
}

StatementRecorder::~StatementRecorder()
{
    std::lock_guard lock(g_recordingMutex);
    delete g_recording;
    g_recording = nullptr;
    g_keptColumns.clear();
}

QList<RecordedRead> StatementRecorder::Reads() const
{
    std::lock_guard lock(g_recordingMutex);
    return g_recording ? *g_recording : QList<RecordedRead>();
}

// The swap happens under the lock, so a read traced meanwhile by another thread lands either in
// the taken list or in the next, never in both.
QList<RecordedRead> StatementRecorder::Take()
{
    std::lock_guard lock(g_recordingMutex);
    if (!g_recording)
        return {};
    QList<RecordedRead> taken;
    taken.swap(*g_recording);
    return taken;
}

QList<RecordedRead> GuiReads(const QList<RecordedRead> &reads, bool onGuiThread)
{
    QList<RecordedRead> picked;
    for (const RecordedRead &read : reads)
        if (read.onGuiThread == onGuiThread)
            picked << read;
    return picked;
}

// Stops at the first failing read and marks the connection failed. With reads of 3, 40 and 1 rows
// it returns 44 and `shown` gets the 40; on a tie the earlier read stays. `shown` is not cleared
// first, so it should come in empty.
int RunReads(RawConnection &connection, const QList<RecordedRead> &reads, int rowLimit, QList<QStringList> *shown)
{
    if (!connection.Ok())
        return -1;
    int rows = 0;
    QList<QStringList> texts;
    for (const RecordedRead &read : reads) {
        QString error;
        const int n =
            StepRows(connection.Handle(), read.sql.toUtf8(), read.columns, rowLimit, shown ? &texts : nullptr, &error);
        if (n < 0) {
            connection.Fail(error);
            return -1;
        }
        if (shown && texts.size() > shown->size())
            *shown = texts;
        texts.clear();
        rows += n;
    }
    return rows;
}
