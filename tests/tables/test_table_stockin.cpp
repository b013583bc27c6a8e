// The stock-in lines without any window: a drug's last stock-in, the posting of a receipt, and the statements of
// the query and the line editor.

#include "db/listquery.h"
#include "db/recordset.h"
#include "support/dbfixture.h"
#include "support/records.h"
#include "support/testmain.h"
#include "tables/stockin.h"
#include "text/text.h"

namespace {

// A stored line; returns its ID.
QString AddLine(DatabaseFixture &db, const QString &tradeName, const QString &genericName, const QString &supplier,
                const QString &stockInDate, const QString &amount = QStringLiteral("10.00"),
                const QString &tradeInitials = QString())
{
    // The line is for drug 7 with quantity 5, unit price 2.00 and unit 盒 whatever the arguments
    // are. Tests that need a matching row in 库存表 have to use drug 7, and two lines added here
    // belong to the same drug.
    db.Exec(QStringLiteral("insert into 药品入库 (序号, 药品ID, 商品名, 通用名, 商品名简码, 通用名简码, 采购单价, "
                           "采购数量, 单位, 供货单位, 入库日期, 合计价格) values ('1', 7, %1, %2, %3, '', '2.00', "
                           "'5', '盒', %4, %5, %6)")
                .arg(SqlQuote(tradeName), SqlQuote(genericName), SqlQuote(tradeInitials), SqlQuote(supplier),
                     SqlQuote(stockInDate), SqlQuote(amount)));
    // IDs rise with each insert, so the highest one belongs to the line just stored.
    return db.Value(QStringLiteral("select max(ID) from 药品入库"));
}

// The list's rows, each its fields by name; and its count and total as the summary shows them.
struct Listed
{
    QList<QHash<QString, QString>> rows;
    QString count, total;
    // Values come in list order, one per row, so a comparison checks the order as well. A field
    // that the list lacks gives empty texts, not an error.
    QStringList Field(const QString &field) const
    {
        QStringList values;
        for (const auto &row : rows)
            values << row.value(field);
        return values;
    }
};

// Draws the rows and the totals from an open list. amounts is the handle that OpenStockInList
// filled in for the same list; it picks the money sum out of the totals.
Listed ReadList(ListQuery &list, ListSum amounts)
{
    Listed listed;
    const QList<QStringList> rows = ListRows(list);
    QString error;
    ListTotals totals;
    // The failure is recorded but the function goes on, so the count and the sum returned after it
    // mean nothing.
    if (!list.ReadTotals(*list.Connection(), &totals, &error))
        QTest::qFail(qPrintable(error), __FILE__, __LINE__);
    for (const QStringList &row : rows) {
        QHash<QString, QString> fields;
        // Fields() and a row's values run in parallel, so the index pairs a name with its value.
        for (int i = 0; i < row.size(); ++i)
            fields.insert(list.Fields()[i], row[i]);
        listed.rows << fields;
    }
    listed.count = QString::number(totals.count);
    listed.total = totals.Sum(amounts).Total().ShortText();
    return listed;
}

// The dates are ISO texts such as 2014-03-01; a text in another form gives an invalid QDate and
// not an error.
StockInSearch Search(const QString &names, const QString &supplier, const QString &from, const QString &to)
{
    return StockInSearch{names, supplier, QDate::fromString(from, Qt::ISODate), QDate::fromString(to, Qt::ISODate)};
}

// A complete receipt line in which only drug, quantity and prescription price vary. The total
// stays 100.00 whatever the quantity is, so the tests can tell a total stored as given from one
// that was computed.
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

// Puts current stock, total stocked in, prescription price and unit into one text, as in
// 12/15/4/盒. A null in one of the four makes the joined text null, so the row must have them all.
QString StockOf(DatabaseFixture &fx, const QString &id)
{
    return fx.Value(
        "select 最新库存 || '/' || 累计入库 || '/' || 处方价 || '/' || 处方单位 from 库存表 where 药品ID = '" + id +
        "'");
}
} // namespace

// Follows stock-in lines from posting through listing and reading to correction and deletion.
// Posting is the step that also writes to 库存表; correcting and deleting change 药品入库 alone. Tests
// with a body in the class mostly cover posting, those declared first cover the list and the
// editor.
class TestStockInTable : public QObject
{
    Q_OBJECT

private slots:
    void listsEveryRecordNewestFirst();
    void findFilters_data();
    void findFilters();
    void readsOneRecord();
    void correctsOnlyTheFiguresAndNeverTheStock();
    void correctingAMissingRecordFails();
    void deleteRemovesOneLine();
    void failuresCarryTheirReason();

    void postNewAndExistingDrugs()
    {
        DatabaseFixture fx;
        // Drug 7 is in stock already with an earlier stock-in of 5; drug 8 comes in for the first time.
        fx.Exec("insert into 库存表 (药品ID, 最新库存, 累计入库, 处方价, 处方单位) values ('7', 2, 5, 3, '盒')");
        // The earlier stock-in behind the total of 5 above; the two figures have to agree for the
        // expected total of 15.
        fx.Exec("insert into 药品入库 (药品ID, 采购数量) values (7, 5)");
        QString error;
        QVERIFY2(Tables::PostReceipt(fx.Db(), {Line("7", "10", "4"), Line("8", "6")}, &error), qPrintable(error));

        // The earlier line and the two posted ones.
        QCOMPARE(fx.Count("药品入库"), 3);
        // Stock 2 + 10 = 12 and total in 5 + 10 = 15. The price goes from 3 to the 4 of the new
        // line.
        QCOMPARE(StockOf(fx, "7"), QStringLiteral("12/15/4/盒"));
        // A drug without a row gets one, with stock and total in both equal to its quantity of 6.
        QCOMPARE(StockOf(fx, "8"), QStringLiteral("6/6/3.5/盒"));
        // The total is kept as entered: 100.00, though the line has 6 units at 10.00.
        QCOMPARE(fx.Value("select 供货单位 || 票据号码 || 合计价格 from 药品入库 where 药品ID = 8"),
                 QStringLiteral("国药控股P1100.00"));
        QVERIFY(!fx.Value("select 修改时间 from 库存表 where 药品ID = '8'").isEmpty());
    }

    void twoLinesOfOneDrugCountOnce()
    {
        DatabaseFixture fx;
        // 4 + 3 = 7 for both stock and total. Adding the 3 once more on top of a recount of both
        // lines would give a total of 10.
        QVERIFY(Tables::PostReceipt(fx.Db(), {Line("9", "4"), Line("9", "3")}, nullptr));
        // The first line makes the row; the second raises it and recounts both stored lines.
        QCOMPARE(StockOf(fx, "9"), QStringLiteral("7/7/3.5/盒"));
    }

    // A receipt is posted as a whole or not at all. Drug 8 comes first and is new, so the trigger
    // on updates does not stop it; drug 7 already has a row and fails. What was done for drug 8
    // must then be undone.
    void failureStoresNothing()
    {
        DatabaseFixture fx;
        fx.Exec("insert into 库存表 (药品ID, 最新库存) values ('7', 2)");
        fx.Exec("CREATE TRIGGER stop BEFORE UPDATE ON 库存表 BEGIN SELECT RAISE(ABORT,'stock locked'); END;");
        QString error;
        QVERIFY(!Tables::PostReceipt(fx.Db(), {Line("8", "6"), Line("7", "10")}, &error));
        QVERIFY2(error.contains("stock locked"), qPrintable(error));
        QCOMPARE(fx.Count("药品入库"), 0);
        // The one row left is drug 7, stored before the posting.
        QCOMPARE(fx.Count("库存表"), 1);
    }

    // A price or an amount past the money range (more than 13 digits before the point) goes into no table.
    void moneyPastTheRangeStoresNothing()
    {
        DatabaseFixture fx;
        const QString id = AddLine(fx, "头孢", "头孢拉定", "九州通", "2014-05-20");
        // The only line so far, so this is 2.00|10.00; it is compared again after the refusals.
        const QString before = fx.Value("select group_concat(采购单价 || '|' || 合计价格) from 药品入库");
        // Pairs the column's name with the record member behind it, so one loop puts the bad value
        // into each of the four money fields in turn and checks that the message names that
        // column.
        for (const auto &[field, member] :
             {std::pair{药品入库::采购单价, &StockInRecord::采购单价},
              std::pair{药品入库::处方价, &StockInRecord::处方价}, std::pair{药品入库::医改价, &StockInRecord::医改价},
              std::pair{药品入库::合计价格, &StockInRecord::合计价格}}) {
            StockInRecord line = Line("8", "6");
            line.*member = "10000000000000";
            QString error;
            // The sound line for drug 9 stands first; it must not be stored either when the second
            // line is refused.
            QVERIFY(!Tables::PostReceipt(fx.Db(), {Line("9", "1"), line}, &error));
            QVERIFY2(error.contains(field) && error.contains("超出金额范围"), qPrintable(error));
        }
        QString error;
        // The values are quantity, unit price, unit, batch, expiry date and total. The first
        // correction exceeds the range in the unit price, the second in the total, where 1e14
        // shows that a number written with an exponent is held to the same range.
        for (const StockInCorrection &c : {StockInCorrection{"1", "10000000000000", "盒", "B", "2016-01-31", "1"},
                                           StockInCorrection{"1", "1", "盒", "B", "2016-01-31", "1e14"}}) {
            QVERIFY(!Tables::CorrectStockInRecord(fx.Db(), id, c, &error));
            QVERIFY2(error.contains("超出金额范围"), qPrintable(error));
        }
        // Counts for the whole loop above: not one of the four receipts left a stock row, not even
        // for drug 9.
        QCOMPARE(fx.Count("库存表"), 0);
        QCOMPARE(fx.Value("select group_concat(采购单价 || '|' || 合计价格) from 药品入库"), before);
        // Thirteen digits are an amount.
        QVERIFY2(Tables::CorrectStockInRecord(
                     fx.Db(), id, {"1", "9999999999999.99", "盒", "B", "2016-01-31", "9999999999999.99"}, &error),
                 qPrintable(error));
    }

    void quantityThatIsNoNumberStoresNothing()
    {
        DatabaseFixture fx;
        QString error;
        // The line for drug 8 is sound and comes first, yet nothing of it may remain. The message
        // has to quote the entry that is not a number.
        QVERIFY(!Tables::PostReceipt(fx.Db(), {Line("8", "6"), Line("9", "十")}, &error));
        QVERIFY2(error.contains("十"), qPrintable(error));
        QCOMPARE(fx.Count("药品入库"), 0);
        QCOMPARE(fx.Count("库存表"), 0);
    }

    void lastStockIn()
    {
        DatabaseFixture fx;
        // The lines have no date, so the last stock-in is the one stored last: 8 at 2.8 in 瓶. The
        // line of drug 8 is newer still and must not be taken for drug 7.
        fx.Exec("insert into 药品入库 (药品ID, 采购数量, 采购单价, 单位) values (7, 5, 2.5, '盒'), (7, 8, 2.8, '瓶'),"
                "(8, 1, 1, '支')");
        StockInRecord last;
        bool found = false;
        QVERIFY(Tables::FindLastStockIn(fx.Db(), "7", &last, &found, nullptr));
        QVERIFY(found);
        QCOMPARE(last.采购数量, QStringLiteral("8"));
        QCOMPARE(last.采购单价, QStringLiteral("2.8"));
        QCOMPARE(last.单位, QStringLiteral("瓶"));
        // A drug that has not come in yet is a success with found set to false; the id in the last
        // call is no number and is a failure.
        QVERIFY(Tables::FindLastStockIn(fx.Db(), "9", &last, &found, nullptr));
        QVERIFY(!found);
        QString error;
        QVERIFY(!Tables::FindLastStockIn(fx.Db(), "7 or 1=1", &last, &found, &error));
    }
};

// With the flag set, OpenStockInList lists all the lines and ignores the search. The sum is formed
// from amounts already rounded to the cent, so that it agrees with what the user can add up from
// the list.
void TestStockInTable::listsEveryRecordNewestFirst()
{
    DatabaseFixture db;
    AddLine(db, QStringLiteral("阿莫西林"), QStringLiteral("阿莫西林胶囊"), QStringLiteral("国药"),
            QStringLiteral("2010-01-01"));
    AddLine(db, QStringLiteral("头孢"), QStringLiteral("头孢拉定"), QStringLiteral("九州通"),
            QStringLiteral("2030-06-30"));
    // The total adds each amount to the cent, as the list shows it: 10.46 + 1.46, not 11.912.
    db.Exec(QStringLiteral("update 药品入库 set 合计价格 = '10.456' where 商品名 = '阿莫西林'"));
    AddLine(db, QStringLiteral("甘草片"), QString(), QString(), QStringLiteral("2031-01-01"), QStringLiteral("1.456"));
    ListQuery list;
    ListSum amounts;
    QString error;
    // Whatever the search holds.
    QVERIFY(Tables::OpenStockInList(db.Db(), true,
                                    Search(QStringLiteral("无此药"), QString(), "2014-01-01", "2014-01-01"), &list,
                                    &amounts, &error));
    const Listed listed = ReadList(list, amounts);
    QCOMPARE(listed.Field(药品入库::商品名),
             (QStringList{QStringLiteral("甘草片"), QStringLiteral("头孢"), QStringLiteral("阿莫西林")}));
    // rows[1] is 头孢, the second of three lines stored, which stands in the middle of the list.
    const auto &newest = listed.rows[1];
    QCOMPARE(newest.value(药品入库::通用名), QStringLiteral("头孢拉定"));
    QCOMPARE(newest.value(药品入库::供货单位), QStringLiteral("九州通"));
    QCOMPARE(newest.value(药品入库::药品ID), QStringLiteral("7"));
    QCOMPARE(newest.value(药品入库::合计价格), QStringLiteral("10.00"));
    // Compared as numbers, not as texts: the IDs fall from the top of the list down.
    QVERIFY(newest.value(药品入库::ID).toInt() > listed.rows[2].value(药品入库::ID).toInt());
    QCOMPARE(listed.count, QStringLiteral("3"));
    // 1.46 + 10.00 + 10.46 = 21.92. Adding first and rounding at the end would turn 21.912 into
    // 21.91.
    QCOMPARE(listed.total, QStringLiteral("21.92"));
}

void TestStockInTable::findFilters_data()
{
    QTest::addColumn<QString>("names");
    QTest::addColumn<QString>("supplier");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("found");

    // The order is by ID, last stored first, and not by stock-in date: 头孢 has the latest date,
    // 2014-05-20, but was stored second and so stands in the middle.
    const QStringList all{QStringLiteral("维生素C"), QStringLiteral("头孢"), QStringLiteral("阿莫西林")};
    QTest::newRow("everything in range") << ""
                                         << ""
                                         << "2014-01-01"
                                         << "2014-12-31" << all;
    // Both ends are stock-in dates of stored lines, 2014-03-01 and 2014-03-31, so excluding either
    // end would lose a line.
    QTest::newRow("both ends included") << ""
                                        << ""
                                        << "2014-03-01"
                                        << "2014-03-31"
                                        << QStringList{QStringLiteral("维生素C"), QStringLiteral("阿莫西林")};
    QTest::newRow("outside the range") << ""
                                       << ""
                                       << "2015-01-01"
                                       << "2015-12-31" << QStringList{};
    QTest::newRow("generic name") << QStringLiteral("拉定") << ""
                                  << "2014-01-01"
                                  << "2014-12-31" << QStringList{QStringLiteral("头孢")};
    // Only 阿莫西林 is stored with trade initials; the other lines have empty ones.
    QTest::newRow("initials") << QStringLiteral("amxl") << ""
                              << "2014-01-01"
                              << "2014-12-31" << QStringList{QStringLiteral("阿莫西林")};
    // Blanks are wildcards, across the joined names: trade name's end, then the generic name.
    QTest::newRow("words across names") << QStringLiteral("莫 胶囊") << ""
                                        << "2014-01-01"
                                        << "2014-12-31" << QStringList{QStringLiteral("阿莫西林")};
    QTest::newRow("words out of order") << QStringLiteral("胶囊 莫") << ""
                                        << "2014-01-01"
                                        << "2014-12-31" << QStringList{};
    // Part of the supplier's name is enough: 九州通 also finds 九州通医药.
    QTest::newRow("supplier") << "" << QStringLiteral("九州通") << "2014-01-01"
                              << "2014-12-31" << QStringList{QStringLiteral("维生素C"), QStringLiteral("头孢")};
    // The conditions are combined with and: 头孢 exists, but its supplier is 九州通.
    QTest::newRow("supplier and name") << QStringLiteral("头孢") << QStringLiteral("国药") << "2014-01-01"
                                       << "2014-12-31" << QStringList{};
    // The quote must neither break the statement nor match a line; the list opens and is empty.
    QTest::newRow("quote in the text") << QStringLiteral("o'") << ""
                                       << "2014-01-01"
                                       << "2014-12-31" << QStringList{};
}

// Runs each search twice: through the list with its totals, and through the bare statement. The
// two must name the same drugs in the same order, so a filter changed in only one of them is
// noticed.
void TestStockInTable::findFilters()
{
    QFETCH(QString, names);
    QFETCH(QString, supplier);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, found);

    DatabaseFixture db;
    AddLine(db, QStringLiteral("阿莫西林"), QStringLiteral("阿莫西林胶囊"), QStringLiteral("国药控股"),
            QStringLiteral("2014-03-01"), QStringLiteral("1.00"), QStringLiteral("amxl"));
    AddLine(db, QStringLiteral("头孢"), QStringLiteral("头孢拉定"), QStringLiteral("九州通"),
            QStringLiteral("2014-05-20"));
    AddLine(db, QStringLiteral("维生素C"), QStringLiteral("维C"), QStringLiteral("九州通医药"),
            QStringLiteral("2014-03-31"));

    ListQuery list;
    ListSum amounts;
    QString error;
    QVERIFY2(Tables::OpenStockInList(db.Db(), false, Search(names, supplier, from, to), &list, &amounts, &error),
             qPrintable(error));
    const Listed listed = ReadList(list, amounts);
    QCOMPARE(listed.Field(药品入库::商品名), found);
    // The summary's count must follow the filter and not count the whole table.
    QCOMPARE(listed.count, QString::number(found.size()));
    // The statement that defines the list finds the same.
    QStringList defined;
    // Reads the statement's result directly, without ListQuery in between.
    RecordSet rs(db.Db());
    QVERIFY(rs.Open(Tables::StockInQueryStatement(false, Search(names, supplier, from, to))));
    for (; rs.HasRecord(); rs.MoveNext())
        defined << rs.ReadText(药品入库::商品名);
    QCOMPARE(defined, found);
}

void TestStockInTable::readsOneRecord()
{
    DatabaseFixture db;
    const QString id = AddLine(db, QStringLiteral("头孢"), QStringLiteral("头孢拉定"), QStringLiteral("九州通"),
                               QStringLiteral("2014-05-20"));
    StockInRecord record;
    bool found = false;
    QString error;
    QVERIFY(Tables::ReadStockInRecord(db.Db(), id, &record, &found, &error));
    QVERIFY(found);
    QCOMPARE(record.ID, id);
    QCOMPARE(record.采购数量, QStringLiteral("5"));

    // One past the only ID in the table, so no such line exists. record still holds 头孢 from the
    // first read and has to be emptied.
    QVERIFY(Tables::ReadStockInRecord(db.Db(), QString::number(id.toInt() + 1), &record, &found, &error));
    QVERIFY(!found);
    QCOMPARE(record.商品名, QString());
}

// The correction reaches six fields: quantity, unit price, unit, batch, expiry date and total.
// Names and supplier stay, and so does the stock, even though the quantity changes from 5 to 12.
void TestStockInTable::correctsOnlyTheFiguresAndNeverTheStock()
{
    DatabaseFixture db;
    const QString id = AddLine(db, QStringLiteral("头孢"), QStringLiteral("头孢拉定"), QStringLiteral("九州通"),
                               QStringLiteral("2014-05-20"));
    // Belongs to drug 7, the drug of the line above, with a total of 5 that matches its quantity;
    // a correction carried over to the stock would move it.
    db.Exec(QStringLiteral("insert into 库存表 (药品ID, 商品名, 累计入库, 最新库存) values ('7', '头孢', 5, 5)"));

    QString error;
    QVERIFY2(Tables::CorrectStockInRecord(db.Db(), id,
                                          StockInCorrection{QStringLiteral("12"), QStringLiteral("2.5"),
                                                            QStringLiteral("瓶"), QStringLiteral("B9"),
                                                            QStringLiteral("2016-01-31"), QStringLiteral("30")},
                                          &error),
             qPrintable(error));
    const QString where = QStringLiteral(" from 药品入库 where ID = ") + id;
    QCOMPARE(
        db.Value(QStringLiteral("select 采购数量 || '|' || 采购单价 || '|' || 单位 || '|' || 批号 || '|' || 有效期 || "
                                "'|' || 合计价格 || '|' || 商品名 || '|' || 供货单位") +
                 where),
        QStringLiteral("12|2.5|瓶|B9|2016-01-31|30|头孢|九州通"));
    // Still 5/5, so the stock row no longer agrees with the corrected quantity of 12; bringing the
    // two together is not this call's work.
    QCOMPARE(db.Value(QStringLiteral("select 累计入库 || '/' || 最新库存 from 库存表")), QStringLiteral("5/5"));
}

void TestStockInTable::correctingAMissingRecordFails()
{
    DatabaseFixture db;
    QString error;
    // The table is empty. An update that touches no row has to be reported, or the editor would
    // take the correction as saved.
    QVERIFY(!Tables::CorrectStockInRecord(db.Db(), QStringLiteral("99"), StockInCorrection{}, &error));
    QVERIFY(!error.isEmpty());
    // Not a number: refused before it reaches the statement.
    error.clear();
    QVERIFY(!Tables::CorrectStockInRecord(db.Db(), QStringLiteral("1 or 1=1"), StockInCorrection{}, &error));
    QVERIFY(!error.isEmpty());
}

// Both lines belong to drug 7, so a delete by drug would take two lines; only the ID separates
// them.
void TestStockInTable::deleteRemovesOneLine()
{
    DatabaseFixture db;
    const QString first = AddLine(db, QStringLiteral("头孢"), QString(), QString(), QStringLiteral("2014-05-20"));
    AddLine(db, QStringLiteral("维C"), QString(), QString(), QStringLiteral("2014-05-20"));
    db.Exec(QStringLiteral("insert into 库存表 (药品ID, 商品名, 累计入库, 最新库存) values ('7', '头孢', 10, 8)"));

    QString error;
    QVERIFY(Tables::DeleteStockInRecord(db.Db(), first, &error));
    QCOMPARE(db.Count(QStringLiteral("药品入库")), 1);
    QCOMPARE(db.Value(QStringLiteral("select 商品名 from 药品入库")), QStringLiteral("维C"));
    // Deleting a line of 5 units does not take them out of the stock: 10/8 stays as it was.
    QCOMPARE(db.Value(QStringLiteral("select 累计入库 || '/' || 最新库存 from 库存表")), QStringLiteral("10/8"));

    // Pasted into the statement, "0 or 1" would be true for each row and empty the table; the id
    // is refused because it is not a number.
    QVERIFY(!Tables::DeleteStockInRecord(db.Db(), QStringLiteral("0 or 1"), &error));
    QCOMPARE(db.Count(QStringLiteral("药品入库")), 1);
}

// First the writes are refused by triggers with different texts, so a reason left over from one
// call cannot pass for that of the next. Then the table is renamed and the reads fail.
void TestStockInTable::failuresCarryTheirReason()
{
    DatabaseFixture db;
    const QString id = AddLine(db, QStringLiteral("头孢"), QString(), QString(), QStringLiteral("2014-05-20"));
    db.Exec(QStringLiteral(
        "create trigger refuse_update before update on 药品入库 begin select raise(abort, '只读'); end"));
    db.Exec(QStringLiteral(
        "create trigger refuse_delete before delete on 药品入库 begin select raise(abort, '锁定'); end"));

    QString error;
    StockInCorrection correction;
    // Only the quantity is set. The other fields are empty and must get as far as the statement,
    // since the expected reason comes from the trigger and not from a check of the input.
    correction.采购数量 = QStringLiteral("3");
    QVERIFY(!Tables::CorrectStockInRecord(db.Db(), id, correction, &error));
    QVERIFY2(error.contains(QStringLiteral("只读")), qPrintable(error));
    QVERIFY(!Tables::DeleteStockInRecord(db.Db(), id, &error));
    QVERIFY2(error.contains(QStringLiteral("锁定")), qPrintable(error));
    // The quantity written by AddLine, so neither refused call changed the line.
    QCOMPARE(db.Value(QStringLiteral("select 采购数量 from 药品入库")), QStringLiteral("5"));

    // A read that cannot run is a failure, never an empty list.
    db.Exec(QStringLiteral("drop trigger refuse_update"));
    db.Exec(QStringLiteral("drop trigger refuse_delete"));
    db.Exec(QStringLiteral("alter table 药品入库 rename to 药品入库旧"));
    ListQuery list;
    ListSum amounts;
    error.clear();
    // An empty search will do, as the flag for all lines makes the search irrelevant; the filtered
    // form is tried separately below.
    QVERIFY(!Tables::OpenStockInList(db.Db(), true, {}, &list, &amounts, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!Tables::OpenStockInList(db.Db(), false, Search(QString(), QString(), "2014-01-01", "2014-12-31"), &list,
                                     &amounts, &error));
    bool found = true;
    StockInRecord record;
    QVERIFY(!Tables::ReadStockInRecord(db.Db(), id, &record, &found, &error));
}

QST_TEST_MAIN(TestStockInTable)
#include "test_table_stockin.moc"
