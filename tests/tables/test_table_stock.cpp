// The stock table's statements: a drug's row, the drugs in hand and issuing stock for the reception and the
// stock-in; the stock list, the stock item editor and the low-stock alert.

#include "support/dbfixture.h"
#include "support/records.h"
#include "support/stockrows.h"
#include "support/testmain.h"
#include "tables/stock.h"
#include "text/text.h"

namespace {

// A row of 库存表 as these tests have it: a shorter 规格.
void Insert(DatabaseFixture &db, StockRow r)
{
    // r is a copy, so the caller's row keeps its own spec. The values in the braces of the calls
    // below are, in order: 药品ID, 商品名, 累计入库, 累计出库, 最新库存, 报警量, 修改时间, 通用名, 商品名简码 and 通用名简码; the ones
    // left out at the end take their defaults.
    r.spec = QStringLiteral("10g");
    InsertStock(db, r);
}

} // namespace

// Tests run in the order of the declarations below, not in that of the bodies further down. That
// order does not matter to the results, as the tests fill a new fixture themselves.
class TestStockTable : public QObject
{
    Q_OBJECT

private slots:
    void findStock();
    void inHandByWords();
    void issueStock();
    void issueThatCannotWriteFails();
    void readThatFailsIsNoEmptyResult();
    void sortOrders_data();
    void sortOrders();
    void searchOverTheFourJoinedNames_data();
    void searchOverTheFourJoinedNames();
    void readOneRow();
    void saveWritesTheEditedFieldsOnly();
    void saveRefusesWhatItCannotStore();
    void deleteByIdOnly();
    void shortageBoundaries();
    void aFailingReadIsAFailure();
};

void TestStockTable::sortOrders_data()
{
    // QTest carries the column as a meta-type, so StockSortOrder has to be known to Qt's type
    // system for addColumn and QFETCH to work.
    QTest::addColumn<StockSortOrder>("order");
    QTest::addColumn<QStringList>("ids");
    // Newest 修改时间 first: March (2), February (3), January (1).
    QTest::newRow("start: by last change") << StockSortOrder::Start << QStringList{"2", "3", "1"};
    // Largest first: 250, 100, 9. Compared as text, "9" would lead and the order would be 2, 3, 1.
    QTest::newRow("by total in") << StockSortOrder::ByTotalIn << QStringList{"3", "1", "2"};
    // 80, 12, 3. As text, "3" would come before "12" and drugs 2 and 3 would change places.
    QTest::newRow("by total out") << StockSortOrder::ByTotalOut << QStringList{"1", "2", "3"};
    // For these rows this gives the same order as the start, the latest 修改时间 first.
    QTest::newRow("by last use") << StockSortOrder::ByLastUse << QStringList{"2", "3", "1"};
    // 7 is not among the sort orders; the list must fall back to the start order and not fail.
    QTest::newRow("unknown value") << static_cast<StockSortOrder>(7) << QStringList{"2", "3", "1"};
}

void TestStockTable::sortOrders()
{
    QFETCH(StockSortOrder, order);
    QFETCH(QStringList, ids);
    DatabaseFixture db;
    // Numbers sort as numbers: 9 below 100.
    Insert(db, {"1", "甲", "100", "80", "20", "", "2014-01-01 08:00:00"});
    Insert(db, {"2", "乙", "9", "12", "-3", "", "2014-03-01 08:00:00"});
    Insert(db, {"3", "丙", "250", "3", "247", "", "2014-02-01 08:00:00"});
    ListQuery list;
    QString error;
    QVERIFY2(Tables::OpenStockList(db.Db(), QString(), order, &list, &error), qPrintable(error));
    QCOMPARE(ListField(list, 库存表::药品ID, 1), ids);
}

void TestStockTable::searchOverTheFourJoinedNames_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("ids");
    QTest::newRow("empty lists all") << QString() << QStringList{"1", "2"};
    QTest::newRow("trade name") << QStringLiteral("芬必得") << QStringList{"1"};
    QTest::newRow("generic name") << QStringLiteral("布洛芬") << QStringList{"1"};
    QTest::newRow("trade initials") << QStringLiteral("FBD") << QStringList{"1"};
    // The stored initials are BLFHSJN, so the match ignores case.
    QTest::newRow("initials, lower case") << QStringLiteral("blf") << QStringList{"1"};
    // 芬必得 and 布洛芬缓释胶囊 are joined with nothing between them, which makes 必得布洛 a run of text in the
    // joined string.
    QTest::newRow("across the border of two names") << QStringLiteral("必得布洛") << QStringList{"1"};
    // The blank stands for any text between the words: 芬 from the trade name, 缓释 from the generic
    // name.
    QTest::newRow("blanks as wildcards") << QStringLiteral("芬 缓释") << QStringList{"1"};
    QTest::newRow("no match") << QStringLiteral("头孢") << QStringList{};
    // Pasted in unescaped, this would close the text and add a condition that is true for each
    // row; as text it matches none.
    QTest::newRow("a quote is text") << QStringLiteral("' or ''='") << QStringList{};
}

void TestStockTable::searchOverTheFourJoinedNames()
{
    QFETCH(QString, search);
    QFETCH(QStringList, ids);
    DatabaseFixture db;
    Insert(db, {"1", "芬必得", "100", "0", "100", "", "2014-02-01 08:00:00", "布洛芬缓释胶囊", "FBD", "BLFHSJN"});
    // A row without generic name or initials is still found by its trade name.
    Insert(db, {"2", "阿莫西林", "100", "0", "100", "", "2014-01-01 08:00:00", "", "", ""});
    // In SQL, joining text with null gives null, and null matches no pattern. If the names were
    // joined without replacing nulls, drug 2 would vanish even from the empty search, which is the
    // data row that expects it.
    db.Exec(QStringLiteral("update 库存表 set 通用名 = null, 商品名简码 = null where 药品ID = '2'"));
    ListQuery list;
    QString error;
    QVERIFY2(Tables::OpenStockList(db.Db(), search, StockSortOrder::Start, &list, &error), qPrintable(error));
    QCOMPARE(ListField(list, 库存表::药品ID), ids);
}

void TestStockTable::readOneRow()
{
    DatabaseFixture db;
    Insert(db, {"7", "芬必得", "100", "5", "60", "10", "2014-02-01 08:00:00", "布洛芬", "FBD", "BLF"});
    StockRecord row;
    bool found = false;
    QString error;
    QVERIFY(Tables::FindStock(db.Db(), QStringLiteral("7"), &row, &found, &error));
    QVERIFY(found);
    QCOMPARE(row.商品名, QStringLiteral("芬必得"));
    QCOMPARE(row.通用名简码, QStringLiteral("BLF"));
    QCOMPARE(row.累计入库, QStringLiteral("100"));
    QCOMPARE(row.累计出库, QStringLiteral("5"));
    QCOMPARE(row.最新库存, QStringLiteral("60"));
    QCOMPARE(row.报警量, QStringLiteral("10"));
    QCOMPARE(row.修改时间, QStringLiteral("2014-02-01 08:00:00"));
    // The test sets no price; 2.00 comes from the shared row helper, and a change there has to be
    // followed here.
    QCOMPARE(row.医改价, QStringLiteral("2.00"));

    // The id is text: 07 is another drug, and a quote in it is only text.
    for (const QString &id : {QStringLiteral("07"), QStringLiteral("7' or '1'='1")}) {
        QVERIFY(Tables::FindStock(db.Db(), id, &row, &found, &error));
        QVERIFY(!found);
        QVERIFY(row.商品名.isEmpty());
    }
}

void TestStockTable::saveWritesTheEditedFieldsOnly()
{
    DatabaseFixture db;
    Insert(db, {"7", "芬必得", "100", "5", "60", "10", "2014-02-01 08:00:00"});
    Insert(db, {"8", "阿莫西林", "50", "0", "50", "", "2014-02-02 08:00:00"});
    StockRecord row;
    row.药品ID = QStringLiteral("7");
    // This name, the total in and the time of change are decoys: they differ from what is stored
    // and must not be written.
    row.商品名 = QStringLiteral("不写入");
    row.累计入库 = QStringLiteral("999");
    row.修改时间 = QStringLiteral("2020-01-01 00:00:00");
    // From here on come the fields the editor may change.
    row.最新库存 = QStringLiteral("30");
    row.累计出库 = QStringLiteral("70");
    row.处方单位 = QStringLiteral("瓶");
    row.处方价 = QStringLiteral("3.10");
    row.医改价 = QStringLiteral("2.60");
    row.报警量 = QString();
    QString error;
    QVERIFY2(Tables::SaveStockItem(db.Db(), row, &error), qPrintable(error));

    const QString where = QStringLiteral(" from 库存表 where 药品ID = '7'");
    // The alert level is left out of this joined text because it is stored as null, and one null
    // would make the whole result null.
    QCOMPARE(
        db.Value("select 最新库存 || '/' || 累计出库 || '/' || 处方单位 || '/' || 处方价 || '/' || 医改价" + where),
        QStringLiteral("30/70/瓶/3.10/2.60"));
    // An empty alert level stores no value, which never counts as above the stock.
    QCOMPARE(db.Value("select typeof(报警量)" + where), QStringLiteral("null"));
    QCOMPARE(db.Value("select 商品名 || '/' || 累计入库 || '/' || 修改时间" + where),
             QStringLiteral("芬必得/100/2014-02-01 08:00:00"));
    // The neighbouring row keeps its stock and its unit, so the update is limited to the drug with
    // the given id.
    QCOMPARE(db.Value(QStringLiteral("select 最新库存 || '/' || 处方单位 from 库存表 where 药品ID = '8'")),
             QStringLiteral("50/盒"));
}

// A save is all or nothing. The record carries good new values next to the one that cannot be
// stored, so a partial write would show as a change from 60/5/2.50/10.
void TestStockTable::saveRefusesWhatItCannotStore()
{
    DatabaseFixture db;
    Insert(db, {"7", "芬必得", "100", "5", "60", "10"});
    const QString before =
        QStringLiteral("select 最新库存 || '/' || 累计出库 || '/' || 处方价 || '/' || 报警量 from 库存表");
    // Fixes the starting point; the same query is repeated after refusals. It needs no where
    // clause because the table has this one row.
    QCOMPARE(db.Value(before), QStringLiteral("60/5/2.50/10"));

    StockRecord row;
    row.药品ID = QStringLiteral("7");
    row.最新库存 = QStringLiteral("30");
    row.累计出库 = QStringLiteral("70");
    row.处方价 = QStringLiteral("9.99");
    // 十 is a numeral but not a number in digits. The message has to name the field, so that the
    // user knows which entry to correct.
    row.报警量 = QStringLiteral("十");
    QString error;
    QVERIFY(!Tables::SaveStockItem(db.Db(), row, &error));
    QVERIFY2(error.contains(QStringLiteral("报警量")), qPrintable(error));
    QCOMPARE(db.Value(before), QStringLiteral("60/5/2.50/10"));

    // A row deleted in the meantime.
    row.报警量 = QStringLiteral("5");
    // No row has this id. The update would touch nothing, and that must come back as a failure
    // that mentions the id.
    row.药品ID = QStringLiteral("9");
    QVERIFY(!Tables::SaveStockItem(db.Db(), row, &error));
    QVERIFY2(error.contains(QStringLiteral("9")), qPrintable(error));

    // A price past the money range (more than 13 digits before the point).
    row.药品ID = QStringLiteral("7");
    // Fourteen digits, one more than the range allows.
    row.医改价 = QStringLiteral("10000000000000");
    QVERIFY(!Tables::SaveStockItem(db.Db(), row, &error));
    QVERIFY2(error.contains(QStringLiteral("医改价")) && error.contains(QStringLiteral("超出金额范围")),
             qPrintable(error));
    QCOMPARE(db.Value(before), QStringLiteral("60/5/2.50/10"));
    // The price is made storable again, so that the trigger below is the only reason left for a
    // refusal.
    row.医改价 = QString();

    // The engine refuses the write.
    db.Exec(QStringLiteral("create trigger refuse before update on 库存表 begin select raise(abort, '磁盘已满'); end"));
    row.药品ID = QStringLiteral("7");
    QVERIFY(!Tables::SaveStockItem(db.Db(), row, &error));
    QVERIFY2(error.contains(QStringLiteral("磁盘已满")), qPrintable(error));
    QCOMPARE(db.Value(before), QStringLiteral("60/5/2.50/10"));
}

// Both drugs have the same name, so a delete that went by name would take two rows.
void TestStockTable::deleteByIdOnly()
{
    DatabaseFixture db;
    Insert(db, {"7", "芬必得"});
    Insert(db, {"8", "芬必得"});
    // This stock-in line bears the shared name as well; the count below shows that deleting a
    // stock row leaves the stock-in history alone.
    db.Exec(QStringLiteral("insert into 药品入库 (药品ID, 商品名, 采购数量) values (7, '芬必得', '10')"));
    QString error;
    QVERIFY(Tables::DeleteStockRow(db.Db(), QStringLiteral("8"), &error));
    QCOMPARE(db.Value(QStringLiteral("select group_concat(药品ID) from 库存表")), QStringLiteral("7"));
    QCOMPARE(db.Count(QStringLiteral("药品入库")), 1);

    db.Exec(QStringLiteral("create trigger refuse before delete on 库存表 begin select raise(abort, '文件只读'); end"));
    QVERIFY(!Tables::DeleteStockRow(db.Db(), QStringLiteral("7"), &error));
    QVERIFY2(error.contains(QStringLiteral("文件只读")), qPrintable(error));
    QCOMPARE(db.Count(QStringLiteral("库存表")), 1);
}

// A drug is short when its stock is strictly below its alert level, compared as numbers. 10
// against 10 is not short, 9 against 10 is, although as text "9" sorts after "10"; -3 is short
// even at level 0. Without an alert level, or without a stock figure, a drug is not listed.
void TestStockTable::shortageBoundaries()
{
    DatabaseFixture db;
    Insert(db, {"1", "等于报警量", "100", "90", "10", "10"});
    Insert(db, {"2", "少一个", "100", "91", "9", "10"});
    Insert(db, {"3", "未设报警量", "100", "100", "0", ""});
    Insert(db, {"4", "负库存", "100", "103", "-3", "0"});
    Insert(db, {"5", "小数", "100", "90.5", "9.5", "10"});
    Insert(db, {"6", "库存为空", "100", "0", "", "10"});
    QList<StockRecord> rows;
    QString error;
    QVERIFY2(Tables::ListShortStock(db.Db(), &rows, &error), qPrintable(error));
    QCOMPARE(Fields(rows, &StockRecord::药品ID), (QStringList{"2", "4", "5"}));
    // rows[1] is drug 4, and the comparison above has made sure that it exists. The negative stock
    // is passed on as it is, not raised to zero.
    QCOMPARE(rows[1].最新库存, QStringLiteral("-3"));
}

void TestStockTable::aFailingReadIsAFailure()
{
    DatabaseFixture db;
    Insert(db, {"1", "芬必得"});
    // A damaged schema: the table is gone for this connection's next statements.
    db.Exec(QStringLiteral("alter table 库存表 rename to 库存表旧"));
    QList<StockRecord> rows{StockRecord()};
    StockRecord row;
    // Starts as true: a failed search must still set it to false, or a caller looking only at
    // found would use a record that was not read.
    bool found = true;
    QString error;
    ListQuery list;
    QVERIFY(!Tables::OpenStockList(db.Db(), QString(), StockSortOrder::Start, &list, &error));
    QVERIFY(!error.isEmpty());
    // Cleared before the next call so that a reason left over from the one before cannot satisfy
    // the check.
    error.clear();
    QVERIFY(!Tables::ListShortStock(db.Db(), &rows, &error));
    QVERIFY(!error.isEmpty());
    error.clear();
    QVERIFY(!Tables::FindStock(db.Db(), QStringLiteral("1"), &row, &found, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!found);
}

void TestStockTable::findStock()
{
    DatabaseFixture fx;
    fx.Exec("insert into 库存表 (药品ID, 商品名, 处方单位, 处方价, 医改价, 最新库存) values "
            "('7', '阿莫西林胶囊', '盒', 2.5, 2, 10), ('07', '别的', '盒', 1, 1, 1)");
    StockRecord row;
    bool found = false;
    QString error;
    QVERIFY(Tables::FindStock(fx.Db(), "7", &row, &found, &error));
    QVERIFY(found);
    QCOMPARE(row.商品名, QStringLiteral("阿莫西林胶囊"));
    // The price was inserted as the number 2.5 and reads back without padding to two decimals.
    QCOMPARE(row.处方价, QStringLiteral("2.5"));
    QCOMPARE(row.最新库存, QStringLiteral("10"));

    // The key is text: "07" is another drug, a quote cannot widen the search.
    QVERIFY(Tables::FindStock(fx.Db(), "07", &row, &found, nullptr));
    QCOMPARE(row.商品名, QStringLiteral("别的"));
    // row holds 别的 from the search before, so the empty name shows that it is cleared on a miss.
    for (const QString &id : {QStringLiteral("8"), QStringLiteral("7' or '1'='1")}) {
        QVERIFY(Tables::FindStock(fx.Db(), id, &row, &found, nullptr));
        QVERIFY(!found);
        QVERIFY(row.商品名.isEmpty());
    }
}

// In hand means a stock above zero: drug 2 with 0 and drug 4 with -1 are out. 头孢 matches drugs 2
// and 3 and leaves 3; the empty search leaves 1 and 3; tbqs finds 3 by its initials in either
// case.
void TestStockTable::inHandByWords()
{
    DatabaseFixture fx;
    fx.Exec("insert into 库存表 (药品ID, 商品名, 通用名, 商品名简码, 通用名简码, 最新库存) values "
            "('1', '阿莫西林胶囊', '阿莫西林', 'AMXLJN', 'AMXL', 3), ('2', '头孢拉定', '头孢拉定', 'TBLD', 'TBLD', 0),"
            "('3', '头孢曲松钠', '头孢曲松', 'TBQSN', 'TBQS', 2), ('4', '布洛芬', NULL, 'BLF', NULL, -1)");
    QList<StockRecord> rows;
    QVERIFY(Tables::FindStockInHandByWords(fx.Db(), "头孢", &rows, nullptr));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].药品ID, QStringLiteral("3"));
    QVERIFY(Tables::FindStockInHandByWords(fx.Db(), "", &rows, nullptr));
    QCOMPARE(rows.size(), 2);
    QVERIFY(Tables::FindStockInHandByWords(fx.Db(), "tbqs", &rows, nullptr));
    QCOMPARE(rows.size(), 1);
}

// Issuing 3 lowers the stock from 10 to 7 and raises the total out from 4 to 7 in the same row. It
// also sets the time of change, and drug 8 stays at 5/0.
void TestStockTable::issueStock()
{
    DatabaseFixture fx;
    fx.Exec("insert into 库存表 (药品ID, 最新库存, 累计出库) values ('7', 10, 4), ('8', 5, 0)");
    QVERIFY(Tables::IssueStock(fx.Db(), "7", 3, nullptr));
    QCOMPARE(fx.Value("select 最新库存 || '/' || 累计出库 from 库存表 where 药品ID = '7'"), QStringLiteral("7/7"));
    QVERIFY(!fx.Value("select 修改时间 from 库存表 where 药品ID = '7'").isEmpty());
    QCOMPARE(fx.Value("select 最新库存 || '/' || 累计出库 from 库存表 where 药品ID = '8'"), QStringLiteral("5/0"));
}

void TestStockTable::issueThatCannotWriteFails()
{
    DatabaseFixture fx;
    fx.Exec("insert into 库存表 (药品ID, 最新库存, 累计出库) values ('7', 10, 0)");
    fx.Exec("CREATE TRIGGER stop BEFORE UPDATE ON 库存表 BEGIN SELECT RAISE(ABORT,'locked by test'); END;");
    QString error;
    QVERIFY(!Tables::IssueStock(fx.Db(), "7", 3, &error));
    QVERIFY2(error.contains("locked by test"), qPrintable(error));
    QCOMPARE(fx.Value("select 最新库存 from 库存表"), QStringLiteral("10"));

    // A count the issue would carry past what an integer holds is refused, the row left as it was.
    fx.Exec("drop trigger stop");
    // Both figures are near the ends of a 64-bit integer. The total out has room for 807 more and
    // the stock for one less, so issuing 5000 overflows both. SQLite turns an overflowing integer
    // sum into a floating-point number, which would lose the exact count.
    fx.Exec("insert into 库存表 (药品ID, 最新库存, 累计出库) values ('8', -9223372036854775807, 9223372036854775000)");
    QVERIFY(!Tables::IssueStock(fx.Db(), "8", 5000, &error));
    QCOMPARE(error, QStringLiteral("药品的库存数值超出范围"));
    QCOMPARE(fx.Value("select 最新库存 || '/' || 累计出库 from 库存表 where 药品ID = '8'"),
             QStringLiteral("-9223372036854775807/9223372036854775000"));
}

// With the table gone, a search for one drug, a search by words and an issue must all report
// failure. An empty result would look like a drug that is not in stock.
void TestStockTable::readThatFailsIsNoEmptyResult()
{
    DatabaseFixture fx;
    fx.Exec("drop table 库存表");
    StockRecord row;
    // Set to true so that only a reset by the failing call makes the check pass.
    bool found = true;
    QString error;
    QVERIFY(!Tables::FindStock(fx.Db(), "7", &row, &found, &error));
    QVERIFY(!found);
    QVERIFY(!error.isEmpty());
    QList<StockRecord> rows;
    QVERIFY(!Tables::FindStockInHandByWords(fx.Db(), "", &rows, &error));
    QVERIFY(!Tables::IssueStock(fx.Db(), "7", 1, &error));
}

QST_TEST_MAIN(TestStockTable)
#include "test_table_stock.moc"
