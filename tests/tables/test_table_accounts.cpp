// The login's accounts, the main window's one-row tables and the reception's pick lists.

#include "support/dbfixture.h"
#include "support/testmain.h"
#include "tables/accounts.h"
#include "tables/onerow.h"
#include "tables/picklists.h"

class TestAccounts : public QObject
{
    Q_OBJECT

private slots:
    void accounts()
    {
        DatabaseFixture fx;
        QList<AccountRecord> accounts;
        QVERIFY(ListAccounts(fx.Db(), &accounts, nullptr));
        QCOMPARE(accounts.size(), 3);
        QCOMPARE(accounts[0].用户名, QStringLiteral("管理员"));
        QCOMPARE(accounts[2].权限, QStringLiteral("领导"));
        QVERIFY(FindAccountsByName(fx.Db(), "医生", &accounts, nullptr));
        QCOMPARE(accounts.size(), 1);
        QCOMPARE(accounts[0].编号, QStringLiteral("2"));
        QVERIFY(!accounts[0].密码.isEmpty());
        QVERIFY(FindAccountsByName(fx.Db(), "x' or '1'='1", &accounts, nullptr));
        QVERIFY(accounts.isEmpty());
    }

    void oneRowTables()
    {
        DatabaseFixture fx;
        QString text;
        QVERIFY(ReadInstitutionName(fx.Db(), &text, nullptr));
        QCOMPARE(text, QStringLiteral("青穗堂社区门诊"));
        QVERIFY(ReadContactPhone(fx.Db(), &text, nullptr));
        QCOMPARE(text, QStringLiteral("0000-0000000"));
        fx.Exec("delete from 联系电话");
        QVERIFY(ReadContactPhone(fx.Db(), &text, nullptr));
        QCOMPARE(text, QString());
    }

    void pickListsInTableOrder()
    {
        DatabaseFixture fx;
        QStringList items;
        QVERIFY(ListUsages(fx.Db(), &items, nullptr));
        QCOMPARE(items.value(0), QStringLiteral("口服"));
        QCOMPARE(items.value(1), QStringLiteral("肌肉注射"));
        QCOMPARE(items.size(), fx.Count("用法"));
        QVERIFY(ListDoseUnits(fx.Db(), &items, nullptr));
        QCOMPARE(items.value(0), QStringLiteral("g"));
        QCOMPARE(items.value(1), QStringLiteral("片"));
    }

    void failingReadsAreFailures()
    {
        DatabaseFixture fx;
        fx.Exec("drop table 用法");
        fx.Exec("drop table 机构名称");
        QStringList items;
        QString error, text;
        QVERIFY(!ListUsages(fx.Db(), &items, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!ReadInstitutionName(fx.Db(), &text, &error));
    }
};

QST_TEST_MAIN(TestAccounts)
#include "test_table_accounts.moc"
