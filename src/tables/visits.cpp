#include "tables/visits.h"

QString 病历资料库::处方(int line, int cell)
{
    Q_ASSERT(line >= 1 && line <= PrescriptionLines && cell >= 1 && cell <= CellsPerLine);
    return QStringLiteral("处方%1_%2").arg(line).arg(cell);
}

// The past visit window.

#include "db/database.h"
#include "db/jetsql.h"
#include "db/recordset.h"
#include "text/text.h"

bool FindVisitByNumber(Database &db, const QString &visitNumber, VisitRecord *visit, bool *found, QString *error)
{
    namespace V = 病历资料库;
    *found = false;
    *visit = VisitRecord();
    if (!IsNumberText(visitNumber))
        return true;
    RecordSet rs(db);
    const bool opened = rs.Open(QStringLiteral("select * from 病历资料库 where 门诊号 =") + SqlNumber(visitNumber),
                                RecordSet::Kind::Sql);
    const bool there = opened && rs.HasRecord();
    if (!opened || !rs.LastError().isEmpty()) {
        if (error)
            *error = rs.LastError();
        return false;
    }
    if (!there)
        return true;
    visit->visitNumber = rs.ReadText(V::门诊号);
    visit->visitDate = rs.ReadText(V::就诊日期);
    visit->patientId = rs.ReadText(V::患者ID);
    visit->name = rs.ReadText(V::姓名);
    visit->nameInitials = rs.ReadText(V::姓名简码);
    visit->sex = rs.ReadText(V::性别);
    visit->age = rs.ReadText(V::年龄);
    visit->address = rs.ReadText(V::住址);
    visit->phone = rs.ReadText(V::电话);
    visit->schemeNumber = rs.ReadText(V::参合证号);
    visit->temperature = rs.ReadText(V::体温);
    visit->heartRate = rs.ReadText(V::心率);
    visit->respiration = rs.ReadText(V::呼吸);
    visit->systolic = rs.ReadText(V::收缩压);
    visit->diastolic = rs.ReadText(V::舒张压);
    visit->complaint = rs.ReadText(V::主诉);
    visit->symptoms = rs.ReadText(V::症状及体征);
    for (int r = 1; r <= V::PrescriptionLines; ++r)
        for (int c = 1; c <= V::CellsPerLine; ++c)
            visit->cells[r - 1][c - 1] = rs.ReadText(V::处方(r, c));
    visit->diagnosis = rs.ReadText(V::临床诊断);
    visit->rowCount = rs.ReadText(V::行数);
    visit->total = rs.ReadText(V::总金额);
    visit->reformTotal = rs.ReadText(V::医改价总金额);
    visit->arrears = rs.ReadText(V::欠费);
    visit->repaid = rs.ReadText(V::还款金额);
    visit->repaidAt = rs.ReadText(V::还款时间);
    rs.Close();
    *found = true;
    return true;
}
