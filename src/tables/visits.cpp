#include "tables/visits.h"

#include "db/database.h"
#include "db/jetsql.h"
#include "db/recordset.h"
#include "tables/tablesupport.h"
#include "text/text.h"

#include <span>

QString 病历资料库::处方(int line, int cell)
{
    Q_ASSERT(line >= 1 && line <= PrescriptionLines && cell >= 1 && cell <= CellsPerLine);
    return QStringLiteral("处方%1_%2").arg(line).arg(cell);
}

namespace {

struct VisitField
{
    const QString &field;
    QString VisitRecord::*member;
};

// Every field of a visit but its prescription cells.
const VisitField AllVisitFields[] = {
    {病历资料库::门诊号, &VisitRecord::门诊号},
    {病历资料库::就诊日期, &VisitRecord::就诊日期},
    {病历资料库::患者ID, &VisitRecord::患者ID},
    {病历资料库::姓名, &VisitRecord::姓名},
    {病历资料库::姓名简码, &VisitRecord::姓名简码},
    {病历资料库::性别, &VisitRecord::性别},
    {病历资料库::年龄, &VisitRecord::年龄},
    {病历资料库::住址, &VisitRecord::住址},
    {病历资料库::电话, &VisitRecord::电话},
    {病历资料库::参合证号, &VisitRecord::参合证号},
    {病历资料库::体温, &VisitRecord::体温},
    {病历资料库::心率, &VisitRecord::心率},
    {病历资料库::呼吸, &VisitRecord::呼吸},
    {病历资料库::收缩压, &VisitRecord::收缩压},
    {病历资料库::舒张压, &VisitRecord::舒张压},
    {病历资料库::主诉, &VisitRecord::主诉},
    {病历资料库::症状及体征, &VisitRecord::症状及体征},
    {病历资料库::临床诊断, &VisitRecord::临床诊断},
    {病历资料库::行数, &VisitRecord::行数},
    {病历资料库::总金额, &VisitRecord::总金额},
    {病历资料库::医改价总金额, &VisitRecord::医改价总金额},
    {病历资料库::欠费, &VisitRecord::欠费},
    {病历资料库::还款金额, &VisitRecord::还款金额},
    {病历资料库::还款时间, &VisitRecord::还款时间},
};

// The columns of a patient's past-visit list.
const VisitField PastVisitFields[] = {
    {病历资料库::门诊号, &VisitRecord::门诊号},     {病历资料库::姓名, &VisitRecord::姓名},
    {病历资料库::就诊日期, &VisitRecord::就诊日期}, {病历资料库::临床诊断, &VisitRecord::临床诊断},
    {病历资料库::欠费, &VisitRecord::欠费},
};

// The visit of the current row: the fields given (a select of some columns reads just those) and, when
// asked for, all fourteen prescription lines, empty ones included (the windows show the stored cells as
// they are).
VisitRecord ReadVisitRecord(RecordSet &rs, std::span<const VisitField> fields, bool withPrescription)
{
    VisitRecord visit;
    for (const VisitField &f : fields)
        visit.*f.member = rs.ReadText(f.field);
    if (withPrescription) {
        visit.prescription.resize(病历资料库::PrescriptionLines);
        for (int line = 1; line <= 病历资料库::PrescriptionLines; ++line)
            for (int cell = 1; cell <= 病历资料库::CellsPerLine; ++cell)
                visit.prescription[size_t(line - 1)][size_t(cell - 1)] = rs.ReadText(病历资料库::处方(line, cell));
    }
    return visit;
}

// The condition of a list's statement (what follows "where", its last date closed by "#") and what follows it.
struct ListCondition
{
    QString condition;
    QString tail;
};

ListCondition VisitQueryCondition(const VisitQueryFilter &filter)
{
    QString conditions, tail = QStringLiteral(" order by 门诊号 desc");
    if (filter.withArrears && filter.highBloodPressure) {
        conditions = QStringLiteral("and (收缩压 > 140 or 舒张压 > 90 )  and 欠费 > 0and 就诊日期 BETWEEN #");
        tail = QStringLiteral("  order by 门诊号 desc");
    } else if (filter.highBloodPressure) {
        conditions = QStringLiteral(" and (收缩压 > 140 or 舒张压 > 90 )  and 就诊日期 BETWEEN #");
        tail = QStringLiteral("  order by 门诊号 desc");
    } else if (filter.withArrears) {
        conditions = QStringLiteral("and 欠费 > 0 and 就诊日期 BETWEEN #");
    } else {
        conditions = QStringLiteral("and 就诊日期 BETWEEN #");
    }
    return {QStringLiteral("姓名&姓名简码 like") + SqlLikePattern(filter.name) + QStringLiteral("and 性别 like") +
                SqlLikePattern(filter.sex) + conditions + FormatDate(filter.from) + QStringLiteral("# and #") +
                FormatDate(filter.to) + QLatin1Char('#'),
            tail};
}

// `visitDate` is how the date field is written: the ledger's list writes "+就诊日期", the same comparison, so
// that the engine finds its visits through the index of the visits with arrears or a repayment (ten thousand
// in ten years) rather than through every visit of the range.
ListCondition ArrearsLedgerCondition(const ArrearsLedgerFilter &filter, const QString &visitDate)
{
    QString condition, tail = QStringLiteral(" order by 门诊号 desc");
    if (filter.withArrears) {
        condition = QStringLiteral("and 欠费 > 0 and %1 between #");
    } else if (filter.repaid) {
        condition = QStringLiteral("and 还款金额 > 0 and %1 between #");
        tail = QStringLiteral("  order by 门诊号 desc");
    } else {
        condition = QStringLiteral("and( 欠费 > 0 or 还款金额 > 0) and %1 between #");
    }
    return {QStringLiteral("姓名&姓名简码 like") + SqlLikePattern(filter.name) + condition.arg(visitDate) +
                FormatDate(filter.from) + QStringLiteral("# and  # ") + FormatDate(filter.to) + QLatin1Char('#'),
            tail};
}

const QString ArrearsLedgerShowAll = QStringLiteral(" 欠费 > 0 or 还款金额 > 0");

// Newest visit first. 门诊号 is unique but may be missing: such visits come last, in the order of a backward
// walk of its index.
ListOrder NewestVisitFirst()
{
    ListOrder order;
    order.key = 病历资料库::门诊号;
    order.descending = true;
    order.rowIdDescending = true;
    return order;
}

} // namespace

namespace Tables {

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
    return Tables::ReadRecords(
        db,
        QStringLiteral("select 门诊号,姓名,就诊日期,临床诊断,欠费 from 病历资料库 where 患者ID = ") +
            SqlQuote(patientId) + QStringLiteral("order by 门诊号 desc"),
        [](RecordSet &rs) { return ReadVisitRecord(rs, PastVisitFields, false); }, visits, error);
}

bool AppendVisit(Database &db, const VisitRecord &visit, QString *error)
{
    using namespace 病历资料库;
    if (!MoneyFieldsFit({{总金额, visit.总金额}, {医改价总金额, visit.医改价总金额}, {欠费, visit.欠费}}, error))
        return false;
    // A line's prices and amounts: cells 5, 6, 8 and 9.
    for (int line = 1; line <= qMin(int(visit.prescription.size()), PrescriptionLines); ++line)
        if (!MoneyFieldsFit({{处方(line, 5), visit.处方(line, 5)},
                             {处方(line, 6), visit.处方(line, 6)},
                             {处方(line, 8), visit.处方(line, 8)},
                             {处方(line, 9), visit.处方(line, 9)}},
                            error))
            return false;
    RecordSet rs(db);
    if (!rs.Open(QStringLiteral("select * from 病历资料库 ")) || !rs.AddNew())
        return Tables::Fail(error, Tables::ReasonOf(rs, db));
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

QString VisitQueryStatement(bool showAll, const VisitQueryFilter &filter)
{
    if (showAll)
        return QStringLiteral("select * from 病历资料库  order by 门诊号 desc");
    const ListCondition c = VisitQueryCondition(filter);
    return QStringLiteral("select * from 病历资料库 where ") + c.condition + c.tail;
}

QString ArrearsLedgerStatement(bool showAll, const ArrearsLedgerFilter &filter)
{
    if (showAll)
        return QStringLiteral("select * from 病历资料库 where ") + ArrearsLedgerShowAll +
               QStringLiteral(" order by 门诊号 desc");
    const ListCondition c = ArrearsLedgerCondition(filter, 病历资料库::就诊日期);
    return QStringLiteral("select * from 病历资料库 where ") + c.condition + c.tail;
}

bool OpenVisitQueryList(Database &db, bool showAll, const VisitQueryFilter &filter, ListQuery *list,
                        VisitQuerySums *sums, QString *error)
{
    using namespace 病历资料库;
    ListOrder order = NewestVisitFirst();
    // The first page of the year's visits: their numbers sorted from the narrow search index, not their rows.
    order.keysFirst = true;
    ListQuery query(db, Table, {姓名, 性别, 年龄, 就诊日期, 临床诊断, 总金额, 医改价总金额, 欠费, 门诊号},
                    showAll ? QString() : VisitQueryCondition(filter).condition, order);
    sums->fees = query.AddCentsSum(总金额);
    sums->reformFees = query.AddCentsSum(医改价总金额);
    sums->arrears = query.AddCentsSum(欠费);
    // Every visit's figures stand in the search index too: 显示全部 sums it, not the visits' rows.
    query.SumThroughIndex(就诊日期);
    return Tables::StartList(std::move(query), list, error);
}

bool OpenArrearsLedgerList(Database &db, bool showAll, const ArrearsLedgerFilter &filter, ListQuery *list,
                           ArrearsLedgerSums *sums, QString *error)
{
    using namespace 病历资料库;
    ListQuery query(
        db, Table, {姓名, 性别, 年龄, 住址, 门诊号, 就诊日期, 总金额, 欠费, 还款金额, 还款时间, 临床诊断, 患者ID},
        showAll ? ArrearsLedgerShowAll : ArrearsLedgerCondition(filter, QStringLiteral("+") + 就诊日期).condition,
        NewestVisitFirst());
    sums->arrears = query.AddCentsSum(欠费, ListQuery::Adds::AboveZero);
    sums->repaid = query.AddCentsSum(还款金额, ListQuery::Adds::AboveZero);
    query.SumThroughIndex(就诊日期);
    return Tables::StartList(std::move(query), list, error);
}

bool FindVisit(Database &db, const QString &visitNumber, VisitRecord *visit, bool *found, QString *error)
{
    *found = false;
    *visit = VisitRecord();
    if (!IsNumberText(visitNumber))
        return true; // no visit has such a number
    return Tables::ReadFirstRecord(
        db, QStringLiteral("select * from 病历资料库 where 门诊号 =") + SqlNumber(visitNumber),
        [](RecordSet &rs) { return ReadVisitRecord(rs, AllVisitFields, true); }, visit, found, error);
}

bool RepayVisit(Database &db, const QString &visitNumber, Money amount, const QDateTime &when,
                RepaymentOutcome *outcome, QString *error)
{
    *outcome = RepaymentOutcome::Stored;
    if (!IsNumberText(visitNumber))
        return Tables::Fail(error, QStringLiteral("没有选中就诊记录"));
    if (!amount.IsPositive())
        return Tables::Fail(error, QStringLiteral("还款金额必须大于零"));
    const QString where = QStringLiteral(" where 门诊号 =") + SqlNumber(visitNumber);
    // The stored arrears read as the windows read and show them (CENTS, the one reader of a stored amount): the
    // figure shown is the figure repaid, and repaying all of it leaves 0. In one statement, so that two programs
    // repaying the same visit each take their amount off what is stored.
    const QString cents = QString::number(amount.Cents());
    if (!db.Execute(QStringLiteral("update 病历资料库 set 欠费 = MONEYTEXT(CENTS(欠费) - ") + cents +
                    QStringLiteral("), 还款金额 = ") + amount.ShortText() + QStringLiteral(", 还款时间 = ") +
                    SqlQuote(FormatDateTime(when)) + where + QStringLiteral(" and CENTS(欠费) >= ") + cents))
        return Tables::Fail(error, db.LastError());
    RecordSet rs(db);
    if (!Tables::OpenAndRead(rs, db, QStringLiteral("select changes() as 已改"), error))
        return false;
    if (rs.ReadInteger(QStringLiteral("已改")) == 1)
        return true;
    // Nothing changed: the visit is gone, its arrears are no amount, or it owes less than the amount now.
    if (!Tables::OpenAndRead(rs, db, QStringLiteral("select 欠费 from 病历资料库") + where, error))
        return false;
    if (!rs.HasRecord())
        return Tables::Fail(error, QStringLiteral("门诊号为%1的就诊记录已不存在").arg(visitNumber.trimmed()));
    const StoredMoney arrears(rs.ReadText(病历资料库::欠费));
    if (!arrears.Amount())
        return Tables::Fail(error, UnreadableArrearsReason(visitNumber, arrears));
    *outcome = RepaymentOutcome::ArrearsBelowAmount;
    return true;
}

QString UnreadableArrearsReason(const QString &visitNumber, const StoredMoney &arrears)
{
    return QStringLiteral("门诊号%1的欠费“%2”无法读作金额（%3）")
        .arg(visitNumber.trimmed(), arrears.Stored(), arrears.Reading().Reason());
}

bool DeleteVisit(Database &db, const QString &visitNumber, QString *error)
{
    if (!IsNumberText(visitNumber))
        return Tables::Fail(error, QStringLiteral("没有选中就诊记录"));
    if (!db.Execute(QStringLiteral("delete * from 病历资料库  where 门诊号 =") + SqlNumber(visitNumber)))
        return Tables::Fail(error, db.LastError());
    return true;
}

} // namespace Tables
