#pragma once

#include <QString>

class Database;

// Copies made through the engine's online backup: every committed row at the moment of the copy, read
// page by page under the engine's locks, so other connections may keep the file open (and write) while it
// runs. Never a byte copy of an open file (a byte copy can catch a write half-done and, on POSIX, closing it
// drops the process's locks).

// Writes the database of `from` into the new file `path`, encrypted with `password`, with the same page
// size. The file is created here and must not exist: an existing file is never replaced. On failure the
// half-written file is removed again.
[[nodiscard]] bool BackupToNewFile(Database &from, const QString &path, const QString &password, QString *error);

// Replaces the whole database of `to` by that of `from`, in one write transaction on `to`: when it fails,
// `to` keeps every page it had. Other connections to `to`'s file see the new contents at their next read.
[[nodiscard]] bool CopyDatabaseInto(Database &from, Database &to, QString *error);

// The engine's quick check of the connection's file (structure of every page and index): true when it
// reports "ok"; otherwise the first problem it names goes into error.
[[nodiscard]] bool QuickCheckDatabase(Database &db, QString *error);

// True when the database of `candidate` has every table of `reference` with at least the same fields; the
// first missing table or field goes into error.
[[nodiscard]] bool HoldsTablesOf(Database &candidate, Database &reference, QString *error);
