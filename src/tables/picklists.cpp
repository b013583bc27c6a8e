/*
 * Reads and replaces two one-column pick lists, 用法 and 剂量单位. The public calls only choose the
 * table and field; one shared reader and one shared rewriter do the work. A rewrite empties the
 * table and adds the items again, so the order of the list passed in becomes the order of the
 * rows.
 */
#include "tables/picklists.h"

#include "db/database.h"
#include "tables/tablesupport.h"

namespace Tables {

namespace {

bool ReadList(Database &db, const QString &table, const QString &field, QStringList *items, QString *error)
{
    return ReadRecords(
        db, table, [&field](RecordSet &rs) { return rs.ReadText(field); }, items, error, RecordSet::Kind::Table);
}

// Every row deleted, then the items added in order; one transaction, so a failure leaves the old rows.
bool RewriteList(Database &db, const QString &table, const QString &field, const QStringList &items, QString *error)
{
    // Declared before the recordset, so on an early return the recordset is destroyed first and
    // the transaction after it.
    Transaction transaction(db);
    if (!transaction.IsActive())
        return Fail(error, db.LastError().isEmpty() ? QStringLiteral("不能开始写入") : db.LastError());
    RecordSet rs(db);
    if (!rs.Open(table, RecordSet::Kind::Table) || !rs.DeleteAll())
        return Fail(error, ReasonOf(rs, db));
    // Each item needs its own AddNew and Update. An empty list skips the loop and leaves the table
    // empty; duplicates are not filtered out.
    for (const QString &item : items) {
        if (!rs.AddNew() || !rs.WriteText(field, item) || !rs.Update())
            return Fail(error, ReasonOf(rs, db));
    }
    // The recordset is closed before the commit, so it is not open on the table when the
    // transaction ends.
    rs.Close();
    if (!transaction.Commit())
        return Fail(error, db.LastError().isEmpty() ? QStringLiteral("不能提交写入") : db.LastError());
    return true;
}

} // namespace

bool ListUsages(Database &db, QStringList *usages, QString *error)
{
    return ReadList(db, 用法::Table, 用法::用法_, usages, error);
}

bool ListDoseUnits(Database &db, QStringList *units, QString *error)
{
    return ReadList(db, 剂量单位::Table, 剂量单位::单位, units, error);
}

bool RewriteUsages(Database &db, const QStringList &items, QString *error)
{
    return RewriteList(db, 用法::Table, 用法::用法_, items, error);
}

bool RewriteDoseUnits(Database &db, const QStringList &items, QString *error)
{
    return RewriteList(db, 剂量单位::Table, 剂量单位::单位, items, error);
}

} // namespace Tables
