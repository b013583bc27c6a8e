#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

struct sqlite3;
class RecordSet;

// Column facts of one table, as the schema declares them.
struct TableColumns
{
    QStringList names;
    QList<bool> numeric;
    int indexOf(const QString &name) const;
};

// Why a file could not be opened as the program's database.
enum class OpenProblem {
    None,
    Missing,       // no such file
    NoPermission,  // the file or its folder may not be read or written
    InUse,         // another program holds it locked
    WrongPassword, // wrong password, or not an encrypted file of this program
    NotOurs,       // a database, but none of this program's tables
    Truncated,     // shorter than its pages say: cut short
    Damaged,       // a damaged page
    MissingTable,  // this program's file, with one of its tables missing
    MissingField,  // this program's file, with a field of one of its tables missing
    Other,
};

// Where a connection leads: enough for another thread to open a connection of its own to the same file.
struct DatabaseTarget
{
    QString path;
    QString password;
};

// One connection to the database file. Every window owns one, with its record sets and transactions.
// Behind it the process keeps the engine connections of windows that have closed and hands one of the
// same file and password to the next Connect: its schema is parsed and its page cache is warm. A
// connection is only ever in one Database at a time and goes back without a transaction or statement.
// A Database belongs to the thread that connects it; the kept connections, the key cache and the settings
// below may be used from any thread.
class Database
{
public:
    // How a file is opened. A file the program only reads (a restore's source, a backup being checked) is
    // opened read-only: nothing is written to it or beside it, no journal mode set, no index made.
    enum class Access { ReadWrite, ReadOnly };

    // The page cache of a connection in use holds a long list's pages and those of its count, so that showing the
    // list again reads (and decrypts) nothing from the file. A connection kept idle holds its most recent pages
    // only: reused it is still warm, idle it takes little memory.
    static constexpr int ActiveCacheKiB = 32 * 1024;
    static constexpr int IdleCacheKiB = 2 * 1024;

    Database() = default;
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens the file with its password, replacing an earlier connection. Fails, with a reason in
    // LastError() and the kind in Problem(), when the file is missing, locked, damaged or cut short, not
    // readable, the password is wrong or the file is not this program's. A file of this program that lacks
    // one of its tables opens: what reads that table fails, naming it.
    bool Connect(const QString &path, const QString &password, Access access = Access::ReadWrite);
    bool Connect(const DatabaseTarget &target) { return Connect(target.path, target.password); }
    // The file and password of the last Connect.
    DatabaseTarget Target() const { return {m_path, m_password}; }
    bool IsOpen() const { return m_db != nullptr; }
    // True when the connection is open. When the last Connect failed, connects again first, so that a window
    // whose connection could not be opened reads again as soon as the cause is gone; false, with the reason
    // in LastError(), while it cannot (or when no Connect was ever asked for).
    bool EnsureOpen();
    sqlite3 *Handle() const { return m_db; }
    // Runs a statement that returns no rows, as written by the windows (Jet forms accepted).
    [[nodiscard]] bool Execute(const QString &sql);

    QString LastError() const { return m_lastError; }
    void SetLastError(const QString &error) { m_lastError = error; }
    // The engine's own words on the last failure, for support (empty when the failure was not the engine's).
    QString LastEngineText() const { return m_lastEngineText; }
    // The engine's code of the last failure on this connection (0 when the last failure was not the engine's).
    int LastErrorCode() const { return m_lastCode; }
    // True when the last failure was another program's lock (busy or locked): the same may succeed later.
    bool LastFailureWasLock() const;
    OpenProblem Problem() const { return m_problem; }
    // Sets LastError from the engine's last failure on this connection, in Chinese with the engine's text.
    void TakeEngineError(const QString &context = QString());
    void TakeEngineError(int code, const QString &engineText);

    const TableColumns *Columns(const QString &table);

    // The file's whole contents were replaced (a restore): its indexes are looked over again at its next
    // connect, and the file's generation grows (FileGeneration).
    void ContentsReplaced();
    // True when the file is shorter than its first page says, or not whole pages: it was cut short.
    bool IsFileCutShort();
    // True when the file's first page says it is kept with a write-ahead log, as earlier builds kept theirs,
    // whatever way this connection reads it (a page-by-page copy of it would say the same).
    bool IsWriteAheadLogFile();

    // Expires when this Database goes: what keeps a pointer to it beyond its owner's life (a list shown in a
    // grid that outlives the window's connection) asks this first.
    std::weak_ptr<const void> Life() const { return m_life; }

    // Closes the kept idle connections, e.g. before the database file is replaced.
    static void CloseIdleConnections();
    static int IdleConnectionCount();
    // How long an operation waits for another program's lock before it gives up as busy: a write (and a read
    // inside one), and any operation on a thread other than the application's.
    static void SetBusyTimeout(int milliseconds);
    static int BusyTimeout();
    // How long a read on the application's thread waits: the windows answer meanwhile only if it is short. A read
    // that gives up is told as busy (the lists read again on their own; a window says so and may be asked again).
    static constexpr int DefaultWindowReadWaitMs = 100;
    static void SetWindowReadWait(int milliseconds);
    static int WindowReadWait();
    // A number that grows whenever the contents of the program's file are replaced whole (a restore): what was
    // read before belongs to another file. Each growth is told by FileEvents().
    static quint64 FileGeneration();

private:
    friend class RecordSet;
    void Disconnect();
    void Bind(RecordSet *rs);
    void Unbind(RecordSet *rs);
    [[nodiscard]] bool OpenFresh(const QString &path, const QString &password);

    sqlite3 *m_db = nullptr;
    QString m_path; // the file connected to, or asked for by the last Connect when it failed
    QString m_password;
    Access m_access = Access::ReadWrite;
    QString m_lastError;
    QString m_lastEngineText;
    int m_lastCode = 0;
    OpenProblem m_problem = OpenProblem::None;
    QHash<QString, TableColumns> m_columns;
    QList<RecordSet *> m_recordSets;
    std::shared_ptr<const void> m_life = std::make_shared<char>(0);
};

// Tells the lists open in the process that the file's contents were replaced (a restore), on the thread that
// replaced them.
class DatabaseFileEvents : public QObject
{
    Q_OBJECT

signals:
    void replaced();
};
DatabaseFileEvents &FileEvents();

// The operations in scope wait for another program's lock as long as BusyTimeout, also on the application's
// thread: writes (a save must not fail for a lock held a second) and the start-up, before any window shows. Nests.
class LongLockWait
{
public:
    LongLockWait();
    ~LongLockWait();
    LongLockWait(const LongLockWait &) = delete;
    LongLockWait &operator=(const LongLockWait &) = delete;
};

// Begins a transaction on the connection; rolls it back unless Commit() succeeded.
class Transaction
{
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    bool IsActive() const { return m_active; }
    [[nodiscard]] bool Commit();
    void Rollback();

private:
    // Every statement of the transaction writes, or reads what it is about to write.
    LongLockWait m_writing;
    Database &m_db;
    sqlite3 *m_handle = nullptr; // the connection the transaction runs on
    bool m_active = false;
};

// While an operation waits for another program to release the file, the hook is called with true, and with
// false once the operation is over; the window layer shows a busy cursor through it (this layer knows no
// widgets). It is called on the thread that installed it only: waits on other threads go untold. Returns the
// hook it replaces.
using BusyHook = std::function<void(bool waiting)>;
BusyHook SetDatabaseBusyHook(BusyHook hook);

// Ends a wait for a lock that the operation in scope may have begun (the engine does not say when a
// lock it waited for was granted). Every operation of the layer that runs a statement holds one.
class BusyWaitScope
{
public:
    BusyWaitScope() = default;
    ~BusyWaitScope();
    BusyWaitScope(const BusyWaitScope &) = delete;
    BusyWaitScope &operator=(const BusyWaitScope &) = delete;
};

// The cheap check at start-up, on an open connection: the file is whole pages, as many as it says, it holds
// every table of the program with every field of the schema, and every table can be read. False, with the reason
// and the kind (Truncated, MissingTable, MissingField or Damaged) when it is not so.
[[nodiscard]] bool CheckDatabaseIntact(Database &db, QString *reason, OpenProblem *problem = nullptr);

// The mark of a file's contents (the engine's user version of the file), on an open connection: a restore writes a
// fresh one, never 0, in the same transaction as the contents it brings, so a mark other than the one read before
// says that the file's contents were replaced, by this program or another. 0 in a file never restored. Read inside
// a read transaction, it is the mark of what that transaction reads. False, with the reason, when it cannot be read.
[[nodiscard]] bool ReadContentsMark(sqlite3 *db, qint64 *mark, QString *error);

// The URI that opens a file only to read it (with SQLITE_OPEN_URI): read-only, and immutable when no log or
// journal of a writer lies beside the file, so that not even the engine's lock files are made beside it;
// otherwise through the engine's locks, which read what the log holds.
QByteArray ReadOnlyFileUri(const QString &path);

// True when the two paths name one file: the same device and inode, so also through a hard link or a bind
// mount.
[[nodiscard]] bool IsSameFile(const QString &a, const QString &b);
