// The visit register's statements without any window: the next number, a patient's visits, a visit stored,
// the two lists and their filters, one visit read whole, repayments and deletes, and what happens when the
// database refuses.

#include "db/listquery.h"
#include "db/recordset.h"
#include "session/session.h"
#include "support/dbfixture.h"
#include "support/records.h"
#include "support/testmain.h"
#include "support/visitrows.h"
#include "tables/visits.h"
#include "text/money.h"
#include "text/text.h"

#include <functional>

namespace {

// Builds a row with the given fields and leaves the others at their VisitRow defaults. The arrears
// are an SQL literal, not plain text: "null" stores NULL, and a text value needs its own quotes,
// as in "'9.995'".
VisitRow Visit(int number, const QString &date, const QString &name, const QString &arrears,
               const QString &systolic = QStringLiteral("120"), const QString &diastolic = QStringLiteral("80"))
{
    VisitRow v;
    v.number = number;
    v.date = date;
    v.name = name;
    v.arrears = arrears;
    v.systolic = systolic;
    v.diastolic = diastolic;
    return v;
}

// The visit query's fixture: arrears above, equal to and below zero; blood pressure on both sides of its
// limits; dates on both ends of 2014 and just outside them.
void AddQueryVisits(DatabaseFixture &db)
{
    // Over the systolic limit only: 141 is above 140, while 90 is not above 90.
    AddVisitRow(db, Visit(1, QStringLiteral("2014-01-01"), QStringLiteral("张三"), QStringLiteral("10"),
                          QStringLiteral("141"), QStringLiteral("90")));
    // The counterpart of visit 1: 140 is within its limit and 91 is over. Its arrears of 0 also
    // separate "zero" from "none", which visit 5 stands for.
    VisitRow second = Visit(2, QStringLiteral("2014-06-15"), QStringLiteral("李四"), QStringLiteral("0"),
                            QStringLiteral("140"), QStringLiteral("91"));
    second.sex = QStringLiteral("女");
    AddVisitRow(db, second);
    // Exactly on both limits, so it must not count as high blood pressure. The date is the last
    // day of the year, which the range has to include.
    AddVisitRow(db, Visit(3, QStringLiteral("2014-12-31"), QStringLiteral("王五"), QStringLiteral("-5"),
                          QStringLiteral("140"), QStringLiteral("90")));
    // Its arrears and pressures would pass both check boxes, so within the 2014 range only the
    // date keeps it out.
    AddVisitRow(db, Visit(4, QStringLiteral("2013-12-31"), QStringLiteral("张小明"), QStringLiteral("20"),
                          QStringLiteral("150"), QStringLiteral("95")));
    // One day past the range, without arrears or pressures. In the filter table it turns up only
    // under "show all".
    VisitRow fifth =
        Visit(5, QStringLiteral("2015-01-01"), QStringLiteral("赵六"), QStringLiteral("null"), QString(), QString());
    fifth.sex = QStringLiteral("女");
    AddVisitRow(db, fifth);
}

// Keeps the list's own order, so comparing the result checks the sorting as well as the selection.
QStringList Numbers(ListQuery &list)
{
    return ListField(list, 病历资料库::门诊号);
}

// The visit numbers a statement gives, in its order.
QStringList StatementNumbers(DatabaseFixture &db, const QString &sql)
{
    QStringList numbers;
    RecordSet rs(db.Db());
    // QVERIFY cannot be used here because it returns without a value on failure, and this function
    // returns a list. qFail records the failure and lets the function run on.
    if (!rs.Open(sql))
        QTest::qFail(qPrintable(rs.LastError()), __FILE__, __LINE__);
    for (; rs.HasRecord(); rs.MoveNext())
        numbers << rs.ReadText(病历资料库::门诊号);
    return numbers;
}

// The count and the sums as the summaries show them: a sum as its short text (empty when nothing was added).
QStringList TotalTexts(const ListQuery &list, const QList<ListSum> &sums)
{
    ListTotals totals;
    QString error;
    if (!list.ReadTotals(*list.Connection(), &totals, &error))
        QTest::qFail(qPrintable(error), __FILE__, __LINE__);
    // The count comes first, then the sums in the order the caller names them. That order has to
    // match the totals column of the test data.
    QStringList texts = {QString::number(totals.count)};
    for (const ListSum sum : sums)
        texts << totals.Sum(sum).ShortText();
    return texts;
}

// Both days belong to the range: the query filters expect a visit on each of them to be listed.
const QDate YearStart(2014, 1, 1);
const QDate YearEnd(2014, 12, 31);

Money Amount(const QString &typed)
{
    Money amount;
    // The parse stands outside Q_ASSERT because the macro does not evaluate its argument in
    // release builds, and the amount would then stay unparsed. There the flag is also unused,
    // hence the attribute.
    [[maybe_unused]] const bool parsed = Money::Parse(typed, &amount);
    Q_ASSERT(parsed);
    return amount;
}

// In SQL, joining anything with NULL gives NULL, so each field goes through ifnull. A visit with
// arrears of 30 and no repayment reads "30||". There is no where clause, so the tests using this
// keep a single visit in the table.
const QString RepaidFields = QStringLiteral(
    "select ifnull(欠费,'') || '|' || ifnull(还款金额,'') || '|' || ifnull(还款时间,'') from 病历资料库");

// A visit as the reception stores it, with `lines` prescription lines.
VisitRecord StoredVisit(const QString &number, int lines)
{
    VisitRecord v;
    v.门诊号 = number;
    v.患者ID = "5";
    v.姓名 = "张三";
    v.姓名简码 = "ZS";
    v.性别 = "男";
    v.年龄 = "40";
    v.就诊日期 = "2014-03-07";
    v.收缩压 = "120";
    v.临床诊断 = "感冒";
    // The stored figure is two more than the number of prescription lines: a visit with two lines
    // carries "4".
    v.行数 = QString::number(lines + 2);
    v.总金额 = "9.90";
    v.医改价总金额 = "8.10";
    v.欠费 = "3.1";
    for (int line = 1; line <= lines; ++line) {
        auto &cells = v.prescription.emplace_back();
        // Cells are numbered from 1 but stored from index 0. Each text names its own place, so
        // that "2-10" read back from any other column would expose a shifted cell.
        for (int cell = 1; cell <= 病历资料库::CellsPerLine; ++cell)
            cells[size_t(cell - 1)] = QStringLiteral("%1-%2").arg(line).arg(cell);
    }
    return v;
}
} // namespace

// Tests the visit table functions on a database of their own in each test run, mostly by writing
// rows and then reading them back with separate SQL. The two lists are checked three ways: the
// exact text of their statements, the rows and totals the opened list gives, and the rows the same
// statement gives when run directly. Repayment tests look at both the call's result and its
// outcome, since a refused amount is not a failed call. Qt Test pairs a slot with the one of the
// same name ending in _data and runs it once for each row.
class TestVisits : public QObject
{
    Q_OBJECT

private slots:
    void queryStatements();
    void queryFilters_data();
    void queryFilters();
    void ledgerStatements();
    void ledgerFilters_data();
    void ledgerFilters();
    void sumsThroughTheIndexAreThoseOfTheStatement();
    void listRowFields();
    void findVisit();
    void repaymentInCents_data();
    void repaymentInCents();
    void repaymentOfArrearsThatAreNoAmount_data();
    void repaymentOfArrearsThatAreNoAmount();
    void repayments();
    void twoConnectionsRepayTheSameVisit();
    void refusedRepaymentLeavesTheVisit();
    void deleteVisit();
    void failingReadsAreFailures();

    void nextVisitNumber()
    {
        DatabaseFixture fx;
        qint64 next = 0;
        QVERIFY(Tables::NextVisitNumber(fx.Db(), &next, nullptr));
        QCOMPARE(next, 1);
        // The numbers are out of order on purpose. The next one is the largest plus one, 121, and
        // neither the row count plus one (4) nor the last inserted number plus one (31).
        fx.Exec("insert into 病历资料库 (门诊号) values (9), (120), (30)");
        QVERIFY(Tables::NextVisitNumber(fx.Db(), &next, nullptr));
        QCOMPARE(next, 121);
    }

    void appendStoresFieldsAndCellsByName()
    {
        DatabaseFixture fx;
        QString error;
        QVERIFY2(Tables::AppendVisit(fx.Db(), StoredVisit("12", 2), &error), qPrintable(error));
        RecordSet rs(fx.Db());
        QVERIFY(rs.Open("select * from 病历资料库 where 门诊号 = 12"));
        QCOMPARE(rs.RecordCount(), 1);
        QCOMPARE(rs.ReadText(病历资料库::姓名), QStringLiteral("张三"));
        QCOMPARE(rs.ReadText(病历资料库::行数), QStringLiteral("4"));
        // First cell of the first line and last cell of the last line: together they show that
        // line and cell numbers reach the right columns.
        QCOMPARE(rs.ReadText(病历资料库::处方(1, 1)), QStringLiteral("1-1"));
        QCOMPARE(rs.ReadText(病历资料库::处方(2, 10)), QStringLiteral("2-10"));
        // Lines the visit does not have stay empty.
        QCOMPARE(rs.ReadText(病历资料库::处方(3, 1)), QString());
        // ReadText gave an empty text for the cell above, which alone would not tell NULL from ''.
        // typeof shows that the cell is really NULL.
        QCOMPARE(fx.Value("select typeof(处方3_1) from 病历资料库"), QStringLiteral("null"));
    }

    // What the reception stores for a leader's visit: both totals and the arrears as typed.
    void appendStoresTheMoney()
    {
        DatabaseFixture fx;
        QVERIFY(Tables::AppendVisit(fx.Db(), StoredVisit("1", 1), nullptr));
        // The trailing zero has to survive: "9.90" must not come back as "9.9".
        QCOMPARE(fx.Value("select 总金额 from 病历资料库"), QStringLiteral("9.90"));
        QCOMPARE(fx.Value("select 医改价总金额 from 病历资料库"), QStringLiteral("8.10"));
        QCOMPARE(fx.Value("select 欠费 from 病历资料库"), QStringLiteral("3.1"));
    }

    void appendRefusesTextInANumberField()
    {
        DatabaseFixture fx;
        VisitRecord v = StoredVisit("1", 1);
        // A word in a numeric field. The error has to name that field, and the count below shows
        // that no part of the visit was written.
        v.收缩压 = "高";
        QString error;
        QVERIFY(!Tables::AppendVisit(fx.Db(), v, &error));
        QVERIFY2(error.contains("收缩压"), qPrintable(error));
        QCOMPARE(fx.Count("病历资料库"), 0);
    }

    // A figure past the money range (more than 13 digits before the point) is stored by no visit.
    void appendRefusesMoneyPastTheRange()
    {
        DatabaseFixture fx;
        // Fourteen digits, the smallest whole amount past the range.
        const QString huge = QStringLiteral("10000000000000");
        // Each case pairs the field the error must name with a change that puts one bad figure
        // into an otherwise valid visit. Column names count cells from 1 and the array from 0, so
        // 处方(1, 5) is prescription[0][4]. The last case shows that exponent notation does not get
        // round the limit.
        const std::pair<QString, std::function<void(VisitRecord &)>> cases[] = {
            {病历资料库::总金额, [&](VisitRecord &v) { v.总金额 = huge; }},
            {病历资料库::医改价总金额, [&](VisitRecord &v) { v.医改价总金额 = huge; }},
            {病历资料库::欠费, [&](VisitRecord &v) { v.欠费 = huge; }},
            {病历资料库::处方(1, 5), [&](VisitRecord &v) { v.prescription[0][4] = huge; }},
            {病历资料库::处方(1, 9), [&](VisitRecord &v) { v.prescription[0][8] = "1e14"; }},
        };
        // Every round starts from a new valid visit, so the figure just changed is the only reason
        // for the refusal.
        for (const auto &[field, make] : cases) {
            VisitRecord v = StoredVisit("1", 1);
            make(v);
            QString error;
            QVERIFY(!Tables::AppendVisit(fx.Db(), v, &error));
            QVERIFY2(error.contains(field) && error.contains("超出金额范围"), qPrintable(error));
        }
        QCOMPARE(fx.Count("病历资料库"), 0);
        VisitRecord v = StoredVisit("1", 1);
        // Thirteen digits before the point and two after it: the largest amount in whole cents
        // that still fits, and it must be accepted.
        v.总金额 = QStringLiteral("9999999999999.99");
        QVERIFY(Tables::AppendVisit(fx.Db(), v, nullptr));
    }

    void appendThatCannotWriteFails()
    {
        DatabaseFixture fx;
        // Here the visit's values are acceptable and the database refuses the insert, so the error
        // must carry the trigger's text.
        fx.Exec("CREATE TRIGGER stop BEFORE INSERT ON 病历资料库 BEGIN SELECT RAISE(ABORT,'full disk'); END;");
        QString error;
        QVERIFY(!Tables::AppendVisit(fx.Db(), StoredVisit("1", 14), &error));
        QVERIFY(error.contains("full disk"));
    }

    void patientVisitsNewestFirst()
    {
        DatabaseFixture fx;
        // Visits 3 and 8 belong to patient 5. The last row's patient ID is literally 5' or '1'='1,
        // its quotes doubled for the SQL literal.
        fx.Exec("insert into 病历资料库 (门诊号, 患者ID, 姓名, 就诊日期, 临床诊断, 欠费) values "
                "(3, '5', '张三', '2014-03-07', '感冒', 1.5), (8, '5', '张三', '2014-04-01', '咳嗽', NULL),"
                "(4, '6', '李四', '2014-03-08', '头痛', 2), (5, '5'' or ''1''=''1', 'x', NULL, NULL, NULL)");
        QList<VisitRecord> visits;
        QVERIFY(Tables::ListPatientVisits(fx.Db(), "5", &visits, nullptr));
        QCOMPARE(visits.size(), 2);
        QCOMPARE(visits[0].门诊号, QStringLiteral("8"));
        QCOMPARE(visits[1].临床诊断, QStringLiteral("感冒"));
        QCOMPARE(visits[1].欠费, QStringLiteral("1.5"));
        // Spliced into the statement, this ID would match all four rows. Taken as a value it finds
        // the one row that holds it. The size of 1 also shows that the call replaces the earlier
        // contents of the list instead of adding to them.
        QVERIFY(Tables::ListPatientVisits(fx.Db(), "5' or '1'='1", &visits, nullptr));
        QCOMPARE(visits.size(), 1);
        QCOMPARE(visits[0].门诊号, QStringLiteral("5"));
    }
};

// Compares the statements character for character. The blanks around the conditions differ between
// the check box combinations and are part of what is compared, so tidying them in the builder
// makes this test fail.
void TestVisits::queryStatements()
{
    // The blank in the name becomes a wildcard in the statement, giving '%张%三%'. The empty sex
    // gives '%%'.
    VisitQueryFilter f{QStringLiteral("张 三"), QString(), YearStart, YearEnd, false, false};
    const QString head = QStringLiteral("select * from 病历资料库 where 姓名&姓名简码 like'%张%三%'and 性别 like'%%'");
    // With "show all" nothing of the filter reaches the statement, not even the dates.
    QCOMPARE(Tables::VisitQueryStatement(true, f), QStringLiteral("select * from 病历资料库  order by 门诊号 desc"));
    QCOMPARE(Tables::VisitQueryStatement(false, f),
             head + QStringLiteral("and 就诊日期 BETWEEN #2014-01-01# and #2014-12-31# order by 门诊号 desc"));
    f.withArrears = true;
    QCOMPARE(
        Tables::VisitQueryStatement(false, f),
        head + QStringLiteral("and 欠费 > 0 and 就诊日期 BETWEEN #2014-01-01# and #2014-12-31# order by 门诊号 desc"));
    // Both boxes are set now. The two pressures are joined by "or" inside parentheses, since
    // without them the conditions that follow would bind to the diastolic half alone.
    f.highBloodPressure = true;
    QCOMPARE(Tables::VisitQueryStatement(false, f),
             head + QStringLiteral("and (收缩压 > 140 or 舒张压 > 90 )  and 欠费 > 0and 就诊日期 BETWEEN #2014-01-01# "
                                   "and #2014-12-31#  order by 门诊号 desc"));
    f.withArrears = false;
    QCOMPARE(Tables::VisitQueryStatement(false, f),
             head + QStringLiteral(" and (收缩压 > 140 or 舒张压 > 90 )  and 就诊日期 BETWEEN #2014-01-01# and "
                                   "#2014-12-31#  order by 门诊号 desc"));
}

void TestVisits::queryFilters_data()
{
    // The names and types here must agree with the QFETCH lines in queryFilters, and each row must
    // stream its values in this order.
    QTest::addColumn<bool>("showAll");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("sex");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<bool>("withArrears");
    QTest::addColumn<bool>("highBloodPressure");
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QStringList>("totals"); // count, fees, reform fees, arrears

    const QString none;
    // Every visit costs 12.50 (reform 10.00); arrears 10, 0, -5, 20 and none: negatives and none count too.
    QTest::newRow("the year, both end days") << false << none << none << YearStart << false << false
                                             << QStringList{"3", "2", "1"} << QStringList{"3", "37.5", "30", "5"};
    // These filters together match no visit: 王五 is the only name with 王, and his arrears are below
    // zero. All five rows therefore prove that the filters are ignored. The arrears are 10 + 0 - 5
    // + 20 = 25; visit 5 adds nothing but is counted.
    QTest::newRow("show all ignores the filters")
        << true << QStringLiteral("王") << QStringLiteral("女") << YearStart << true << true
        << QStringList{"5", "4", "3", "2", "1"} << QStringList{"5", "62.5", "50", "25"};
    // Visit 2 with 0 and visit 3 with -5 fall out. Visit 4 owes 20 but lies before the year.
    QTest::newRow("arrears above zero only") << false << none << none << YearStart << true << false << QStringList{"1"}
                                             << QStringList{"1", "12.5", "10", "10"};
    // Each of the two exceeds just one limit, so either reading alone is enough. Visit 3, on both
    // limits, stays out.
    QTest::newRow("141/90 and 140/91, not 140/90") << false << none << none << YearStart << false << true
                                                   << QStringList{"2", "1"} << QStringList{"2", "25", "20", "10"};
    QTest::newRow("both boxes") << false << none << none << YearStart << true << true << QStringList{"1"}
                                << QStringList{"1", "12.5", "10", "10"};
    // The pattern is matched against name and initials joined, so lower case "zs" finds 张三 through
    // the stored ZS.
    QTest::newRow("initials, any case") << false << QStringLiteral("zs") << none << YearStart << false << false
                                        << QStringList{"1"} << QStringList{"1", "12.5", "10", "10"};
    // The blank stands for any characters between the two words, so 张小明 matches. The start date
    // moves back to 2013 to let visit 4 into the range.
    QTest::newRow("two words with a blank") << false << QStringLiteral("张 明") << none << QDate(2013, 1, 1) << false
                                            << false << QStringList{"4"} << QStringList{"1", "12.5", "10", "20"};
    // Visit 5 has the same sex but is dated 2015. The arrears read "0" and not empty, because
    // visit 2 did add a figure, namely zero.
    QTest::newRow("sex") << false << none << QStringLiteral("女") << YearStart << false << false << QStringList{"2"}
                         << QStringList{"1", "12.5", "10", "0"};
    // Nothing listed: the sums are empty texts.
    QTest::newRow("an apostrophe finds nothing") << false << QStringLiteral("张'") << none << YearStart << false
                                                 << false << QStringList{} << QStringList{"0", "", "", ""};
}

void TestVisits::queryFilters()
{
    QFETCH(bool, showAll);
    QFETCH(QString, name);
    QFETCH(QString, sex);
    QFETCH(QDate, from);
    QFETCH(bool, withArrears);
    QFETCH(bool, highBloodPressure);
    QFETCH(QStringList, numbers);
    QFETCH(QStringList, totals);

    DatabaseFixture db;
    AddQueryVisits(db);
    ListQuery list;
    VisitQuerySums sums;
    QString error;
    // The end of the range is YearEnd in every row; only its start varies.
    const VisitQueryFilter filter{name, sex, from, YearEnd, withArrears, highBloodPressure};
    QVERIFY2(Tables::OpenVisitQueryList(db.Db(), showAll, filter, &list, &sums, &error), qPrintable(error));
    QCOMPARE(Numbers(list), numbers);
    // The sums filled in by OpenVisitQueryList are the keys by which TotalTexts picks each figure,
    // here in the order fees, reform fees, arrears.
    QCOMPARE(TotalTexts(list, {sums.fees, sums.reformFees, sums.arrears}), totals);
    // The statement that defines the list lists the same.
    QCOMPARE(StatementNumbers(db, Tables::VisitQueryStatement(showAll, filter)), numbers);
}

// As with the visit query, the text is compared exactly, including the blanks inside the second
// date's # marks.
void TestVisits::ledgerStatements()
{
    ArrearsLedgerFilter f{QString(), YearStart, YearEnd, false, false};
    const QString head = QStringLiteral("select * from 病历资料库 where 姓名&姓名简码 like'%%'");
    QCOMPARE(Tables::ArrearsLedgerStatement(true, f),
             QStringLiteral("select * from 病历资料库 where  欠费 > 0 or 还款金额 > 0 order by 门诊号 desc"));
    // With neither box set, arrears or a repayment will do. The parentheses keep the name and date
    // conditions applied to both halves of the "or".
    QCOMPARE(Tables::ArrearsLedgerStatement(false, f),
             head + QStringLiteral("and( 欠费 > 0 or 还款金额 > 0) and 就诊日期 between #2014-01-01# and  # "
                                   "2014-12-31# order by 门诊号 desc"));
    f.withArrears = true;
    QCOMPARE(Tables::ArrearsLedgerStatement(false, f),
             head + QStringLiteral(
                        "and 欠费 > 0 and 就诊日期 between #2014-01-01# and  # 2014-12-31# order by 门诊号 desc"));
    f.withArrears = false;
    f.repaid = true;
    QCOMPARE(Tables::ArrearsLedgerStatement(false, f),
             head + QStringLiteral(
                        "and 还款金额 > 0 and 就诊日期 between #2014-01-01# and  # 2014-12-31#  order by 门诊号 desc"));
}

void TestVisits::ledgerFilters_data()
{
    QTest::addColumn<bool>("showAll");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("withArrears");
    QTest::addColumn<bool>("repaid");
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QStringList>("totals"); // count, arrears, repaid

    // Arrears 30, 0 repaid 10, 5.005 repaid 5, none, 8 (last year): a sum no visit added to is empty.
    QTest::newRow("arrears or a repayment, this year")
        << false << QString() << false << false << QStringList{"3", "2", "1"} << QStringList{"3", "35.01", "15"};
    // Visit 2 owes 0 and has repaid 10, so it leaves the list. Visit 3's 5.005 enters the sum as
    // 5.01, giving 30 + 5.01 = 35.01.
    QTest::newRow("with arrears drops the repaid in full")
        << false << QString() << true << false << QStringList{"3", "1"} << QStringList{"2", "35.01", "5"};
    // Visit 1 has no repayment. Visit 2 adds 10 and visit 3 adds 5 to the repaid sum, while the
    // arrears come from visit 3 alone.
    QTest::newRow("repaid") << false << QString() << false << true << QStringList{"3", "2"}
                            << QStringList{"2", "5.01", "15"};
    // Name, box and dates are ignored, so visit 5 of 2013 joins with its 8: 30 + 5.01 + 8 = 43.01.
    // Visit 4 still stays out, having neither arrears nor a repayment.
    QTest::newRow("show all, any date") << true << QStringLiteral("nobody") << true << false
                                        << QStringList{"5", "3", "2", "1"} << QStringList{"4", "43.01", "15"};
    // The arrears sum is empty although visit 2 stores 0: in this ledger a zero does not count as
    // an added figure, whereas the visit query shows "0" for the same stored value.
    QTest::newRow("by initials") << false << QStringLiteral("LS") << false << false << QStringList{"2"}
                                 << QStringList{"1", "", "10"};
}

void TestVisits::ledgerFilters()
{
    QFETCH(bool, showAll);
    QFETCH(QString, name);
    QFETCH(bool, withArrears);
    QFETCH(bool, repaid);
    QFETCH(QStringList, numbers);
    QFETCH(QStringList, totals);

    DatabaseFixture db;
    VisitRow v = Visit(1, QStringLiteral("2014-01-01"), QStringLiteral("张三"), QStringLiteral("30"));
    AddVisitRow(db, v);
    // Assigning a whole new row also resets the repaid field, so a repayment set for one visit
    // does not carry over to the next.
    v = Visit(2, QStringLiteral("2014-05-01"), QStringLiteral("李四"), QStringLiteral("0"));
    v.repaid = QStringLiteral("10");
    AddVisitRow(db, v);
    v = Visit(3, QStringLiteral("2014-12-31"), QStringLiteral("王五"), QStringLiteral("5.005"));
    v.repaid = QStringLiteral("5");
    AddVisitRow(db, v);
    AddVisitRow(db, Visit(4, QStringLiteral("2014-06-01"), QStringLiteral("赵六"), QStringLiteral("null")));
    AddVisitRow(db, Visit(5, QStringLiteral("2013-06-01"), QStringLiteral("钱七"), QStringLiteral("8")));

    ListQuery list;
    ArrearsLedgerSums sums;
    QString error;
    const ArrearsLedgerFilter filter{name, YearStart, YearEnd, withArrears, repaid};
    QVERIFY2(Tables::OpenArrearsLedgerList(db.Db(), showAll, filter, &list, &sums, &error), qPrintable(error));
    QCOMPARE(Numbers(list), numbers);
    QCOMPARE(TotalTexts(list, {sums.arrears, sums.repaid}), totals);
    // The opened list and the statement must agree on both the rows and their order.
    QCOMPARE(StatementNumbers(db, Tables::ArrearsLedgerStatement(showAll, filter)), numbers);
}

// Read through the search index, the count and sums are those of the one statement over the rows, also of rows
// without a visit date or with an empty one.
void TestVisits::sumsThroughTheIndexAreThoseOfTheStatement()
{
    DatabaseFixture db;
    VisitRow v = Visit(1, QStringLiteral("2014-01-01"), QStringLiteral("张三"), QStringLiteral("30"));
    AddVisitRow(db, v);
    v = Visit(2, QStringLiteral("2014-05-01"), QStringLiteral("李四"), QStringLiteral("0"));
    v.repaid = QStringLiteral("10");
    AddVisitRow(db, v);
    AddVisitRow(db, Visit(3, QStringLiteral("2014-06-01"), QStringLiteral("王五"), QStringLiteral("2.5")));
    AddVisitRow(db, Visit(4, QStringLiteral("2014-06-02"), QStringLiteral("赵六"), QStringLiteral("7")));
    v = Visit(5, QStringLiteral("2014-06-03"), QStringLiteral("钱七"), QStringLiteral("1.25"));
    v.repaid = QStringLiteral("4");
    AddVisitRow(db, v);
    // Leaves only visits 1 and 2 with a date. An index read that passed over missing or empty
    // dates would count 2 instead of 5.
    db.Exec(QStringLiteral("update 病历资料库 set 就诊日期 = null where 门诊号 in (3, 5)"));
    db.Exec(QStringLiteral("update 病历资料库 set 就诊日期 = '' where 门诊号 = 4"));

    // The figures of the one statement, in cents, as its columns give them.
    const auto figures = [&](const QString &statement, int columns) {
        QStringList texts;
        RecordSet rs(db.Db());
        if (!rs.Open(statement))
            QTest::qFail(qPrintable(rs.LastError()), __FILE__, __LINE__);
        // Columns are read from number 1, the count, up to the last figure asked for.
        for (int c = 1; c <= columns; ++c)
            texts << rs.ReadText(c);
        return texts;
    };
    // Takes the sums in the order the list holds them, and in cents, so that they can be compared
    // directly with the statement's columns.
    const auto throughIndex = [&](const ListQuery &list) {
        ListTotals totals;
        QString error;
        if (!list.ReadTotals(db.Db(), &totals, &error))
            QTest::qFail(qPrintable(error), __FILE__, __LINE__);
        QStringList texts = {QString::number(totals.count)};
        for (const MoneySum &sum : totals.sums)
            texts << QString::number(sum.Total().Cents());
        return texts;
    };
    const VisitQueryFilter all{QString(), QString(), YearStart, YearEnd, false, false};
    ListQuery visits;
    VisitQuerySums visitSums;
    QString error;
    QVERIFY2(Tables::OpenVisitQueryList(db.Db(), true, all, &visits, &visitSums, &error), qPrintable(error));
    // The totals are read by two statements, where TotalsStatement gives one. SQLite's INDEXED BY
    // makes a statement fail if the named index cannot be used, so it does not quietly fall back
    // to scanning the table.
    QCOMPARE(visits.TotalsStatements().size(), 2);
    QVERIFY(visits.TotalsStatements().first().contains(QStringLiteral("indexed by")));
    // Five visits at 12.50 and 10.00 make 6250 and 5000 cents. The arrears are 3000 + 0 + 250 +
    // 700 + 125 = 4075.
    QCOMPARE(throughIndex(visits), (QStringList{"5", "6250", "5000", "4075"}));
    QCOMPARE(figures(visits.TotalsStatement(), 4), throughIndex(visits));

    ListQuery ledger;
    ArrearsLedgerSums ledgerSums;
    const ArrearsLedgerFilter everyone{QString(), YearStart, YearEnd, false, false};
    QVERIFY2(Tables::OpenArrearsLedgerList(db.Db(), true, everyone, &ledger, &ledgerSums, &error), qPrintable(error));
    QCOMPARE(ledger.TotalsStatements().size(), 2);
    // The repayments of 10 and 4 make 1400 cents. Visit 2 is listed for its repayment, although it
    // owes nothing.
    QCOMPARE(throughIndex(ledger), (QStringList{"5", "4075", "1400"}));
    // The five columns are the count, the arrears, their MONEYCOUNT, the repayments and their
    // MONEYCOUNT.
    QStringList single = figures(ledger.TotalsStatement(), 5);
    // MONEYCOUNT's columns, beside each sum, are not figures of the totals.
    single.removeAt(4);
    // The higher index had to go first. Removing 2 before 4 would have moved the last column to
    // index 3.
    single.removeAt(2);
    QCOMPARE(single, throughIndex(ledger));
}

void TestVisits::listRowFields()
{
    DatabaseFixture db;
    // Only these fields are set here. The other texts expected below, such as the age, address and
    // diagnosis, are what the row helpers fill in by default.
    VisitRow v = Visit(9, QStringLiteral("2014-02-03"), QStringLiteral("周八"), QStringLiteral("19.9"));
    v.repaid = QStringLiteral("10.1");
    v.repaidTime = QStringLiteral("2014-02-04 09:05:02");
    AddVisitRow(db, v);
    ListQuery query, ledger;
    VisitQuerySums querySums;
    ArrearsLedgerSums ledgerSums;
    QVERIFY(Tables::OpenVisitQueryList(db.Db(), true, {}, &query, &querySums, nullptr));
    // Fixes the order of the columns as well as their texts. The fees keep two decimals, while the
    // arrears appear as stored, "19.9".
    QCOMPARE(ListRows(query),
             (QList<QStringList>{{"周八", "男", "45", "2014-02-03", "急性咽炎", "12.50", "10.00", "19.9", "9"}}));
    QVERIFY(Tables::OpenArrearsLedgerList(db.Db(), true, {}, &ledger, &ledgerSums, nullptr));
    QCOMPARE(ListRows(ledger), (QList<QStringList>{{"周八", "男", "45", "东街12号", "9", "2014-02-03", "12.50", "19.9",
                                                    "10.1", "2014-02-04 09:05:02", "急性咽炎", "7"}}));
}

void TestVisits::findVisit()
{
    DatabaseFixture db;
    VisitRow v = Visit(4, QStringLiteral("2014-03-07"), QStringLiteral("张三"), QStringLiteral("3.5"));
    // The second line has no specification, which gives an empty cell in the middle of a filled
    // line for the check of 处方(2, 2).
    v.lines = {VisitLine(QStringLiteral("阿莫西林"), QStringLiteral("0.25g*24"), QStringLiteral("2"),
                         QStringLiteral("盒"), QStringLiteral("口服")),
               VisitLine(QStringLiteral("布洛芬"), QString(), QStringLiteral("1"), QStringLiteral("瓶"),
                         QStringLiteral("外用"))};
    AddVisitRow(db, v);

    VisitRecord visit;
    bool found = false;
    QString error;
    QVERIFY(Tables::FindVisit(db.Db(), QStringLiteral("4"), &visit, &found, &error));
    QVERIFY(found);
    QCOMPARE(visit.门诊号, QStringLiteral("4"));
    QCOMPARE(visit.姓名简码, QStringLiteral("ZS"));
    QCOMPARE(visit.收缩压, QStringLiteral("120"));
    QCOMPARE(visit.欠费, QStringLiteral("3.5"));
    QCOMPARE(visit.行数, QStringLiteral("4"));
    QCOMPARE(visit.处方(1, 1), QStringLiteral("阿莫西林"));
    QCOMPARE(visit.处方(1, 10), QStringLiteral("12"));
    QCOMPARE(visit.处方(2, 7), QStringLiteral("外用"));
    QVERIFY(visit.处方(2, 2).isEmpty());
    // Reading a cell of a line the visit does not have gives an empty text, not an error.
    QVERIFY(visit.处方(14, 10).isEmpty());

    // A visit that is not there is no failure: the call succeeds and found is false. The record
    // still holds visit 4 from the call before, so the empty name shows that it was cleared. The
    // last text would find visit 4 if it were run as SQL.
    for (const QString &missing : {QStringLiteral("5"), QString(), QStringLiteral("4 or 1=1")}) {
        QVERIFY(Tables::FindVisit(db.Db(), missing, &visit, &found, &error));
        QVERIFY2(!found, qPrintable(missing));
        QVERIFY(visit.姓名.isEmpty());
    }
}

void TestVisits::repaymentInCents_data()
{
    QTest::addColumn<QString>("arrears"); // as stored, an SQL literal
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("left");
    // Worked in cents, 3000 - 1010 = 1990, which is stored as 19.9 without a trailing zero.
    QTest::newRow("30 less 10.1") << "30"
                                  << "10.1" << true << "19.9";
    QTest::newRow("10.00 less 9.99") << "10.00"
                                     << "9.99" << true << "0.01";
    // Subtracting these as binary fractions leaves about 0.0100000000093. In cents the result is
    // exactly 1.
    QTest::newRow("1000000.00 less 999999.99") << "1000000.00"
                                               << "999999.99" << true << "0.01";
    QTest::newRow("all of it") << "14.9"
                               << "14.9" << true << "0";
    // What an older build stored with a fraction of a cent counts as its cent.
    QTest::newRow("an old real's cent") << "0.00999999999999979"
                                        << "0.01" << true << "0";
    // Too large an amount changes nothing, so the expected remainder is the original figure.
    QTest::newRow("below the amount") << "3"
                                      << "4" << false << "3";
    // This rounds to 0 cents, so even one cent is more than is owed. The stored fraction must stay
    // as it is, not be tidied to 0.
    QTest::newRow("a fraction of a cent owes no cent") << "4.99999999736822e-08"
                                                       << "0.01" << false << "4.99999999736822e-08";
    QTest::newRow("no arrears") << "null"
                                << "1" << false << "";
    // Arrears an earlier build stored with three decimals: the figure the windows show is the figure the guard
    // reads and the figure taken off, so that repaying all of it leaves 0 and no cent is lost or refused.
    QTest::newRow("9.995, all of the 10.00 shown") << "9.995"
                                                   << "10" << true << "0";
    // 9.995 counts as 1000 cents, and 1000 - 999 leaves 1.
    QTest::newRow("9.995 less 9.99") << "9.995"
                                     << "9.99" << true << "0.01";
    // 1001 cents against 1000 is refused, and the refusal does not rewrite the stored 9.995 as 10.
    QTest::newRow("9.995, a cent over the 10.00 shown") << "9.995"
                                                        << "10.01" << false << "9.995";
    // The nearest binary value to 1.005 lies slightly below it, so rounding that value directly
    // would give 1.00. The decimal text has to be rounded to reach 1.01; 0.285 and 2.675 below are
    // of the same kind.
    QTest::newRow("1.005, all of the 1.01 shown") << "1.005"
                                                  << "1.01" << true << "0";
    QTest::newRow("0.285, all of the 0.29 shown") << "0.285"
                                                  << "0.29" << true << "0";
    QTest::newRow("2.675, all of the 2.68 shown") << "2.675"
                                                  << "2.68" << true << "0";
    QTest::newRow("0.015, all of the 0.02 shown") << "0.015"
                                                  << "0.02" << true << "0";
    // The half cent is rounded up before the subtraction: 123456789.13 less 123456789 leaves 0.13.
    QTest::newRow("123456789.125 less 123456789") << "123456789.125"
                                                  << "123456789" << true << "0.13";
    // The inner quotes belong to the SQL literal, so the arrears are inserted as text and must
    // give the same result as the number.
    QTest::newRow("as text, all of it") << "'9.995'"
                                        << "10" << true << "0";
}

void TestVisits::repaymentInCents()
{
    QFETCH(QString, arrears);
    QFETCH(QString, amount);
    QFETCH(bool, stored);
    QFETCH(QString, left);
    DatabaseFixture db;
    AddVisitRow(db, Visit(1, QStringLiteral("2014-03-07"), QStringLiteral("张三"), arrears));
    RepaymentOutcome outcome;
    QString error;
    // The call returns true for refused amounts too. Only the outcome tells a stored repayment
    // from one above the arrears, so a caller has to look at both.
    QVERIFY2(Tables::RepayVisit(db.Db(), QStringLiteral("1"), Amount(amount),
                                QDateTime(QDate(2014, 3, 8), QTime(9, 5, 2)), &outcome, &error),
             qPrintable(error));
    QCOMPARE(outcome, stored ? RepaymentOutcome::Stored : RepaymentOutcome::ArrearsBelowAmount);
    // After a refusal the amount and time fields must still be empty, hence the bare "||" behind
    // the old arrears.
    QCOMPARE(db.Value(RepaidFields),
             stored ? left + QLatin1Char('|') + amount + QStringLiteral("|2014-03-08 09:05:02") : left + "||");
}

// Stored arrears that are no amount are not repaid, and the user is told which visit and why.
void TestVisits::repaymentOfArrearsThatAreNoAmount_data()
{
    QTest::addColumn<QString>("arrears"); // as stored, an SQL literal
    QTest::addColumn<QString>("reason");
    // The message writes the figure out in full digits, not in exponent form.
    QTest::newRow("1e20") << "1e20"
                          << "门诊号1的欠费“100000000000000000000”无法读作金额（超出金额范围）";
    QTest::newRow("99999999999999999") << "99999999999999999"
                                       << "门诊号1的欠费“99999999999999999”无法读作金额（超出金额范围）";
    // A text with two points is no number at all, so the reason differs from that of the two
    // figures out of range above.
    QTest::newRow("no number") << "'1.2.3'"
                               << "门诊号1的欠费“1.2.3”无法读作金额（不是数字）";
}

void TestVisits::repaymentOfArrearsThatAreNoAmount()
{
    QFETCH(QString, arrears);
    QFETCH(QString, reason);
    DatabaseFixture db;
    AddVisitRow(db, Visit(1, QStringLiteral("2014-03-07"), QStringLiteral("张三"), arrears));
    // Read from the database rather than built from the literal, because SQLite may print a number
    // such as 1e20 differently from how it was typed.
    const QString before = db.Value(RepaidFields);
    RepaymentOutcome outcome;
    QString error;
    QVERIFY(
        !Tables::RepayVisit(db.Db(), QStringLiteral("1"), Amount("1"), QDateTime::currentDateTime(), &outcome, &error));
    // The whole message is compared: visit number, stored figure and reason.
    QCOMPARE(error, reason);
    QCOMPARE(db.Value(RepaidFields), before);
}

void TestVisits::repayments()
{
    DatabaseFixture db;
    AddVisitRow(db, Visit(1, QStringLiteral("2014-03-07"), QStringLiteral("张三"), QStringLiteral("30")));
    AddVisitRow(db, Visit(2, QStringLiteral("2014-03-07"), QStringLiteral("李四"), QStringLiteral("8")));
    const QDateTime first(QDate(2014, 3, 8), QTime(9, 5, 2));
    RepaymentOutcome outcome;
    QString error;
    QVERIFY2(Tables::RepayVisit(db.Db(), QStringLiteral("1"), Amount("10.1"), first, &outcome, &error),
             qPrintable(error));
    // A later repayment replaces the amount and the time.
    QVERIFY(Tables::RepayVisit(db.Db(), QStringLiteral("1"), Amount("5"), first.addDays(1), &outcome, &error));
    // 30 - 10.1 - 5 = 14.9: the second repayment comes off what the first one left, while the
    // recorded amount is only the latest, 5.
    QCOMPARE(outcome, RepaymentOutcome::Stored);
    QCOMPARE(db.Value("select 欠费 || '|' || 还款金额 || '|' || 还款时间 from 病历资料库 where 门诊号 = 1"),
             QStringLiteral("14.9|5|2014-03-09 09:05:02"));
    // In SQLite a text sorts above every number, so arrears kept as text could pass a "> 0"
    // condition even when nothing is owed.
    QCOMPARE(db.Value("select typeof(欠费) from 病历资料库 where 门诊号 = 1"), QStringLiteral("real"));
    // Paid in full: no arrears left, so the lists no longer count it.
    QVERIFY(Tables::RepayVisit(db.Db(), QStringLiteral("1"), Amount("14.90"), first, &outcome, &error));
    // Visit 2, with its 8, is the one left owing. Its arrears are checked next to show that
    // repaying visit 1 did not touch them.
    QCOMPARE(db.Value("select count(*) from 病历资料库 where 欠费 > 0"), QStringLiteral("1"));
    QCOMPARE(db.Value("select 欠费 from 病历资料库 where 门诊号 = 2"), QStringLiteral("8"));

    // Unlike an amount that is too large, a visit number that does not exist makes the call itself
    // fail.
    QVERIFY(!Tables::RepayVisit(db.Db(), QStringLiteral("3"), Amount("1"), first, &outcome, &error));
    QVERIFY(error.contains(QStringLiteral("不存在")));
    QVERIFY(!Tables::RepayVisit(db.Db(), QString(), Amount("1"), first, &outcome, &error));
    // Neither zero nor a negative amount is a repayment; taking off -5 would raise the arrears
    // from 8 to 13.
    for (const QString &nothing : {QStringLiteral("0"), QStringLiteral("-5")}) {
        // Cleared so that the message checked below must come from this call and not from an
        // earlier refusal.
        error.clear();
        QVERIFY(!Tables::RepayVisit(db.Db(), QStringLiteral("2"), Amount(nothing), first, &outcome, &error));
        QVERIFY2(error.contains(QStringLiteral("大于零")), qPrintable(error));
    }
    QCOMPARE(db.Value("select 欠费 from 病历资料库 where 门诊号 = 2"), QStringLiteral("8"));
}

// Two programs sharing the file each take their amount off what is stored, not off what they were shown.
void TestVisits::twoConnectionsRepayTheSameVisit()
{
    DatabaseFixture db;
    AddVisitRow(db, Visit(1, QStringLiteral("2014-03-07"), QStringLiteral("张三"), QStringLiteral("1000000")));
    // A second connection to the same file stands in for another running program.
    Database other;
    QVERIFY(other.Connect(db.Path(), Session().databasePassword));
    RepaymentOutcome outcome;
    QString error;
    QVERIFY(
        Tables::RepayVisit(db.Db(), QStringLiteral("1"), Amount("4"), QDateTime::currentDateTime(), &outcome, &error));
    QVERIFY2(
        Tables::RepayVisit(other, QStringLiteral("1"), Amount("4"), QDateTime::currentDateTime(), &outcome, &error),
        qPrintable(error));
    QCOMPARE(outcome, RepaymentOutcome::Stored);
    // 1000000 - 4 - 4 = 999992. Had the second connection worked from the figure before the first
    // repayment, 999996 would be stored.
    QCOMPARE(db.Value("select 欠费 from 病历资料库"), QStringLiteral("999992"));
    // More than is stored now is refused, whatever either was shown.
    QVERIFY(Tables::RepayVisit(other, QStringLiteral("1"), Amount("999996"), QDateTime::currentDateTime(), &outcome,
                               &error));
    // 999996 is what remained after the first repayment alone, so it is 4 more than is owed now.
    // The call succeeds, the outcome is a refusal, and the recorded repayment stays 4.
    QCOMPARE(outcome, RepaymentOutcome::ArrearsBelowAmount);
    QCOMPARE(db.Value("select 欠费 || '|' || 还款金额 from 病历资料库"), QStringLiteral("999992|4"));
}

void TestVisits::refusedRepaymentLeavesTheVisit()
{
    DatabaseFixture db;
    AddVisitRow(db, Visit(1, QStringLiteral("2014-03-07"), QStringLiteral("张三"), QStringLiteral("30")));
    // The arrears would cover the amount, so it is the database that refuses the update. That
    // makes the call fail, with no outcome to rely on.
    db.Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON 病历资料库 BEGIN SELECT RAISE(ABORT,'只读'); END;"));
    RepaymentOutcome outcome;
    QString error;
    QVERIFY(!Tables::RepayVisit(db.Db(), QStringLiteral("1"), Amount("10"), QDateTime::currentDateTime(), &outcome,
                                &error));
    QVERIFY2(error.contains(QStringLiteral("只读")), qPrintable(error));
    // The arrears, amount and time are all as before, so no part of the repayment remained.
    QCOMPARE(db.Value(RepaidFields), QStringLiteral("30||"));
}

void TestVisits::deleteVisit()
{
    DatabaseFixture db;
    AddVisitRow(db, Visit(1, QStringLiteral("2014-03-07"), QStringLiteral("张三"), QStringLiteral("null")));
    AddVisitRow(db, Visit(2, QStringLiteral("2014-03-08"), QStringLiteral("李四"), QStringLiteral("null")));
    QString error;
    QVERIFY2(Tables::DeleteVisit(db.Db(), QStringLiteral("1"), &error), qPrintable(error));
    QCOMPARE(db.Value("select group_concat(门诊号) from 病历资料库"), QStringLiteral("2"));
    // Run as part of the SQL this would delete the remaining visit. It is refused, and the count
    // stays 1.
    QVERIFY(!Tables::DeleteVisit(db.Db(), QStringLiteral("2 or 1=1"), &error));
    QCOMPARE(db.Count(QStringLiteral("病历资料库")), 1);

    // Created only now, because it would have blocked the successful delete above as well.
    db.Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON 病历资料库 BEGIN SELECT RAISE(ABORT,'只读'); END;"));
    QVERIFY(!Tables::DeleteVisit(db.Db(), QStringLiteral("2"), &error));
    QVERIFY2(error.contains(QStringLiteral("只读")), qPrintable(error));
    QCOMPARE(db.Count(QStringLiteral("病历资料库")), 1);
}

void TestVisits::failingReadsAreFailures()
{
    DatabaseFixture db;
    AddVisitRow(db, Visit(1, QStringLiteral("2014-03-07"), QStringLiteral("张三"), QStringLiteral("30")));
    // Connected before the table is renamed, so the failure comes from the reads and not from
    // opening the database.
    Database other;
    QVERIFY(other.Connect(db.Path(), Session().databasePassword));
    // Takes the table away from under the second connection, so that each of the three reads below
    // has to report an error instead of an empty result.
    db.Exec(QStringLiteral("ALTER TABLE 病历资料库 RENAME TO 病历资料库_gone"));

    ListQuery list;
    VisitQuerySums querySums;
    ArrearsLedgerSums ledgerSums;
    QString error;
    QVERIFY(!Tables::OpenVisitQueryList(other, true, {}, &list, &querySums, &error));
    QVERIFY(!error.isEmpty());
    // Without clearing it, the message of the first failed list would satisfy the next check.
    error.clear();
    QVERIFY(!Tables::OpenArrearsLedgerList(other, true, {}, &list, &ledgerSums, &error));
    QVERIFY(!error.isEmpty());
    VisitRecord visit;
    bool found = true;
    error.clear();
    // The call returns false here, whereas a visit that merely does not exist gives true with
    // found set to false. Callers can therefore tell "no such visit" from "could not read".
    QVERIFY(!Tables::FindVisit(other, QStringLiteral("1"), &visit, &found, &error));
    QVERIFY(!error.isEmpty());
}

// The class with Q_OBJECT is declared in a source file and not in a header, so its moc output has
// to be included here, after the class.
QST_TEST_MAIN(TestVisits)
#include "test_table_visits.moc"
