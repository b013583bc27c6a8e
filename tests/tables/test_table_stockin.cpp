// The stock-in lines' table functions: a drug's last stock-in and the posting of a receipt.

#include "support/dbfixture.h"
#include "support/testmain.h"
#include "tables/stockin.h"

namespace {

StockInRecord Line(const QString &drugId, const QString &quantity, const QString &price = "3.5")
{
    StockInRecord r;
    r.序号 = "1";
    r.药品ID = drugId;
    r.商品名 = "芬必得";
    r.通用名 = "布洛芬";
    r.商品名简码 = "FBD";
    r.通用名简码 = "BLF";
    r.规格 = "0.3g*20";
    r.生产厂家 = "中美史克";
    r.采购单价 = "10.00";
    r.采购数量 = quantity;
    r.单位 = "盒";
    r.处方价 = price;
    r.医改价 = "3";
    r.批号 = "B1";
    r.有效期 = "2016-03-07";
    r.票据日期 = "2014-03-07";
    r.供货单位 = "国药控股";
    r.入库日期 = "2014-03-07";
    r.票据号码 = "P1";
    r.合计价格 = "100.00";
    return r;
}

QString StockOf(DatabaseFixture &fx, const QString &id)
{
    return fx.Value(
        "select 最新库存 || '/' || 累计入库 || '/' || 处方价 || '/' || 处方单位 from 库存表 where 药品ID = '" + id +
        "'");
}

} // namespace

class TestStockIn : public QObject
{
    Q_OBJECT

private slots:
    void postNewAndExistingDrugs()
    {
        DatabaseFixture fx;
        // Drug 7 is in stock already with an earlier stock-in of 5; drug 8 comes in for the first time.
        fx.Exec("insert into 库存表 (药品ID, 最新库存, 累计入库, 处方价, 处方单位) values ('7', 2, 5, 3, '盒')");
        fx.Exec("insert into 药品入库 (药品ID, 采购数量) values (7, 5)");
        QString error;
        QVERIFY2(PostReceipt(fx.Db(), {Line("7", "10", "4"), Line("8", "6")}, &error), qPrintable(error));

        QCOMPARE(fx.Count("药品入库"), 3);
        QCOMPARE(StockOf(fx, "7"), QStringLiteral("12/15/4/盒"));
        QCOMPARE(StockOf(fx, "8"), QStringLiteral("6/6/3.5/盒"));
        QCOMPARE(fx.Value("select 供货单位 || 票据号码 || 合计价格 from 药品入库 where 药品ID = 8"),
                 QStringLiteral("国药控股P1100.00"));
        QVERIFY(!fx.Value("select 修改时间 from 库存表 where 药品ID = '8'").isEmpty());
    }

    void twoLinesOfOneDrugCountOnce()
    {
        DatabaseFixture fx;
        QVERIFY(PostReceipt(fx.Db(), {Line("9", "4"), Line("9", "3")}, nullptr));
        // The first line makes the row; the second raises it and recounts both stored lines.
        QCOMPARE(StockOf(fx, "9"), QStringLiteral("7/7/3.5/盒"));
    }

    void failureStoresNothing()
    {
        DatabaseFixture fx;
        fx.Exec("insert into 库存表 (药品ID, 最新库存) values ('7', 2)");
        fx.Exec("CREATE TRIGGER stop BEFORE UPDATE ON 库存表 BEGIN SELECT RAISE(ABORT,'stock locked'); END;");
        QString error;
        QVERIFY(!PostReceipt(fx.Db(), {Line("8", "6"), Line("7", "10")}, &error));
        QVERIFY2(error.contains("stock locked"), qPrintable(error));
        QCOMPARE(fx.Count("药品入库"), 0);
        QCOMPARE(fx.Count("库存表"), 1);
    }

    void quantityThatIsNoNumberStoresNothing()
    {
        DatabaseFixture fx;
        QString error;
        QVERIFY(!PostReceipt(fx.Db(), {Line("8", "6"), Line("9", "十")}, &error));
        QVERIFY2(error.contains("十"), qPrintable(error));
        QCOMPARE(fx.Count("药品入库"), 0);
        QCOMPARE(fx.Count("库存表"), 0);
    }

    void lastStockIn()
    {
        DatabaseFixture fx;
        fx.Exec("insert into 药品入库 (药品ID, 采购数量, 采购单价, 单位) values (7, 5, 2.5, '盒'), (7, 8, 2.8, '瓶'),"
                "(8, 1, 1, '支')");
        StockInRecord last;
        bool found = false;
        QVERIFY(FindLastStockIn(fx.Db(), "7", &last, &found, nullptr));
        QVERIFY(found);
        QCOMPARE(last.采购数量, QStringLiteral("8"));
        QCOMPARE(last.采购单价, QStringLiteral("2.8"));
        QCOMPARE(last.单位, QStringLiteral("瓶"));
        QVERIFY(FindLastStockIn(fx.Db(), "9", &last, &found, nullptr));
        QVERIFY(!found);
        QString error;
        QVERIFY(!FindLastStockIn(fx.Db(), "7 or 1=1", &last, &found, &error));
    }
};

QST_TEST_MAIN(TestStockIn)
#include "test_table_stockin.moc"
