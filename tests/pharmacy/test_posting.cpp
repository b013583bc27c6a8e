// Posting a receipt to the stock: what 药品入库 and 库存表 hold afterwards, and a posting that fails.

#include "pharmacy/stockinlinewindow.h"
#include "pharmacy/stockinwindow.h"
#include "pharmacytesting.h"
#include "session/session.h"
#include "support/answerer.h"
#include "support/testmain.h"
#include "text/text.h"
#include "ui/controls.h"
#include "ui/grid.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Presses 按钮保存入库 and returns once the window is done with the posting, message box included, so
// tables and window can be checked on the next line. The answer to the box must be queued
// beforehand.
void Save(StockInWindow *w)
{
    QTest::mouseClick(FindControl<QPushButton>(w, QStringLiteral("按钮保存入库")), Qt::LeftButton);
}

// Every field of every row of a table, for comparing a table before and after.
QString Dump(DatabaseFixture &db, const QString &table)
{
    const QString fields =
        table == QStringLiteral("库存表")
            ? QStringLiteral("药品ID,商品名,通用名,商品名简码,通用名简码,规格,生产厂家,处方单位,处方价,"
                             "医改价,累计入库,累计出库,最新库存,报警量,修改时间")
            : QStringLiteral("ID,序号,药品ID,商品名,通用名,商品名简码,通用名简码,规格,剂型,生产厂家,"
                             "批准文号,采购单价,采购数量,单位,处方价,医改价,批号,有效期,票据日期,"
                             "票据号码,供货单位,入库日期,合计价格,现有库存");
    QStringList quoted;
    // quote() writes a null as NULL and puts text in quotes, so null, empty text, and the number
    // 10 against the text '10' stay apart in the result. A bare null would also wipe out its whole
    // row in the || chain.
    for (const QString &f : fields.split(QLatin1Char(',')))
        quoted << QStringLiteral("quote(%1)").arg(f);
    return db.Value(QStringLiteral("select group_concat(%1, char(10)) from (select * from %2 order by rowid)")
                        .arg(quoted.join(QStringLiteral("||'|'||")), table));
}

// Reads a stored time. Text in another form gives an invalid QDateTime, which the caller must
// check with isValid(); parts of a second are not kept.
QDateTime Stamp(const QString &text)
{
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

// Checks postings from both ends: what the window shows and what the two tables hold. A test
// arranges its data, queues its answers and a handler for StockInWindow, and lets Window::Load run
// it; the handler enters lines and posts with Save, and the tables are read afterwards. A line
// goes two ways at a posting: it becomes a record of its own in 药品入库, and it creates or raises the
// one row its drug has in 库存表. Both happen for the whole receipt or not at all.
class TestPosting : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void threeLinesPosted();
    void stockArithmetic_data();
    void stockArithmetic();
    void emptyReceiptDoesNothing();
    void failureHalfWayStoresNothing_data();
    void failureHalfWayStoresNothing();
    void controlsWrittenBehindTheWindowChangeNothingStored_data();
    void controlsWrittenBehindTheWindowChangeNothingStored();
};

// Qt Test calls this before each test function and again before each of its data rows, so what one
// run leaves in the session, such as the grid row, cannot reach the next.
void TestPosting::init()
{
    ResetSession();
}

void TestPosting::threeLinesPosted()
{
    DatabaseFixture db;
    const QString fenbid =
        AddDrug(db, {QStringLiteral("芬必得"), QStringLiteral("布洛芬缓释胶囊"), QStringLiteral("FBD"),
                     QStringLiteral("BLFHSJN"), QStringLiteral("0.3g*20"), QStringLiteral("盒"), QStringLiteral("胶囊"),
                     QStringLiteral("中美史克"), QStringLiteral("H10900089")});
    const QString junbizhi = AddDrug(db, {QStringLiteral("菌必治"), QStringLiteral("头孢曲松钠"), QStringLiteral("JBZ"),
                                          QStringLiteral("TBQSN"), QStringLiteral("1g"), QStringLiteral("支"),
                                          QStringLiteral("粉针"), QStringLiteral("罗氏"), QStringLiteral("H20")});
    const QString xianfeng = AddDrug(
        db, {QStringLiteral("先锋霉素"), QStringLiteral("头孢唑林"), QStringLiteral("XFMS"), QStringLiteral("TBZL")});
    AddSupplier(db, QStringLiteral("国药控股"));
    // 芬必得 is in stock already, under the names of its first stock-in and with old prices.
    AddStockInRecord(db, fenbid, QStringLiteral("10"));
    AddStockRow(db, fenbid, QStringLiteral("旧芬必得"), QStringLiteral("4"), QStringLiteral("10"),
                QStringLiteral("3.00"), QStringLiteral("2.00"));
    // Stored times are whole seconds, so one written in this very second can read as earlier than
    // now. A margin of a second on either side keeps the check at the end from failing on that.
    const QDateTime before = Clock::Now().addSecs(-1);

    MessageAnswerer answerer;
    answerer.Answer(MessageResult::Ok);
    ModalRunner runner;
    runner.ThenAs<StockInWindow>([&](StockInWindow *w) {
        // 日期框1 ends up as 票据日期 and 日期框2 as 入库日期; the different days show up a mix-up of the two.
        FindControl<DateBox>(w, QStringLiteral("日期框1"))->SetValue(QDate(2014, 3, 5));
        FindControl<DateBox>(w, QStringLiteral("日期框2"))->SetValue(QDate(2014, 3, 7));
        FindControl<EditBox>(w, QStringLiteral("编辑框票据编号"))->SetText(QStringLiteral("NO.88"));
        ChooseSupplier(w, QStringLiteral("国药控股"));
        AddLine(w, fenbid,
                {QStringLiteral("20"), QStringLiteral("12.5"), QStringLiteral("盒"), QStringLiteral("18.5"),
                 QStringLiteral("13"), QStringLiteral("F01"), QStringLiteral("20160131")});
        // No reform price is typed for this line or the next, so the proposal of the price box
        // stands: it equals the unit price, 3.2 here and 0.75 below. The expiry is typed with
        // dashes here and without in the other lines, and is stored with dashes either way.
        AddLine(w, junbizhi,
                {QStringLiteral("50"), QStringLiteral("3.2"), QStringLiteral("支"), QStringLiteral("6"), QString(),
                 QStringLiteral("J02"), QStringLiteral("2015-06-30")});
        AddLine(w, xianfeng,
                {QStringLiteral("8"), QStringLiteral("0.75"), QStringLiteral("瓶"), QStringLiteral("1.2"), QString(),
                 QStringLiteral("X03"), QStringLiteral("20151201")});
        const QString total = FindControl<QLabel>(w, QStringLiteral("透明标签13"))->text();
        // 20 * 12.5 + 50 * 3.2 + 8 * 0.75 = 250 + 160 + 6 = 416.
        QCOMPARE(total, QStringLiteral("总计： 3 个品种， 416.00  元。"));
        w->DrugNameBox()->SetText(QStringLiteral("下一张"));

        Save(w);

        // The receipt is gone from the window; the header and the total line stay.
        QCOMPARE(w->ReceiptGrid()->RowCount(), 1);
        QCOMPARE(FindControl<EditBox>(w, QStringLiteral("编辑框票据编号"))->Text(), QString());
        QCOMPARE(FindControl<EditBox>(w, QStringLiteral("编辑框合计"))->Text(), QStringLiteral("0"));
        QCOMPARE(FindControl<EditBox>(w, QStringLiteral("编辑框批号"))->Text(), QString());
        QCOMPARE(w->SupplierCombo()->Text(), QStringLiteral("国药控股"));
        QCOMPARE(FindControl<DateBox>(w, QStringLiteral("日期框2"))->date(), QDate(2014, 3, 7));
        QCOMPARE(w->DrugNameBox()->Text(), QStringLiteral("下一张"));
        QCOMPARE(w->selectedDrugId(), xianfeng);
        QCOMPARE(FindControl<EditBox>(w, QStringLiteral("编辑框ID"))->Text(), xianfeng);
        QCOMPARE(FindControl<QLabel>(w, QStringLiteral("透明标签13"))->text(), total);
    });
    Window::Load<StockInWindow>();
    const QDateTime after = Clock::Now().addSecs(1);

    QCOMPARE(answerer.Texts(), QStringList{QStringLiteral("票据保存成功！")});
    QCOMPARE(answerer.Last().flags, 48);
    QCOMPARE(answerer.Last().title, QStringLiteral("提示"));

    // 药品入库: one record per line, every field from the line.
    QCOMPARE(db.Count(QStringLiteral("药品入库")), 4);
    // Joins the fields of a record into one text for a single comparison. Without ifnull, one null
    // among them would make the whole text null. 现有库存 gets a visible mark because null is what is
    // expected of it.
    const QString stockInFields = QStringLiteral(
        "序号||'|'||药品ID||'|'||商品名||'|'||通用名||'|'||商品名简码||'|'||通用名简码||'|'||ifnull(规格,'')||'|'||"
        "ifnull(剂型,'')||'|'||ifnull(生产厂家,'')||'|'||ifnull(批准文号,'')||'|'||采购单价||'|'||采购数量||'|'||单位||"
        "'|'||"
        "处方价||'|'||医改价||'|'||批号||'|'||有效期||'|'||票据日期||'|'||供货单位||'|'||入库日期||'|'||票据号码||'|'||"
        "合计价格||'|'||ifnull(现有库存,'<null>')");
    // 芬必得 has two records by now, so the ID is not enough: the condition on 批号 picks the posted
    // one.
    auto stockIn = [&](const QString &id) {
        return Field(db, QStringLiteral("药品入库"), stockInFields,
                     QStringLiteral("药品ID = %1 and 批号 is not null").arg(id));
    };
    QCOMPARE(
        stockIn(fenbid),
        QStringLiteral("1|%1|芬必得|布洛芬缓释胶囊|FBD|BLFHSJN|0.3g*20|胶囊|中美史克|H10900089|12.50|20|盒|18.5|13|F01|"
                       "2016-01-31|2014-03-05|国药控股|2014-03-07|NO.88|250.00|<null>")
            .arg(fenbid));
    QCOMPARE(
        stockIn(junbizhi),
        QStringLiteral("2|%1|菌必治|头孢曲松钠|JBZ|TBQSN|1g|粉针|罗氏|H20|3.20|50|支|6|3.2|J02|2015-06-30|2014-03-05|"
                       "国药控股|2014-03-07|NO.88|160.00|<null>")
            .arg(junbizhi));
    QCOMPARE(stockIn(xianfeng),
             QStringLiteral("3|%1|先锋霉素|头孢唑林|XFMS|TBZL|0.5g*10|片剂|华北制药|国药准字H1|0.75|8|瓶|1.2|0.75|X03|"
                            "2015-12-01|2014-03-05|国药控股|2014-03-07|NO.88|6.00|<null>")
                 .arg(xianfeng));

    // 库存表: the existing row raised with new prices, keeping its names; two rows created.
    const QString stockFields = QStringLiteral(
        "药品ID||'|'||商品名||'|'||ifnull(通用名,'')||'|'||ifnull(商品名简码,'')||'|'||ifnull(通用名简码,'')||'|'||"
        "规格||'|'||ifnull(生产厂家,'')||'|'||处方单位||'|'||处方价||'|'||医改价||'|'||累计入库||'|'||"
        "ifnull(累计出库,'<null>')||'|'||最新库存||'|'||ifnull(报警量,'<null>')");
    // The ID is quoted here but not in the lookups of 药品入库: the one table is asked for it as text,
    // the other as a number.
    auto stock = [&](const QString &id) {
        return Field(db, QStringLiteral("库存表"), stockFields, QStringLiteral("药品ID = ") + SqlQuote(id));
    };
    QCOMPARE(db.Count(QStringLiteral("库存表")), 3);
    // Stock 4 + 20 = 24, cumulative 10 + 20 = 30. The two prices come from the line, whereas
    // names, specification and unit remain those of the old row: 瓶, although the line says 盒.
    QCOMPARE(stock(fenbid), QStringLiteral("%1|旧芬必得|旧通用名|||旧规格||瓶|18.5|13|30|0|24|<null>").arg(fenbid));
    // A row created by the posting starts with stock and cumulative both at the line's quantity,
    // and leaves 累计出库 and 报警量 null.
    QCOMPARE(stock(junbizhi),
             QStringLiteral("%1|菌必治|头孢曲松钠|JBZ|TBQSN|1g|罗氏|支|6|3.2|50|<null>|50|<null>").arg(junbizhi));
    QCOMPARE(
        stock(xianfeng),
        QStringLiteral("%1|先锋霉素|头孢唑林|XFMS|TBZL|0.5g*10|华北制药|瓶|1.2|0.75|8|<null>|8|<null>").arg(xianfeng));
    // Stock is kept as numbers, as the reception's picker compares them.
    QCOMPARE(db.Value(QStringLiteral("select count(*) from 库存表 where 最新库存 > 0")), QStringLiteral("3"));
    for (const QString &id : {fenbid, junbizhi, xianfeng}) {
        const QDateTime stamp = Stamp(Field(db, QStringLiteral("库存表"), QStringLiteral("修改时间"),
                                            QStringLiteral("药品ID = ") + SqlQuote(id)));
        QVERIFY(stamp.isValid() && stamp >= before && stamp <= after);
    }
}

// The stock grows from its value before by the receipt's quantities, while the cumulative figure
// of an existing row is summed up from the drug's lines in 药品入库, this receipt's included: in the
// first row 10 + 7 = 17 and 10 + 5 + 7 = 22. Without a stock row, the first line creates one with
// its own quantity in both figures.
void TestPosting::stockArithmetic_data()
{
    QTest::addColumn<QString>("stockBefore");      // empty: the drug has no stock row
    QTest::addColumn<QStringList>("earlierLines"); // quantities already in 药品入库
    QTest::addColumn<QStringList>("receiptLines"); // quantities of this receipt's lines for the drug
    QTest::addColumn<QString>("stockAfter");
    QTest::addColumn<QString>("cumulativeAfter");

    QTest::newRow("existing stock with earlier lines")
        << QStringLiteral("10") << QStringList{QStringLiteral("10"), QStringLiteral("5")}
        << QStringList{QStringLiteral("7")} << QStringLiteral("17") << QStringLiteral("22");
    QTest::newRow("one drug on two lines")
        << QStringLiteral("10") << QStringList{QStringLiteral("10")}
        << QStringList{QStringLiteral("3"), QStringLiteral("4")} << QStringLiteral("17") << QStringLiteral("17");
    // The first line creates the row with 3, the second finds it and raises it to 3 + 4 = 7.
    QTest::newRow("first stock-in on two lines")
        << QString() << QStringList{} << QStringList{QStringLiteral("3"), QStringLiteral("4")} << QStringLiteral("7")
        << QStringLiteral("7");
    // The cumulative sum loses its fraction after each addition: 0 + 2.5 becomes 2, 2 + 2.5
    // becomes 4, and 4 + 3 is 7. Cutting once at the end would give 8.
    QTest::newRow("2.5 truncated at each addition")
        << QStringLiteral("6") << QStringList{QStringLiteral("2.5"), QStringLiteral("2.5")}
        << QStringList{QStringLiteral("3")} << QStringLiteral("9") << QStringLiteral("7");
    // -2 + 5 = 3: a negative stock is not lifted to zero first. The cumulative figure, taken from
    // the lines, is 5 + 5 = 10.
    QTest::newRow("stock below zero is raised from there")
        << QStringLiteral("-2") << QStringList{QStringLiteral("5")} << QStringList{QStringLiteral("5")}
        << QStringLiteral("3") << QStringLiteral("10");
    // The earlier 10 and 5 are still in 药品入库 but do not count for a newly created row: both
    // figures start at 6, not at 21.
    QTest::newRow("deleted stock row created again")
        << QString() << QStringList{QStringLiteral("10"), QStringLiteral("5")} << QStringList{QStringLiteral("6")}
        << QStringLiteral("6") << QStringLiteral("6");
}

void TestPosting::stockArithmetic()
{
    QFETCH(QString, stockBefore);
    QFETCH(QStringList, earlierLines);
    QFETCH(QStringList, receiptLines);
    QFETCH(QString, stockAfter);
    QFETCH(QString, cumulativeAfter);

    DatabaseFixture db;
    const QString drug = AddDrug(db, {QStringLiteral("芬必得")});
    const QString other = AddDrug(db, {QStringLiteral("菌必治")});
    AddSupplier(db, QStringLiteral("国药控股"));
    for (const QString &q : earlierLines)
        AddStockInRecord(db, drug, q);
    // An empty text stands for no stock row, not for a stock of zero. The row starts with a
    // cumulative figure of 0, so a posting that merely added to it would end at 7 in the first
    // data row, not at 22.
    if (!stockBefore.isEmpty())
        AddStockRow(db, drug, QStringLiteral("芬必得"), stockBefore, QStringLiteral("0"));

    MessageAnswerer answerer;
    answerer.Answer(MessageResult::Ok);
    ModalRunner runner;
    runner.ThenAs<StockInWindow>([&](StockInWindow *w) {
        ChooseSupplier(w, QStringLiteral("国药控股"));
        for (int i = 0; i < receiptLines.size(); ++i) {
            AddLine(w, drug, {receiptLines[i], QStringLiteral("2")});
            // Another drug between the lines changes nothing of this one.
            AddLine(w, other, {QStringLiteral("1"), QStringLiteral("1")});
        }
        Save(w);
    });
    Window::Load<StockInWindow>();

    QCOMPARE(answerer.Texts(), QStringList{QStringLiteral("票据保存成功！")});
    const QString where = QStringLiteral("药品ID = ") + SqlQuote(drug);
    QCOMPARE(db.Value(QStringLiteral("select count(*) from 库存表 where ") + where), QStringLiteral("1"));
    QCOMPARE(Field(db, QStringLiteral("库存表"), QStringLiteral("最新库存"), where), stockAfter);
    QCOMPARE(Field(db, QStringLiteral("库存表"), QStringLiteral("累计入库"), where), cumulativeAfter);
    QCOMPARE(db.Value(QStringLiteral("select count(*) from 药品入库 where 药品ID = ") + drug),
             QString::number(earlierLines.size() + receiptLines.size()));
    // The other drug had no stock and gets 1 with each turn of the loop, so its stock equals the
    // number of turns.
    QCOMPARE(
        Field(db, QStringLiteral("库存表"), QStringLiteral("最新库存"), QStringLiteral("药品ID = ") + SqlQuote(other)),
        QString::number(receiptLines.size()));
}

void TestPosting::emptyReceiptDoesNothing()
{
    DatabaseFixture db;
    AddSupplier(db, QStringLiteral("国药控股"));
    MessageAnswerer answerer; // any message fails the test
    ModalRunner runner;
    runner.ThenAs<StockInWindow>([&](StockInWindow *w) {
        ChooseSupplier(w, QStringLiteral("国药控股"));
        Save(w);
    });
    Window::Load<StockInWindow>();
    QCOMPARE(answerer.Count(), 0);
    QCOMPARE(db.Count(QStringLiteral("药品入库")), 0);
    QCOMPARE(db.Count(QStringLiteral("库存表")), 0);
}

// Each row holds the part of a create trigger statement after its name, with %1 for the third
// drug's ID, and the text that raise(abort) hands back. One row breaks the write to 库存表, the other
// the write to 药品入库, so a failure in either table is covered.
void TestPosting::failureHalfWayStoresNothing_data()
{
    QTest::addColumn<QString>("trigger"); // refuses the third line's write
    QTest::addColumn<QString>("reason");  // what the message names
    QTest::newRow("the engine refuses the third stock row")
        << QStringLiteral("before insert on 库存表 when new.药品ID = '%1' begin select raise(abort, '磁盘已满'); end")
        << QStringLiteral("磁盘已满");
    QTest::newRow("the engine refuses the third stock-in line")
        << QStringLiteral(
               "before insert on 药品入库 when new.药品ID = %1 begin select raise(abort, '磁盘写入错误'); end")
        << QStringLiteral("磁盘写入错误");
}

// The first two lines differ: a raises an existing stock row, b needs a new one. When c is
// refused, neither kind of change may remain, nor any new record in 药品入库.
void TestPosting::failureHalfWayStoresNothing()
{
    QFETCH(QString, trigger);
    QFETCH(QString, reason);

    DatabaseFixture db;
    const QString a = AddDrug(db, {QStringLiteral("芬必得")});
    const QString b = AddDrug(db, {QStringLiteral("菌必治")});
    const QString c = AddDrug(db, {QStringLiteral("先锋霉素")});
    AddSupplier(db, QStringLiteral("国药控股"));
    AddStockInRecord(db, a, QStringLiteral("10"));
    AddStockRow(db, a, QStringLiteral("芬必得"), QStringLiteral("10"), QStringLiteral("10"));
    // Created after the arranging and tied to the ID of c, so the writes for the other two lines
    // go through.
    db.Exec(QStringLiteral("create trigger refuse ") + trigger.arg(c));
    const QString stockInBefore = Dump(db, QStringLiteral("药品入库"));
    const QString stockBefore = Dump(db, QStringLiteral("库存表"));

    MessageAnswerer answerer;
    answerer.Answer(MessageResult::Ok).Answer(MessageResult::Ok);
    ModalRunner runner;
    runner.ThenAs<StockInWindow>([&](StockInWindow *w) {
        ChooseSupplier(w, QStringLiteral("国药控股"));
        AddLine(w, a, {QStringLiteral("5"), QStringLiteral("1")});
        AddLine(w, b, {QStringLiteral("6"), QStringLiteral("1")});
        AddLine(w, c, {QStringLiteral("7"), QStringLiteral("1")});
        Save(w);

        QCOMPARE(answerer.Count(), 1);
        QCOMPARE(Dump(db, QStringLiteral("药品入库")), stockInBefore);
        QCOMPARE(Dump(db, QStringLiteral("库存表")), stockBefore);
        // The receipt stays for another try.
        QCOMPARE(w->ReceiptGrid()->RowCount(), 4);
        QCOMPARE(w->ReceiptGrid()->CellText(3, 2), QStringLiteral("先锋霉素"));

        QCOMPARE(w->ReceiptLines().size(), 3);
        // Mended, it posts once, every line counted once.
        db.Exec(QStringLiteral("drop trigger refuse"));
        Save(w);
        QCOMPARE(w->ReceiptGrid()->RowCount(), 1);
    });
    Window::Load<StockInWindow>();

    QCOMPARE(answerer.Count(), 2);
    const MessageAnswerer::Shown failure = answerer.Messages()[0];
    QVERIFY2(failure.text.contains(reason), qPrintable(failure.text));
    QVERIFY(!failure.text.contains(QStringLiteral("成功")));
    QCOMPARE(failure.flags, 48);
    QCOMPARE(answerer.Messages()[1].text, QStringLiteral("票据保存成功！"));
    QCOMPARE(db.Count(QStringLiteral("药品入库")), 4);
    // 10 + 5 = 15; with the failed try counted too it would be 20. The same goes for the stock
    // below.
    QCOMPARE(Field(db, QStringLiteral("库存表"), QStringLiteral("累计入库"), QStringLiteral("药品ID = ") + SqlQuote(a)),
             QStringLiteral("15"));
    QCOMPARE(Field(db, QStringLiteral("库存表"), QStringLiteral("最新库存"), QStringLiteral("药品ID = ") + SqlQuote(a)),
             QStringLiteral("15"));
    QCOMPARE(Field(db, QStringLiteral("库存表"), QStringLiteral("最新库存"), QStringLiteral("药品ID = ") + SqlQuote(c)),
             QStringLiteral("7"));
}

// Each row names a place to overwrite, by a word the test branches on, and the quantity stored for
// the second line. It stays 6 where a control is merely overwritten; it is 9 in the last row
// because the quantity is then changed through StockInLineWindow, as a user would.
void TestPosting::controlsWrittenBehindTheWindowChangeNothingStored_data()
{
    QTest::addColumn<QString>("tamper");
    QTest::addColumn<QString>("secondQuantity"); // what the second line stores
    QTest::newRow("编辑框ID after the pick") << QStringLiteral("id box") << QStringLiteral("6");
    QTest::newRow("the cells of both lines") << QStringLiteral("grid cells") << QStringLiteral("6");
    QTest::newRow("the cells, then a line added") << QStringLiteral("grid cells, add") << QStringLiteral("6");
    QTest::newRow("the total label") << QStringLiteral("total label") << QStringLiteral("6");
    QTest::newRow("编辑框行数") << QStringLiteral("row count box") << QStringLiteral("6");
    QTest::newRow("the session's grid row, then 修改") << QStringLiteral("session row") << QStringLiteral("9");
}

// Hidden boxes, grid cells and labels are written for the user to see; what is stored is what the window holds.
void TestPosting::controlsWrittenBehindTheWindowChangeNothingStored()
{
    QFETCH(QString, tamper);
    QFETCH(QString, secondQuantity);

    DatabaseFixture db;
    const QString a = AddDrug(db, {QStringLiteral("芬必得")});
    const QString b = AddDrug(db, {QStringLiteral("菌必治")});
    const QString c = AddDrug(db, {QStringLiteral("先锋霉素")});
    AddSupplier(db, QStringLiteral("国药控股"));

    MessageAnswerer answerer;
    answerer.Answer(MessageResult::Ok);
    ModalRunner runner;
    runner.ThenAs<StockInWindow>([&](StockInWindow *w) {
        Grid *grid = w->ReceiptGrid();
        QLabel *total = FindControl<QLabel>(w, QStringLiteral("透明标签13"));
        ChooseSupplier(w, QStringLiteral("国药控股"));
        // Pick and entry are separate steps here, where AddLine would do both, so that the ID box
        // can be overwritten in between.
        w->SetSelectedDrugId(a);
        if (tamper == QStringLiteral("id box")) {
            // Another drug's id written into the box loads nothing and adds nothing of that drug.
            FindControl<EditBox>(w, QStringLiteral("编辑框ID"))->SetText(b);
            QCOMPARE(FindControl<EditBox>(w, QStringLiteral("编辑框商品名"))->Text(), QStringLiteral("芬必得"));
        }
        EnterLine(w, {QStringLiteral("5"), QStringLiteral("1")});
        AddLine(w, b, {QStringLiteral("6"), QStringLiteral("1")});
        QCOMPARE(total->text(), QStringLiteral("总计： 2 个品种， 11.00  元。"));

        if (tamper.startsWith(QStringLiteral("grid cells"))) {
            grid->SetCell(1, ReceiptLine::DrugId, c);
            grid->SetCell(1, ReceiptLine::TradeName, QStringLiteral("假药"));
            grid->SetCell(1, ReceiptLine::Quantity, QStringLiteral("500"));
            grid->SetCell(2, ReceiptLine::Amount, QStringLiteral("999.00"));
            grid->SetCell(2, ReceiptLine::Serial, QStringLiteral("7"));
            if (tamper.endsWith(QStringLiteral("add"))) {
                // The total and the grid follow the lines held, the new one added to them.
                AddLine(w, c, {QStringLiteral("2"), QStringLiteral("1")});
                // 11 + 2 = 13; a total taken from the cells would have picked up the 999.00.
                QCOMPARE(total->text(), QStringLiteral("总计： 3 个品种， 13.00  元。"));
                QCOMPARE(grid->CellText(1, ReceiptLine::TradeName), QStringLiteral("芬必得"));
                QCOMPARE(grid->CellText(2, ReceiptLine::Amount), QStringLiteral("6.00"));
                // The added line is taken out again, so that the checks after the posting, which
                // expect two lines, hold for this case too.
                w->ReceiptGrid()->SetCursor(3, 1);
                QTest::mouseClick(FindControl<QPushButton>(w, QStringLiteral("按钮删除")), Qt::LeftButton);
                QCOMPARE(total->text(), QStringLiteral("总计： 2 个品种， 11.00  元。"));
            }
        } else if (tamper == QStringLiteral("total label")) {
            total->setText(QStringLiteral("总计： 1 个品种， 0.01  元。"));
        } else if (tamper == QStringLiteral("row count box")) {
            FindControl<EditBox>(w, QStringLiteral("编辑框行数"))->SetText(QStringLiteral("2"));
        } else if (tamper == QStringLiteral("session row")) {
            // The line edited is the one under the cursor, whatever the session's row says.
            grid->SetCursor(2, 1);
            Session().stockInGridRow = 1;
            // Queued from within the running handler, but still before the click that opens the
            // window.
            runner.ThenAs<StockInLineWindow>([&](StockInLineWindow *e) {
                QCOMPARE(FindControl<EditBox>(e, QStringLiteral("编辑框药品名称"))->Text(), QStringLiteral("菌必治"));
                FindControl<EditBox>(e, QStringLiteral("编辑框数量"))->SetText(QStringLiteral("9"));
                QTest::mouseClick(FindControl<QPushButton>(e, QStringLiteral("按钮保存修改")), Qt::LeftButton);
            });
            QTest::mouseClick(FindControl<QPushButton>(w, QStringLiteral("按钮修改")), Qt::LeftButton);
            // Pressing 按钮修改 puts the cursor's row into the session, over the 1 written above.
            QCOMPARE(Session().stockInGridRow, 2);
            QCOMPARE(grid->CellText(1, ReceiptLine::Quantity), QStringLiteral("5"));
            QCOMPARE(grid->CellText(2, ReceiptLine::Quantity), QStringLiteral("9"));
            QCOMPARE(total->text(), QStringLiteral("总计： 2 个品种， 14.00  元。"));
        }
        Save(w);
        QCOMPARE(grid->RowCount(), 1);
        QVERIFY(w->ReceiptLines().isEmpty());
    });
    Window::Load<StockInWindow>();

    QCOMPARE(answerer.Texts(), QStringList{QStringLiteral("票据保存成功！")});
    // With the IDs put in for %1 and %2, the plain grid case reads 1|%1|芬必得|5;2|%2|菌必治|6: serials,
    // names and quantities as entered. The inner select is there to order the records before they
    // are joined.
    QCOMPARE(
        db.Value(QStringLiteral("select group_concat(序号 || '|' || 药品ID || '|' || 商品名 || '|' || 采购数量, ';') "
                                "from (select * from 药品入库 order by ID)")),
        QStringLiteral("1|%1|芬必得|5;2|%2|菌必治|%3").arg(a, b, secondQuantity));
    QCOMPARE(db.Value(QStringLiteral("select group_concat(药品ID || '|' || 商品名 || '|' || 最新库存, ';') "
                                     "from (select * from 库存表 order by rowid)")),
             QStringLiteral("%1|芬必得|5;%2|菌必治|%3").arg(a, b, secondQuantity));
}

QST_TEST_MAIN(TestPosting)
#include "test_posting.moc"
