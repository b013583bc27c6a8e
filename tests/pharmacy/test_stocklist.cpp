// The stock list: orders kept across openings, the search, widths by role and row count, the editor opened
// from a row, the delete and the print.

#include "db/backup.h"
#include "pharmacy/stockinwindow.h"
#include "pharmacy/stockitemwindow.h"
#include "pharmacy/stockwindow.h"
#include "stocktesting.h"
#include "support/answerer.h"
#include "support/listdata.h"
#include "support/printcapture.h"
#include "support/testmain.h"
#include "support/typing.h"
#include "ui/controls.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

Grid *ListOf(QWidget *w)
{
    // Looked up by object name again on each call, so tests ask for the grid when they need it
    // instead of keeping a pointer from one window to the next.
    return FindControl<Grid>(w, QStringLiteral("高级表格1"));
}

// Button 1 orders by total in, 2 by total out and 3 by last use, as ordersSurviveReopening shows;
// the number is part of the control's object name.
QRadioButton *Radio(QWidget *w, int n)
{
    return FindControl<QRadioButton>(w, QStringLiteral("单选框%1").arg(n));
}

// Found as QAbstractButton, so that one helper clicks both push buttons and radio buttons. The
// click is handled before the call returns: when it opens a modal window, the next line of the
// test runs only after that window has closed.
void Press(QWidget *w, const QString &name)
{
    QTest::mouseClick(FindControl<QAbstractButton>(w, name), Qt::LeftButton);
}

QString CountText(QWidget *w)
{
    return FindControl<QLabel>(w, QStringLiteral("透明标签3"))->text();
}

// A doctor's stock list of `rows` generated rows, in the order the test's row gives.
void GenerateStockList(DatabaseFixture &db, int rows)
{
    // QFETCH reads the data row of the test now running, so this helper can be called only from a
    // test whose _data function has a StockSortOrder column named "order". The session's order has
    // to be in place before the window loads, because the window takes its first order from there.
    QFETCH(StockSortOrder, order);
    LogInAs(RoleDoctor);
    Session().stockSortOrder = order;
    GenerateStock(db, rows);
}

// Three drugs that every order lists differently.
void ThreeDrugs(DatabaseFixture &db)
{
    // The values after the name are total in, total out, stock, alarm level and time of last
    // change. By total in the order is 丙 250, 甲 100, 乙 9; by total out it is 甲 80, 乙 12, 丙 3; by
    // time it is 乙 March, 丙 February, 甲 January. The totals differ in length so that a comparison
    // as text shows up: it would put 9 before 250, and 3 before 12.
    InsertStock(db, {"1", "甲药", "100", "80", "20", "", "2014-01-01 08:00:00"});
    InsertStock(db, {"2", "乙药", "9", "12", "-3", "", "2014-03-01 08:00:00"});
    InsertStock(db, {"3", "丙药", "250", "3", "247", "", "2014-02-01 08:00:00"});
}

} // namespace

// Each test makes a fresh DatabaseFixture, fills it, queues callbacks on a ModalRunner and then
// calls Window::Load. Load blocks while the window is open, and the callbacks are used up in the
// order windows open, so a callback that opens a second window is suspended until the next
// callback has finished with that one. Message boxes are answered from a MessageAnswerer's queue,
// also in order. The fixture has to exist before Load, since the windows read from its file.
class TestStockList : public QObject
{
    Q_OBJECT

private slots:
    void ordersSurviveReopening();
    void searchesTheFourJoinedNames_data();
    void searchesTheFourJoinedNames();
    void layoutByRole_data();
    void layoutByRole();
    void makerWidthByRowCount_data();
    void makerWidthByRowCount();
    void lowerThanItsFormKeepsItsControlsInView();
    void editorFromARowRefreshesTheList_data();
    void editorFromARowRefreshesTheList();
    void editorCancelledLeavesTheList();
    void nothingSelectedOpensNothing();
    void deleteByIdWhenNamesAreShared();
    void deleteRefusedOrFailing();
    void printsTheList();
    void openedFromStockIn();
    void longListAsItsStatement_data();
    void longListAsItsStatement();
    void rowsAsWhenOpened_data();
    void rowsAsWhenOpened();
    void aRestoreReadsTheListAgain();
    void theEditedDrugStaysUnderTheCursor();
};

// The chosen order lives in the session and not in the window, so it outlasts the first window and
// decides how the second one opens. The second callback therefore starts from what the first one
// left behind.
void TestStockList::ordersSurviveReopening()
{
    DatabaseFixture db;
    ThreeDrugs(db);
    ModalRunner runner;
    runner
        .ThenAs<StockWindow>([&](StockWindow *w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("库存管理"));
            // At program start: newest change first.
            QCOMPARE(ColumnTexts(ListOf(w), 1), (QStringList{"乙药", "丙药", "甲药"}));
            // The first column numbers the places in the list, not the drugs, so it reads 1, 2, 3
            // whichever order is chosen.
            QCOMPARE(ColumnTexts(ListOf(w), 0), (QStringList{"1", "2", "3"}));
            Press(w, QStringLiteral("单选框2"));
            // The click alone stores the order; closing the window is not needed for that.
            QCOMPARE(Session().stockSortOrder, StockSortOrder::ByTotalOut);
            QCOMPARE(ColumnTexts(ListOf(w), 1), (QStringList{"甲药", "乙药", "丙药"}));
            QCOMPARE(ColumnTexts(ListOf(w), 0), (QStringList{"1", "2", "3"}));
        })
        .ThenAs<StockWindow>([&](StockWindow *w) {
            // Reopened: the order chosen last, with no button ticked.
            QCOMPARE(ColumnTexts(ListOf(w), 1), (QStringList{"甲药", "乙药", "丙药"}));
            for (int n = 1; n <= 3; ++n)
                QVERIFY(!Radio(w, n)->isChecked());
            Press(w, QStringLiteral("单选框1"));
            QCOMPARE(Session().stockSortOrder, StockSortOrder::ByTotalIn);
            QCOMPARE(ColumnTexts(ListOf(w), 1), (QStringList{"丙药", "甲药", "乙药"}));
            Press(w, QStringLiteral("单选框3"));
            // Gives the same sequence as at program start, newest change first, but now because
            // the button was pressed, which is why button 3 is ticked below.
            QCOMPARE(Session().stockSortOrder, StockSortOrder::ByLastUse);
            QCOMPARE(ColumnTexts(ListOf(w), 1), (QStringList{"乙药", "丙药", "甲药"}));
            QVERIFY(Radio(w, 3)->isChecked());
        });
    // One Load for each queued callback: the first returns when its window has closed, and only
    // then is the list opened again.
    Window::Load<StockWindow>();
    Window::Load<StockWindow>();
}

// The search text is matched against trade name, generic name and both sets of initials joined
// without a separator. For the first drug that is 芬必得布洛芬缓释胶囊FBDBLF, so 必得布洛 matches across the
// joint of the two names, and 芬 缓释 matches because the blank stands for any text between the two
// parts.
void TestStockList::searchesTheFourJoinedNames_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("empty: every row") << QString() << QStringList{"芬必得", "阿莫仙"};
    QTest::newRow("generic name, not shown") << QStringLiteral("布洛芬") << QStringList{"芬必得"};
    QTest::newRow("initials, not shown") << QStringLiteral("AMX") << QStringList{"阿莫仙"};
    QTest::newRow("across trade and generic name") << QStringLiteral("必得布洛") << QStringList{"芬必得"};
    QTest::newRow("blanks as wildcards") << QStringLiteral("芬 缓释") << QStringList{"芬必得"};
    QTest::newRow("nothing found") << QStringLiteral("头孢") << QStringList{};
}

// The two drugs differ in time of change, so the empty search has one fixed result, 芬必得 before
// 阿莫仙, and the names can be compared as an ordered list.
void TestStockList::searchesTheFourJoinedNames()
{
    QFETCH(QString, search);
    QFETCH(QStringList, names);
    DatabaseFixture db;
    InsertStock(db, {"1", "芬必得", "100", "0", "100", "", "2014-02-01 08:00:00", "布洛芬缓释胶囊", "FBD", "BLF"});
    InsertStock(db, {"2", "阿莫仙", "100", "0", "100", "", "2014-01-01 08:00:00", "阿莫西林胶囊", "AMX", "AMXLJN"});
    ModalRunner runner;
    runner.ThenAs<StockWindow>([&](StockWindow *w) {
        QCOMPARE(CountText(w), QStringLiteral("共为您找到 2 条记录"));
        Type(FindControl<EditBox>(w, QStringLiteral("编辑框药品名称")), search);
        // The search runs on 查询 alone.
        QCOMPARE(ListOf(w)->RowCount(), 3);
        Press(w, QStringLiteral("按钮查询"));
        QCOMPARE(ColumnTexts(ListOf(w), 1), names);
        // The generic name is searched but never shown.
        QCOMPARE(ColumnTexts(ListOf(w), 2), QStringList(names.size(), QString()));
        QCOMPARE(CountText(w), QStringLiteral("共为您找到 %1 条记录").arg(names.size()));
    });
    Window::Load<StockWindow>();
}

// The leader's list hides the prescription price, and the 50 it took goes to the trade name: 170 +
// 50 = 220 + 0. The columns add up to 1013 for all three roles, so a change to one width needs a
// matching change elsewhere to keep the total.
void TestStockList::layoutByRole_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<int>("nameWidth");
    QTest::addColumn<int>("priceWidth");
    QTest::newRow("doctor") << RoleDoctor << 170 << 50;
    QTest::newRow("administrator") << RoleAdministrator << 170 << 50;
    QTest::newRow("leader") << RoleLeader << 220 << 0;
}

// The role has to be set before the window loads, as the columns are laid out for whoever is
// logged in when it opens.
void TestStockList::layoutByRole()
{
    QFETCH(QString, role);
    QFETCH(int, nameWidth);
    QFETCH(int, priceWidth);
    DatabaseFixture db;
    LogInAs(role);
    InsertStock(db,
                {"42", "芬必得", "100", "5", "60", "10", "2014-02-01 08:00:00", "布洛芬", "FBD", "BLF", "中美史克"});
    ModalRunner runner;
    runner.ThenAs<StockWindow>([&](StockWindow *w) {
        Grid *grid = ListOf(w);
        // The position in this list is the column number used across these tests, for example 9
        // for 最新库存, 12 for 生产厂家 and 13 for ID. Moving a column means changing those numbers too.
        const QStringList headings{"序号",     "商品名",   "通用名",   "规格",   "单位",         "处方价",   "医改价",
                                   "累计入库", "累计出库", "最新库存", "报警量", "最后修改时间", "生产厂家", "ID"};
        QCOMPARE(grid->ColumnCount(), headings.size());
        for (int c = 0; c < headings.size(); ++c)
            QCOMPARE(grid->CellText(0, c), headings[c]);
        // A width of 0 hides a column but leaves it in the grid: the ID in column 13 can still be
        // read from its cell, which is how other tests tell drugs of the same name apart.
        const QList<int> widths{40, nameWidth, 0, 122, 50, priceWidth, 50, 60, 60, 60, 50, 130, 171, 0};
        for (int c = 0; c < widths.size(); ++c)
            QCOMPARE(grid->ColumnWidth(c), widths[c]);
        // Specification, unit and the two prices are not given to InsertStock above, so they are
        // the values it stores when they are left out. Column 2 is expected empty although the
        // drug has the generic name 布洛芬.
        const QStringList row{"1",        "芬必得", "",  "10g*12", "盒", "2.50",
                              "2.00",     "100",    "5", "60",     "10", "2014-02-01 08:00:00",
                              "中美史克", "42"};
        for (int c = 0; c < row.size(); ++c)
            QCOMPARE(grid->CellText(1, c), row[c]);
        QCOMPARE(grid->Alignment(1, 1), Align::Left);
        QCOMPARE(grid->Alignment(1, 3), Align::Left);
        QCOMPARE(grid->Alignment(1, 12), Align::Left);
        QCOMPARE(grid->Alignment(1, 9), Align::Default);
        // Row 0 is the heading: centred even over a column whose cells are left-aligned.
        QCOMPARE(grid->Alignment(0, 12), Align::Centre);
    });
    Window::Load<StockWindow>();
}

// 23 rows are the most that fit without a scroll bar. From 24 on the maker column gives up 16 of
// its width, 171 - 16 = 155, to make room for the bar.
void TestStockList::makerWidthByRowCount_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("width");
    QTest::newRow("23 fit") << 23 << 171;
    QTest::newRow("24 scroll") << 24 << 155;
}

// Shows that the width is worked out again on every search and not only on opening. With 23 rows
// under test the list opens with 24 drugs at 155 and must widen to 171 once the search leaves 23;
// with 24 it opens with 25 and stays at 155.
void TestStockList::makerWidthByRowCount()
{
    QFETCH(int, rows);
    QFETCH(int, width);
    DatabaseFixture db;
    for (int i = 1; i <= rows; ++i)
        InsertStock(db, {QString::number(i), QStringLiteral("药%1").arg(i)});
    // Has no 药 in its name, so the search below drops this drug and keeps the numbered ones.
    InsertStock(db, {"99", "另一种"});
    ModalRunner runner;
    runner.ThenAs<StockWindow>([&](StockWindow *w) {
        // All rows and one more: the scroll-bar width.
        QCOMPARE(ListOf(w)->ColumnWidth(12), 155);
        // Narrowed to the rows under test by the search.
        FindControl<EditBox>(w, QStringLiteral("编辑框药品名称"))->SetText(QStringLiteral("药"));
        Press(w, QStringLiteral("按钮查询"));
        // The heading adds one to the drugs found: 24 for 23 drugs.
        QCOMPARE(ListOf(w)->RowCount(), rows + 1);
        QCOMPARE(ListOf(w)->ColumnWidth(12), width);
    });
    Window::Load<StockWindow>();
}

// When the window is lower than its form, the controls must move up and the list must give up
// height, so that nothing is cut off or covered. The flag for the small screen is set before Load
// because the window is laid out while it opens.
void TestStockList::lowerThanItsFormKeepsItsControlsInView()
{
    DatabaseFixture db;
    ThreeDrugs(db);
    Session().screenIs1024x768 = 1;
    ModalRunner runner;
    runner.ThenAs<StockWindow>([&](StockWindow *w) {
        // Maximised on a 1024x768 screen, a title bar and a task bar leave less than the form's 738.
        w->showNormal();
        w->resize(1024, 690);
        // Lets pending resize and layout events run first; the positions read below could
        // otherwise be those from before the resize.
        QCoreApplication::processEvents();
        const QRect list = ListOf(w)->geometry();
        // Only direct children are checked: their geometry is in the window's own coordinates,
        // while that of a deeper child is relative to its parent and could not be compared with
        // the window's rectangle.
        for (QWidget *control : w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            // Hidden controls may lie anywhere, and the list would always overlap itself.
            if (!control->isVisible() || control == ListOf(w))
                continue;
            QVERIFY2(w->rect().contains(control->geometry()), qPrintable(control->objectName()));
            QVERIFY2(!control->geometry().intersects(list), qPrintable(control->objectName()));
        }
        // Keeps the checks above from being met by a list shrunk to almost nothing: in a window
        // 690 high it must still reach below 600.
        QVERIFY(list.bottom() > 600);
        // The buttons still work where they now stand.
        Press(w, QStringLiteral("单选框2"));
        QCOMPARE(ColumnTexts(ListOf(w), 1), (QStringList{"甲药", "乙药", "丙药"}));
    });
    Window::Load<StockWindow>();
}

void TestStockList::editorFromARowRefreshesTheList_data()
{
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("double-click") << true;
    QTest::newRow("修 改") << false;
}

// Both ways into the editor must open the drug of the chosen row, and the list must show the saved
// values once the editor has closed. Drug 1 is placed in row 2, so a row number taken for an id
// would open the wrong drug.
void TestStockList::editorFromARowRefreshesTheList()
{
    QFETCH(bool, doubleClick);
    DatabaseFixture db;
    InsertStock(db, {"1", "芬必得", "100", "5", "60", "", "2014-02-01 08:00:00"});
    InsertStock(db, {"2", "芬必得片", "300", "50", "250", "", "2014-03-01 08:00:00"});
    InsertStock(db, {"3", "阿莫仙", "500", "0", "500", "", "2014-01-01 08:00:00"});

    MessageAnswerer answerer;
    // One answer, for the message after saving; no other message is expected in this test.
    answerer.Answer(MessageResult::Ok);
    ModalRunner runner;
    runner
        .ThenAs<StockWindow>([&](StockWindow *w) {
            FindControl<EditBox>(w, QStringLiteral("编辑框药品名称"))->SetText(QStringLiteral("芬"));
            // The order button reads the list again with the text now in the search box, without a
            // press of 查询. Drug 3 has the largest total in, 500, and would come first if the
            // search were dropped.
            Press(w, QStringLiteral("单选框1"));
            QCOMPARE(ColumnTexts(ListOf(w), 13), (QStringList{"2", "1"}));
            // The editor opens inside this click, and the second callback types, saves and closes
            // it before the click returns. Everything below therefore sees the list after the
            // save.
            if (doubleClick) {
                DoubleClickRow(ListOf(w), 2);
            } else {
                ListOf(w)->SetCursor(2, 1);
                Press(w, QStringLiteral("按钮修改"));
            }
            QCOMPARE(Session().stockItemCaller,
                     doubleClick ? StockItemCaller::StockListDoubleClick : StockItemCaller::StockListModify);
            // The window keeps the id under a separate member for each way of opening, and only
            // the one that goes with the session's caller is filled; the other has to stay empty.
            QCOMPARE(doubleClick ? w->doubleClickDrugId() : w->modifyDrugId(), QStringLiteral("1"));
            QVERIFY((doubleClick ? w->modifyDrugId() : w->doubleClickDrugId()).isEmpty());
            // The saved values show, with the same search and order; 累计出库 follows the stock typed.
            QCOMPARE(ColumnTexts(ListOf(w), 13), (QStringList{"2", "1"}));
            // The stock typed is 30, so the total out becomes total in less stock, 100 - 30 = 70.
            // The stored 5 is no part of it: adding the 30 taken off the stock to it would give
            // 35.
            QCOMPARE(ListOf(w)->CellText(2, 9), QStringLiteral("30"));
            QCOMPARE(ListOf(w)->CellText(2, 8), QStringLiteral("70"));
            QCOMPARE(ListOf(w)->CellText(2, 10), QStringLiteral("15"));
            // The save does not touch the time of the last change.
            QCOMPARE(ListOf(w)->CellText(2, 11), QStringLiteral("2014-02-01 08:00:00"));
        })
        .ThenAs<StockItemWindow>([&](StockItemWindow *e) {
            QCOMPARE(e->drugId(), QStringLiteral("1"));
            QCOMPARE(e->windowTitle(), QStringLiteral("药品库存及价格修改"));
            // Opened from the list the reform price shows for every role.
            QCOMPARE(FindControl<EditBox>(e, QStringLiteral("编辑框医改价"))->echoMode(), QLineEdit::Normal);
            FindControl<EditBox>(e, QStringLiteral("编辑框现有库存"))->SetText(QStringLiteral("30"));
            FindControl<EditBox>(e, QStringLiteral("编辑框报警量"))->SetText(QStringLiteral("15"));
            Press(e, QStringLiteral("按钮保存修改"));
        });
    Window::Load<StockWindow>();
    QCOMPARE(answerer.Texts(), QStringList{QStringLiteral("修改成功!")});
    // The caller is still set after both windows have closed; nothing on the way out resets it.
    QCOMPARE(Session().stockItemCaller,
             doubleClick ? StockItemCaller::StockListDoubleClick : StockItemCaller::StockListModify);
}

// Three different figures tell the outcomes apart: 60 is what the list read on opening, 7 is what
// the database now holds, and 1 is what is typed and then cancelled. 7 in the list would mean a
// refresh, 1 in the database a save.
void TestStockList::editorCancelledLeavesTheList()
{
    DatabaseFixture db;
    InsertStock(db, {"1", "芬必得", "100", "5", "60"});
    ModalRunner runner;
    runner
        .ThenAs<StockWindow>([&](StockWindow *w) {
            // Changed behind the list's back: a cancelled editor does not refresh it.
            db.Exec(QStringLiteral("update 库存表 set 最新库存 = 7"));
            ListOf(w)->SetCursor(1, 1);
            Press(w, QStringLiteral("按钮修改"));
            QCOMPARE(ListOf(w)->CellText(1, 9), QStringLiteral("60"));
        })
        .ThenAs<StockItemWindow>([&](StockItemWindow *e) {
            FindControl<EditBox>(e, QStringLiteral("编辑框现有库存"))->SetText(QStringLiteral("1"));
            Press(e, QStringLiteral("按钮取消"));
        });
    Window::Load<StockWindow>();
    QCOMPARE(db.Value(QStringLiteral("select 最新库存 from 库存表")), QStringLiteral("7"));
}

// Tries both ways of having no drug selected: no row chosen since the window opened, and the
// cursor on the heading, row 0. In either case the buttons and the double-click must open no
// window, show no message and leave ids and caller unset.
void TestStockList::nothingSelectedOpensNothing()
{
    DatabaseFixture db;
    InsertStock(db, {"1", "芬必得"});
    MessageAnswerer answerer;
    ModalRunner runner;
    runner.ThenAs<StockWindow>([&](StockWindow *w) {
        Press(w, QStringLiteral("按钮修改"));
        Press(w, QStringLiteral("按钮删除"));
        DoubleClickHeading(ListOf(w));
        QCOMPARE(ListOf(w)->CursorRow(), 0);
        Press(w, QStringLiteral("按钮修改"));
        Press(w, QStringLiteral("按钮删除"));
        // Calls the handler itself with the cursor on the heading, so the check for a real row has
        // to be in the handler and not just in the grid's way of reporting clicks.
        w->OnStockListDoubleClicked();
        QVERIFY(w->doubleClickDrugId().isEmpty());
        QVERIFY(w->modifyDrugId().isEmpty());
    });
    Window::Load<StockWindow>();
    // The names of all windows opened, in order: the list itself and no editor.
    QCOMPARE(runner.Opened(), QStringList{"StockWindow"});
    QCOMPARE(answerer.Count(), 0);
    QVERIFY(!Session().stockItemCaller);
    QCOMPARE(db.Count(QStringLiteral("库存表")), 1);
}

// Two stock rows share a name, and the newer one, drug 5, is listed first. The delete must go by
// the id of the row under the cursor; by name it would take both.
void TestStockList::deleteByIdWhenNamesAreShared()
{
    DatabaseFixture db;
    InsertStock(db, {"5", "芬必得", "100", "0", "100", "", "2014-03-01 08:00:00"});
    InsertStock(db, {"6", "芬必得", "100", "0", "40", "", "2014-02-01 08:00:00"});
    db.Exec(QStringLiteral("insert into 药品字典 (药品ID, 商品名) values (6, '芬必得')"));
    db.Exec(QStringLiteral("insert into 药品入库 (药品ID, 商品名, 采购数量) values (6, '芬必得', '100')"));

    MessageAnswerer answerer;
    // Answers are used in the order the messages appear: Yes to the question, then Ok to the
    // report.
    answerer.Answer(MessageResult::Yes).Answer(MessageResult::Ok);
    ModalRunner runner;
    runner.ThenAs<StockWindow>([&](StockWindow *w) {
        // Row 2 is drug 6. The cursor stands in the specification column, as the row alone decides
        // what is deleted.
        ListOf(w)->SetCursor(2, 3);
        Press(w, QStringLiteral("按钮删除"));
        QCOMPARE(ColumnTexts(ListOf(w), 13), QStringList{"5"});
        QCOMPARE(CountText(w), QStringLiteral("共为您找到 1 条记录"));
    });
    Window::Load<StockWindow>();

    QCOMPARE(answerer.Texts(),
             (QStringList{QStringLiteral("您确定要删除芬必得的库存记录吗？"), QStringLiteral("删除成功！")}));
    QCOMPARE(answerer.Messages()[0].flags, 36);
    QCOMPARE(answerer.Messages()[0].title, QStringLiteral("请慎重操作"));
    QCOMPARE(answerer.Messages()[1].flags, 64);
    // group_concat joins the stock of all remaining rows, so one value checks both how many are
    // left and which: 40 would mean that the wrong row went, and 100,40 that none did.
    QCOMPARE(db.Value(QStringLiteral("select group_concat(最新库存) from 库存表")), QStringLiteral("100"));
    // Only the stock row goes.
    QCOMPARE(db.Count(QStringLiteral("药品字典")), 1);
    QCOMPARE(db.Count(QStringLiteral("药品入库")), 1);
}

// Two attempts on the same row: the first is declined at the question, the second is confirmed but
// fails in the database. After both, the row must still be stored and listed.
void TestStockList::deleteRefusedOrFailing()
{
    DatabaseFixture db;
    InsertStock(db, {"5", "芬必得"});
    MessageAnswerer answerer;
    answerer.Answer(MessageResult::No).Answer(MessageResult::Yes).Answer(MessageResult::Ok);
    ModalRunner runner;
    runner.ThenAs<StockWindow>([&](StockWindow *w) {
        ListOf(w)->SetCursor(1, 1);
        Press(w, QStringLiteral("按钮删除"));
        QCOMPARE(db.Count(QStringLiteral("库存表")), 1);

        // Made only after the declined attempt, so that the count above shows the answer No at
        // work and not the trigger. From here on SQLite aborts any delete on the table with this
        // text, which must reach the user.
        db.Exec(
            QStringLiteral("create trigger refuse before delete on 库存表 begin select raise(abort, '磁盘已满'); end"));
        Press(w, QStringLiteral("按钮删除"));
        // A failed delete must not take the row out of the list either.
        QCOMPARE(ColumnTexts(ListOf(w), 13), QStringList{"5"});
    });
    Window::Load<StockWindow>();

    // A question for each attempt and one error message: the declined attempt ends without a
    // report.
    QCOMPARE(answerer.Count(), 3);
    QVERIFY(!answerer.Texts().contains(QStringLiteral("删除成功！")));
    QVERIFY2(answerer.Last().text.contains(QStringLiteral("磁盘已满")), qPrintable(answerer.Last().text));
    QCOMPARE(answerer.Last().flags, 48);
    QCOMPARE(db.Count(QStringLiteral("库存表")), 1);
}

// Printed as the leader, whose list has the prescription price at width 0, so one page shows both
// that visible columns are printed and that hidden ones are left out.
void TestStockList::printsTheList()
{
    DatabaseFixture db;
    LogInAs(RoleLeader);
    InsertStock(db, {"77", "芬必得", "100", "5", "60", "", "2014-02-01 08:00:00", "布洛芬", "FBD", "BLF", "中美史克"});
    PrintCapture capture;
    ModalRunner runner;
    runner.ThenAs<StockWindow>([&](StockWindow *w) { Press(w, QStringLiteral("按钮打印")); });
    Window::Load<StockWindow>();

    QCOMPARE(capture.Printed(), 1);
    // The button prints directly, without a preview.
    QCOMPARE(capture.Previewed(), 0);
    QCOMPARE(capture.Names(), QStringList({"库存管理"}));
    const QString text = capture.LastText();
    for (const QString &shown : {QStringLiteral("商品名"), QStringLiteral("芬必得"), QStringLiteral("中美史克"),
                                 QStringLiteral("最后修改时间"), QStringLiteral("医改价")})
        QVERIFY2(text.contains(shown), qPrintable(shown + QStringLiteral(" missing in:\n") + text));
    // Hidden columns stay off the paper: the leader's list has no prescription price.
    QVERIFY2(!text.contains(QStringLiteral("处方价")), qPrintable(text));
    // The generic name is stored for this drug, but its column is hidden and its cell empty, so it
    // must not reach the paper.
    QVERIFY(!text.contains(QStringLiteral("布洛芬")));
}

void TestStockList::openedFromStockIn()
{
    DatabaseFixture db;
    InsertStock(db, {"1", "芬必得"});
    ModalRunner runner;
    runner
        .ThenAs<StockInWindow>([&](StockInWindow *w) {
            // No login: the stock-in window opens it without the gate.
            QCOMPARE(Session().loggedIn, 0);
            // The list opens inside this click and is handled by the second callback.
            Press(w, QStringLiteral("按钮库存查询"));
        })
        .ThenAs<StockWindow>([&](StockWindow *w) { QCOMPARE(ColumnTexts(ListOf(w), 1), QStringList{"芬必得"}); });
    Window::Load<StockInWindow>();
    // Shows that the list did open: had the button done nothing, the second callback and its check
    // would never have run.
    QCOMPARE(runner.Opened(), (QStringList{"StockInWindow", "StockWindow"}));
}

// Each row gives the order twice: as the session value the window starts with, and as the SQL that
// the test runs itself to get the rows to compare with. The two must be changed together.
void TestStockList::longListAsItsStatement_data()
{
    QTest::addColumn<StockSortOrder>("order");
    QTest::addColumn<QString>("orderBy");
    QTest::newRow("by last change") << StockSortOrder::Start << "order by 修改时间 desc";
    QTest::newRow("by total in") << StockSortOrder::ByTotalIn << "order by 累计入库 desc";
    QTest::newRow("by total out") << StockSortOrder::ByTotalOut << "order by 累计出库 desc";
}

// Thousands of stock rows with shared and missing keys in every order: the rows of the statement in its
// order, numbered from 1, the maker column narrowed, the count after the first screen; scrolled to the end,
// printed whole, and a row stocked by another window after the list opened.
void TestStockList::longListAsItsStatement()
{
    QFETCH(QString, orderBy);
    constexpr int rows = 3000;
    DatabaseFixture db;
    GenerateStockList(db, rows);
    // Paired by position with the column numbers below: fields[i] is shown in columns[i]. Column
    // 0, the row number, and column 2, the empty generic name, have no field to compare with and
    // are left out.
    const QStringList fields = {"商品名",   "规格",     "处方单位", "处方价",   "医改价",   "累计入库",
                                "累计出库", "最新库存", "报警量",   "修改时间", "生产厂家", "药品ID"};
    const QList<int> columns = {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    PrintCapture capture;
    ModalRunner runner;
    runner.ThenAs<StockWindow>([&](StockWindow *w) {
        Grid *grid = ListOf(w);
        // Waits with the event loop running, because a long list fills in its count only after the
        // window has shown its first rows.
        QTRY_COMPARE(CountText(w), QStringLiteral("共为您找到 3000 条记录"));
        QCOMPARE(grid->ColumnWidth(12), 155);
        const QList<QStringList> all = StatementRows(
            db.Db(),
            "select * from 库存表 where 商品名&通用名&商品名简码&通用名简码 like " + SqlLikePattern("") + orderBy,
            fields);
        QCOMPARE(GridRows(grid, columns), all);
        QCOMPARE(grid->CellText(1, 0), QStringLiteral("1"));
        QCOMPARE(grid->CellText(rows, 0), QStringLiteral("3000"));
        // Index 11 of a row is 药品ID, the field shown in column 13.
        QCOMPARE(LastRowShown(grid, 13), all.last()[11]);

        Press(w, QStringLiteral("按钮打印"));
        const QString printed = capture.LastText();
        QVERIFY(printed.indexOf(all.first()[9]) >= 0);
        // Compares places in the printed text: the last row's name has to come after the first
        // row's time, which it can only do if printing runs on to the end and not just over the
        // rows on screen.
        QVERIFY(printed.lastIndexOf(all.last()[0]) > printed.indexOf(all.first()[9]));

        // A row stocked by another window after the list opened is not in it; shown again, the list has it
        // last: without a time or totals it sorts after every other row, and after the rows like it.
        Press(w, QStringLiteral("按钮查询"));
        // The new search must have finished before the row is inserted; otherwise it could still
        // pick the row up and the next check would fail.
        QVERIFY(ListRead(grid));
        InsertStock(db, {"9999", "新药", "", "", "0", "", ""});
        // SQLite sorts null below every other value, so in a descending order by time the row
        // comes last.
        db.Exec("update 库存表 set 修改时间 = null where 药品ID = '9999'");
        QVERIFY(!ColumnTexts(grid, 13).contains(QStringLiteral("9999")));
        QCOMPARE(CountText(w), QStringLiteral("共为您找到 3000 条记录"));
        Press(w, QStringLiteral("按钮查询"));
        QVERIFY(ListRead(grid));
        // Row 3001 is far below the first screen and is fetched before its cell is read. The
        // heading is row 0, so 3000 old rows and the new one end at 3001.
        QVERIFY(grid->FetchRows(rows + 1, rows + 2));
        QCOMPARE(grid->CellText(rows + 1, 13), QStringLiteral("9999"));
        QCOMPARE(CountText(w), QStringLiteral("共为您找到 3001 条记录"));
    });
    Window::Load<StockWindow>();
    QCOMPARE(capture.Printed(), 1);
}

void TestStockList::rowsAsWhenOpened_data()
{
    // Same three orders and SQL texts, so an order added there is tested here as well.
    longListAsItsStatement_data();
}

// While the list is open and not scrolled yet, another program dispenses two drugs (their time and the total
// issued change: each moves in the order) and deletes one: every row the list had is listed once, where it was
// when the list opened, a dispensed drug not read yet as it stands now; the count is of the rows listed and
// printed.
void TestStockList::rowsAsWhenOpened()
{
    QFETCH(QString, orderBy);
    // Enough rows that those changed below at places 201 and 301 lie well beyond the first screen.
    constexpr int rows = 405;
    DatabaseFixture db;
    GenerateStockList(db, rows);
    QStringList opened;
    // The ids in list order, read before the window opens. opened counts from 0 and the grid from
    // 1 after its heading, so opened[300] starts out in grid row 301.
    for (const QStringList &row :
         StatementRows(db.Db(), "select * from 库存表 where 商品名&通用名 like '%%' " + orderBy, {"药品ID"}))
        opened << row[0];
    PrintCapture capture;
    ModalRunner runner;
    runner.ThenAs<StockWindow>([&](StockWindow *w) {
        Grid *grid = ListOf(w);
        // The list must have settled its rows before anything changes; a change made earlier would
        // simply be part of the list.
        QVERIFY(ListRead(grid));
        QCOMPARE(CountText(w), QStringLiteral("共为您找到 405 条记录"));
        // A connection of its own to the same file, so the window is not told of the changes
        // through the one it uses.
        Database other;
        QVERIFY(other.Connect(db.Path(), DatabasePassword()));
        QString error;
        // Issues five of a drug far down, then of one near the top in row 4. Both get a new time
        // and a new total out and would move if the list were sorted again.
        QVERIFY2(Tables::IssueStock(other, opened[300], 5, &error), qPrintable(error));
        QVERIFY2(Tables::IssueStock(other, opened[3], 5, &error), qPrintable(error));
        QVERIFY(Tables::DeleteStockRow(other, opened[200], &error));
        StockRecord dispensed;
        // Read after the issue, to have the new time and total to compare with the list.
        QVERIFY(Tables::FindStock(other, opened[300], &dispensed, nullptr, &error));
        QStringList expected = opened;
        // The deleted drug leaves no gap, so everything after it moves up by one: opened[300] goes
        // from grid row 301 to 300, which is where the checks below look for it.
        expected.removeAt(200);
        QCOMPARE(ColumnTexts(grid, 13), expected);
        QCOMPARE(grid->CellText(300, 13), opened[300]);
        QCOMPARE(grid->CellText(300, 11), dispensed.修改时间);
        QCOMPARE(grid->CellText(300, 8), dispensed.累计出库);
        QCOMPARE(ColumnTexts(grid, 0).last(), QStringLiteral("404"));
        QCOMPARE(CountText(w), QStringLiteral("共为您找到 404 条记录"));
        Press(w, QStringLiteral("按钮打印"));
        // 404 drugs and the heading make 405, which happens to equal the number of rows generated
        // at the start.
        QCOMPARE(grid->RowCount(), rows);
    });
    Window::Load<StockWindow>();
    QCOMPARE(capture.Printed(), 1);
}

// A restore while the list is open: the list is read again from the restored file, nothing of the file it
// replaced is shown, and the count is the restored list's.
void TestStockList::aRestoreReadsTheListAgain()
{
    // The fixture made last is the program's file.
    DatabaseFixture restored;
    ThreeDrugs(restored);
    DatabaseFixture db;
    LogInAs(RoleDoctor);
    Session().stockSortOrder = StockSortOrder::Start;
    GenerateStock(db, 400);
    ModalRunner runner;
    runner.ThenAs<StockWindow>([&](StockWindow *w) {
        Grid *grid = ListOf(w);
        QVERIFY(ListRead(grid));
        // Loads rows from the middle of the old list too, so the grid holds rows beyond its first
        // screen that the restore has to throw away.
        QVERIFY(grid->FetchRows(90, 110));
        Database live;
        QVERIFY(live.Connect(db.Path(), DatabasePassword()));
        QString error;
        // Overwrites the contents of the file the window is reading with the three drugs, while
        // the window stays open.
        QVERIFY2(CopyDatabaseInto(restored.Db(), live, &error), qPrintable(error));
        // The list notices the restore and reads again on its own, with no button pressed; this
        // waits until it has.
        QTRY_COMPARE(CountText(w), QStringLiteral("共为您找到 3 条记录"));
        QCOMPARE(grid->RowCount(), 4);
        QCOMPARE(ColumnTexts(grid, 1), (QStringList{"乙药", "丙药", "甲药"}));
    });
    Window::Load<StockWindow>();
}

// A long list: the drug edited from its last row is under the cursor again once the list read anew has its rows,
// and 修 改 then opens that drug, never the row the list's first page ends on.
void TestStockList::theEditedDrugStaysUnderTheCursor()
{
    DatabaseFixture db;
    LogInAs(RoleDoctor);
    GenerateStock(db, 2500);
    MessageAnswerer answerer;
    // One answer for two editors: the first saves and reports it, the second is cancelled and
    // shows no message.
    answerer.Answer(MessageResult::Ok);
    ModalRunner runner;
    QString lastId;
    runner
        .ThenAs<StockWindow>([&](StockWindow *w) {
            Grid *list = ListOf(w);
            // The jump to the end needs the whole list; before that the last row may not be known
            // yet.
            QTRY_VERIFY(list->ListComplete());
            QTest::keyClick(list->BodyView(), Qt::Key_End, Qt::ControlModifier);
            QCOMPARE(list->CursorRow(), 2500);
            // Kept outside the callbacks, because both editor callbacks compare the drug they were
            // given with it.
            lastId = list->CursorListRow()->Value(库存表::药品ID);
            // The first editor saves an alarm level of 9 within this call, and the list then
            // starts to read itself again. The cursor is pending until the edited drug has been
            // found in the new list.
            DoubleClickRow(list, 2500);
            // Until the list read anew has its ids, no row is under the cursor; then the edited drug is.
            QTRY_VERIFY(!list->CursorPending());
            QCOMPARE(list->CursorRow(), 2500);
            QCOMPARE(list->CursorListRow()->Value(库存表::药品ID), lastId);
            // The new alarm level shows that this row comes from the list read after the save.
            QCOMPARE(list->CellText(2500, 10), QStringLiteral("9"));
            Press(w, QStringLiteral("按钮修改"));
        })
        .ThenAs<StockItemWindow>([&](StockItemWindow *e) {
            QCOMPARE(e->drugId(), lastId);
            FindControl<EditBox>(e, QStringLiteral("编辑框报警量"))->SetText(QStringLiteral("9"));
            Press(e, QStringLiteral("按钮保存修改"));
        })
        .ThenAs<StockItemWindow>([&](StockItemWindow *e) {
            QCOMPARE(e->drugId(), lastId);
            Press(e, QStringLiteral("按钮取消"));
        });
    Window::Load<StockWindow>();
    QCOMPARE(answerer.Texts(), QStringList{QStringLiteral("修改成功!")});
}

// The test class is declared in this source file and not in a header, so the moc output included
// below belongs to it; without that include, what Q_OBJECT declares has no definition and the
// program does not link.
QST_TEST_MAIN(TestStockList)
#include "test_stocklist.moc"
