#pragma once

#include <QByteArray>
#include <QString>

struct sqlite3;

// Page size of the files this program writes; files of earlier builds have the engine's old default.
constexpr int DatabasePageSize = 4096;
constexpr int LegacyDatabasePageSize = 1024;

// The file's 16-byte salt (its first bytes), read through the connection's own file handle: opening the
// file a second time and closing it would drop every lock the process holds on it.
// Empty when the file is shorter than a salt.
QByteArray SaltOf(sqlite3 *db);
// The size of the connection's file, through its own handle; -1 when it cannot be told.
qint64 FileSizeOf(sqlite3 *db);
// What the first page of a database file says of the file.
struct FileHeader
{
    qint64 pageCount = 0;       // 0 when it does not say
    bool writeAheadLog = false; // kept with a write-ahead log (files of earlier builds)
};
// Reads the header on the first page of the connection's file with the raw 32-byte key, as a page of
// `pageSize` bytes (read through the file's own handle, decrypted as the engine lays out a page of the
// program's files: AES-256-CBC, the page's IV in its reserved bytes). False when the first page does not
// read as such a page under that key (a wrong key or page size, a page cut short).
bool ReadFileHeader(sqlite3 *db, const QByteArray &key, int pageSize, FileHeader *header);
// The raw 32-byte key of the connection's file, derived from the password and the file's salt the way the
// engine does, once per process and salt: deriving costs tens of milliseconds and every window connects.
// Empty when the file holds no salt.
QByteArray RawKeyFor(sqlite3 *db, const QString &password);
// The same for a file by its path, read through a connection of its own (for tools and the benchmark).
QByteArray RawKeyFor(const QString &path, const QString &password);
// The engine's derivation of a file's 32-byte key from the password and the file's 16-byte salt.
QByteArray DeriveRawKey(const QString &password, const QByteArray &salt);
// Keys the database `schema` of a connection ("main", or one attached since) and states every cipher setting
// of the program's files before anything is read or written: SQLCipher 3's settings (4.x defaults to others,
// and 3.x ignores the settings it does not know) with `pageSize`-byte pages. `key` is the password, or a raw
// key as RawKeyText gives it. Every connection to a database file of the program is keyed here.
bool KeyDatabase(sqlite3 *db, const QByteArray &key, int pageSize = DatabasePageSize, const char *schema = "main");
// A raw 32-byte key (followed by the file's 16-byte salt, for a new file that is to have it) as the key text
// of KeyDatabase.
QByteArray RawKeyText(const QByteArray &key, const QByteArray &salt = {});
// Gives a freshly opened connection its raw key and page size. Nothing is read yet.
bool ApplyRawKey(sqlite3 *db, const QByteArray &key, int pageSize = DatabasePageSize);
