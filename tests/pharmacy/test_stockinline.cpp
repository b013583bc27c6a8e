// The stock-in line editor: on a line of the receipt being entered and on a stored stock-in record.

#include "pharmacy/stockinlinewindow.h"
#include "pharmacy/stockinquerywindow.h"
#include "pharmacy/stockinwindow.h"
#include "pharmacytesting.h"
#include "session/session.h"
#include "support/answerer.h"
#include "support/testmain.h"
#include "support/typing.h"
#include "text/text.h"
#include "ui/controls.h"
#include "ui/grid.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace {

EditBox *BoxOf(QWidget *w, const QString &name)
{
    // Gives null when the window has no box of that name, provided FindControl reports it so; Box
    // tests for that, while the other helpers need the box to exist.
    return FindControl<EditBox>(w, name);
}

// Reads a box as text. A box that is not found gives <missing>, so the comparison fails with a
// readable mismatch instead of following a null pointer.
QString Box(QWidget *w, const QString &name)
{
    EditBox *box = BoxOf(w, name);
    return box ? box->Text() : QStringLiteral("<missing>");
}

// Replaces the whole text in one go. The box's change handling still runs: setting 编辑框数量 to 8 at a
// price of 3 brings 编辑框合计 to 24. The box must exist on the window.
void SetBox(QWidget *w, const QString &name, const QString &text)
{
    BoxOf(w, name)->SetText(text);
}

// Sends a mouse click to a push button. When the button opens a modal window, the call returns
// after that window has closed, so a test can check the outcome on the very next line.
void Click(QWidget *w, const QString &name)
{
    QTest::mouseClick(FindControl<QPushButton>(w, name), Qt::LeftButton);
}

// Reads the receipt's summary, such as 总计： 2 个品种， 32.50  元。, to check an edited line against the
// whole receipt. The double space before 元 is part of the text compared.
QString Total(StockInWindow *w)
{
    return FindControl<QLabel>(w, QStringLiteral("透明标签13"))->text();
}

// Copies a row as text, list index equal to column number, so that a row taken before an edit can
// be compared with the same row after it. Row 0 is the heading; the first receipt line is row 1.
QStringList Row(Grid *grid, int row)
{
    QStringList cells;
    for (int c = 0; c < grid->ColumnCount(); ++c)
        cells << grid->CellText(row, c);
    return cells;
}

// A receipt of two lines (芬必得 5 x 2.50, 菌必治 2 x 10) with 国药控股 chosen for the receipt afterwards,
// so that the editor's supplier box shows the receipt's supplier, not the line's.
struct Receipt
{
    // The ids come from AddDrug. FillReceipt adds the lines by them, and this one also finds the
    // drug's stock and its posted record.
    QString fenbid;
    QString junbizhi;
};

// Stores the drugs and suppliers that FillReceipt picks from, so it must run before the window is
// filled. 芬必得 gets a stock row of 4 and 4, against which a posting shows.
Receipt ArrangeReceipt(DatabaseFixture &db)
{
    Receipt r;
    r.fenbid = AddDrug(db, {QStringLiteral("芬必得"), QStringLiteral("布洛芬缓释胶囊")});
    r.junbizhi = AddDrug(db, {QStringLiteral("菌必治"), QStringLiteral("头孢曲松钠")});
    AddSupplier(db, QStringLiteral("国药控股"));
    AddSupplier(db, QStringLiteral("九州通"));
    AddStockRow(db, r.fenbid, QStringLiteral("芬必得"), QStringLiteral("4"), QStringLiteral("4"));
    return r;
}

// Enters the receipt through the window's own controls. The order counts: 九州通 is chosen while the
// lines are added and 国药控股 after them, which leaves the lines and the receipt with different
// suppliers.
void FillReceipt(StockInWindow *w, const Receipt &r)
{
    FindControl<DateBox>(w, QStringLiteral("日期框1"))->SetValue(QDate(2014, 3, 5));
    ChooseSupplier(w, QStringLiteral("九州通"));
    // The values are quantity, price, unit, prescription price, reform price, batch and expiry.
    // Price 2.5 and reform price 2.4 differ, so a test can tell which of the two a box shows.
    AddLine(w, r.fenbid,
            {QStringLiteral("5"), QStringLiteral("2.5"), QStringLiteral("盒"), QStringLiteral("4.5"),
             QStringLiteral("2.4"), QStringLiteral("B77"), QStringLiteral("20160307")});
    // Only quantity and price are given. 2 x 10 adds 20 to the 12.50 of the first line, which
    // makes the receipt 32.50.
    AddLine(w, r.junbizhi, {QStringLiteral("2"), QStringLiteral("10")});
    ChooseSupplier(w, QStringLiteral("国药控股"));
    // 按钮修改 works on the row under the cursor, so the cursor is put on row 1, the 芬必得 line; adding
    // the second line must not decide which one is edited.
    w->ReceiptGrid()->SetCursor(1, 2);
}

// The stock of the drug as "累计入库/最新库存".
QString StockOf(DatabaseFixture &db, const QString &drugId)
{
    return db.Value(QStringLiteral("select 累计入库 || '/' || 最新库存 from 库存表 where 药品ID = ") +
                    SqlQuote(drugId));
}

// The id goes into the condition without quotes, so it has to be a number in text form, as
// AddStoredLine returns it.
QString StoredField(DatabaseFixture &db, const QString &field, const QString &id)
{
    return Field(db, QStringLiteral("药品入库"), field, QStringLiteral("ID = ") + id);
}

// Opens the editor on the stored record as the query does.
void OpenOnRecord(const QString &id)
{
    // Set before Load, so that the editor already finds its caller when it starts and takes the id
    // as that of a stored record, not of a receipt line.
    Session().stockInLineCaller = StockInLineCaller::Query;
    Window::Load<StockInLineWindow>(id);
}

} // namespace

// A test arranges a database, queues steps for the windows that will open, and loads the first
// window. The steps run in the order queued: the receipt's or the query's step clicks 按钮修改, the
// editor's step runs inside that click, and the rest of the first step then sees the result. The
// receiptLine tests look mainly at the grid row and the total, since the editor stores nothing
// there; the storedRecord tests read 药品入库 once the editor is gone.
class TestStockInLine : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row. The session is shared by the
    // windows, so a caller or list mode left by one test would otherwise reach the next.
    void init() { ResetSession(); }

    void receiptLineShowsItsOwnCells();
    void receiptLineRoundTripChangesNothing();
    void receiptLineNewPriceAndQuantity();
    void receiptLineCancelWritesNothing();
    void receiptLineRefusesNegativePrices_data();
    void receiptLineRefusesNegativePrices();
    void focusOrder();
    void storedRecordShowsAndLocksThePrices();
    void storedRecordSaveFromTheQuery();
    void storedRecordUnchangedSaveWritesThePlainProduct();
    void storedRecordCancelWritesNothing();
    void storedRecordRefusesNonNumbers_data();
    void storedRecordRefusesNonNumbers();
    void storedRecordSaveNotStoredSaysWhy();
    void storedRecordTakesFullWidthDigits();
    void deletedRecordDoesNotOpen();
};

// The boxes take their text partly from the receipt (supplier, bill date) and partly from the grid
// row. The step compares them while the editor is open and changes nothing.
void TestStockInLine::receiptLineShowsItsOwnCells()
{
    DatabaseFixture db;
    const Receipt r = ArrangeReceipt(db);
    ModalRunner runner;
    runner.ThenAs<StockInWindow>([&](StockInWindow *w) {
        FillReceipt(w, r);
        Click(w, QStringLiteral("按钮修改"));
    });
    runner.ThenAs<StockInLineWindow>([&](StockInLineWindow *e) {
        QCOMPARE(e->windowTitle(), QStringLiteral("药品入库信息修改"));
        QCOMPARE(e->size(), QSize(380, 262));
        QCOMPARE(Box(e, QStringLiteral("编辑框供货单位")), QStringLiteral("国药控股"));
        QCOMPARE(Box(e, QStringLiteral("编辑框药品名称")), QStringLiteral("芬必得"));
        QCOMPARE(Box(e, QStringLiteral("编辑框规格")), QStringLiteral("0.5g*10"));
        QCOMPARE(Box(e, QStringLiteral("编辑框票据日期")), QStringLiteral("2014-03-05"));
        // Entered as 2.5 and shown as money with two decimals, whereas the reform and prescription
        // prices keep the text they were entered with, 2.4 and 4.5.
        QCOMPARE(Box(e, QStringLiteral("编辑框单价")), QStringLiteral("2.50"));
        QCOMPARE(Box(e, QStringLiteral("编辑框数量")), QStringLiteral("5"));
        QCOMPARE(Box(e, QStringLiteral("编辑框单位")), QStringLiteral("盒"));
        // The line's own reform price, not the copy of the price the handlers made on the way.
        QCOMPARE(Box(e, QStringLiteral("编辑框医改价")), QStringLiteral("2.4"));
        QCOMPARE(Box(e, QStringLiteral("编辑框处方价")), QStringLiteral("4.5"));
        QCOMPARE(Box(e, QStringLiteral("编辑框批号")), QStringLiteral("B77"));
        // Entered as 20160307; the editor shows the date with dashes.
        QCOMPARE(Box(e, QStringLiteral("编辑框有效期")), QStringLiteral("2016-03-07"));
        QCOMPARE(Box(e, QStringLiteral("编辑框合计")), QStringLiteral("12.50"));
        // These values belong to the receipt or the drug, or are calculated from price and
        // quantity, so the user can read them here but not type over them.
        for (const char *name : {"编辑框供货单位", "编辑框药品名称", "编辑框规格", "编辑框票据日期", "编辑框合计"})
            QCOMPARE(BoxOf(e, QString::fromUtf8(name))->InputMode(), InputMode::ReadOnly);
        QCOMPARE(BoxOf(e, QStringLiteral("编辑框单价"))->InputMode(), InputMode::Normal);
        // On a receipt line the reform price can be edited; on a stored record the same box is
        // disabled.
        QVERIFY(BoxOf(e, QStringLiteral("编辑框医改价"))->isEnabled());
    });
    Window::Load<StockInWindow>();
}

void TestStockInLine::receiptLineRoundTripChangesNothing()
{
    DatabaseFixture db;
    const Receipt r = ArrangeReceipt(db);
    QStringList before;
    // Declared outside the step because it is compared again after the window has closed. If the
    // step did not run, it would still be empty and that comparison would fail.
    QString totalBefore;
    ModalRunner runner;
    runner.ThenAs<StockInWindow>([&](StockInWindow *w) {
        FillReceipt(w, r);
        before = Row(w->ReceiptGrid(), 1);
        totalBefore = Total(w);
        Click(w, QStringLiteral("按钮修改"));
        QCOMPARE(Row(w->ReceiptGrid(), 1), before);
        QCOMPARE(Total(w), totalBefore);
    });
    runner.ThenAs<StockInLineWindow>([](StockInLineWindow *e) { Click(e, QStringLiteral("按钮保存修改")); });
    Window::Load<StockInWindow>();
    QCOMPARE(totalBefore, QStringLiteral("总计： 2 个品种， 32.50  元。"));
    // Editing a line of a receipt that has not been posted must not create a stock-in record.
    QCOMPARE(db.Count(QStringLiteral("药品入库")), 0);
}

// Follows one correction from the editor to the grid, the receipt total and, after posting, the
// stock and the stored record. Price 2.50 becomes 3 and quantity 5 becomes 8, so the line goes
// from 12.50 to 24.
void TestStockInLine::receiptLineNewPriceAndQuantity()
{
    DatabaseFixture db;
    const Receipt r = ArrangeReceipt(db);
    MessageAnswerer answerer;
    answerer.Answer(MessageResult::Ok); // 票据保存成功！
    ModalRunner runner;
    runner.ThenAs<StockInWindow>([&](StockInWindow *w) {
        FillReceipt(w, r);
        const QStringList before = Row(w->ReceiptGrid(), 1);
        Click(w, QStringLiteral("按钮修改"));

        const QStringList after = Row(w->ReceiptGrid(), 1);
        // In this grid column 10 is the price, 11 the quantity, 14 the reform price, 15 the batch
        // and 22 the line total. The reform price moved from 2.4 to 3 because typing a new price
        // copies it there.
        QCOMPARE(after[10], QStringLiteral("3"));
        QCOMPARE(after[11], QStringLiteral("8"));
        QCOMPARE(after[14], QStringLiteral("3"));
        QCOMPARE(after[22], QStringLiteral("24"));
        QCOMPARE(after[15], QStringLiteral("B78"));
        // Every other cell, the stock shown when the line was added among them, stays.
        for (int c : {0, 1, 2, 6, 12, 13, 16, 17, 18, 19, 20, 21})
            QCOMPARE(after[c], before[c]);
        // 24 for the corrected line plus 20 for the untouched 菌必治 line. The receipt total has to
        // be worked out again after the editor closes.
        QCOMPARE(Total(w), QStringLiteral("总计： 2 个品种， 44.00  元。"));
        // The editor stored nothing: the stock changes only when the receipt is posted, by the corrected quantity.
        QCOMPARE(StockOf(db, r.fenbid), QStringLiteral("4/4"));
        Click(w, QStringLiteral("按钮保存入库"));
    });
    runner.ThenAs<StockInLineWindow>([](StockInLineWindow *e) {
        EditBox *price = BoxOf(e, QStringLiteral("编辑框单价"));
        // The box opens with 2.50 in it, so it is emptied before the key is typed and the new
        // price is just 3.
        price->clear();
        Type(price, QStringLiteral("3"));
        // The quantity is still 5 at this point, so 3 x 5 gives 15. The total follows the typing
        // and does not wait for the save.
        QCOMPARE(Box(e, QStringLiteral("编辑框合计")), QStringLiteral("15"));
        QCOMPARE(Box(e, QStringLiteral("编辑框医改价")), QStringLiteral("3"));
        SetBox(e, QStringLiteral("编辑框数量"), QStringLiteral("8"));
        // Now 3 x 8. The total is worked out again when the quantity changes too.
        QCOMPARE(Box(e, QStringLiteral("编辑框合计")), QStringLiteral("24"));
        QCOMPARE(Box(e, QStringLiteral("编辑框医改价")), QStringLiteral("3"));
        SetBox(e, QStringLiteral("编辑框批号"), QStringLiteral("B78"));
        Click(e, QStringLiteral("按钮保存修改"));
        QVERIFY(e->IsDestroyed());
    });
    Window::Load<StockInWindow>();
    QCOMPARE(answerer.Texts(), QStringList{QStringLiteral("票据保存成功！")});
    // The posted quantity is the corrected 8, not 5: 最新库存 goes from 4 to 4 + 8 = 12, and 累计入库
    // reads 8.
    QCOMPARE(StockOf(db, r.fenbid), QStringLiteral("8/12"));
    QCOMPARE(
        db.Value(QStringLiteral("select 采购数量 || '|' || 采购单价 || '|' || 合计价格 from 药品入库 where 药品ID = ") +
                 r.fenbid),
        QStringLiteral("8|3|24")); // as typed in the editor: the posting stores the cells as they stand
}

void TestStockInLine::receiptLineCancelWritesNothing()
{
    DatabaseFixture db;
    const Receipt r = ArrangeReceipt(db);
    ModalRunner runner;
    runner.ThenAs<StockInWindow>([&](StockInWindow *w) {
        FillReceipt(w, r);
        const QStringList before = Row(w->ReceiptGrid(), 1);
        const QString total = Total(w);
        Click(w, QStringLiteral("按钮修改"));
        QCOMPARE(Row(w->ReceiptGrid(), 1), before);
        QCOMPARE(Total(w), total);
    });
    runner.ThenAs<StockInLineWindow>([](StockInLineWindow *e) {
        SetBox(e, QStringLiteral("编辑框单价"), QStringLiteral("9"));
        SetBox(e, QStringLiteral("编辑框有效期"), QStringLiteral("2020-01-01"));
        Click(e, QStringLiteral("按钮取消"));
        QVERIFY(e->IsDestroyed());
    });
    Window::Load<StockInWindow>();
}

// The first column names the box that gets the bad value, the second the word with which the
// message must name that price.
void TestStockInLine::receiptLineRefusesNegativePrices_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("caption");
    QTest::newRow("unit price") << "编辑框单价"
                                << "单价";
    QTest::newRow("prescription price") << "编辑框处方价"
                                        << "处方价";
    QTest::newRow("reform price") << "编辑框医改价"
                                  << "医改价";
}

// Saves twice in one opening: first with -5 in one price box, which is refused, then with 0 in all
// three, which is accepted. Each price is tried in a run of its own, so the message can be tied to
// its box.
void TestStockInLine::receiptLineRefusesNegativePrices()
{
    QFETCH(QString, box);
    QFETCH(QString, caption);
    DatabaseFixture db;
    const Receipt r = ArrangeReceipt(db);
    MessageAnswerer answerer;
    answerer.Answer(MessageResult::Ok);
    ModalRunner runner;
    QStringList before;
    runner.ThenAs<StockInWindow>([&](StockInWindow *w) {
        FillReceipt(w, r);
        before = Row(w->ReceiptGrid(), 1);
        Click(w, QStringLiteral("按钮修改"));
        const QStringList after = Row(w->ReceiptGrid(), 1);
        // Columns 10, 13 and 14 hold the unit, prescription and reform prices. A 0 has to arrive
        // in the row as a value and not leave the old price standing.
        QCOMPARE(after[10], QStringLiteral("0"));
        QCOMPARE(after[13], QStringLiteral("0"));
        QCOMPARE(after[14], QStringLiteral("0"));
        for (int c : {11, 12, 15, 16, 21})
            QCOMPARE(after[c], before[c]);
    });
    runner.ThenAs<StockInLineWindow>([&](StockInLineWindow *e) {
        SetBox(e, box, QStringLiteral("-5"));
        Click(e, QStringLiteral("按钮保存修改"));
        // A refusal keeps the editor open with the typed text in place, so that the user can
        // correct it and save again.
        QVERIFY(!e->IsDestroyed());
        QCOMPARE(Box(e, box), QStringLiteral("-5"));
        QCOMPARE(answerer.Count(), 1);
        QCOMPARE(answerer.Last().text, caption + QStringLiteral("不能为负数，请改正后再保存。"));
        // Zero is a price (a drug given free).
        for (const char *name : {"编辑框单价", "编辑框处方价", "编辑框医改价"})
            SetBox(e, QString::fromUtf8(name), QStringLiteral("0"));
        Click(e, QStringLiteral("按钮保存修改"));
        QVERIFY(e->IsDestroyed());
    });
    Window::Load<StockInWindow>();
}

// Walks the editor with the Tab key and records the name of the control that has the focus after
// each press.
void TestStockInLine::focusOrder()
{
    DatabaseFixture db;
    const Receipt r = ArrangeReceipt(db);
    ModalRunner runner;
    runner.ThenAs<StockInWindow>([&](StockInWindow *w) {
        FillReceipt(w, r);
        Click(w, QStringLiteral("按钮修改"));
    });
    runner.ThenAs<StockInLineWindow>([](StockInLineWindow *e) {
        // The key presses below go to whichever widget has the focus, so that widget must lie
        // inside the editor before the walk starts.
        QVERIFY(e->isAncestorOf(QApplication::focusWidget()));
        // Begins with the box focused on opening and adds one name per Tab, 1 + 7 = 8 names in
        // all. The read-only boxes are missing from the expected order, so Tab must pass over
        // them.
        QStringList order{QApplication::focusWidget()->objectName()};
        for (int i = 0; i < 7; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(order, (QStringList{QStringLiteral("编辑框单价"), QStringLiteral("编辑框数量"),
                                     QStringLiteral("编辑框单位"), QStringLiteral("编辑框医改价"),
                                     QStringLiteral("编辑框处方价"), QStringLiteral("编辑框批号"),
                                     QStringLiteral("编辑框有效期"), QStringLiteral("按钮保存修改")}));
    });
    Window::Load<StockInWindow>();
}

// Loads the editor straight on a stored record, without the query window. Nothing is saved, so the
// record must come out as it went in.
void TestStockInLine::storedRecordShowsAndLocksThePrices()
{
    DatabaseFixture db;
    StoredLine line;
    // The two dates are stored in different forms, and both must be shown with dashes. The amount
    // 19.99 differs from 2.00 x 10 = 20, which lets the test see which of the two the total box
    // shows.
    line.billDate = QStringLiteral("2014年03月01日");
    line.expiry = QStringLiteral("20160131");
    line.amount = QStringLiteral("19.99");
    const QString id = AddStoredLine(db, line);
    ModalRunner runner;
    runner.ThenAs<StockInLineWindow>([&](StockInLineWindow *e) {
        QCOMPARE(Box(e, QStringLiteral("编辑框供货单位")), QStringLiteral("国药控股"));
        QCOMPARE(Box(e, QStringLiteral("编辑框药品名称")), QStringLiteral("阿莫西林"));
        QCOMPARE(Box(e, QStringLiteral("编辑框规格")), QStringLiteral("0.25g*24"));
        QCOMPARE(Box(e, QStringLiteral("编辑框票据日期")), QStringLiteral("2014-03-01"));
        QCOMPARE(Box(e, QStringLiteral("编辑框单价")), QStringLiteral("2.00"));
        QCOMPARE(Box(e, QStringLiteral("编辑框数量")), QStringLiteral("10"));
        QCOMPARE(Box(e, QStringLiteral("编辑框单位")), QStringLiteral("盒"));
        QCOMPARE(Box(e, QStringLiteral("编辑框批号")), QStringLiteral("B001"));
        QCOMPARE(Box(e, QStringLiteral("编辑框有效期")), QStringLiteral("2016-01-31"));
        // The product of the stored price and quantity, not the stored amount.
        QCOMPARE(Box(e, QStringLiteral("编辑框合计")), QStringLiteral("20"));
        for (const char *name : {"编辑框处方价", "编辑框医改价"}) {
            QCOMPARE(Box(e, QString::fromUtf8(name)), QStringLiteral("禁止修改"));
            QVERIFY(!BoxOf(e, QString::fromUtf8(name))->isEnabled());
        }
        // A new price changes only the total.
        SetBox(e, QStringLiteral("编辑框单价"), QStringLiteral("2.5"));
        SetBox(e, QStringLiteral("编辑框数量"), QStringLiteral("abc"));
        // A quantity that cannot be read counts as 0 in the running total. Typing brings no
        // message; the refusal comes at the save.
        QCOMPARE(Box(e, QStringLiteral("编辑框合计")), QStringLiteral("0"));
        SetBox(e, QStringLiteral("编辑框数量"), QStringLiteral("3"));
        // 2.5 x 3, so the total recovers as soon as the quantity can be read again.
        QCOMPARE(Box(e, QStringLiteral("编辑框合计")), QStringLiteral("7.5"));
        QCOMPARE(Box(e, QStringLiteral("编辑框医改价")), QStringLiteral("禁止修改"));
    });
    OpenOnRecord(id);
    // The total box went through 20, 0 and 7.5, yet the stored amount stays 19.99 because nothing
    // was saved.
    QCOMPARE(StoredField(db, QStringLiteral("合计价格"), id), QStringLiteral("19.99"));
}

// Runs a correction by way of the query window: choose a row, edit it, save, and see the list read
// again. The query's step waits in its click on 按钮修改 while the editor's step runs.
void TestStockInLine::storedRecordSaveFromTheQuery()
{
    DatabaseFixture db;
    StoredLine other;
    other.tradeName = QStringLiteral("去年的药");
    // Far outside the current year, so the list the query opens with leaves this record out. After
    // the save the list has it, and the row count goes from 2 to 3 with the heading.
    other.stockInDate = QStringLiteral("2001-01-01");
    AddStoredLine(db, other);
    StoredLine line;
    line.stockInDate = FormatDate(QDate::currentDate());
    const QString id = AddStoredLine(db, line);
    AddStockRow(db, QStringLiteral("1"), QStringLiteral("阿莫西林"), QStringLiteral("10"), QStringLiteral("10"));

    MessageAnswerer answerer;
    answerer.Answer(MessageResult::Ok);
    ModalRunner runner;
    runner.ThenAs<StockInQueryWindow>([&](StockInQueryWindow *q) {
        Grid *grid = FindControl<Grid>(q, QStringLiteral("高级表格1"));
        QCOMPARE(grid->RowCount(), 2); // this year's line only
        // Choosing a row is what tells 按钮修改 which record to open.
        grid->SetCursor(1, 2);
        Click(q, QStringLiteral("按钮修改"));
        // The list now holds every record, the corrected amount as money.
        QCOMPARE(Session().stockInQueryShowAll, ListScope::All);
        QCOMPARE(grid->RowCount(), 3);
        // Row 1 holds the newest record, which is the edited one; column 23 carries its id, so the
        // check does not depend on the drug's name.
        QCOMPARE(grid->CellText(1, 23), id);
        // 2.5 x 3 is stored as the plain 7.5 and shown in the list with two decimals.
        QCOMPARE(grid->CellText(1, 22), QStringLiteral("7.50"));
        QCOMPARE(grid->CellText(1, 11), QStringLiteral("3"));
    });
    runner.ThenAs<StockInLineWindow>([](StockInLineWindow *e) {
        SetBox(e, QStringLiteral("编辑框单价"), QStringLiteral("2.5"));
        SetBox(e, QStringLiteral("编辑框数量"), QStringLiteral("3"));
        SetBox(e, QStringLiteral("编辑框单位"), QStringLiteral("瓶"));
        SetBox(e, QStringLiteral("编辑框批号"), QStringLiteral("B002"));
        SetBox(e, QStringLiteral("编辑框有效期"), QStringLiteral("2017-12-31"));
        Click(e, QStringLiteral("按钮保存修改"));
        QVERIFY(e->IsDestroyed());
    });
    Window::Load<StockInQueryWindow>();

    QCOMPARE(answerer.Count(), 1);
    QCOMPARE(answerer.Last().text, QStringLiteral("保存成功！"));
    QCOMPARE(answerer.Last().flags, 0);
    QCOMPARE(answerer.Last().title, QStringLiteral("修改完成"));
    // The edited fields are stored as typed and the total as their plain product. 处方价 and 医改价 keep
    // 4.00 and 2.00: the words 禁止修改 that fill their boxes must not reach the record.
    QCOMPARE(
        db.Value(QStringLiteral("select 采购单价 || '|' || 采购数量 || '|' || 单位 || '|' || 批号 || '|' || 有效期 "
                                "|| '|' || 合计价格 || '|' || 处方价 || '|' || 医改价 from 药品入库 where ID = ") +
                 id),
        QStringLiteral("2.5|3|瓶|B002|2017-12-31|7.5|4.00|2.00"));
    // A corrected quantity leaves the stock as the posting left it.
    QCOMPARE(StockOf(db, QStringLiteral("1")), QStringLiteral("10/10"));
}

// A save works the total out again even when nothing was typed: 2.00 x 10 is written as 20,
// without decimals. The price goes back as its box shows it, 2.00.
void TestStockInLine::storedRecordUnchangedSaveWritesThePlainProduct()
{
    DatabaseFixture db;
    const QString id = AddStoredLine(db, StoredLine{});
    MessageAnswerer answerer;
    answerer.Answer(MessageResult::Ok);
    ModalRunner runner;
    runner.ThenAs<StockInLineWindow>([](StockInLineWindow *e) { Click(e, QStringLiteral("按钮保存修改")); });
    OpenOnRecord(id);
    QCOMPARE(StoredField(db, QStringLiteral("合计价格"), id), QStringLiteral("20"));
    QCOMPARE(StoredField(db, QStringLiteral("采购单价"), id), QStringLiteral("2.00"));
}

void TestStockInLine::storedRecordCancelWritesNothing()
{
    DatabaseFixture db;
    const QString id = AddStoredLine(db, StoredLine{});
    // Joins the fields the editor can change into one text, so that one comparison covers them.
    // The table holds a single record, so the statement needs no condition.
    const QString before =
        db.Value(QStringLiteral("select 采购单价 || 采购数量 || 单位 || 批号 || 有效期 || 合计价格 from 药品入库"));
    ModalRunner runner;
    runner.ThenAs<StockInLineWindow>([](StockInLineWindow *e) {
        SetBox(e, QStringLiteral("编辑框数量"), QStringLiteral("99"));
        SetBox(e, QStringLiteral("编辑框批号"), QStringLiteral("X"));
        Click(e, QStringLiteral("按钮取消"));
    });
    OpenOnRecord(id);
    QCOMPARE(
        db.Value(QStringLiteral("select 采购单价 || 采购数量 || 单位 || 批号 || 有效期 || 合计价格 from 药品入库")),
        before);
}

void TestStockInLine::storedRecordRefusesNonNumbers_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("quantity");
    // The text the message must begin with. Where it is just a box's caption, the row checks which
    // box is named; where it is longer, it checks the reason as well.
    QTest::addColumn<QString>("named");
    // A comma is not taken for a decimal point, so 2,5 is refused and not read as some other
    // number.
    QTest::newRow("price") << "2,5"
                           << "3"
                           << "单价";
    // The numeral 三 is not read as 3, although a full-width ３ would be.
    QTest::newRow("quantity") << "2.5"
                              << "三"
                              << "数量";
    QTest::newRow("empty quantity") << "2.5"
                                    << ""
                                    << "数量";
    // Numbers that cannot be right: none arrives in a stock count.
    QTest::newRow("zero quantity") << "2.5"
                                   << "0"
                                   << "数量必须大于零";
    // The full-width sign and digit are read as -3, so the message is about the size of the number
    // and not about how it was typed.
    QTest::newRow("negative quantity") << "2.5"
                                       << "－３"
                                       << "数量必须大于零";
    // This is a number, so the message says that it is too large and not that it cannot be read.
    QTest::newRow("20-digit quantity") << "2.5"
                                       << "12345678901234567890"
                                       << "数量的数值太大";
    // Exponent notation does not count as a price, so the message says that the price must be a
    // number and does not speak of its size.
    QTest::newRow("huge price") << "1e300"
                                << "3"
                                << "单价必须是数字";
    // Fourteen digits before the decimal point, one more than the 13 that the message allows.
    QTest::newRow("14-digit price") << "10000000000000"
                                    << "3"
                                    << "单价超出金额范围（整数部分最多13位）";
    // A negative price would store a negative amount (-5 x 7 gives 合计价格 -35).
    QTest::newRow("negative price") << "-5"
                                    << "7"
                                    << "单价不能为负数";
}

// In each data row one of the two values is acceptable and the other is not, so a single message
// is expected and it has to name the right box.
void TestStockInLine::storedRecordRefusesNonNumbers()
{
    QFETCH(QString, price);
    QFETCH(QString, quantity);
    QFETCH(QString, named);
    DatabaseFixture db;
    const QString id = AddStoredLine(db, StoredLine{});
    MessageAnswerer answerer;
    answerer.Answer(MessageResult::Ok);
    ModalRunner runner;
    runner.ThenAs<StockInLineWindow>([&](StockInLineWindow *e) {
        SetBox(e, QStringLiteral("编辑框单价"), price);
        SetBox(e, QStringLiteral("编辑框数量"), quantity);
        Click(e, QStringLiteral("按钮保存修改"));
        QVERIFY(!e->IsDestroyed());
        // Both texts must still stand exactly as typed, the acceptable one too.
        QCOMPARE(Box(e, QStringLiteral("编辑框单价")), price);
        QCOMPARE(Box(e, QStringLiteral("编辑框数量")), quantity);
    });
    OpenOnRecord(id);
    QCOMPARE(answerer.Count(), 1);
    QVERIFY2(answerer.Last().text.startsWith(named), qPrintable(answerer.Last().text));
    // Both fields are read back because the acceptable value must not be stored by itself when the
    // other is refused.
    QCOMPARE(StoredField(db, QStringLiteral("采购数量"), id), QStringLiteral("10"));
    QCOMPARE(StoredField(db, QStringLiteral("采购单价"), id), QStringLiteral("2.00"));
}

// Full-width digits are read as numbers while typing and on saving, and are stored as ordinary
// digits: ２．５ and １２ give 30, and the record holds 2.5, 12 and 30.
void TestStockInLine::storedRecordTakesFullWidthDigits()
{
    DatabaseFixture db;
    const QString id = AddStoredLine(db, StoredLine{});
    MessageAnswerer answerer;
    answerer.Answer(MessageResult::Ok);
    ModalRunner runner;
    runner.ThenAs<StockInLineWindow>([&](StockInLineWindow *e) {
        // As a Chinese input method types them.
        BoxOf(e, QStringLiteral("编辑框单价"))->selectAll();
        Type(BoxOf(e, QStringLiteral("编辑框单价")), QStringLiteral("２．５"));
        // With the old text selected, the typed digits replace the 10 and are not joined to it.
        BoxOf(e, QStringLiteral("编辑框数量"))->selectAll();
        Type(BoxOf(e, QStringLiteral("编辑框数量")), QStringLiteral("１２"));
        QCOMPARE(Box(e, QStringLiteral("编辑框合计")), QStringLiteral("30"));
        Click(e, QStringLiteral("按钮保存修改"));
    });
    OpenOnRecord(id);
    QCOMPARE(answerer.Texts(), QStringList{QStringLiteral("保存成功！")});
    QCOMPARE(StoredField(db, QStringLiteral("采购单价"), id), QStringLiteral("2.5"));
    QCOMPARE(StoredField(db, QStringLiteral("采购数量"), id), QStringLiteral("12"));
    QCOMPARE(StoredField(db, QStringLiteral("合计价格"), id), QStringLiteral("30"));
}

void TestStockInLine::storedRecordSaveNotStoredSaysWhy()
{
    DatabaseFixture db;
    const QString id = AddStoredLine(db, StoredLine{});
    // The trigger makes the database refuse the update while reading still works, so the editor
    // opens normally and fails at the save. Its text is the reason that the message must pass on.
    db.Exec(QStringLiteral("create trigger keep before update on 药品入库 begin select raise(abort, '磁盘已满'); end"));
    MessageAnswerer answerer;
    answerer.Answer(MessageResult::Ok);
    ModalRunner runner;
    runner.ThenAs<StockInLineWindow>([&](StockInLineWindow *e) {
        SetBox(e, QStringLiteral("编辑框数量"), QStringLiteral("12"));
        Click(e, QStringLiteral("按钮保存修改"));
        // A save that fails must not close the editor, or the typed quantity would be lost with
        // it.
        QVERIFY(!e->IsDestroyed());
        QCOMPARE(Box(e, QStringLiteral("编辑框数量")), QStringLiteral("12"));
    });
    OpenOnRecord(id);
    QCOMPARE(answerer.Count(), 1);
    QVERIFY2(answerer.Last().text.contains(QStringLiteral("磁盘已满")), qPrintable(answerer.Last().text));
    // The box says 12, but the record still has the 10 it had before the refused update.
    QCOMPARE(StoredField(db, QStringLiteral("采购数量"), id), QStringLiteral("10"));
}

// Covers a record that is gone by the time the editor is asked to open it: the user gets one
// message and no window.
void TestStockInLine::deletedRecordDoesNotOpen()
{
    DatabaseFixture db;
    const QString id = AddStoredLine(db, StoredLine{});
    db.Exec(QStringLiteral("delete from 药品入库"));
    MessageAnswerer answerer;
    answerer.Answer(MessageResult::Ok);
    ModalRunner runner; // no step: the editor must not be shown
    OpenOnRecord(id);
    QCOMPARE(answerer.Count(), 1);
    // Lists the windows that were shown. An empty list means that the editor gave up before
    // showing itself, not that it opened and closed again.
    QCOMPARE(runner.Opened(), QStringList{});
}

QST_TEST_MAIN(TestStockInLine)
#include "test_stockinline.moc"
