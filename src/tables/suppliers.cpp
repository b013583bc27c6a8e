#include "tables/suppliers.h"

#include "db/database.h"
#include "db/jetsql.h"
#include "tables/tablesupport.h"

// The suppliers window and the stock-in's supplier list.

namespace {
const QString AllSuppliers = QStringLiteral("select * from 供货商");
}

bool ListSuppliers(Database &db, QList<SupplierRecord> *suppliers, QString *error)
{
    suppliers->clear();
    RecordSet rs(db);
    if (!Tables::OpenAndRead(rs, db, AllSuppliers, error))
        return false;
    for (; rs.HasRecord(); rs.MoveNext())
        suppliers->append({rs.ReadText(供货商::ID), rs.ReadText(供货商::供货商全称)});
    return true;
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
    names->clear();
    RecordSet rs(db);
    if (!rs.Open(QStringLiteral("select * from 供货商 "), RecordSet::Kind::Sql)) {
        *error = rs.LastError().isEmpty() ? db.LastError() : rs.LastError();
        return false;
    }
    const int count = rs.RecordCount();
    if (!rs.LastError().isEmpty()) {
        *error = rs.LastError();
        return false;
    }
    for (int i = 0; i < count; ++i) {
        names->append(rs.ReadText(供货商::供货商全称));
        rs.MoveNext();
    }
    return true;
}
