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

// The visit query and the arrears ledger.

#include "db/database.h"
#include "db/jetsql.h"
#include "db/recordset.h"
#include "text/text.h"

namespace {

// Opens a select and reads it through; a failing read is a failure with its reason.
bool OpenAndRead(RecordSet &rs, const QString &statement, int *count, QString *error,
                 const QStringList &keep = QStringList())
{
    const bool opened = rs.Open(statement, RecordSet::Kind::Sql);
    if (opened && !keep.isEmpty())
        rs.KeepOnly(keep);
    const int n = opened ? rs.RecordCount() : 0;
    if (!opened || !rs.LastError().isEmpty()) {
        if (error)
            *error = rs.LastError();
        if (count)
            *count = 0;
        rs.Close();
        return false;
    }
    if (count)
        *count = n;
    return true;
}

} // namespace

QString VisitQueryStatement(bool showAll, const VisitQueryFilter &filter)
{
    if (showAll)
        return QStringLiteral("select * from 病历资料库  order by 门诊号 desc");
    QString conditions, tail = QStringLiteral("# order by 门诊号 desc");
    if (filter.withArrears && filter.highBloodPressure) {
        conditions = QStringLiteral("and (收缩压 > 140 or 舒张压 > 90 )  and 欠费 > 0and 就诊日期 BETWEEN #");
        tail = QStringLiteral("#  order by 门诊号 desc");
    } else if (filter.highBloodPressure) {
        conditions = QStringLiteral(" and (收缩压 > 140 or 舒张压 > 90 )  and 就诊日期 BETWEEN #");
        tail = QStringLiteral("#  order by 门诊号 desc");
    } else if (filter.withArrears) {
        conditions = QStringLiteral("and 欠费 > 0 and 就诊日期 BETWEEN #");
    } else {
        conditions = QStringLiteral("and 就诊日期 BETWEEN #");
    }
    return QStringLiteral("select * from 病历资料库 where 姓名&姓名简码 like") + SqlLikePattern(filter.name) +
           QStringLiteral("and 性别 like") + SqlLikePattern(filter.sex) + conditions + FormatDate(filter.from) +
           QStringLiteral("# and #") + FormatDate(filter.to) + tail;
}

QString ArrearsLedgerStatement(bool showAll, const ArrearsLedgerFilter &filter)
{
    if (showAll)
        return QStringLiteral("select * from 病历资料库 where  欠费 > 0 or 还款金额 > 0 order by 门诊号 desc");
    QString condition, tail = QStringLiteral("# order by 门诊号 desc");
    if (filter.withArrears) {
        condition = QStringLiteral("and 欠费 > 0 and 就诊日期 between #");
    } else if (filter.repaid) {
        condition = QStringLiteral("and 还款金额 > 0 and 就诊日期 between #");
        tail = QStringLiteral("#  order by 门诊号 desc");
    } else {
        condition = QStringLiteral("and( 欠费 > 0 or 还款金额 > 0) and 就诊日期 between #");
    }
    return QStringLiteral("select * from 病历资料库 where 姓名&姓名简码 like") + SqlLikePattern(filter.name) +
           condition + FormatDate(filter.from) + QStringLiteral("# and  # ") + FormatDate(filter.to) + tail;
}

// What ReadVisitListRow reads: a list of 200,000 visits reads these of every row, not all 164 fields.
static const QStringList &VisitListFields()
{
    using namespace 病历资料库;
    static const QStringList fields = {门诊号,   就诊日期, 患者ID,       姓名, 性别,     年龄,    住址,
                                       临床诊断, 总金额,   医改价总金额, 欠费, 还款金额, 还款时间};
    return fields;
}

bool OpenVisitQueryList(RecordSet &rs, bool showAll, const VisitQueryFilter &filter, int *count, QString *error)
{
    return OpenAndRead(rs, VisitQueryStatement(showAll, filter), count, error, VisitListFields());
}

bool OpenArrearsLedgerList(RecordSet &rs, bool showAll, const ArrearsLedgerFilter &filter, int *count, QString *error)
{
    return OpenAndRead(rs, ArrearsLedgerStatement(showAll, filter), count, error, VisitListFields());
}

VisitListRow ReadVisitListRow(RecordSet &rs)
{
    using namespace 病历资料库;
    VisitListRow row;
    row.门诊号 = rs.ReadText(门诊号);
    row.就诊日期 = rs.ReadText(就诊日期);
    row.患者ID = rs.ReadText(患者ID);
    row.姓名 = rs.ReadText(姓名);
    row.性别 = rs.ReadText(性别);
    row.年龄 = rs.ReadText(年龄);
    row.住址 = rs.ReadText(住址);
    row.临床诊断 = rs.ReadText(临床诊断);
    row.总金额 = rs.ReadText(总金额);
    row.医改价总金额 = rs.ReadText(医改价总金额);
    row.欠费 = rs.ReadText(欠费);
    row.还款金额 = rs.ReadText(还款金额);
    row.还款时间 = rs.ReadText(还款时间);
    return row;
}

bool FindVisit(Database &db, const QString &visitNumber, VisitRecord *visit, bool *found, QString *error)
{
    using namespace 病历资料库;
    *found = false;
    *visit = VisitRecord();
    if (!IsNumberText(visitNumber))
        return true; // no visit has such a number
    RecordSet rs(db);
    int count = 0;
    if (!OpenAndRead(rs, QStringLiteral("select * from 病历资料库 where 门诊号 =") + SqlNumber(visitNumber), &count,
                     error))
        return false;
    if (count == 0)
        return true;
    *found = true;
    visit->门诊号 = rs.ReadText(门诊号);
    visit->就诊日期 = rs.ReadText(就诊日期);
    visit->患者ID = rs.ReadText(患者ID);
    visit->姓名 = rs.ReadText(姓名);
    visit->姓名简码 = rs.ReadText(姓名简码);
    visit->性别 = rs.ReadText(性别);
    visit->年龄 = rs.ReadText(年龄);
    visit->住址 = rs.ReadText(住址);
    visit->电话 = rs.ReadText(电话);
    visit->参合证号 = rs.ReadText(参合证号);
    visit->体温 = rs.ReadText(体温);
    visit->心率 = rs.ReadText(心率);
    visit->呼吸 = rs.ReadText(呼吸);
    visit->收缩压 = rs.ReadText(收缩压);
    visit->舒张压 = rs.ReadText(舒张压);
    visit->主诉 = rs.ReadText(主诉);
    visit->症状及体征 = rs.ReadText(症状及体征);
    visit->临床诊断 = rs.ReadText(临床诊断);
    visit->行数 = rs.ReadText(行数);
    visit->总金额 = rs.ReadText(总金额);
    visit->医改价总金额 = rs.ReadText(医改价总金额);
    visit->欠费 = rs.ReadText(欠费);
    visit->还款金额 = rs.ReadText(还款金额);
    visit->还款时间 = rs.ReadText(还款时间);
    // All fourteen lines, empty ones included: the windows show the stored cells as they are.
    visit->prescription.resize(PrescriptionLines);
    for (int line = 1; line <= PrescriptionLines; ++line)
        for (int cell = 1; cell <= CellsPerLine; ++cell)
            visit->prescription[size_t(line - 1)][size_t(cell - 1)] = rs.ReadText(处方(line, cell));
    return true;
}

bool RepayVisit(Database &db, const QString &visitNumber, double amount, double remainingArrears, const QDateTime &when,
                QString *error)
{
    using namespace 病历资料库;
    auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (!IsNumberText(visitNumber))
        return fail(QStringLiteral("没有选中就诊记录"));
    RecordSet rs(db);
    int count = 0;
    QString reason;
    if (!OpenAndRead(rs, QStringLiteral("select * from 病历资料库 where 门诊号 =") + SqlNumber(visitNumber), &count,
                     &reason))
        return fail(reason);
    if (count == 0)
        return fail(QStringLiteral("门诊号为%1的就诊记录已不存在").arg(visitNumber.trimmed()));
    // The three fields go in one update: all of them or none.
    rs.WriteText(还款金额, Convert::ToText(amount));
    rs.WriteText(还款时间, FormatDateTime(when));
    rs.WriteText(欠费, Convert::ToText(remainingArrears));
    if (!rs.Update())
        return fail(rs.LastError());
    return true;
}

bool DeleteVisit(Database &db, const QString &visitNumber, QString *error)
{
    if (!IsNumberText(visitNumber)) {
        if (error)
            *error = QStringLiteral("没有选中就诊记录");
        return false;
    }
    if (!db.Execute(QStringLiteral("delete * from 病历资料库  where 门诊号 =") + SqlNumber(visitNumber))) {
        if (error)
            *error = db.LastError();
        return false;
    }
    return true;
}
