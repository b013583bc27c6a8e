// The stock item editor: the derived 累计出库, the numbers it refuses, a failing save, and its opening from
// the reception with the stock and prices going back there.

#include "clinic/prescriptionline.h"
#include "clinic/receptionfixture.h"
#include "pharmacy/stockitemwindow.h"
#include "pharmacy/stockwindow.h"
#include "stocktesting.h"
#include "support/answerer.h"
#include "support/testmain.h"
#include "support/typing.h"
#include "ui/controls.h"

#include <QPushButton>

namespace {

// The name is decoded as UTF-8 because the callers pass plain char literals with Chinese control
// names; a Latin-1 conversion would match no control.
EditBox *Box(QWidget *w, const char *name)
{
    return FindControl<EditBox>(w, QString::fromUtf8(name));
}

// Sends a press and release through Qt's event delivery instead of calling the button's slot, so
// the button's own handling of mouse input is exercised as well.
void Press(QWidget *w, const QString &name)
{
    QTest::mouseClick(FindControl<QAbstractButton>(w, name), Qt::LeftButton);
}

// Opens the stock list, selects the drug's row, presses 修 改 and works the editor with `step`.
void EditFromList(const QString &drugId, const std::function<void(StockItemWindow *)> &step)
{
    // Both steps are queued before the list is loaded, because the windows open one inside the
    // other: pressing 按钮修改 in the first step opens the editor that the second step then works.
    ModalRunner runner;
    runner
        .ThenAs<StockWindow>([&](StockWindow *w) {
            Grid *grid = FindControl<Grid>(w, QStringLiteral("高级表格1"));
            // indexOf() gives -1 for a drug that is not listed, which becomes 0 and fails the
            // check below. Index 0 becomes grid row 1.
            const int row = int(ColumnTexts(grid, 13).indexOf(drugId)) + 1;
            // Inside a lambda a failed QVERIFY returns from the lambda only. The enclosing
            // function goes on, so the checks after the window has closed still run.
            QVERIFY(row > 0);
            grid->SetCursor(row, 1);
            Press(w, QStringLiteral("按钮修改"));
        })
        .ThenAs<StockItemWindow>(step);
    Window::Load<StockWindow>();
}

// Joins the stored fields into one text so that a single comparison covers the whole row. In SQL a
// null operand turns the whole concatenation into null, so 报警量, which may be stored without a
// value, is replaced by '-'. The order of the fields matters: acceptedTextsAreStored() picks 累计出库
// out by its position.
const QString StoredRow =
    QStringLiteral("select 最新库存 || '/' || 累计出库 || '/' || 处方单位 || '/' || 处方价 || '/' || "
                   "医改价 || '/' || ifnull(报警量, '-') || '/' || 修改时间 from 库存表 where "
                   "药品ID = '7'");

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. Every test builds its own database fixture, so none depends on what
// another stored or on the order of running.
class TestStockItem : public QObject
{
    Q_OBJECT

private slots:
    void derivedTotalOut();
    void boxesAsLaidOut();
    void refusesWhatIsNotANumber_data();
    void refusesWhatIsNotANumber();
    void acceptedTextsAreStored_data();
    void acceptedTextsAreStored();
    void failingSaveKeepsTheWindowAndTheRow();
    void rowGoneBeforeTheSave();
    void unreadableRowOpensNoEditor();
    void fromTheReception_data();
    void fromTheReception();
};

void TestStockItem::derivedTotalOut()
{
    DatabaseFixture db;
    // After the ID and the name come 累计入库 100, 累计出库 5, 最新库存 60, 报警量 10 and 修改时间. The stored 5
    // disagrees with 100 - 60 on purpose, so that a box showing the stored value can be told from
    // one showing the derived value.
    InsertStock(db, {"7", "芬必得", "100", "5", "60", "10", "2014-02-01 08:00:00"});
    MessageAnswerer answerer;
    // The answer has to be queued before the editor opens, since the message appears while the
    // save button's click is still being handled.
    answerer.Answer(MessageResult::Ok);
    EditFromList(QStringLiteral("7"), [&](StockItemWindow *e) {
        // The stored 5 is replaced at once by 100 - 60.
        QCOMPARE(Box(e, "编辑框累计出库")->Text(), QStringLiteral("40"));
        QCOMPARE(Box(e, "编辑框累计入库")->Text(), QStringLiteral("100"));
        QCOMPARE(Box(e, "编辑框现有库存")->Text(), QStringLiteral("60"));

        EditBox *stock = Box(e, "编辑框现有库存");
        stock->selectAll();
        // Typed key by key over the selection, as a user would do it: 100 - 30 gives 70.
        Type(stock, QStringLiteral("30"));
        QCOMPARE(Box(e, "编辑框累计出库")->Text(), QStringLiteral("70"));
        stock->selectAll();
        // An emptied stock box counts as 0 in the derivation, so the whole 100 shows as dispensed.
        QTest::keyClick(stock, Qt::Key_Backspace);
        QCOMPARE(Box(e, "编辑框累计出库")->Text(), QStringLiteral("100"));
        // Text set from code must update the total too, and fractions are kept: 100 - 62.5 = 37.5.
        stock->SetText(QStringLiteral("62.5"));
        QCOMPARE(Box(e, "编辑框累计出库")->Text(), QStringLiteral("37.5"));
        // Back to the stored stock, so that the save has no edited value in it and the unchanged
        // 修改时间 can be checked below.
        stock->SetText(QStringLiteral("60"));
        Press(e, QStringLiteral("按钮保存修改"));
        QVERIFY(e->IsDestroyed());
    });
    QCOMPARE(answerer.Last().text, QStringLiteral("修改成功!"));
    QCOMPARE(answerer.Last().flags, 48);
    QCOMPARE(answerer.Last().title, QStringLiteral("提示!"));
    // Saved without a change: the derived 40, and the time of the last change as it was.
    QCOMPARE(db.Value(StoredRow), QStringLiteral("60/40/盒/2.50/2.00/10/2014-02-01 08:00:00"));
}

void TestStockItem::boxesAsLaidOut()
{
    DatabaseFixture db;
    // The four texts after the time are the generic name, the short codes of the trade and generic
    // names, and the manufacturer. Unit, specification and both prices are not passed; the values
    // expected for them below are those InsertStock() fills in.
    InsertStock(db, {"7", "芬必得", "100", "5", "60", "10", "2014-02-01 08:00:00", "布洛芬", "FBD", "BLF", "中美史克"});
    EditFromList(QStringLiteral("7"), [&](StockItemWindow *e) {
        const QList<QPair<const char *, QString>> shown = {
            {"编辑框药品ID", "7"},       {"编辑框商品名", "芬必得"},
            {"编辑框通用名", "布洛芬"},  {"编辑框生产厂家", "中美史克"},
            {"编辑框商品名简码", "FBD"}, {"编辑框通用名简码", "BLF"},
            {"编辑框规格", "10g*12"},    {"编辑框修改时间", "2014-02-01 08:00:00"},
            {"编辑框单位", "盒"},        {"编辑框处方价", "2.50"},
            {"编辑框医改价", "2.00"},    {"编辑框报警量", "10"}};
        for (const auto &[name, text] : shown)
            QCOMPARE(Box(e, name)->Text(), text);
        for (const char *name : {"编辑框药品ID", "编辑框商品名", "编辑框修改时间", "编辑框累计入库", "编辑框累计出库"})
            QVERIFY2(Box(e, name)->isReadOnly(), name);
        // These are the boxes whose contents the other tests change and save, so they must stay
        // open to input.
        for (const char *name : {"编辑框现有库存", "编辑框单位", "编辑框处方价", "编辑框医改价", "编辑框报警量"})
            QVERIFY2(!Box(e, name)->isReadOnly(), name);
        // alignment() also carries the vertical flags; the mask leaves the horizontal part, which
        // is all that is compared here.
        QCOMPARE(Box(e, "编辑框累计出库")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(Box(e, "编辑框商品名")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        // Every box inside the form.
        for (EditBox *box : e->findChildren<EditBox *>())
            QVERIFY2(QRect(0, 0, 431, 243).contains(box->geometry()), qPrintable(box->objectName()));
    });
}

// Each row names a box, a text it must refuse, and the start of the message expected. Where the
// start is longer than the field's label, it also pins down the reason for the refusal.
void TestStockItem::refusesWhatIsNotANumber_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("named");
    QTest::newRow("stock") << "编辑框现有库存"
                           << "三十"
                           << "现有库存";
    QTest::newRow("prescription price") << "编辑框处方价"
                                        << "2.5元"
                                        << "处方价";
    QTest::newRow("reform price") << "编辑框医改价"
                                  << "1..2"
                                  << "医改价";
    QTest::newRow("alert level") << "编辑框报警量"
                                 << "10 盒"
                                 << "库存报警量";
    // The refusal must come before any statement is run; the row count at the end of the test
    // shows that the table is still there with its one row.
    QTest::newRow("an SQL text") << "编辑框报警量"
                                 << "1; drop table 库存表"
                                 << "库存报警量";
    // Too large to be kept: the whole number would be stored as 0, the decimal one rounded.
    QTest::newRow("20-digit stock") << "编辑框现有库存"
                                    << "12345678901234567890"
                                    << "现有库存的数值太大";
    // Full-width digits are accepted as digits, so this text must get as far as the size check and
    // be refused for its size.
    QTest::newRow("20-digit full-width stock") << "编辑框现有库存"
                                               << "１２３４５６７８９０１２３４５６７８９０"
                                               << "现有库存的数值太大";
    // Both negative and too large. The message expected is the one about size, so that check has
    // to come before the one for negative values.
    QTest::newRow("huge alert level") << "编辑框报警量"
                                      << "-99999999999999999999.5"
                                      << "库存报警量的数值太大";
    // The smallest whole number with 14 digits, one more than the 13 allowed before the decimal
    // point.
    QTest::newRow("14-digit price") << "编辑框医改价"
                                    << "10000000000000"
                                    << "医改价超出金额范围（整数部分最多13位）";
    // A price or an alert level below zero cannot be right.
    QTest::newRow("negative prescription price") << "编辑框处方价"
                                                 << "-5"
                                                 << "处方价不能为负数";
    // A check on the whole part alone would see 0 here and let the value through.
    QTest::newRow("negative reform price") << "编辑框医改价"
                                           << "-0.01"
                                           << "医改价不能为负数";
    // The minus sign is full-width too, so it must be recognised as a sign for the value to be
    // refused as negative.
    QTest::newRow("negative alert level") << "编辑框报警量"
                                          << "－５"
                                          << "库存报警量不能为负数";
}

void TestStockItem::refusesWhatIsNotANumber()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, named);
    DatabaseFixture db;
    InsertStock(db, {"7", "芬必得", "100", "5", "60", "10", "2014-02-01 08:00:00"});
    const QString before = db.Value(StoredRow);
    MessageAnswerer answerer;
    // Two messages are expected, the refusal and then the success, and each needs its own answer.
    answerer.Answer(MessageResult::Ok).Answer(MessageResult::Ok);
    EditFromList(QStringLiteral("7"), [&](StockItemWindow *e) {
        // A valid change made beside the refused one. It must not reach the row while the other
        // box is wrong, and must be stored once that box is corrected.
        Box(e, "编辑框单位")->SetText(QStringLiteral("瓶"));
        FindControl<EditBox>(e, box)->SetText(text);
        Press(e, QStringLiteral("按钮保存修改"));
        QVERIFY(!e->IsDestroyed());
        // The refused text stays exactly as entered, full-width characters included, so the user
        // can correct it.
        QCOMPARE(FindControl<EditBox>(e, box)->Text(), text);
        QCOMPARE(db.Value(StoredRow), before);

        // Corrected, it saves.
        FindControl<EditBox>(e, box)->SetText(QStringLiteral("12"));
        Press(e, QStringLiteral("按钮保存修改"));
        QVERIFY(e->IsDestroyed());
    });
    QCOMPARE(answerer.Count(), 2);
    QVERIFY2(answerer.Messages()[0].text.startsWith(named), qPrintable(answerer.Messages()[0].text));
    QCOMPARE(answerer.Messages()[0].flags, 48);
    QCOMPARE(answerer.Last().text, QStringLiteral("修改成功!"));
    QCOMPARE(db.Value(QStringLiteral("select 处方单位 from 库存表")), QStringLiteral("瓶"));
    QCOMPARE(db.Count(QStringLiteral("库存表")), 1);
}

void TestStockItem::acceptedTextsAreStored_data()
{
    QTest::addColumn<QString>("stock");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("reformPrice");
    QTest::addColumn<QString>("alertLevel");
    // Prices keep the decimals that were entered, with only the full-width characters converted:
    // ３．２０ is stored as 3.20, ２．１ as 2.1 and 0.00 as 0.00. The second field is 100 minus the
    // stock, so 30 gives 70 and -3 gives 103.
    QTest::addColumn<QString>("stored"); // 最新库存/累计出库/处方单位/处方价/医改价/报警量/修改时间
    // An empty alert level stores no value.
    QTest::newRow("full-width digits and an empty alert level")
        << "３０"
        << "３．２０"
        << "２．１" << QString() << "30/70/盒/3.20/2.1/-/2014-02-01 08:00:00";
    // More was dispensed than was booked in: the count may stand below zero; a price or level may be zero.
    QTest::newRow("zero prices and a stock below zero") << "-3"
                                                        << "0"
                                                        << "0.00"
                                                        << "0"
                                                        << "-3/103/盒/0/0.00/0/2014-02-01 08:00:00";
}

void TestStockItem::acceptedTextsAreStored()
{
    QFETCH(QString, stock);
    QFETCH(QString, price);
    QFETCH(QString, reformPrice);
    QFETCH(QString, alertLevel);
    QFETCH(QString, stored);
    DatabaseFixture db;
    InsertStock(db, {"7", "芬必得", "100", "5", "60", "10", "2014-02-01 08:00:00"});
    MessageAnswerer answerer;
    answerer.Answer(MessageResult::Ok);
    EditFromList(QStringLiteral("7"), [&](StockItemWindow *e) {
        Box(e, "编辑框现有库存")->SetText(stock);
        // Field 1, counted from 0, is 累计出库. The same expected value is checked on screen here and
        // in the database after the save.
        QCOMPARE(Box(e, "编辑框累计出库")->Text(), stored.section(QLatin1Char('/'), 1, 1));
        Box(e, "编辑框处方价")->SetText(price);
        Box(e, "编辑框医改价")->SetText(reformPrice);
        Box(e, "编辑框报警量")->SetText(alertLevel);
        Press(e, QStringLiteral("按钮保存修改"));
    });
    QCOMPARE(answerer.Texts(), QStringList{QStringLiteral("修改成功!")});
    QCOMPARE(db.Value(StoredRow), stored);
}

void TestStockItem::failingSaveKeepsTheWindowAndTheRow()
{
    DatabaseFixture db;
    InsertStock(db, {"7", "芬必得", "100", "5", "60", "10", "2014-02-01 08:00:00"});
    const QString before = db.Value(StoredRow);
    // Makes every update of the table fail inside the database. The values entered below are
    // valid, so the save passes the editor's own checks and fails only at the statement.
    db.Exec(QStringLiteral("create trigger refuse before update on 库存表 begin select raise(abort, '磁盘已满'); end"));
    MessageAnswerer answerer;
    answerer.Answer(MessageResult::Ok);
    EditFromList(QStringLiteral("7"), [&](StockItemWindow *e) {
        Box(e, "编辑框现有库存")->SetText(QStringLiteral("30"));
        Box(e, "编辑框报警量")->SetText(QStringLiteral("50"));
        Press(e, QStringLiteral("按钮保存修改"));
        QVERIFY(!e->IsDestroyed());
        // The entries must survive the failure, so that the save can be tried again without typing
        // them anew.
        QCOMPARE(Box(e, "编辑框现有库存")->Text(), QStringLiteral("30"));
        QCOMPARE(Box(e, "编辑框报警量")->Text(), QStringLiteral("50"));
    });
    QCOMPARE(answerer.Count(), 1);
    QVERIFY2(answerer.Last().text.contains(QStringLiteral("磁盘已满")), qPrintable(answerer.Last().text));
    QCOMPARE(answerer.Last().flags, 48);
    QCOMPARE(db.Value(StoredRow), before);
}

void TestStockItem::rowGoneBeforeTheSave()
{
    DatabaseFixture db;
    InsertStock(db, {"7", "芬必得"});
    MessageAnswerer answerer;
    answerer.Answer(MessageResult::Ok);
    EditFromList(QStringLiteral("7"), [&](StockItemWindow *e) {
        // Deleted while the editor is open. An update that matches no row is not an error in SQL,
        // so success cannot be judged by the absence of an error alone.
        db.Exec(QStringLiteral("delete from 库存表"));
        Box(e, "编辑框报警量")->SetText(QStringLiteral("50"));
        Press(e, QStringLiteral("按钮保存修改"));
        QVERIFY(!e->IsDestroyed());
    });
    QVERIFY(!answerer.Texts().contains(QStringLiteral("修改成功!")));
    // The save must not bring the deleted drug back as a new row.
    QCOMPARE(db.Count(QStringLiteral("库存表")), 0);
}

void TestStockItem::unreadableRowOpensNoEditor()
{
    DatabaseFixture db;
    InsertStock(db, {"7", "芬必得"});
    MessageAnswerer answerer;
    answerer.Answer(MessageResult::Ok);
    ModalRunner runner;
    runner.ThenAs<StockWindow>([&](StockWindow *w) {
        // Renamed only after the list has been filled: the list still has its row to select, while
        // the editor's own read of the table fails.
        db.Exec(QStringLiteral("alter table 库存表 rename to 库存表旧"));
        FindControl<Grid>(w, QStringLiteral("高级表格1"))->SetCursor(1, 1);
        Press(w, QStringLiteral("按钮修改"));
    });
    Window::Load<StockWindow>();
    // The editor closed itself before showing: no boxes left empty to be saved over the row.
    QCOMPARE(runner.Opened(), QStringList{"StockWindow"});
    QCOMPARE(answerer.Count(), 1);
    QVERIFY(answerer.Last().text.contains(QStringLiteral("读取失败")));
}

// The masked column says whether the role sees the reform price as password characters in the
// editor.
void TestStockItem::fromTheReception_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("masked");
    QTest::newRow("doctor") << RoleDoctor << true;
    QTest::newRow("administrator") << RoleAdministrator << true;
    QTest::newRow("leader") << RoleLeader << false;
}

void TestStockItem::fromTheReception()
{
    QFETCH(QString, role);
    QFETCH(bool, masked);
    ReceptionFixture f(role);
    f.AddStock("21", "芬必得", "60", "2.50", "2.00");
    f.AddStock("22", "阿莫仙", "40", "3.00", "2.80");
    f.answers.Answer(MessageResult::Ok);
    // The click on 按钮修改库存 comes back only after the editor has been worked and closed by the step
    // queued further down, so the checks after it see the values handed back.
    f.runner.ThenAs<ReceptionWindow>([&](ReceptionWindow *w) {
        // A line added before the edit keeps its prices.
        AddLine(w, "22", "2");
        Prepare(w, "21");
        Click(w, "按钮修改库存");
        QCOMPARE(BoxOf(w, "编辑框库存")->Text(), QStringLiteral("80"));
        QCOMPARE(BoxOf(w, "编辑框处方价")->Text(), QStringLiteral("2.80"));
        QCOMPARE(BoxOf(w, "编辑框医改价")->Text(), QStringLiteral("2.30"));
        // The drug being prepared is checked against the new stock: 70 was more than the 60 before.
        BoxOf(w, "编辑框数量")->SetText(QStringLiteral("70"));
        QCOMPARE(BoxOf(w, "编辑框数量")->Text(), QStringLiteral("70"));
        // The line added first stands directly below the heading rows. Its prices remain the 3.00
        // and 2.80 of drug 22 from the time it was added.
        const int line = PrescriptionHeadingRows;
        QCOMPARE(w->PrescriptionGrid()->CellText(line, PrescriptionLine::PrescriptionPriceColumn),
                 QStringLiteral("3.00"));
        QCOMPARE(w->PrescriptionGrid()->CellText(line, PrescriptionLine::ReformPriceColumn), QStringLiteral("2.80"));
    });
    f.runner.ThenAs<StockItemWindow>([&](StockItemWindow *e) {
        // The editor's caller is kept in the session, not in the window; here it must name the
        // reception.
        QCOMPARE(Session().stockItemCaller, StockItemCaller::Reception);
        QCOMPARE(e->drugId(), QStringLiteral("21"));
        EditBox *reform = Box(e, "编辑框医改价");
        // Masked or not, the value is there.
        QCOMPARE(reform->Text(), QStringLiteral("2.00"));
        // The echo mode changes only what is drawn. text() still returns the real price, and the
        // box can be edited and saved under every role.
        QCOMPARE(reform->echoMode(), masked ? QLineEdit::Password : QLineEdit::Normal);
        QVERIFY(!reform->isReadOnly());
        Box(e, "编辑框现有库存")->SetText(QStringLiteral("80"));
        Box(e, "编辑框处方价")->SetText(QStringLiteral("2.80"));
        reform->SetText(QStringLiteral("2.30"));
        Press(e, QStringLiteral("按钮保存修改"));
    });
    // Loaded last, because both steps must already be queued when the reception opens.
    Window::Load<ReceptionWindow>();
    QCOMPARE(f.answers.Texts(), QStringList{QStringLiteral("修改成功!")});
    // The 20 is derived again on this path: the 100 booked in less the new stock of 80.
    QCOMPARE(
        f.db.Value(QStringLiteral("select 最新库存 || '/' || 累计出库 || '/' || 处方价 || '/' || 医改价 from 库存表 "
                                  "where 药品ID = '21'")),
        QStringLiteral("80/20/2.80/2.30"));
}

// The test class is declared in a source file and uses Q_OBJECT, so the moc output has to be
// included at the end of this same file.
QST_TEST_MAIN(TestStockItem)
#include "test_stockitem.moc"
