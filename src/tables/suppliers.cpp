#include "tables/suppliers.h"

#include "db/database.h"
#include "db/jetsql.h"
#include "tables/tablesupport.h"

// The suppliers window and the stock-in's supplier list.

namespace {

const QString AllSuppliers = QStringLiteral("select * from 供货商");

SupplierRecord ReadSupplierRecord(RecordSet &rs)
{
    return {rs.ReadText(供货商::ID), rs.ReadText(供货商::供货商全称)};
}

} // namespace

bool ListSuppliers(Database &db, QList<SupplierRecord> *suppliers, QString *error)
{
    return Tables::ReadRecords(db, AllSuppliers, ReadSupplierRecord, suppliers, error);
}

bool AddSupplier(Database &db, const QString &name, QString *error)
{
    RecordSet rs(db);
    if (!rs.Open(AllSuppliers) || !rs.AddNew())
        return Tables::Fail(error, Tables::ReasonOf(rs, db));
    rs.WriteText(供货商::供货商全称, name);
    if (!rs.Update())
        return Tables::Fail(error, Tables::ReasonOf(rs, db));
    return true;
}

bool DeleteSupplier(Database &db, const QString &id, QString *error)
{
    RecordSet rs(db);
    if (!rs.Open(QStringLiteral("delete * from 供货商 where ID =") + SqlNumber(id)))
        return Tables::Fail(error, Tables::ReasonOf(rs, db));
    return true;
}

#include "tables/suppliers.h"

// The supplier combo of the stock-in query.

#include "db/recordset.h"

bool ListSupplierNames(Database &db, QStringList *names, QString *error)
{
    QList<SupplierRecord> suppliers;
    names->clear();
    if (!Tables::ReadRecords(db, QStringLiteral("select * from 供货商 "), ReadSupplierRecord, &suppliers, error))
        return false;
    for (const SupplierRecord &supplier : suppliers)
        names->append(supplier.供货商全称);
    return true;
}
