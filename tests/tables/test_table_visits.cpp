// The visit register's table functions: the next number, a patient's visits, and a visit stored.

#include "db/recordset.h"
#include "support/dbfixture.h"
#include "support/testmain.h"
#include "tables/visits.h"

namespace {

VisitRecord Visit(const QString &number, int lines)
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
    v.行数 = QString::number(lines + 2);
    v.总金额 = "9.90";
    v.医改价总金额 = "8.10";
    v.欠费 = "3.1";
    for (int line = 1; line <= lines; ++line) {
        auto &cells = v.prescription.emplace_back();
        for (int cell = 1; cell <= 病历资料库::CellsPerLine; ++cell)
            cells[size_t(cell - 1)] = QStringLiteral("%1-%2").arg(line).arg(cell);
    }
    return v;
}

} // namespace

class TestVisits : public QObject
{
    Q_OBJECT

private slots:
    void nextVisitNumber()
    {
        DatabaseFixture fx;
        qint64 next = 0;
        QVERIFY(NextVisitNumber(fx.Db(), &next, nullptr));
        QCOMPARE(next, 1);
        fx.Exec("insert into 病历资料库 (门诊号) values (9), (120), (30)");
        QVERIFY(NextVisitNumber(fx.Db(), &next, nullptr));
        QCOMPARE(next, 121);
    }

    void appendStoresFieldsAndCellsByName()
    {
        DatabaseFixture fx;
        QString error;
        QVERIFY2(AppendVisit(fx.Db(), Visit("12", 2), &error), qPrintable(error));
        RecordSet rs(fx.Db());
        QVERIFY(rs.Open("select * from 病历资料库 where 门诊号 = 12"));
        QCOMPARE(rs.RecordCount(), 1);
        QCOMPARE(rs.ReadText(病历资料库::姓名), QStringLiteral("张三"));
        QCOMPARE(rs.ReadText(病历资料库::行数), QStringLiteral("4"));
        QCOMPARE(rs.ReadText(病历资料库::处方(1, 1)), QStringLiteral("1-1"));
        QCOMPARE(rs.ReadText(病历资料库::处方(2, 10)), QStringLiteral("2-10"));
        // Lines the visit does not have stay empty.
        QCOMPARE(rs.ReadText(病历资料库::处方(3, 1)), QString());
        QCOMPARE(fx.Value("select typeof(处方3_1) from 病历资料库"), QStringLiteral("null"));
    }

    // What the reception stores for a leader's visit: both totals and the arrears as typed.
    void appendStoresTheMoney()
    {
        DatabaseFixture fx;
        QVERIFY(AppendVisit(fx.Db(), Visit("1", 1), nullptr));
        QCOMPARE(fx.Value("select 总金额 from 病历资料库"), QStringLiteral("9.90"));
        QCOMPARE(fx.Value("select 医改价总金额 from 病历资料库"), QStringLiteral("8.10"));
        QCOMPARE(fx.Value("select 欠费 from 病历资料库"), QStringLiteral("3.1"));
    }

    void appendRefusesTextInANumberField()
    {
        DatabaseFixture fx;
        VisitRecord v = Visit("1", 1);
        v.收缩压 = "高";
        QString error;
        QVERIFY(!AppendVisit(fx.Db(), v, &error));
        QVERIFY2(error.contains("收缩压"), qPrintable(error));
        QCOMPARE(fx.Count("病历资料库"), 0);
    }

    void appendThatCannotWriteFails()
    {
        DatabaseFixture fx;
        fx.Exec("CREATE TRIGGER stop BEFORE INSERT ON 病历资料库 BEGIN SELECT RAISE(ABORT,'full disk'); END;");
        QString error;
        QVERIFY(!AppendVisit(fx.Db(), Visit("1", 14), &error));
        QVERIFY(error.contains("full disk"));
    }

    void patientVisitsNewestFirst()
    {
        DatabaseFixture fx;
        fx.Exec("insert into 病历资料库 (门诊号, 患者ID, 姓名, 就诊日期, 临床诊断, 欠费) values "
                "(3, '5', '张三', '2014-03-07', '感冒', 1.5), (8, '5', '张三', '2014-04-01', '咳嗽', NULL),"
                "(4, '6', '李四', '2014-03-08', '头痛', 2), (5, '5'' or ''1''=''1', 'x', NULL, NULL, NULL)");
        QList<VisitRecord> visits;
        QVERIFY(ListPatientVisits(fx.Db(), "5", &visits, nullptr));
        QCOMPARE(visits.size(), 2);
        QCOMPARE(visits[0].门诊号, QStringLiteral("8"));
        QCOMPARE(visits[1].临床诊断, QStringLiteral("感冒"));
        QCOMPARE(visits[1].欠费, QStringLiteral("1.5"));
        QVERIFY(ListPatientVisits(fx.Db(), "5' or '1'='1", &visits, nullptr));
        QCOMPARE(visits.size(), 1);
        QCOMPARE(visits[0].门诊号, QStringLiteral("5"));
    }
};

QST_TEST_MAIN(TestVisits)
#include "test_table_visits.moc"
