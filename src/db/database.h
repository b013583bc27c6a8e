#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

struct sqlite3;

// Column facts of one table, as the schema declares them.
struct TableColumns
{
    QStringList names;
    QList<bool> numeric;
    int indexOf(const QString &name) const;
};

// One connection to the database file. Every window owns one; record sets are bound to it.
class Database
{
public:
    Database() = default;
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens the file with its password, replacing an earlier connection. Fails, with a reason in
    // LastError(), when the file is missing, the password is wrong or the file is not this program's.
    bool Connect(const QString &path, const QString &password);
    bool IsOpen() const { return m_db != nullptr; }
    sqlite3 *Handle() const { return m_db; }
    // Runs a statement that returns no rows, as written by the windows (Jet forms accepted).
    bool Execute(const QString &sql);

    QString LastError() const { return m_lastError; }
    void SetLastError(const QString &error) { m_lastError = error; }
    // The engine's message for the last failed call on this connection.
    void TakeEngineError(const QString &context);

    const TableColumns *Columns(const QString &table);

private:
    void Disconnect();

    sqlite3 *m_db = nullptr;
    QString m_lastError;
    QHash<QString, TableColumns> m_columns;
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
    bool Commit();
    void Rollback();

private:
    Database &m_db;
    bool m_active = false;
};
