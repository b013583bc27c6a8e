#pragma once

#include "db/database.h"

#include <QString>
#include <QTemporaryDir>

// A fresh copy of the delivered database in a temporary directory, made by the code that makes the
// delivered file. The program's directory points at it while the fixture lives, and the session
// starts as in a new process with the database password set.
class DatabaseFixture
{
public:
    DatabaseFixture();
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
