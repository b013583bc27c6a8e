#pragma once

#include "db/keycache.h"

#include <QByteArray>
#include <QString>

struct sqlite3;

// How a new file is laid out: the program's way, or as earlier builds wrote theirs (the tests of those files).
struct DatabaseFileFormat
{
    int pageSize = DatabasePageSize;
    QByteArray journalMode = "DELETE";
};

// Writes a new database file holding the empty tables and the delivered rows, encrypted with the
// password. Refuses to overwrite an existing file.
bool WriteDeliveredDatabase(const QString &path, const QString &password, QString *error = nullptr,
                            const DatabaseFileFormat &format = {});

// Runs a script of statements on an open file; false, with the engine's message in `error`, when one fails.
bool RunSqlScript(sqlite3 *db, const QByteArray &sql, QString *error);
// The settings of a new database file (keyed by KeyDatabase, which sets its page size), run before its first
// table: the rollback journal and full syncing.
QByteArray DatabaseFileSettingsSql();
// The delivered rows, with the initial password of the accounts filled in.
QByteArray DeliveredRows();
