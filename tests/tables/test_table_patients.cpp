// The patient registry's table functions used by the reception.

#include "support/dbfixture.h"
#include "support/testmain.h"
#include "tables/patients.h"

class TestPatients : public QObject
{
    Q_OBJECT

private slots:
    void findByName()
    {
        DatabaseFixture fx;
        fx.Exec("insert into 患者资料库 (姓名, 性别, 年龄, 家庭住址, 参合证号) values "
                "('张三', '男', 40, '东村', 'C1'), ('张三', '女', 8, '西村', NULL), ('张三丰', '男', 90, NULL, NULL),"
                "('O''Neil', '男', 3, NULL, NULL)");
        QList<PatientRecord> found;
        QVERIFY(FindPatientsByName(fx.Db(), "张三", &found, nullptr));
        QCOMPARE(found.size(), 2);
        QCOMPARE(found[0].家庭住址, QStringLiteral("东村"));
        QCOMPARE(found[0].年龄, QStringLiteral("40"));
        QCOMPARE(found[1].性别, QStringLiteral("女"));
        QVERIFY(!found[0].ID.isEmpty());
        QVERIFY(FindPatientsByName(fx.Db(), "O'Neil", &found, nullptr));
        QCOMPARE(found.size(), 1);
        QVERIFY(FindPatientsByName(fx.Db(), "x' or '1'='1", &found, nullptr));
        QCOMPARE(found.size(), 0);
    }

    void appendAndLargestId()
    {
        DatabaseFixture fx;
        QString id;
        QVERIFY(LargestPatientId(fx.Db(), &id, nullptr));
        QCOMPARE(id, QString());
        PatientRecord p;
        p.姓名 = "李四";
        p.年龄 = "33";
        p.性别 = "女";
        p.参合证号 = "C9";
        p.家庭住址 = "南村";
        p.拼音简码 = "LS";
        p.电话 = "123";
        p.备注 = "not stored";
        QString error;
        QVERIFY2(AppendPatient(fx.Db(), p, &error), qPrintable(error));
        QVERIFY(AppendPatient(fx.Db(), p, nullptr));
        QVERIFY(LargestPatientId(fx.Db(), &id, nullptr));
        QCOMPARE(id, fx.Value("select max(ID) from 患者资料库"));
        QList<PatientRecord> found;
        QVERIFY(FindPatientsByName(fx.Db(), "李四", &found, nullptr));
        QCOMPARE(found.size(), 2);
        QCOMPARE(found[0].拼音简码, QStringLiteral("LS"));
        QCOMPARE(found[0].电话, QStringLiteral("123"));
        QCOMPARE(found[0].备注, QString());
    }

    void appendThatCannotWriteFails()
    {
        DatabaseFixture fx;
        fx.Exec("CREATE TRIGGER stop BEFORE INSERT ON 患者资料库 BEGIN SELECT RAISE(ABORT,'read only'); END;");
        PatientRecord p;
        p.姓名 = "王五";
        QString error;
        QVERIFY(!AppendPatient(fx.Db(), p, &error));
        QVERIFY2(error.contains("read only"), qPrintable(error));
        QCOMPARE(fx.Count("患者资料库"), 0);
    }
};

QST_TEST_MAIN(TestPatients)
#include "test_table_patients.moc"
