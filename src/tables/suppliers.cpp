/*
 * Lists, adds and deletes the rows of 供货商, each call working on a record set of its own, so a
 * window must list again to see a change.
 */
#include "tables/suppliers.h"

#include "db/database.h"
#include "db/jetsql.h"
#include "db/recordset.h"
#include "tables/tablesupport.h"

namespace Tables {

namespace {

// Serves both to read the suppliers and to open the table for AddNew.
const QString AllSuppliers = QStringLiteral("select * from 供货商");

SupplierRecord ReadSupplierRecord(RecordSet &rs)
{
    // The values must stand in the order of SupplierRecord's members.
    return {rs.ReadText(供货商::ID), rs.ReadText(供货商::供货商全称)};
}

} // namespace

bool ListSuppliers(Database &db, QList<SupplierRecord> *suppliers, QString *error)
{
    return ReadRecords(db, AllSuppliers, ReadSupplierRecord, suppliers, error);
}

bool ListSupplierNames(Database &db, QStringList *names, QString *error)
{
    // Emptied before the read, so a failure leaves no names from an earlier call.
    names->clear();
    QList<SupplierRecord> suppliers;
    if (!ListSuppliers(db, &suppliers, error))
        return false;
    for (const SupplierRecord &supplier : suppliers)
        names->append(supplier.供货商全称);
    return true;
}

bool AddSupplier(Database &db, const QString &name, QString *error)
{
    RecordSet rs(db);
    if (!rs.Open(AllSuppliers) || !rs.AddNew())
        return Fail(error, ReasonOf(rs, db));
    rs.WriteText(供货商::供货商全称, name);
    if (!rs.Update())
        return Fail(error, ReasonOf(rs, db));
    return true;
}

bool DeleteSupplier(Database &db, const QString &id, QString *error)
{
    RecordSet rs(db);
    if (!rs.Open(QStringLiteral("delete * from 供货商 where ID =") + SqlNumber(id)))
        return Fail(error, ReasonOf(rs, db));
    return true;
}

} // namespace Tables
