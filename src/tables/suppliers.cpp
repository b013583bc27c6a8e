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
