#include "tables/visits.h"

QString 病历资料库::处方(int line, int cell)
{
    Q_ASSERT(line >= 1 && line <= PrescriptionLines && cell >= 1 && cell <= CellsPerLine);
    return QStringLiteral("处方%1_%2").arg(line).arg(cell);
}

// The reception: the next visit number, a patient's past visits, and the visit stored.

#include "db/database.h"
#include "tables/tablesupport.h"
#include "text/text.h"

bool NextVisitNumber(Database &db, qint64 *next, QString *error)
{
    *next = 0;
    RecordSet rs(db);
    // The largest number through the unique index, not a walk over every visit.
    if (!Tables::OpenAndRead(rs, db, QStringLiteral("select max(门诊号) as 门诊号 from 病历资料库"), error))
        return false;
    *next = rs.ReadInteger(病历资料库::门诊号) + 1;
    return true;
}

bool ListPatientVisits(Database &db, const QString &patientId, QList<VisitRecord> *visits, QString *error)
{
    visits->clear();
    RecordSet rs(db);
    if (!Tables::OpenAndRead(
            rs, db,
            QStringLiteral("select 门诊号,姓名,就诊日期,临床诊断,欠费 from 病历资料库 where 患者ID = ") +
                SqlQuote(patientId) + QStringLiteral("order by 门诊号 desc"),
            error))
        return false;
    for (; rs.HasRecord(); rs.MoveNext()) {
        VisitRecord v;
        v.门诊号 = rs.ReadText(病历资料库::门诊号);
        v.姓名 = rs.ReadText(病历资料库::姓名);
        v.就诊日期 = rs.ReadText(病历资料库::就诊日期);
        v.临床诊断 = rs.ReadText(病历资料库::临床诊断);
        v.欠费 = rs.ReadText(病历资料库::欠费);
        visits->append(v);
    }
    return true;
}

bool AppendVisit(Database &db, const VisitRecord &visit, QString *error)
{
    RecordSet rs(db);
    if (!rs.Open(QStringLiteral("select * from 病历资料库 ")) || !rs.AddNew())
        return Tables::Fail(error, Tables::ReasonOf(rs, db));
    using namespace 病历资料库;
    const QList<QPair<QString, QString>> fields = {
        {姓名, visit.姓名},
        {性别, visit.性别},
        {年龄, visit.年龄},
        {住址, visit.住址},
        {参合证号, visit.参合证号},
        {体温, visit.体温},
        {心率, visit.心率},
        {收缩压, visit.收缩压},
        {舒张压, visit.舒张压},
        {主诉, visit.主诉},
        {症状及体征, visit.症状及体征},
        {临床诊断, visit.临床诊断},
        {行数, visit.行数},
        {门诊号, visit.门诊号},
        {患者ID, visit.患者ID},
        {就诊日期, visit.就诊日期},
        {总金额, visit.总金额},
        {医改价总金额, visit.医改价总金额},
        {欠费, visit.欠费},
        {姓名简码, visit.姓名简码},
        {电话, visit.电话},
    };
    for (const auto &[field, text] : fields)
        rs.WriteText(field, text);
    const int lines = qMin(int(visit.prescription.size()), PrescriptionLines);
    for (int line = 1; line <= lines; ++line)
        for (int cell = 1; cell <= CellsPerLine; ++cell)
            rs.WriteText(病历资料库::处方(line, cell), visit.处方(line, cell));
    if (!rs.Update())
        return Tables::Fail(error, Tables::ReasonOf(rs, db));
    return true;
}
