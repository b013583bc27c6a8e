#pragma once

#include <QString>

#include <functional>

class Database;

// Copies made through the engine's online backup: every committed row at the moment of the copy, read
// page by page under the engine's locks, so other connections may keep the file open (and write) while it
// runs. Never a byte copy of an open file (a byte copy can catch a write half-done and, on POSIX, closing it
// drops the process's locks).

// Writes the database of `from` into a new file of `folder`, encrypted with `password`, with the same page
// size: under a temporary name, synced, read back whole (CheckBackupFile), then named nameAt(0), or nameAt(1), ... the
// first name no file holds (an existing file is never replaced), until nameAt gives an empty name. *path names the copy
// made. On failure no file is left behind.
[[nodiscard]] bool BackupToNewFile(Database &from, const QString &folder,
                                   const std::function<QString(int attempt)> &nameAt, const QString &password,
                                   QString *path, QString *error);
// The same under the one name `path`, which must not exist.
[[nodiscard]] bool BackupToNewFile(Database &from, const QString &path, const QString &password, QString *error);

// Writes the database of `from` (its tables, rows, indexes and triggers) into the empty file `path`,
// encrypted with `password`, with `pageSize`-byte pages. `from`'s file is only read, through a connection of
// the export's own that opens it read-only.
[[nodiscard]] bool ExportDatabase(Database &from, const QString &path, const QString &password, int pageSize,
                                  QString *error);

// Writes the database of `from` into the empty file `path` as it is to replace a live file whose contents mark is
// `liveMark` (ReadContentsMark): encrypted with `password`, `pageSize`-byte pages, every index of the schema (unique
// ones too) and a fresh contents mark, neither 0 nor `liveMark`. Copied into the live file (CopyDatabaseInto), the
// mark arrives in the same transaction as the contents. `from` is only read; look its unique values over first
// (CheckUniqueValues): a unique index its rows prevent fails the copy.
[[nodiscard]] bool WriteReplacementCopy(Database &from, const QString &path, const QString &password, int pageSize,
                                        qint64 liveMark, QString *error);

// True when no value is held twice where a unique index of the schema is to hold it once (the visit numbers); false,
// naming the first such value, otherwise.
[[nodiscard]] bool CheckUniqueValues(Database &db, QString *error);

// Replaces the whole database of `to` by that of `from`, in one write transaction on `to`: when it fails,
// `to` keeps every page it had. `from` is only read (it may be opened read-only); `to`'s file gets the
// indexes of the schema it lacks at its next connect (a copy written by WriteReplacementCopy has them all). Other
// connections to `to`'s file see the new contents at their next read. The engine copies between two encrypted files of
// one page size only: files of two sizes are refused, and so is a `from` whose file says it is kept with a write-ahead
// log (the copy would say so too): give `from` the page size of `to` and a rollback journal through ExportDatabase
// first.
[[nodiscard]] bool CopyDatabaseInto(Database &from, Database &to, QString *error);

// The page size of the connection's file; 0 when it cannot be read.
int PageSizeOf(Database &db);

// The engine's quick check of the connection's file (structure of every page and index): true when it
// reports "ok"; otherwise the first problem it names goes into error.
[[nodiscard]] bool QuickCheckDatabase(Database &db, QString *error);

// True when the database of `candidate` has every table of `reference` with at least the same fields; the
// first missing table or field goes into error.
[[nodiscard]] bool HoldsTablesOf(Database &candidate, Database &reference, QString *error);

// Looks a file over whole that is to serve as the clinic's data (a restore's source, a backup just written),
// on its connection: as long as its pages say (else it is called truncated), every table of the program
// there and readable, and the engine's quick check of every page. False, with the first problem in error.
[[nodiscard]] bool CheckDatabaseFile(Database &db, QString *error);
// The same for a file by its path, opened read-only.
[[nodiscard]] bool CheckBackupFile(const QString &path, const QString &password, QString *error);
