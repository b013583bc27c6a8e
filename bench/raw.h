#pragma once

#include <QString>

struct sqlite3;

// The bare SQLite work the benchmark compares with: the same file opened with the raw key, the same
// statements, every row stepped and every column read as text.
class RawConnection
{
public:
    RawConnection(const QString &path, const QString &password);
    ~RawConnection();
    sqlite3 *Handle() const { return m_db; }
    // Steps every row, reading each column as text; returns the number of rows.
    int Query(const QString &sql);
    bool Execute(const QString &sql);

private:
    sqlite3 *m_db = nullptr;
};

// The page size of the program's files, for a connection keyed with the password.
extern const char *const CipherPageSizeSql;

// Opens with the password as the engine's own key derivation would (no cached key).
void RawOpenWithPassword(const QString &path, const QString &password, const QString &sql);
