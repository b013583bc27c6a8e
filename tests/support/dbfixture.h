#pragma once

#include "db/database.h"
#include "deliver.h"

#include <QString>
#include <QTemporaryDir>

class QProcess;

// A fresh copy of the delivered database in a temporary directory, made by the code that makes the
// delivered file. The program's directory points at it while the fixture lives, and the session
// starts as in a new process with the database password set.
class DatabaseFixture
{
public:
    // `format`: the file as this program writes it, or as earlier builds wrote theirs.
    explicit DatabaseFixture(const DatabaseFileFormat &format = {});
    ~DatabaseFixture();

    bool IsValid() const { return m_valid; }
    QString Path() const { return m_path; }
    QString Directory() const { return m_dir.path(); }
    // A connection of the test's own, for arranging rows and reading what windows stored.
    Database &Db() { return m_db; }
    // Runs a statement on the test's connection; fails the test when it does not run.
    void Exec(const QString &sql);
    // The first column of the first row of a select, as text ("" when there is no row).
    QString Value(const QString &sql);
    int Count(const QString &table);

private:
    QTemporaryDir m_dir;
    QString m_path;
    bool m_valid = false;
    Database m_db;
};

// A file as earlier builds wrote it: 1,024-byte pages, with a write-ahead log ("WAL") or a rollback journal.
inline DatabaseFileFormat EarlierBuildFormat(const QByteArray &journalMode)
{
    return {LegacyDatabasePageSize, journalMode};
}

// Runs statements on a file through a connection of its own, keyed as the program keys its files, leaving the
// journal mode as the file has it (a connection of the layer would set its own). False, with the reason, when
// they do not run.
bool RunOnDatabaseFile(const QString &path, const QString &password, int pageSize, const QByteArray &sql,
                       QString *error);

// The sqlcipher command-line tool on the program's file. Version 4 of the tool answers the key with "ok", and
// opens the file only with these pragmas in this order; version 3 ignores the compatibility.
QString SqlcipherToolKeyScript(const QString &password, int pageSize = DatabasePageSize);
// Runs the script through the tool; the last line it printed.
QString RunSqlcipherTool(const QString &path, const QString &script);
// Starts the tool on the file holding its exclusive lock; true once it says it holds it.
bool HoldWithSqlcipherTool(QProcess &tool, const QString &path);
