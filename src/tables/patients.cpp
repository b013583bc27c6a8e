/*
 * Looks up, lists, adds, rewrites and deletes the rows of 患者资料库. Look-ups fill whole records
 * through one reader, while the two list calls only build a page-wise query with its conditions
 * and hand it to the caller. Rows are written in two ways: one call adds a fixed set of fields,
 * the other takes field and text pairs and either adds or rewrites. IDs are checked to be numbers
 * before they are put into a statement.
 */
#include "tables/patients.h"

#include "db/database.h"
#include "db/jetsql.h"
#include "db/listquery.h"
#include "db/recordset.h"
#include "tables/tablesupport.h"
#include "text/text.h"

namespace Tables {

namespace {

QString ByName(const QString &name)
{
    return QStringLiteral("select * from 患者资料库 where 姓名 =") + SqlQuote(name);
}

// One turns "where ID =" into "where ID = " ahead of the number; the statement means the same
// either way.
QString Blank(PatientValueBlank blank)
{
    return blank == PatientValueBlank::One ? QStringLiteral(" ") : QString();
}

// Fields are fetched by name, so a query handed to this reader must return all of them; the
// callers use "select *" for that.
PatientRecord ReadPatientRecord(RecordSet &rs)
{
    PatientRecord row;
    row.ID = rs.ReadText(患者资料库::ID);
    row.姓名 = rs.ReadText(患者资料库::姓名);
    row.拼音简码 = rs.ReadText(患者资料库::拼音简码);
    row.性别 = rs.ReadText(患者资料库::性别);
    row.年龄 = rs.ReadText(患者资料库::年龄);
    row.家庭住址 = rs.ReadText(患者资料库::家庭住址);
    row.电话 = rs.ReadText(患者资料库::电话);
    row.参合证号 = rs.ReadText(患者资料库::参合证号);
    row.身份证号 = rs.ReadText(患者资料库::身份证号);
    row.备注 = rs.ReadText(患者资料库::备注);
    return row;
}

} // namespace

bool FindPatientsByName(Database &db, const QString &name, QList<PatientRecord> *patients, QString *error)
{
    return ReadRecords(db, ByName(name), ReadPatientRecord, patients, error);
}

bool FindPatientById(Database &db, const QString &id, PatientRecord *row, bool *found, QString *error)
{
    *found = false;
    *row = PatientRecord();
    // An ID that is not a number finds nobody.
    if (!IsNumberText(id))
        return true;
    return ReadFirstRecord(db, QStringLiteral("select * from 患者资料库 where ID =") + SqlNumber(id), ReadPatientRecord,
                           row, found, error);
}

bool LargestPatientId(Database &db, QString *id, QString *error)
{
    // max without grouping gives one row even for an empty table, holding Null, which reads as an
    // empty text. The alias "as ID" lets the result be read under the usual field name.
    id->clear();
    RecordSet rs(db);
    // The largest number through the primary key, not a walk over every patient.
    if (!OpenAndRead(rs, db, QStringLiteral("select max(ID) as ID from 患者资料库"), error))
        return false;
    *id = rs.ReadText(患者资料库::ID);
    return true;
}

bool OpenPatientRegistryList(Database &db, bool search, const QString &nameOrInitials, const QString &sex,
                             const QString &schemeNumber, ListQuery *list, QString *error)
{
    using namespace 患者资料库;
    // Without search the list stays empty, the joined condition is empty too, and every patient is
    // listed.
    QStringList conditions;
    if (search) {
        // The + operators bind tighter than <<, so three whole conditions are appended. Name and
        // initials are joined, so one text may match either of them or run across both.
        conditions << JoinedFieldsLike(姓名 + QLatin1Char('&') + 拼音简码, nameOrInitials)
                   << 性别 + QStringLiteral(" like ") + SqlLikePattern(sex)
                   << 参合证号 + QStringLiteral(" like ") + SqlLikePattern(schemeNumber);
        // An empty condition would leave a dangling " and " in the statement. Only the first can
        // be empty, since the others begin with a field name; once it is dropped, the join gives
        // "性别 like … and 参合证号 like …".
        conditions.removeAll(QString());
    }
    return StartList(ListQuery(db, Table, {姓名, 性别, 年龄, 家庭住址, 参合证号, 电话, 身份证号, 拼音简码, 备注, ID},
                               conditions.join(QStringLiteral(" and "))),
                     list, error);
}

bool OpenPatientPickerList(Database &db, const QString &text, ListQuery *list, QString *error)
{
    using namespace 患者资料库;
    return StartList(ListQuery(db, Table, {ID, 姓名, 性别, 年龄, 家庭住址, 参合证号, 电话},
                               JoinedFieldsLike(姓名 + QLatin1Char('&') + 拼音简码, text)),
                     list, error);
}

bool AppendPatient(Database &db, const PatientRecord &patient, QString *error)
{
    RecordSet rs(db);
    // The select only opens the table for adding. Patients who already have this name do not stop
    // the new row, so names may repeat.
    if (!rs.Open(ByName(patient.姓名)) || !rs.AddNew())
        return Fail(error, ReasonOf(rs, db));
    rs.WriteText(患者资料库::姓名, patient.姓名);
    rs.WriteText(患者资料库::年龄, patient.年龄);
    rs.WriteText(患者资料库::参合证号, patient.参合证号);
    rs.WriteText(患者资料库::性别, patient.性别);
    rs.WriteText(患者资料库::家庭住址, patient.家庭住址);
    rs.WriteText(患者资料库::拼音简码, patient.拼音简码);
    rs.WriteText(患者资料库::电话, patient.电话);
    if (!rs.Update())
        return Fail(error, ReasonOf(rs, db));
    return true;
}

bool WritePatient(Database &db, const QString &id, PatientValueBlank blank,
                  const QList<std::pair<QString, QString>> &fields, QString *error)
{
    // An empty id means a new row, any other id an existing one. Both branches leave rs on the row
    // that the shared loop below fills.
    RecordSet rs(db);
    if (id.isEmpty()) {
        if (!rs.Open(QStringLiteral("select * from 患者资料库"), RecordSet::Kind::Sql) || !rs.AddNew())
            return Fail(error, ReasonOf(rs, db));
    } else {
        if (!IsNumberText(id))
            return Fail(error, QStringLiteral("患者ID“%1”不是数字").arg(id));
        if (!rs.Open(QStringLiteral("select * from 患者资料库 where ID =") + Blank(blank) + SqlNumber(id),
                     RecordSet::Kind::Sql))
            return Fail(error, ReasonOf(rs, db));
        // The answer is kept and the error looked at first, so a failed read is reported with its
        // own reason and not as a patient who is gone.
        const bool there = rs.HasRecord();
        if (!rs.LastError().isEmpty())
            return Fail(error, ReasonOf(rs, db));
        if (!there)
            return Fail(error, QStringLiteral("该患者资料已不存在，可能已被删除"));
    }
    // The first refused field returns before Update, so none of the pairs is stored. The field
    // names come from the caller and must be names of this table.
    for (const auto &[field, text] : fields) {
        if (!rs.WriteText(field, text))
            return Fail(error, ReasonOf(rs, db));
    }
    if (!rs.Update())
        return Fail(error, ReasonOf(rs, db));
    rs.Close();
    return true;
}

bool DeletePatient(Database &db, const QString &id, PatientValueBlank blank, QString *error)
{
    // Unlike the look-up, where such an ID just finds nobody, a delete with an ID that is not a
    // number is an error.
    if (!IsNumberText(id))
        return Fail(error, QStringLiteral("患者ID“%1”不是数字").arg(id));
    RecordSet rs(db);
    // A delete that matches no row is no error in SQL, so success does not tell whether the
    // patient was still there.
    if (!rs.Open(QStringLiteral("delete * from 患者资料库 where ID =") + Blank(blank) + SqlNumber(id),
                 RecordSet::Kind::Sql))
        return Fail(error, ReasonOf(rs, db));
    return true;
}

} // namespace Tables
