#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

struct sqlite3;

// The bare SQLite work the benchmark compares with: the same file opened with the raw key, the program's
// collation and money functions, the page cache of the program's connections in use, the same statements. A
// connection that cannot be opened or keyed, or a statement that fails, leaves an error: the line it serves
// fails.
class RawConnection
{
public:
    RawConnection(const QString &path, const QString &password);
    ~RawConnection();
    sqlite3 *Handle() const { return m_db; }
    bool Ok() const { return m_error.isEmpty(); }
    QString Error() const { return m_error; }
    // Steps every row of the statement as a window writes it (its Jet forms turned into SQLite's the same
    // way), reading each column as text; the number of rows, -1 when it fails.
    int Query(const QString &sql);
    bool Execute(const QString &sql);
    void Fail(const QString &error);
    // The page cache's size, as the program sets its connections' (PRAGMA cache_size).
    void SetCacheKiB(int kib);

private:
    sqlite3 *m_db = nullptr;
    QString m_error;
};

// Opens with the password as the engine's own key derivation would (no cached key), runs the query; false
// when the file cannot be read so.
bool RawOpenWithPassword(const QString &path, const QString &password, const QString &sql);

// The bare side of the work of a window that opens its own connection, or of a list's reads on a thread of its
// own: the same connection work as the program's. One connection kept open across runs when the program reuses
// its idle connections (schema read and pages cached, as the reused one), its page cache as large as the
// program's connection in use while it works and as small as an idle one's between runs; a fresh one with the
// raw key otherwise.
class BareConnection
{
public:
    BareConnection(const QString &path, const QString &password);
    ~BareConnection();
    // Runs `work` on the connection; false when the connection or the work failed (Error() says why).
    bool Run(const std::function<bool(RawConnection &)> &work);
    bool Kept() const { return m_kept != nullptr; }
    QString Error() const { return m_error; }

private:
    QString m_path, m_password;
    std::unique_ptr<RawConnection> m_kept;
    QString m_error;
};

// A reading statement as the program ran it (values bound in), and the columns it read of each row (empty:
// all of them).
struct RecordedRead
{
    QString sql;
    std::vector<int> columns;
    bool onGuiThread = true; // false: read on a list's own thread
};

// Records the reading statements (select, with) the program runs on any of its connections while a
// recorder lives, and the columns a record set reads of them: the bare side then runs exactly these.
// InstallStatementTrace must run before the first connection is opened.
void InstallStatementTrace();
class StatementRecorder
{
public:
    StatementRecorder();
    ~StatementRecorder();
    QList<RecordedRead> Reads() const;
    // The reads recorded so far; the recorder goes on with an empty list.
    QList<RecordedRead> Take();
};

// The reads of the GUI thread, or of the other threads.
QList<RecordedRead> GuiReads(const QList<RecordedRead> &reads, bool onGuiThread = true);

// Runs the reads as they stand (already the engine's SQL), stepping at most `rowLimit` rows of each (every row
// for 0) and reading the columns the program read, as text. The rows read, or -1 when a read failed (the
// connection's Error() says why). `shown`, when given, receives the texts of the rows of the read with the
// most rows, for a table view to show.
int RunReads(RawConnection &connection, const QList<RecordedRead> &reads, int rowLimit = 0,
             QList<QStringList> *shown = nullptr);
