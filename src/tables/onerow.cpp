#include "tables/onerow.h"

#include "db/database.h"
#include "tables/tablesupport.h"

// The main window's institution name and contact phone.

namespace {

bool ReadOneRow(Database &db, const QString &table, const QString &field, QString *text, QString *error)
{
    text->clear();
    RecordSet rs(db);
    if (!Tables::OpenAndRead(rs, db, table, error, RecordSet::Kind::Table))
        return false;
    *text = rs.ReadText(field);
    return true;
}

} // namespace

bool ReadInstitutionName(Database &db, QString *name, QString *error)
{
    return ReadOneRow(db, 机构名称::Table, 机构名称::机构名称_, name, error);
}

bool ReadContactPhone(Database &db, QString *phone, QString *error)
{
    return ReadOneRow(db, 联系电话::Table, 联系电话::联系电话_, phone, error);
}
