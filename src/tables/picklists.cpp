#include "tables/picklists.h"

#include "db/database.h"
#include "tables/tablesupport.h"

// The reception's pick lists, in table order.

namespace {

bool ReadList(Database &db, const QString &table, const QString &field, QStringList *items, QString *error)
{
    items->clear();
    RecordSet rs(db);
    if (!Tables::OpenAndRead(rs, db, table, error, RecordSet::Kind::Table))
        return false;
    for (; rs.HasRecord(); rs.MoveNext())
        items->append(rs.ReadText(field));
    return true;
}

} // namespace

bool ListDoseUnits(Database &db, QStringList *units, QString *error)
{
    return ReadList(db, 剂量单位::Table, 剂量单位::单位, units, error);
}

bool ListUsages(Database &db, QStringList *usages, QString *error)
{
    return ReadList(db, 用法::Table, 用法::用法_, usages, error);
}
