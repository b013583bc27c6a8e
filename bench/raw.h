#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

struct sqlite3;

// The bare SQLite work the benchmark compares with: the same file opened with the raw key, the same
// statements, every row stepped and every column read as text.
class RawConnection
{
public:
    RawConnection(const QString &path, const QString &password);
    ~RawConnection();
    sqlite3 *Handle() const { return m_db; }
    // Steps every row of the statement as a window writes it (its Jet forms turned into SQLite's the
    // same way), reading each column as text; returns the number of rows.
    int Query(const QString &sql);
    bool Execute(const QString &sql);

private:
    sqlite3 *m_db = nullptr;
};

// Opens with the password as the engine's own key derivation would (no cached key), runs the query.
void RawOpenWithPassword(const QString &path, const QString &password, const QString &sql);

// Whether a closed connection of the program is kept for the next one to the same file.
bool ProgramKeepsIdleConnections(const QString &path, const QString &password);

// The bare side of the work of a window that opens its own connection: the same connection work as
// the program's. One connection kept open across runs when the program reuses its idle connections
// (schema read and pages cached, as the reused one), a fresh one with the raw key otherwise.
class BareConnection
{
public:
    BareConnection(const QString &path, const QString &password);
    ~BareConnection();
    void Run(const std::function<void(RawConnection &)> &work);
    bool Kept() const { return m_kept != nullptr; }

private:
    QString m_path, m_password;
    std::unique_ptr<RawConnection> m_kept;
};

// Records the reading statements (select, with) the program runs on any of its connections while a
// recorder lives, as the engine ran them (values bound in): the bare side then runs exactly these.
// InstallStatementTrace must run before the first connection is opened.
void InstallStatementTrace();
class StatementRecorder
{
public:
    StatementRecorder();
    ~StatementRecorder();
    QStringList Statements() const;
};
// Runs the statements as they stand (already the engine's SQL), stepping every row and reading every
// column as text; returns the rows read.
int RunStatements(RawConnection &connection, const QStringList &statements);
