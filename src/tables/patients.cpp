#include "tables/patients.h"

#include "db/database.h"
#include "db/jetsql.h"
#include "db/recordset.h"
#include "text/text.h"

// The patient picker, the patient registry and the patient forms.

namespace {

bool Failed(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

QString Blank(PatientValueBlank blank)
{
    return blank == PatientValueBlank::One ? QStringLiteral(" ") : QString();
}

PatientRecord ReadPatient(RecordSet &rs)
{
    PatientRecord row;
    row.id = rs.ReadText(患者资料库::ID);
    row.name = rs.ReadText(患者资料库::姓名);
    row.initials = rs.ReadText(患者资料库::拼音简码);
    row.sex = rs.ReadText(患者资料库::性别);
    row.age = rs.ReadText(患者资料库::年龄);
    row.address = rs.ReadText(患者资料库::家庭住址);
    row.phone = rs.ReadText(患者资料库::电话);
    row.schemeNumber = rs.ReadText(患者资料库::参合证号);
    row.idCardNumber = rs.ReadText(患者资料库::身份证号);
    row.remarks = rs.ReadText(患者资料库::备注);
    return row;
}

// Runs the select and reads every row; a statement or a read that fails is a failure, never an empty list.
bool ReadPatients(Database &db, const QString &sql, QList<PatientRecord> *rows, QString *error)
{
    rows->clear();
    RecordSet rs(db);
    if (!rs.Open(sql, RecordSet::Kind::Sql))
        return Failed(error, rs.LastError());
    const int n = rs.RecordCount();
    if (!rs.LastError().isEmpty())
        return Failed(error, rs.LastError());
    rows->reserve(n);
    for (int i = 0; i < n; ++i) {
        rows->append(ReadPatient(rs));
        rs.MoveNext();
    }
    rs.Close();
    return true;
}

} // namespace

bool SearchPatientsByNameOrInitials(Database &db, const QString &text, PatientValueBlank blank,
                                    QList<PatientRecord> *rows, QString *error)
{
    return ReadPatients(
        db, QStringLiteral("select * from 患者资料库 where 姓名&拼音简码 like") + Blank(blank) + SqlLikePattern(text),
        rows, error);
}

bool ListAllPatients(Database &db, QList<PatientRecord> *rows, QString *error)
{
    return ReadPatients(db, QStringLiteral("select * from 患者资料库 "), rows, error);
}

bool SearchPatientRegistry(Database &db, const QString &nameOrInitials, const QString &sex, const QString &schemeNumber,
                           QList<PatientRecord> *rows, QString *error)
{
    return ReadPatients(db,
                        QStringLiteral("select * from 患者资料库 where 姓名&拼音简码 like") +
                            SqlLikePattern(nameOrInitials) + QStringLiteral("and 性别 like") + SqlLikePattern(sex) +
                            QStringLiteral(" and 参合证号 like ") + SqlLikePattern(schemeNumber),
                        rows, error);
}

bool FindPatientById(Database &db, const QString &id, PatientRecord *row, bool *found, QString *error)
{
    *found = false;
    *row = PatientRecord();
    // An ID that is not a number finds nobody.
    if (!IsNumberText(id))
        return true;
    QList<PatientRecord> rows;
    if (!ReadPatients(db, QStringLiteral("select * from 患者资料库 where ID =") + SqlNumber(id), &rows, error))
        return false;
    if (!rows.isEmpty()) {
        *row = rows.first();
        *found = true;
    }
    return true;
}

bool DeletePatient(Database &db, const QString &id, PatientValueBlank blank, QString *error)
{
    if (!IsNumberText(id))
        return Failed(error, QStringLiteral("患者ID“%1”不是数字").arg(id));
    RecordSet rs(db);
    if (!rs.Open(QStringLiteral("delete * from 患者资料库 where ID =") + Blank(blank) + SqlNumber(id),
                 RecordSet::Kind::Sql))
        return Failed(error, rs.LastError());
    return true;
}

bool WritePatient(Database &db, const QString &id, PatientValueBlank blank,
                  const QList<std::pair<QString, QString>> &fields, QString *error)
{
    RecordSet rs(db);
    if (id.isEmpty()) {
        if (!rs.Open(QStringLiteral("select * from 患者资料库"), RecordSet::Kind::Sql) || !rs.AddNew())
            return Failed(error, rs.LastError());
    } else {
        if (!IsNumberText(id))
            return Failed(error, QStringLiteral("患者ID“%1”不是数字").arg(id));
        if (!rs.Open(QStringLiteral("select * from 患者资料库 where ID =") + Blank(blank) + SqlNumber(id),
                     RecordSet::Kind::Sql))
            return Failed(error, rs.LastError());
        const bool there = rs.HasRecord();
        if (!rs.LastError().isEmpty())
            return Failed(error, rs.LastError());
        if (!there)
            return Failed(error, QStringLiteral("该患者资料已不存在，可能已被删除"));
    }
    for (const auto &[field, text] : fields) {
        if (!rs.WriteText(field, text))
            return Failed(error, rs.LastError());
    }
    if (!rs.Update())
        return Failed(error, rs.LastError().isEmpty() ? db.LastError() : rs.LastError());
    rs.Close();
    return true;
}
