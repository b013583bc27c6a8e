#include "tables/patients.h"

#include "db/database.h"
#include "tables/tablesupport.h"
#include "text/text.h"

// The reception: patients found by name, registered, and the newest number.

namespace {

QString ByName(const QString &name)
{
    return QStringLiteral("select * from 患者资料库 where 姓名 =") + SqlQuote(name);
}

} // namespace

bool FindPatientsByName(Database &db, const QString &name, QList<PatientRecord> *patients, QString *error)
{
    patients->clear();
    RecordSet rs(db);
    if (!Tables::OpenAndRead(rs, db, ByName(name), error))
        return false;
    for (; rs.HasRecord(); rs.MoveNext()) {
        PatientRecord p;
        p.ID = rs.ReadText(患者资料库::ID);
        p.姓名 = rs.ReadText(患者资料库::姓名);
        p.拼音简码 = rs.ReadText(患者资料库::拼音简码);
        p.性别 = rs.ReadText(患者资料库::性别);
        p.年龄 = rs.ReadText(患者资料库::年龄);
        p.家庭住址 = rs.ReadText(患者资料库::家庭住址);
        p.电话 = rs.ReadText(患者资料库::电话);
        p.参合证号 = rs.ReadText(患者资料库::参合证号);
        p.身份证号 = rs.ReadText(患者资料库::身份证号);
        p.备注 = rs.ReadText(患者资料库::备注);
        patients->append(p);
    }
    return true;
}

bool AppendPatient(Database &db, const PatientRecord &patient, QString *error)
{
    RecordSet rs(db);
    if (!rs.Open(ByName(patient.姓名)) || !rs.AddNew())
        return Tables::Fail(error, Tables::ReasonOf(rs, db));
    rs.WriteText(患者资料库::姓名, patient.姓名);
    rs.WriteText(患者资料库::年龄, patient.年龄);
    rs.WriteText(患者资料库::参合证号, patient.参合证号);
    rs.WriteText(患者资料库::性别, patient.性别);
    rs.WriteText(患者资料库::家庭住址, patient.家庭住址);
    rs.WriteText(患者资料库::拼音简码, patient.拼音简码);
    rs.WriteText(患者资料库::电话, patient.电话);
    if (!rs.Update())
        return Tables::Fail(error, Tables::ReasonOf(rs, db));
    return true;
}

bool LargestPatientId(Database &db, QString *id, QString *error)
{
    id->clear();
    RecordSet rs(db);
    // The largest number through the primary key, not a walk over every patient.
    if (!Tables::OpenAndRead(rs, db, QStringLiteral("select max(ID) as ID from 患者资料库"), error))
        return false;
    *id = rs.ReadText(患者资料库::ID);
    return true;
}
