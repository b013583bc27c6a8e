/*
 * Loads the built-in schema once by running it in a database in memory and reading back its
 * tables, fields and indexes, then holds a real file against that list. MakeSchemaIndexes compares
 * the file's index names with the schema's and creates the missing ones in one transaction, with a
 * savepoint around each. FindDuplicateKey groups a table's rows by an index's columns to find
 * values that keep a unique index from being made. The schema list does not change after its first
 * use, and the file's connection is the caller's and is left open.
 */
#include "db/schemaindexes.h"

#include "db/jetsql.h"
#include "db/reason.h"

#include <sqlcipher/sqlite3.h>

namespace {

struct Schema
{
    QList<SchemaTable> tables;
    QList<SchemaIndex> indexes;
};

QString ColumnText(sqlite3_stmt *stmt, int column)
{
    // A column that is NULL gives a null pointer, which fromUtf8 turns into an empty text.
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)));
}

QByteArray Quoted(const QString &name)
{
    return QuoteSqlIdentifier(name).toUtf8();
}

// Runs `sql` and hands each row to `row`; the engine's code.
template <typename Row> int EachRow(sqlite3 *db, const QByteArray &sql, Row row)
{
    sqlite3_stmt *stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr);
    // Each row sets rc back to SQLITE_OK so that the loop goes on; SQLITE_DONE or an error ends
    // it. A failed prepare skips the loop, and its code is what the caller gets.
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        row(stmt);
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The engine reads the schema's statements into a database in memory, and tells what they made.
Schema ReadSchema()
{
    Schema schema;
    sqlite3 *db = nullptr;
    char *message = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, SchemaSql, nullptr, nullptr, &message) != SQLITE_OK)
        qFatal("the schema built into the program does not read: %s", message ? message : sqlite3_errmsg(db));
    struct Entry
    {
        QString type, name, table;
        QByteArray sql;
    };
    QList<Entry> entries;
    int rc = EachRow(db,
                     "select type, name, tbl_name, sql from sqlite_master where type in ('table', 'index') and "
                     "sql is not null and name not like 'sqlite%' order by rowid",
                     [&](sqlite3_stmt *stmt) {
                         entries.append({ColumnText(stmt, 0), ColumnText(stmt, 1), ColumnText(stmt, 2),
                                         QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 3)))});
                     });
    for (const Entry &entry : std::as_const(entries)) {
        if (rc != SQLITE_OK)
            break;
        if (entry.type == QLatin1String("table")) {
            SchemaTable table{entry.name, {}};
            rc = EachRow(db, "PRAGMA table_info(" + Quoted(entry.name) + ")",
                         [&](sqlite3_stmt *stmt) { table.fields << ColumnText(stmt, 1); });
            schema.tables << table;
            continue;
        }
        SchemaIndex index{entry.name, entry.table, {}, false, entry.sql};
        rc = EachRow(db, "PRAGMA index_info(" + Quoted(entry.name) + ")",
                     [&](sqlite3_stmt *stmt) { index.columns << ColumnText(stmt, 2); });
        // index_info names the columns but not whether the index is unique, so the table's whole
        // index_list is walked to find this index by name.
        if (rc == SQLITE_OK)
            rc = EachRow(db, "PRAGMA index_list(" + Quoted(entry.table) + ")", [&](sqlite3_stmt *stmt) {
                if (ColumnText(stmt, 1) == entry.name)
                    index.unique = sqlite3_column_int(stmt, 2) != 0;
            });
        schema.indexes << index;
    }
    if (rc != SQLITE_OK)
        qFatal("the schema built into the program does not read: %s", sqlite3_errmsg(db));
    sqlite3_free(message);
    sqlite3_close(db);
    return schema;
}

const Schema &TheSchema()
{
    // Read on the first call and kept until the program ends, so pointers into these lists, such
    // as those FindSchemaTable returns, stay valid.
    static const Schema schema = ReadSchema();
    return schema;
}

QString EngineError(sqlite3 *db, int code)
{
    // The message is that of the connection's latest call, so ask for it before running anything
    // else on the connection.
    return EngineFailureReason(code, QString::fromUtf8(sqlite3_errmsg(db)));
}

// The statement of an index made only when the file still lacks it: another program may have made it meanwhile.
QByteArray IfMissing(const QByteArray &sql)
{
    QByteArray statement = sql;
    // The search runs on an upper-case copy of the same length, so the offset fits the original
    // text. "INDEX " is six characters: "CREATE INDEX x ON t (c)" becomes "CREATE INDEX IF NOT
    // EXISTS x ON t (c)".
    const qsizetype at = statement.toUpper().indexOf("INDEX ");
    if (at >= 0)
        statement.insert(at + 6, "IF NOT EXISTS ");
    return statement;
}

// The first value that several rows hold under the unique index `index`.
bool FindDuplicateOf(sqlite3 *db, const SchemaIndex &index, std::optional<DuplicateKey> *found, QString *error)
{
    found->reset();
    QByteArray columns;
    QByteArray held;
    // A unique index lets NULL appear any number of times, so a row with NULL in one of the
    // columns cannot clash and is filtered out. For columns a and b the filter is "a is not null
    // and b is not null".
    for (const QString &column : index.columns) {
        columns += (columns.isEmpty() ? "" : ", ") + Quoted(column);
        held += (held.isEmpty() ? "" : " and ") + Quoted(column) + " is not null";
    }
    const QByteArray sql = "select " + columns + ", count(*) from " + Quoted(index.table) + " where " + held +
                           " group by " + columns + " having count(*) > 1 order by " + columns;
    // The index's columns are result columns 0 to n - 1, which puts count(*) at n.
    const int n = int(index.columns.size());
    const int rc = EachRow(db, sql, [&](sqlite3_stmt *stmt) {
        // The first group becomes the result and later ones are only counted. With value A on
        // three rows and B on two, the result is A with rows 3 and moreValues 1.
        if (*found) {
            ++(*found)->moreValues;
            return;
        }
        DuplicateKey key{index.table, index.columns, {}, sqlite3_column_int64(stmt, n), 0};
        for (int i = 0; i < n; ++i)
            key.value << ColumnText(stmt, i);
        *found = key;
    });
    if (rc != SQLITE_OK) {
        // An error can come after the first group was stored; a failed search must not leave half
        // a result behind.
        found->reset();
        *error = EngineError(db, sqlite3_extended_errcode(db));
        return false;
    }
    return true;
}

} // namespace

const QList<SchemaTable> &SchemaTables()
{
    return TheSchema().tables;
}

const QList<SchemaIndex> &SchemaIndexes()
{
    return TheSchema().indexes;
}

const SchemaTable *FindSchemaTable(const QString &name)
{
    // The comparison is case-sensitive; an unknown name gives nullptr.
    for (const SchemaTable &table : SchemaTables())
        if (table.name == name)
            return &table;
    return nullptr;
}

bool FileSchemaNames(sqlite3 *db, const char *type, QStringList *names, int *code)
{
    names->clear();
    sqlite3_stmt *stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "select name from sqlite_master where type = ?1", -1, &stmt, nullptr);
    if (rc == SQLITE_OK)
        sqlite3_bind_text(stmt, 1, type, -1, SQLITE_STATIC);
    // The same loop as EachRow, written out because the type has to be bound before the first
    // step. On a failure the list may already hold some of the names.
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        *names << ColumnText(stmt, 0);
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    if (code)
        *code = rc == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(db);
    return rc == SQLITE_DONE;
}

bool MakeSchemaIndexes(sqlite3 *db, const QStringList &skip, QStringList *blocked, QString *error)
{
    blocked->clear();
    QStringList present;
    int code = SQLITE_OK;
    if (!FileSchemaNames(db, "index", &present, &code)) {
        *error = EngineError(db, code);
        return false;
    }
    QList<const SchemaIndex *> missing;
    for (const SchemaIndex &index : SchemaIndexes())
        if (!present.contains(index.name) && !skip.contains(index.name))
            missing << &index;
    // With nothing to make, the write lock is not taken at all.
    if (missing.isEmpty())
        return true;
    // The reason is read before the rollback, which would replace it. Some errors make the engine
    // end the transaction by itself, so the rollback runs only while one is still open. The
    // blocked list is emptied because nothing was made.
    auto fail = [&] {
        *error = EngineError(db, sqlite3_extended_errcode(db));
        if (!sqlite3_get_autocommit(db))
            sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr);
        blocked->clear();
        return false;
    };
    // "immediate" takes the write lock now rather than at the first index. Transactions do not
    // nest, so the connection must have none open.
    if (sqlite3_exec(db, "begin immediate", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail();
    for (const SchemaIndex *index : std::as_const(missing)) {
        // The savepoint lets one failed index be undone while those made before it stay in the
        // transaction.
        if (sqlite3_exec(db, "savepoint qst_index", nullptr, nullptr, nullptr) != SQLITE_OK)
            return fail();
        if (sqlite3_exec(db, IfMissing(index->sql).constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            // Only rows that break a unique index are tolerated; another error, such as a full
            // disk, undoes the whole run.
            if (!index->unique || sqlite3_extended_errcode(db) != SQLITE_CONSTRAINT_UNIQUE)
                return fail();
            // The rows keep their values; the other indexes are made all the same.
            *blocked << index->name;
            // Rolling back to a savepoint leaves it open, so the release below is needed on this
            // path too.
            if (sqlite3_exec(db, "rollback to qst_index", nullptr, nullptr, nullptr) != SQLITE_OK)
                return fail();
        }
        if (sqlite3_exec(db, "release qst_index", nullptr, nullptr, nullptr) != SQLITE_OK)
            return fail();
    }
    if (sqlite3_exec(db, "commit", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail();
    return true;
}

bool FindDuplicateKey(sqlite3 *db, UniqueIndexes which, std::optional<DuplicateKey> *found, QString *error)
{
    found->reset();
    QStringList present;
    int code = SQLITE_OK;
    if (which == UniqueIndexes::Lacking && !FileSchemaNames(db, "index", &present, &code)) {
        *error = EngineError(db, code);
        return false;
    }
    // For UniqueIndexes::All the list of present indexes stays empty, so no unique index is
    // skipped. The search stops at the first index with a clash, and moreValues counts the values
    // under that index alone.
    for (const SchemaIndex &index : SchemaIndexes()) {
        if (!index.unique || present.contains(index.name))
            continue;
        if (!FindDuplicateOf(db, index, found, error))
            return false;
        if (*found)
            return true;
    }
    return true;
}
