// What a record set reads and writes by field name and by position.

#include "db/recordset.h"
#include "support/dbfixture.h"
#include "support/testmain.h"

class TestRecordSetFields : public QObject
{
    Q_OBJECT

private slots:
    // A misspelt field is an error, not an empty text (release builds; debug builds assert).
    void fieldNotInTheResultFails()
    {
        DatabaseFixture fx;
        RecordSet rs(fx.Db());
        QVERIFY(rs.Open("select 用户名 from admin where 编号 = 1"));
        QCOMPARE(rs.ReadText("用户名"), QStringLiteral("管理员"));
        QVERIFY(rs.LastError().isEmpty());
#ifdef QT_NO_DEBUG
        QCOMPARE(rs.ReadText("用户"), QString());
        QVERIFY2(rs.LastError().contains("用户"), qPrintable(rs.LastError()));
        QCOMPARE(fx.Db().LastError(), rs.LastError());
        // A field the table has but the statement did not select is not in the result either.
        QVERIFY(rs.Open("select 用户名 from admin"));
        QCOMPARE(rs.ReadText("权限"), QString());
        QVERIFY(rs.LastError().contains("权限"));
#endif
    }

    // A long list of a wide table reads only the fields it shows: those read as before, the rows are all
    // there, a write still finds its row, and a field left out is an error, never an empty text.
    void keptFieldsReadAsBeforeAndOthersFail()
    {
        DatabaseFixture fx;
        RecordSet rs(fx.Db());
        QVERIFY(rs.Open("select * from admin order by 编号"));
        rs.KeepOnly({"编号", "用户名"});
        QCOMPARE(rs.RecordCount(), 3);
        QCOMPARE(rs.ReadText("用户名"), QStringLiteral("管理员"));
        QCOMPARE(rs.ReadInteger("编号"), 1);
        rs.MoveNext();
        QCOMPARE(rs.ReadText("用户名"), QStringLiteral("医生"));
        QVERIFY(rs.WriteText("权限", QStringLiteral("领导")));
        QVERIFY2(rs.Update(), qPrintable(rs.LastError()));
        QCOMPARE(fx.Value("select 权限 from admin where 编号 = 2"), QStringLiteral("领导"));
#ifdef QT_NO_DEBUG
        QCOMPARE(rs.ReadText("密码"), QString());
        QVERIFY2(rs.LastError().contains("密码"), qPrintable(rs.LastError()));
        QCOMPARE(rs.ReadText(3), QString());
        QVERIFY(!rs.LastError().isEmpty());
#endif
    }

    void setWithoutAResultReadsEmptyAndKeepsItsError()
    {
        DatabaseFixture fx;
        RecordSet rs(fx.Db());
        QVERIFY(!rs.Open("select * from no_such_table"));
        const QString error = rs.LastError();
        QVERIFY(!error.isEmpty());
        QCOMPARE(rs.ReadText("用户名"), QString());
        QCOMPARE(rs.LastError(), error);
    }

    // Position p is the p-th column of the result for a read and a write alike.
    void positionsCountTheResultsColumns()
    {
        DatabaseFixture fx;
        RecordSet rs(fx.Db());
        QVERIFY(rs.Open("select 门诊号, 处方2_3, 姓名 from 病历资料库"));
        QVERIFY(rs.AddNew());
        QVERIFY(rs.WriteText(1, "5"));
        QVERIFY(rs.WriteText(2, "cell"));
        QVERIFY(rs.WriteText(3, "张三"));
        QVERIFY(rs.Update());
        QCOMPARE(fx.Value("select 处方2_3 || 姓名 from 病历资料库 where 门诊号 = 5"), QStringLiteral("cell张三"));

        QVERIFY(rs.Open("select 门诊号, 处方2_3, 姓名 from 病历资料库 where 门诊号 = 5"));
        QCOMPARE(rs.ReadText(2), QStringLiteral("cell"));
        QVERIFY(rs.WriteText(2, "changed"));
        QVERIFY(rs.Update());
        QVERIFY(rs.Open("select 门诊号, 处方2_3, 姓名 from 病历资料库 where 门诊号 = 5"));
        QCOMPARE(rs.ReadText(2), QStringLiteral("changed"));
        QCOMPARE(rs.ReadText(3), QStringLiteral("张三"));
    }

    void positionPastTheResultFailsTheWrite()
    {
        DatabaseFixture fx;
        RecordSet rs(fx.Db());
        QVERIFY(rs.Open("select 门诊号, 姓名 from 病历资料库"));
        QVERIFY(rs.AddNew());
        QCOMPARE(rs.ReadText(3), QString());
        QVERIFY(!rs.WriteText(3, "x"));
        QVERIFY(!rs.WriteText(0, "x"));
        QVERIFY(rs.WriteText(1, "9"));
        // The failed write spoils the record: nothing is stored.
        QVERIFY(!rs.Update());
        QCOMPARE(fx.Count("病历资料库"), 0);
    }
};

QST_TEST_MAIN(TestRecordSetFields)
#include "test_recordsetfields.moc"
