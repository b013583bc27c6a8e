#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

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
    NotOurs,       // a database, but not this program's
    Damaged,       // damaged or truncated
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
    Database() = default;
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens the file with its password, replacing an earlier connection. Fails, with a reason in
    // LastError() and the kind in Problem(), when the file is missing, locked, damaged, not readable,
    // the password is wrong or the file is not this program's.
    bool Connect(const QString &path, const QString &password);
    bool Connect(const DatabaseTarget &target) { return Connect(target.path, target.password); }
    // The file and password of the last Connect.
    DatabaseTarget Target() const { return {m_path, m_password}; }
    bool IsOpen() const { return m_db != nullptr; }
    sqlite3 *Handle() const { return m_db; }
    // Runs a statement that returns no rows, as written by the windows (Jet forms accepted).
    [[nodiscard]] bool Execute(const QString &sql);

    QString LastError() const { return m_lastError; }
    void SetLastError(const QString &error) { m_lastError = error; }
    // The engine's own words on the last failure, for support (empty when the failure was not the engine's).
    QString LastEngineText() const { return m_lastEngineText; }
    // The engine's code of the last failure on this connection (0 when the last failure was not the engine's).
    int LastErrorCode() const { return m_lastCode; }
    OpenProblem Problem() const { return m_problem; }
    // Sets LastError from the engine's last failure on this connection, in Chinese with the engine's text.
    void TakeEngineError(const QString &context = QString());
    void TakeEngineError(int code, const QString &engineText);

    const TableColumns *Columns(const QString &table);

    // Closes the kept idle connections, e.g. before the database file is replaced.
    static void CloseIdleConnections();
    static int IdleConnectionCount();
    // How long an operation waits for another program's lock before it gives up as busy.
    static void SetBusyTimeout(int milliseconds);
    static int BusyTimeout();
    // A number that grows whenever the contents of the program's file are replaced whole (a restore): what was
    // read before belongs to another file. NoteFileReplaced also tells FileEvents().
    static quint64 FileGeneration();
    static void NoteFileReplaced();

private:
    friend class RecordSet;
    void Disconnect();
    void Bind(RecordSet *rs);
    void Unbind(RecordSet *rs);
    [[nodiscard]] bool OpenFresh(const QString &path, const QString &password);

    sqlite3 *m_db = nullptr;
    QString m_path;
    QString m_password;
    QString m_lastError;
    QString m_lastEngineText;
    int m_lastCode = 0;
    OpenProblem m_problem = OpenProblem::None;
    QHash<QString, TableColumns> m_columns;
    QList<RecordSet *> m_recordSets;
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

// The cheap check at start-up, on an open connection: the file is whole pages, as many as it says, and every
// table of the schema can be read. False, with the reason, when the file is damaged or truncated.
[[nodiscard]] bool CheckDatabaseIntact(Database &db, QString *reason);

// True when the two paths name one file: the same device and inode, so also through a hard link or a bind
// mount.
[[nodiscard]] bool IsSameFile(const QString &a, const QString &b);
