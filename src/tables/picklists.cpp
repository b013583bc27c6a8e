#include "tables/picklists.h"

#include "db/database.h"
#include "db/recordset.h"

// Reading and rewriting the two lists, in table order.

namespace {

bool PickListFail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

QString PickListReason(const RecordSet &rs, Database &db)
{
    if (!rs.LastError().isEmpty())
        return rs.LastError();
    return db.LastError().isEmpty() ? QStringLiteral("未知错误") : db.LastError();
}

// The whole table opened by name: its rows in table order.
bool ListPickItems(Database &db, const QString &table, const QString &field, QStringList *items, QString *error)
{
    items->clear();
    RecordSet rs(db);
    if (!rs.Open(table, RecordSet::Kind::Table))
        return PickListFail(error, PickListReason(rs, db));
    const int count = rs.RecordCount();
    if (!rs.LastError().isEmpty())
        return PickListFail(error, rs.LastError());
    for (int i = 1; i <= count; ++i) {
        items->append(rs.ReadText(field));
        rs.MoveNext();
    }
    rs.Close();
    return true;
}

// Every row deleted, then the items added in order; one transaction, so a failure leaves the old rows.
bool RewritePickItems(Database &db, const QString &table, const QString &field, const QStringList &items,
                      QString *error)
{
    Transaction transaction(db);
    if (!transaction.IsActive())
        return PickListFail(error, db.LastError().isEmpty() ? QStringLiteral("不能开始写入") : db.LastError());
    RecordSet rs(db);
    if (!rs.Open(table, RecordSet::Kind::Table) || !rs.DeleteAll())
        return PickListFail(error, PickListReason(rs, db));
    for (const QString &item : items) {
        if (!rs.AddNew() || !rs.WriteText(field, item) || !rs.Update())
            return PickListFail(error, PickListReason(rs, db));
    }
    rs.Close();
    if (!transaction.Commit())
        return PickListFail(error, db.LastError().isEmpty() ? QStringLiteral("不能提交写入") : db.LastError());
    return true;
}

} // namespace

bool ListUsages(Database &db, QStringList *items, QString *error)
{
    return ListPickItems(db, 用法::Table, 用法::用法_, items, error);
}

bool ListDoseUnits(Database &db, QStringList *items, QString *error)
{
    return ListPickItems(db, 剂量单位::Table, 剂量单位::单位, items, error);
}

bool RewriteUsages(Database &db, const QStringList &items, QString *error)
{
    return RewritePickItems(db, 用法::Table, 用法::用法_, items, error);
}

bool RewriteDoseUnits(Database &db, const QStringList &items, QString *error)
{
    return RewritePickItems(db, 剂量单位::Table, 剂量单位::单位, items, error);
}
