// The stock's table functions: a drug's row, the drugs in hand, and issuing stock.

#include "support/dbfixture.h"
#include "support/testmain.h"
#include "tables/stock.h"

class TestStock : public QObject
{
    Q_OBJECT

private slots:
    void findStock()
    {
        DatabaseFixture fx;
        fx.Exec("insert into 库存表 (药品ID, 商品名, 处方单位, 处方价, 医改价, 最新库存) values "
                "('7', '阿莫西林胶囊', '盒', 2.5, 2, 10), ('07', '别的', '盒', 1, 1, 1)");
        StockRecord row;
        bool found = false;
        QString error;
        QVERIFY(FindStock(fx.Db(), "7", &row, &found, &error));
        QVERIFY(found);
        QCOMPARE(row.商品名, QStringLiteral("阿莫西林胶囊"));
        QCOMPARE(row.处方价, QStringLiteral("2.5"));
        QCOMPARE(row.最新库存, QStringLiteral("10"));

        // The key is text: "07" is another drug, a quote cannot widen the search.
        QVERIFY(FindStock(fx.Db(), "07", &row, &found, nullptr));
        QCOMPARE(row.商品名, QStringLiteral("别的"));
        for (const QString &id : {QStringLiteral("8"), QStringLiteral("7' or '1'='1")}) {
            QVERIFY(FindStock(fx.Db(), id, &row, &found, nullptr));
            QVERIFY(!found);
            QVERIFY(row.商品名.isEmpty());
        }
    }

    void inHandByWords()
    {
        DatabaseFixture fx;
        fx.Exec(
            "insert into 库存表 (药品ID, 商品名, 通用名, 商品名简码, 通用名简码, 最新库存) values "
            "('1', '阿莫西林胶囊', '阿莫西林', 'AMXLJN', 'AMXL', 3), ('2', '头孢拉定', '头孢拉定', 'TBLD', 'TBLD', 0),"
            "('3', '头孢曲松钠', '头孢曲松', 'TBQSN', 'TBQS', 2), ('4', '布洛芬', NULL, 'BLF', NULL, -1)");
        QList<StockRecord> rows;
        QVERIFY(FindStockInHandByWords(fx.Db(), "头孢", &rows, nullptr));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].药品ID, QStringLiteral("3"));
        QVERIFY(FindStockInHandByWords(fx.Db(), "", &rows, nullptr));
        QCOMPARE(rows.size(), 2);
        QVERIFY(FindStockInHandByWords(fx.Db(), "tbqs", &rows, nullptr));
        QCOMPARE(rows.size(), 1);
    }

    void issueStock()
    {
        DatabaseFixture fx;
        fx.Exec("insert into 库存表 (药品ID, 最新库存, 累计出库) values ('7', 10, 4), ('8', 5, 0)");
        QVERIFY(IssueStock(fx.Db(), "7", 3, nullptr));
        QCOMPARE(fx.Value("select 最新库存 || '/' || 累计出库 from 库存表 where 药品ID = '7'"), QStringLiteral("7/7"));
        QVERIFY(!fx.Value("select 修改时间 from 库存表 where 药品ID = '7'").isEmpty());
        QCOMPARE(fx.Value("select 最新库存 || '/' || 累计出库 from 库存表 where 药品ID = '8'"), QStringLiteral("5/0"));
    }

    void issueThatCannotWriteFails()
    {
        DatabaseFixture fx;
        fx.Exec("insert into 库存表 (药品ID, 最新库存, 累计出库) values ('7', 10, 0)");
        fx.Exec("CREATE TRIGGER stop BEFORE UPDATE ON 库存表 BEGIN SELECT RAISE(ABORT,'locked by test'); END;");
        QString error;
        QVERIFY(!IssueStock(fx.Db(), "7", 3, &error));
        QVERIFY2(error.contains("locked by test"), qPrintable(error));
        QCOMPARE(fx.Value("select 最新库存 from 库存表"), QStringLiteral("10"));
    }

    void readThatFailsIsNoEmptyResult()
    {
        DatabaseFixture fx;
        fx.Exec("drop table 库存表");
        StockRecord row;
        bool found = true;
        QString error;
        QVERIFY(!FindStock(fx.Db(), "7", &row, &found, &error));
        QVERIFY(!found);
        QVERIFY(!error.isEmpty());
        QList<StockRecord> rows;
        QVERIFY(!FindStockInHandByWords(fx.Db(), "", &rows, &error));
        QVERIFY(!IssueStock(fx.Db(), "7", 1, &error));
    }
};

QST_TEST_MAIN(TestStock)
#include "test_table_stock.moc"
