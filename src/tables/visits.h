#pragma once

// The visit register (病历资料库): one row a visit with its 14 prescription lines. The reception's next visit
// number, a patient's past visits and the visit stored; the visit query and the arrears ledger.

#include "db/listquery.h"
#include "text/money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <vector>

class Database;

// Table 病历资料库: its name and the names of its fields.
namespace 病历资料库 {
inline const QString Table = QStringLiteral("病历资料库");
inline const QString 门诊号 = QStringLiteral("门诊号");
inline const QString 就诊日期 = QStringLiteral("就诊日期");
inline const QString 患者ID = QStringLiteral("患者ID");
inline const QString 姓名 = QStringLiteral("姓名");
inline const QString 姓名简码 = QStringLiteral("姓名简码");
inline const QString 性别 = QStringLiteral("性别");
inline const QString 年龄 = QStringLiteral("年龄");
inline const QString 住址 = QStringLiteral("住址");
inline const QString 电话 = QStringLiteral("电话");
inline const QString 参合证号 = QStringLiteral("参合证号");
inline const QString 体温 = QStringLiteral("体温");
inline const QString 心率 = QStringLiteral("心率");
inline const QString 呼吸 = QStringLiteral("呼吸");
inline const QString 收缩压 = QStringLiteral("收缩压");
inline const QString 舒张压 = QStringLiteral("舒张压");
inline const QString 主诉 = QStringLiteral("主诉");
inline const QString 症状及体征 = QStringLiteral("症状及体征");
inline const QString 临床诊断 = QStringLiteral("临床诊断");
inline const QString 行数 = QStringLiteral("行数");
inline const QString 总金额 = QStringLiteral("总金额");
inline const QString 医改价总金额 = QStringLiteral("医改价总金额");
inline const QString 欠费 = QStringLiteral("欠费");
inline const QString 还款金额 = QStringLiteral("还款金额");
inline const QString 还款时间 = QStringLiteral("还款时间");
// Prescription line `line` (1 to 14), cell `cell` (1 to 10): the field 处方<line>_<cell>.
QString 处方(int line, int cell);
constexpr int PrescriptionLines = 14;
constexpr int CellsPerLine = 10;
} // namespace 病历资料库

// One row of 病历资料库, every field as text; `prescription` holds the lines the visit has, each with its
// ten cells (病历资料库::处方(line, cell) is cell `cell` of prescription[line - 1]).
struct VisitRecord
{
    QString 门诊号;
    QString 就诊日期;
    QString 患者ID;
    QString 姓名;
    QString 姓名简码;
    QString 性别;
    QString 年龄;
    QString 住址;
    QString 电话;
    QString 参合证号;
    QString 体温;
    QString 心率;
    QString 呼吸;
    QString 收缩压;
    QString 舒张压;
    QString 主诉;
    QString 症状及体征;
    QString 临床诊断;
    QString 行数;
    QString 总金额;
    QString 医改价总金额;
    QString 欠费;
    QString 还款金额;
    QString 还款时间;
    std::vector<std::array<QString, 病历资料库::CellsPerLine>> prescription;

    // Cell `cell` (1 to 10) of line `line` (from 1).
    // Empty for a line the visit does not have (a visit not found has none).
    QString 处方(int line, int cell) const
    {
        if (line < 1 || size_t(line) > prescription.size() || cell < 1 || cell > 病历资料库::CellsPerLine)
            return QString();
        return prescription[size_t(line - 1)][size_t(cell - 1)];
    }
};

// The visit query's filters.
struct VisitQueryFilter
{
    QString name; // words of the name or of its initials
    QString sex;
    QDate from, to; // both days included
    bool withArrears = false;
    bool highBloodPressure = false;
};

// The arrears ledger's filters; at most one of the two kinds is set.
struct ArrearsLedgerFilter
{
    QString name;
    QDate from, to;
    bool withArrears = false;
    bool repaid = false;
};

// The sums of the visit query's totals: every listed visit's 总金额, 医改价总金额 and 欠费 (zero and below
// included).
struct VisitQuerySums
{
    ListSum fees, reformFees, arrears;
};
// The sums of the arrears ledger's totals: the arrears and the repayments of a cent or more, as the list shows
// them.
struct ArrearsLedgerSums
{
    ListSum arrears, repaid;
};

// What a repayment came to.
enum class RepaymentOutcome {
    Stored,
    // The stored arrears are below the amount (repaid meanwhile elsewhere): nothing was written.
    ArrearsBelowAmount,
};

namespace Tables {

// The number the next visit takes: one above the largest stored (1 in an empty register).
[[nodiscard]] bool NextVisitNumber(Database &db, qint64 *next, QString *error);
// A patient's visits, newest first, with 门诊号, 姓名, 就诊日期, 临床诊断 and 欠费 read.
[[nodiscard]] bool ListPatientVisits(Database &db, const QString &patientId, QList<VisitRecord> *visits,
                                     QString *error);
// The statements that define the two lists, newest visit first (the lists below read their rows).
QString VisitQueryStatement(bool showAll, const VisitQueryFilter &filter);
QString ArrearsLedgerStatement(bool showAll, const ArrearsLedgerFilter &filter);
// The visit query's list, its first page read, newest visit first: the rows of VisitQueryStatement, their
// fields 姓名, 性别, 年龄, 就诊日期, 临床诊断, 总金额, 医改价总金额, 欠费 and 门诊号; its sums in *sums, each
// figure read as the list shows it.
[[nodiscard]] bool OpenVisitQueryList(Database &db, bool showAll, const VisitQueryFilter &filter, ListQuery *list,
                                      VisitQuerySums *sums, QString *error);
// The arrears ledger's list, its first page read, newest visit first: the rows of ArrearsLedgerStatement, their
// fields 姓名, 性别, 年龄, 住址, 门诊号, 就诊日期, 总金额, 欠费, 还款金额, 还款时间, 临床诊断 and 患者ID; its
// sums in *sums.
[[nodiscard]] bool OpenArrearsLedgerList(Database &db, bool showAll, const ArrearsLedgerFilter &filter, ListQuery *list,
                                         ArrearsLedgerSums *sums, QString *error);
// The visit numbered visitNumber; *found is false (and the call succeeds) when there is none.
[[nodiscard]] bool FindVisit(Database &db, const QString &visitNumber, VisitRecord *visit, bool *found, QString *error);

// Adds a visit as the reception saves it: its patient, clinical entries, money and the cells of its lines.
// 呼吸, 还款金额 and 还款时间 are not written (a new visit has none); a text in a numeric field that is not a
// number fails the whole insert with a reason naming the field, and so does a figure past the money range in
// 总金额, 医改价总金额, 欠费 or a line's prices and amounts (MoneyTextFits).
[[nodiscard]] bool AppendVisit(Database &db, const VisitRecord &visit, QString *error);
// Records a repayment in one statement that subtracts the amount from the stored 欠费 in whole cents, so that
// two programs repaying the same visit each take their amount off; it writes 欠费 := what is left, as its short
// money text, 还款金额 := amount (replacing the last one) and 还款时间 := the FormatDateTime text of when. The
// stored 欠费 is read as the windows read and show it (StoredMoney; CENTS in the statement): 9.995 is owed as
// 10.00, and repaying 10.00 leaves 0. Refused, writing nothing, when the stored arrears are below the amount.
// Fails, writing nothing, when the statement does not run, there is no such visit, or its stored 欠费 is no
// amount (UnreadableArrearsReason).
[[nodiscard]] bool RepayVisit(Database &db, const QString &visitNumber, Money amount, const QDateTime &when,
                              RepaymentOutcome *outcome, QString *error);
// Why the visit's arrears cannot be repaid: its stored 欠费 is no number or beyond what an amount holds.
QString UnreadableArrearsReason(const QString &visitNumber, const StoredMoney &arrears);
// Deletes the visit (its stock is not given back, its patient stays).
[[nodiscard]] bool DeleteVisit(Database &db, const QString &visitNumber, QString *error);

} // namespace Tables
