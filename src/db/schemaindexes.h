#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct sqlite3;

// The statements of resources/schema.sql, carried in the build: the tables of the delivered file are made from
// them, and the engine reads them back (SchemaTables, SchemaIndexes), so that no other code reads the schema's text.
extern const char *const SchemaSql;

struct SchemaTable
{
    QString name;
    QStringList fields;
};

struct SchemaIndex
{
    QString name;
    QString table;
    QStringList columns;
    bool unique = false;
    QByteArray sql; // the statement that makes it
};

// The schema's tables with their fields, and its indexes, unique ones included, in the schema's order.
const QList<SchemaTable> &SchemaTables();
const QList<SchemaIndex> &SchemaIndexes();
const SchemaTable *FindSchemaTable(const QString &name);

// The names the file's schema holds of one type ('table', 'index'); false, with the engine's code in *code,
// when they cannot be read.
[[nodiscard]] bool FileSchemaNames(sqlite3 *db, const char *type, QStringList *names, int *code = nullptr);

// Gives the connection's file the indexes of the schema that it lacks, unique ones too, in one write transaction.
// Each is made on its own: a unique index that the rows prevent (they hold a value twice) is left out, named in
// *blocked, and the others are made all the same. Indexes named in `skip` are not tried. False, with the reason,
// when the transaction could not be had or an index failed otherwise; nothing is made then.
[[nodiscard]] bool MakeSchemaIndexes(sqlite3 *db, const QStringList &skip, QStringList *blocked, QString *error);

// A value that a unique index of the schema is to hold once, held by several rows of a file.
struct DuplicateKey
{
    QString table;
    QStringList columns;
    QStringList value;     // the first such value, in the index's order
    qint64 rows = 0;       // how many rows hold it
    qint64 moreValues = 0; // how many other values are held twice or more
};
// Which unique indexes of the schema FindDuplicateKey looks under: those the file lacks (their rows may be what
// keeps them from being made), or all of them (a file that is to replace the live one).
enum class UniqueIndexes { Lacking, All };
// The first value that several rows of the file hold under a unique index of the schema (rows without a value do
// not count), or nothing when each is held once; false, with the reason, when the rows cannot be read.
[[nodiscard]] bool FindDuplicateKey(sqlite3 *db, UniqueIndexes which, std::optional<DuplicateKey> *found,
                                    QString *error);
