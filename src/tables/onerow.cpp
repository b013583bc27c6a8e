/*
 * Reads and saves the single settings kept in 皮肤, 机构名称 and 联系电话. Reads open the table by name and
 * take the field from its first row, while saves go through a select and rewrite the row it gives.
 * An empty table is an ordinary result for a read but a failure for a save, because no row is
 * added here.
 */
#include "tables/onerow.h"

#include "db/database.h"
#include "db/recordset.h"
#include "tables/tablesupport.h"

namespace Tables {

namespace {

bool ReadOneRow(Database &db, const QString &table, const QString &field, QString *text, QString *error)
{
    // Cleared first, so a failed open does not leave the caller with an old text.
    text->clear();
    RecordSet rs(db);
    if (!OpenAndRead(rs, db, table, error, RecordSet::Kind::Table))
        return false;
    *text = rs.ReadText(field);
    return true;
}

// Writes one text field of the first row the select gives. The row is delivered with the database and never
// created here: a table that has lost it stores nothing, and that is a failure.
bool WriteFirstRow(Database &db, const QString &select, const QString &field, const QString &text, QString *error)
{
    RecordSet records(db);
    if (!OpenAndRead(records, db, select, error))
        return false;
    if (!records.HasRecord())
        return Fail(error, QStringLiteral("数据表中没有设置记录"));
    // Update is reached only after the write succeeded, so a refused text is never stored.
    if (!records.WriteText(field, text) || !records.Update())
        return Fail(error, ReasonOf(records, db));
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

bool ReadSavedSkinNumber(Database &db, qint64 *number, QString *error)
{
    // The number is set to 0 before the open, so it is 0 after a failure too; the return value
    // tells that from a table without a row.
    RecordSet records(db);
    *number = 0;
    if (!OpenAndRead(records, db, 皮肤::Table, error, RecordSet::Kind::Table))
        return false;
    *number = records.ReadInteger(皮肤::皮肤_);
    return true;
}

bool SaveSkinNumber(Database &db, const QString &number, QString *error)
{
    // The row is chosen by its 序号, not by its position in the table.
    return WriteFirstRow(db, QStringLiteral("select * from 皮肤 where 序号 = 1"), 皮肤::皮肤_, number, error);
}

bool SaveInstitutionName(Database &db, const QString &name, QString *error)
{
    return WriteFirstRow(db, QStringLiteral("select * from 机构名称"), 机构名称::机构名称_, name, error);
}

bool SaveContactPhone(Database &db, const QString &phone, QString *error)
{
    return WriteFirstRow(db, QStringLiteral("select * from 联系电话"), 联系电话::联系电话_, phone, error);
}

} // namespace Tables
