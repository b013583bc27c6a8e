// The stock-in query: its lists, count and total, the delete with its guards, printing, and who opens it.

#include "pharmacy/stockinlinewindow.h"
#include "pharmacy/stockinquerywindow.h"
#include "pharmacy/stockinwindow.h"
#include "pharmacytesting.h"
#include "session/session.h"
#include "support/answerer.h"
#include "support/listdata.h"
#include "support/listrows.h"
#include "support/printcapture.h"
#include "support/testmain.h"
#include "text/text.h"
#include "ui/controls.h"
#include "ui/grid.h"

#include <QLabel>
#include <QPushButton>

namespace {

// The click runs the button's handler to its end, with the message boxes it shows and the editor
// it opens, so the lines after it see the finished result.
void Click(QWidget *w, const QString &name)
{
    QTest::mouseClick(FindControl<QPushButton>(w, name), Qt::LeftButton);
}

Grid *List(QWidget *w)
{
    return FindControl<Grid>(w, QStringLiteral("高级表格1"));
}

// The count and total can arrive later than the click that asked for them, so the tests compare
// this text with QTRY_COMPARE, which tries again for a while.
QString Summary(QWidget *w)
{
    return FindControl<QLabel>(w, QStringLiteral("透明标签6"))->text();
}

// Sets both ends of the search range. The tests click 按钮查找 afterwards to apply it.
void SetRange(QWidget *w, const QDate &from, const QDate &to)
{
    FindControl<DateBox>(w, QStringLiteral("日期框1"))->SetValue(from);
    FindControl<DateBox>(w, QStringLiteral("日期框2"))->SetValue(to);
}

QString Day(const QDate &d)
{
    return FormatDate(d);
}

// Makes the generic name from the trade name plus 片, so that a search can be tried across the two.
// The other fields keep the defaults of StoredLine, among them an amount that reads as 20.
StoredLine Line(const QString &name, const QString &stockInDate, const QString &supplier = QStringLiteral("国药控股"))
{
    StoredLine l;
    l.tradeName = name;
    l.genericName = name + QStringLiteral("片");
    l.stockInDate = stockInDate;
    l.supplier = supplier;
    return l;
}

// The stock row of drug 1, to show it stays as it is.
QString StockOf(DatabaseFixture &db)
{
    return db.Value(QStringLiteral("select 累计入库 || '/' || 最新库存 from 库存表 where 药品ID = '1'"));
}

} // namespace

// Each test stores records, queues a step for the query window and loads it. Inside the step the
// buttons are clicked, and the grid, the summary label, the session's list mode and the answered
// messages are compared; what must be in the database or on paper is mostly checked after the
// window has closed. The list has two modes, filtered by the search controls or showing all, and a
// reload after a delete keeps the mode it was in. Delete and modify work on the record chosen by
// moving the grid's cursor.
class TestStockInQuery : public QObject
{
    Q_OBJECT

private slots:
    // The list mode and the editor's caller live in the session and not in the window, so without
    // this reset one test's choice would carry over to the next.
    void init() { ResetSession(); }

    void opensOnThisYearsFilteredList();
    void searchAndShowAll_data();
    void searchAndShowAll();
    void makerWidthByCount_data();
    void makerWidthByCount();
    void amountsAndTheirSum();
    void storedAmountsAndTheirSum_data();
    void storedAmountsAndTheirSum();
    void lowerThanItsFormKeepsItsControlsInView();
    void deleteGuardsAndKeepsTheStock();
    void deleteNotStoredSaysWhy();
    void modifyOpensTheEditorOnTheChosenRecord();
    void printsTheList();
    void openedFromTheMenuAndTheStockInWindow();
    void longListAsItsStatement();
};

// Checks the state the window opens in: title, size, empty supplier choice, date range, column
// layout and the list itself, before any button is clicked.
void TestStockInQuery::opensOnThisYearsFilteredList()
{
    DatabaseFixture db;
    AddSupplier(db, QStringLiteral("国药控股"));
    AddSupplier(db, QStringLiteral("九州通"));
    const QDate today = QDate::currentDate();
    const QDate yearStart(today.year(), 1, 1);
    // The four dates lie just outside and just inside the opening range at both ends: the day
    // before 1 January, 1 January, today and tomorrow. The middle two must be listed.
    AddStoredLine(db, Line(QStringLiteral("去年"), Day(yearStart.addDays(-1))));
    AddStoredLine(db, Line(QStringLiteral("元旦"), Day(yearStart)));
    AddStoredLine(db, Line(QStringLiteral("今天"), Day(today)));
    AddStoredLine(db, Line(QStringLiteral("明天"), Day(today.addDays(1))));
    Session().institutionName = QStringLiteral("青穗堂");
    // Set to the other mode beforehand, so that finding Filtered after the window opens shows that
    // opening resets the mode and does not keep the last one.
    Session().stockInQueryShowAll = ListScope::All;

    ModalRunner runner;
    runner.ThenAs<StockInQueryWindow>([&](StockInQueryWindow *w) {
        QCOMPARE(w->windowTitle(), QStringLiteral("青穗堂药品入库记录查询"));
        QCOMPARE(w->size(), QSize(1024, 737));
        auto *suppliers = FindControl<ComboBox>(w, QStringLiteral("组合框供货商"));
        QCOMPARE(suppliers->count(), 2);
        QCOMPARE(suppliers->itemText(1), QStringLiteral("九州通"));
        // No supplier is chosen on opening although two are offered, so the first list is not
        // narrowed to one of them.
        QCOMPARE(suppliers->SelectedIndex(), -1);
        QCOMPARE(suppliers->Text(), QString());
        QCOMPARE(FindControl<DateBox>(w, QStringLiteral("日期框1"))->Value().date(), yearStart);
        QCOMPARE(Session().stockInQueryShowAll, ListScope::Filtered);
        // No record counts as chosen until the cursor is moved to a row, so delete and modify have
        // nothing to work on yet.
        QCOMPARE(w->selectedRecordId(), QString());
        QVERIFY(!FindControl<EditBox>(w, QStringLiteral("编辑框id"))->isVisible());

        // Newest first, both ends of the range included.
        QCOMPARE(ColumnTexts(List(w), 2), (QStringList{QStringLiteral("今天"), QStringLiteral("元旦")}));
        Grid *grid = List(w);
        QCOMPARE(grid->ColumnCount(), 24);
        QCOMPARE(grid->CellText(0, 8), QStringLiteral("生产厂家"));
        QCOMPARE(grid->CellText(0, 22), QStringLiteral("金额"));
        QCOMPARE(grid->CellText(0, 23), QStringLiteral("id"));
        // A width of 0 hides a column, but its cells still hold their text. That is how column 23
        // can carry the record id without showing it.
        const int widths[] = {40, 0, 182, 0, 0, 0, 90, 50, 231, 0, 50, 50, 40, 0, 0, 75, 75, 0, 0, 80, 0, 0, 50, 0};
        for (int c = 0; c < 24; ++c)
            QCOMPARE(grid->ColumnWidth(c), widths[c]);
        // The serial number counts down; the id column holds the key.
        QCOMPARE(grid->CellText(1, 0), QStringLiteral("2"));
        QCOMPARE(grid->CellText(2, 0), QStringLiteral("1"));
        QCOMPARE(grid->CellText(1, 23), db.Value(QStringLiteral("select ID from 药品入库 where 商品名 = '今天'")));
        QCOMPARE(grid->Alignment(0, 5), Align::Centre);
        QCOMPARE(grid->Alignment(1, 5), Align::Left);
        QCOMPARE(grid->Alignment(1, 18), Align::Left);
        QCOMPARE(grid->Alignment(1, 11), Align::Default);
        // Two records of 20 each. The total appears as the plain number 40, without the decimals
        // that the amount column has.
        QTRY_COMPARE(Summary(w), QStringLiteral("共为您找到 2条记录， 入库总价为： 40元"));
    });
    Window::Load<StockInQueryWindow>();
}

// The records searched are dated 2014-03-01, 2014-03-31 and 2014-04-01, and the last two come from
// 九州通. The names expected are in list order, with the record added last first.
void TestStockInQuery::searchAndShowAll_data()
{
    QTest::addColumn<QString>("names");
    QTest::addColumn<QString>("supplier");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("found");

    // The first two records lie exactly on the ends of this range and the third one day past it,
    // so a comparison that left out either end would lose a name.
    QTest::newRow("range, ends included")
        << ""
        << ""
        << "2014-03-01"
        << "2014-03-31" << QStringList{QStringLiteral("头孢拉定"), QStringLiteral("阿莫西林")};
    // The same day at both ends is a valid range and finds that day's record.
    QTest::newRow("one day") << ""
                             << ""
                             << "2014-03-31"
                             << "2014-03-31" << QStringList{QStringLiteral("头孢拉定")};
    // Blanks match anything, across the joined trade and generic names.
    QTest::newRow("words across the names") << QStringLiteral("西林阿莫 片") << ""
                                            << "2014-01-01"
                                            << "2014-12-31" << QStringList{QStringLiteral("阿莫西林")};
    // The range takes in all three records, so it is the supplier that leaves out 阿莫西林.
    QTest::newRow("supplier") << "" << QStringLiteral("九州通") << "2014-01-01"
                              << "2014-12-31" << QStringList{QStringLiteral("维生素C"), QStringLiteral("头孢拉定")};
    QTest::newRow("nothing") << QStringLiteral("青霉素") << ""
                             << "2014-01-01"
                             << "2014-12-31" << QStringList{};
}

// Runs a search and then 显示全部 in the same window, so the second list has to ignore controls that
// are still filled in.
void TestStockInQuery::searchAndShowAll()
{
    QFETCH(QString, names);
    QFETCH(QString, supplier);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, found);

    DatabaseFixture db;
    AddSupplier(db, QStringLiteral("国药控股"));
    AddSupplier(db, QStringLiteral("九州通"));
    AddStoredLine(db, Line(QStringLiteral("阿莫西林"), QStringLiteral("2014-03-01")));
    AddStoredLine(db, Line(QStringLiteral("头孢拉定"), QStringLiteral("2014-03-31"), QStringLiteral("九州通")));
    AddStoredLine(db, Line(QStringLiteral("维生素C"), QStringLiteral("2014-04-01"), QStringLiteral("九州通")));

    ModalRunner runner;
    runner.ThenAs<StockInQueryWindow>([&](StockInQueryWindow *w) {
        FindControl<EditBox>(w, QStringLiteral("编辑框1"))->SetText(names);
        auto *suppliers = FindControl<ComboBox>(w, QStringLiteral("组合框供货商"));
        suppliers->SetSelectedIndex(suppliers->findText(supplier));
        SetRange(w, QDate::fromString(from, Qt::ISODate), QDate::fromString(to, Qt::ISODate));
        Click(w, QStringLiteral("按钮查找"));
        QCOMPARE(Session().stockInQueryShowAll, ListScope::Filtered);
        QCOMPARE(ColumnTexts(List(w), 2), found);
        // Compares the text up to 条, which is the count. The total after it is left to the tests
        // of the amounts.
        QTRY_COMPARE(Summary(w).left(Summary(w).indexOf(QStringLiteral("条"))),
                     QStringLiteral("共为您找到 ") + QString::number(found.size()));

        // Whatever the search controls hold, 显示全部 lists every line.
        Click(w, QStringLiteral("按钮显示全部"));
        QCOMPARE(Session().stockInQueryShowAll, ListScope::All);
        QCOMPARE(ColumnTexts(List(w), 2),
                 (QStringList{QStringLiteral("维生素C"), QStringLiteral("头孢拉定"), QStringLiteral("阿莫西林")}));
    });
    Window::Load<StockInQueryWindow>();
}

// The limit lies between 23 and 24 records. From 24 on the list scrolls, and the maker column
// gives up 231 - 215 = 16 of its width.
void TestStockInQuery::makerWidthByCount_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("width");
    QTest::newRow("23 fit") << 23 << 231;
    QTest::newRow("24 scroll") << 24 << 215;
}

void TestStockInQuery::makerWidthByCount()
{
    QFETCH(int, records);
    QFETCH(int, width);
    DatabaseFixture db;
    for (int i = 0; i < records; ++i)
        AddStoredLine(db, Line(QStringLiteral("药%1").arg(i), QStringLiteral("2014-03-01")));
    ModalRunner runner;
    runner.ThenAs<StockInQueryWindow>([&](StockInQueryWindow *w) {
        Click(w, QStringLiteral("按钮显示全部"));
        // One row more than there are records, because row 0 is the heading.
        QCOMPARE(List(w)->RowCount(), records + 1);
        QCOMPARE(List(w)->ColumnWidth(8), width);
    });
    Window::Load<StockInQueryWindow>();
}

void TestStockInQuery::amountsAndTheirSum()
{
    DatabaseFixture db;
    StoredLine a = Line(QStringLiteral("甲"), QStringLiteral("2014-03-01"));
    // 10.456 and 1.456 are shown as 10.46 and 1.46, which add up to 11.92. Adding first and
    // rounding afterwards would give 11.91, so the figures tell the two ways apart.
    a.amount = QStringLiteral("10.456");
    a.expiry = QStringLiteral("20160307");
    StoredLine b = Line(QStringLiteral("乙"), QStringLiteral("2014-03-02"));
    b.amount = QStringLiteral("1.456");
    b.billDate = QStringLiteral("2014年03月01日");
    AddStoredLine(db, a);
    AddStoredLine(db, b);
    ModalRunner runner;
    runner.ThenAs<StockInQueryWindow>([&](StockInQueryWindow *w) {
        Click(w, QStringLiteral("按钮显示全部"));
        Grid *grid = List(w);
        // 乙 was added last and so stands in row 1, above 甲.
        QCOMPARE(grid->CellText(1, 22), QStringLiteral("1.46"));
        QCOMPARE(grid->CellText(2, 22), QStringLiteral("10.46"));
        // The total adds the rounded amounts, shown as a plain number.
        QTRY_COMPARE(Summary(w), QStringLiteral("共为您找到 2条记录， 入库总价为： 11.92元"));
        // Dates read in any stored form are shown one way.
        QCOMPARE(grid->CellText(2, 16), QStringLiteral("2016-03-07"));
        QCOMPARE(grid->CellText(1, 17), QStringLiteral("2014-03-01"));
        QCOMPARE(grid->CellText(1, 19), QStringLiteral("2014-03-02"));
        QCOMPARE(grid->CellText(1, 10), QStringLiteral("2.00"));
        QCOMPARE(grid->CellText(1, 18), QStringLiteral("国药控股"));
    });
    Window::Load<StockInQueryWindow>();
}

void TestStockInQuery::storedAmountsAndTheirSum_data()
{
    QTest::addColumn<QStringList>("amounts"); // as stored, newest last
    QTest::addColumn<QStringList>("shown");   // newest first
    QTest::addColumn<QString>("sum");
    // Rounded to the cent this is 0.01, so with 5 the total is 5.01 and the long remainder shows
    // nowhere.
    QTest::newRow("a real's remainder") << QStringList{"0.00999999999999979", "5"} << QStringList{"5.00", "0.01"}
                                        << "5.01";
    // Too large to be an amount: the cell shows the stored text unchanged, and the total gives way
    // to words although the 5 beside it could be added.
    QTest::newRow("1e20") << QStringList{"1.0e+20", "5"} << QStringList{"5.00", "1.0e+20"} << "（超出范围）";
    // The cells lack the .00 that an accepted amount gets, so each figure is already out of range
    // by itself and not just their sum.
    QTest::newRow("two of 99999999999999999")
        << QStringList{"99999999999999999", "99999999999999999"}
        << QStringList{"99999999999999999", "99999999999999999"} << "（超出范围）";
    // The words in place of the total differ from those for a figure that is out of range, so the
    // user can tell which kind of entry to look for.
    QTest::newRow("no number") << QStringList{"abc", "5"} << QStringList{"5.00", "abc"} << "（含非数字金额）";
    QTest::newRow("nothing") << QStringList{"", "5"} << QStringList{"5.00", "0.00"} << "5";
}

// Amounts as earlier builds stored them: to the cent, or as stored when they are no amount, and a total that
// would take in a figure that is no amount says so in its place, never 0.
void TestStockInQuery::storedAmountsAndTheirSum()
{
    QFETCH(QStringList, amounts);
    QFETCH(QStringList, shown);
    QFETCH(QString, sum);
    DatabaseFixture db;
    // The records are added in this order and listed newest first, so the last amount ends up in
    // row 1. That is why the expected cells run the other way round.
    for (const QString &amount : amounts) {
        StoredLine line = Line(QStringLiteral("甲"), QStringLiteral("2014-03-01"));
        line.amount = amount;
        AddStoredLine(db, line);
    }
    ModalRunner runner;
    runner.ThenAs<StockInQueryWindow>([&](StockInQueryWindow *w) {
        Click(w, QStringLiteral("按钮显示全部"));
        Grid *grid = List(w);
        QCOMPARE(QStringList({grid->CellText(1, 22), grid->CellText(2, 22)}), shown);
        QTRY_COMPARE(Summary(w), QStringLiteral("共为您找到 2条记录， 入库总价为： ") + sum + QStringLiteral("元"));
    });
    Window::Load<StockInQueryWindow>();
}

// Makes the window lower than its form and checks that the list gives way, so that the other
// controls stay visible and uncovered.
void TestStockInQuery::lowerThanItsFormKeepsItsControlsInView()
{
    DatabaseFixture db;
    AddStoredLine(db, Line(QStringLiteral("阿莫西林"), QStringLiteral("2014-03-01")));
    Session().screenIs1024x768 = 1;
    ModalRunner runner;
    runner.ThenAs<StockInQueryWindow>([&](StockInQueryWindow *w) {
        // Maximised on a 1024x768 screen, a title bar and a task bar leave less than the form's 737.
        w->showNormal();
        w->resize(1024, 690);
        // The resize has to be handled before the positions are read; without this the old
        // geometry could be measured.
        QCoreApplication::processEvents();
        const QRect list = List(w)->geometry();
        // Looks at the window's direct children. Each visible one except the list must lie wholly
        // inside the window and must not overlap the list.
        for (QWidget *control : w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (!control->isVisible() || control == List(w))
                continue;
            QVERIFY2(w->rect().contains(control->geometry()), qPrintable(control->objectName()));
            QVERIFY2(!control->geometry().intersects(list), qPrintable(control->objectName()));
        }
        // The list may shrink but must keep most of the height, so collapsing it to make room
        // would fail here.
        QVERIFY(list.bottom() > 600);
        QVERIFY(qobject_cast<TransparentLabel *>(FindControl<QLabel>(w, QStringLiteral("透明标签6"))));
        // The window must still work at this size: the click lands on the button and the list
        // fills.
        Click(w, QStringLiteral("按钮显示全部"));
        QCOMPARE(ColumnTexts(List(w), 2), QStringList{QStringLiteral("阿莫西林")});
    });
    Window::Load<StockInQueryWindow>();
}

// Takes one window through the cases in which a delete must do nothing, then through a cancelled
// and a confirmed delete. The number of messages is the measure: it stays the same when the delete
// stops early.
void TestStockInQuery::deleteGuardsAndKeepsTheStock()
{
    DatabaseFixture db;
    const QString older = AddStoredLine(db, Line(QStringLiteral("阿莫西林"), QStringLiteral("2014-03-01")));
    const QString newer = AddStoredLine(db, Line(QStringLiteral("头孢拉定"), QStringLiteral("2014-03-05")));
    AddStockRow(db, QStringLiteral("1"), QStringLiteral("阿莫西林"), QStringLiteral("17"), QStringLiteral("20"));

    MessageAnswerer answerer;
    // Three answers for two questions: Cancel to the first, then Ok to the second and Ok to the
    // success message that follows it.
    answerer.Answer(MessageResult::Cancel).Answer(MessageResult::Ok).Answer(MessageResult::Ok);
    ModalRunner runner;
    runner.ThenAs<StockInQueryWindow>([&](StockInQueryWindow *w) {
        SetRange(w, QDate(2014, 1, 1), QDate(2014, 12, 31));
        Click(w, QStringLiteral("按钮查找"));
        Grid *grid = List(w);

        // Nothing chosen yet: nothing happens.
        Click(w, QStringLiteral("按钮删除"));
        QCOMPARE(answerer.Count(), 0);

        // The heading row chooses nothing.
        grid->SetCursor(0, 2);
        QCOMPARE(w->selectedRecordId(), QString());
        grid->SetCursor(1, 2);
        // Row 1 holds 头孢拉定, which was added last. Moving the cursor there chooses its id.
        QCOMPARE(w->selectedRecordId(), newer);

        // A search puts another record under the unmoved cursor: the delete waits for a new choice.
        SetRange(w, QDate(2014, 3, 1), QDate(2014, 3, 1));
        Click(w, QStringLiteral("按钮查找"));
        QCOMPARE(grid->CellText(1, 23), older);
        // The choice outlives the search, so the chosen id and the row under the cursor now belong
        // to different records. In that state the delete asks nothing; otherwise it could remove a
        // record other than the one the user sees.
        QCOMPARE(w->selectedRecordId(), newer);
        Click(w, QStringLiteral("按钮删除"));
        QCOMPARE(answerer.Count(), 0);

        grid->SetCursor(1, 2);
        Click(w, QStringLiteral("按钮删除")); // answered Cancel
        QCOMPARE(answerer.Count(), 1);
        QCOMPARE(answerer.Last().text, QStringLiteral("您确定要删除阿莫西林的本次购进记录吗？"));
        QCOMPARE(answerer.Last().flags, 49);
        // Cancel at the question leaves both records in the table.
        QCOMPARE(db.Count(QStringLiteral("药品入库")), 2);

        Click(w, QStringLiteral("按钮删除")); // answered OK
        // One message from the cancelled try, then the question and the success message of this
        // one.
        QCOMPARE(answerer.Count(), 3);
        QCOMPARE(answerer.Last().text, QStringLiteral("删除成功！"));
        QCOMPARE(answerer.Last().flags, 48);
        QCOMPARE(answerer.Last().title, QStringLiteral("提示"));
        // The list is read again in the same mode with the same search.
        QCOMPARE(Session().stockInQueryShowAll, ListScope::Filtered);
        // The search still covers 2014-03-01 alone, and the one record of that day has just been
        // deleted, so the list is empty while the other record is still stored.
        QCOMPARE(ColumnTexts(List(w), 2), QStringList{});
        QCOMPARE(w->selectedRecordId(), older);

        // The deleted id stays chosen but no row carries it.
        Click(w, QStringLiteral("按钮显示全部"));
        Click(w, QStringLiteral("按钮删除"));
        QCOMPARE(answerer.Count(), 3);
    });
    Window::Load<StockInQueryWindow>();

    // Joins the ids left in the table, so a single comparison shows that one record remains and
    // which one it is.
    QCOMPARE(db.Value(QStringLiteral("select group_concat(ID) from 药品入库")), newer);
    // AddStockRow was given 17 and then 20, which read here as 最新库存 and 累计入库. Deleting a stock-in
    // record does not take its quantity out of either.
    QCOMPARE(StockOf(db), QStringLiteral("20/17"));
}

// A delete that the database refuses must report the reason, keep the row in the list and not
// claim success.
void TestStockInQuery::deleteNotStoredSaysWhy()
{
    DatabaseFixture db;
    AddStoredLine(db, Line(QStringLiteral("阿莫西林"), QStringLiteral("2014-03-01")));
    // The trigger stops deletes on this table while reading goes on as usual, so the list fills
    // and the failure comes after the user has confirmed.
    db.Exec(QStringLiteral("create trigger keep before delete on 药品入库 begin select raise(abort, '文件只读'); end"));

    MessageAnswerer answerer;
    // The first answer is for the question, the second for the message that reports the failure.
    answerer.Answer(MessageResult::Ok).Answer(MessageResult::Ok);
    ModalRunner runner;
    runner.ThenAs<StockInQueryWindow>([&](StockInQueryWindow *w) {
        Click(w, QStringLiteral("按钮显示全部"));
        List(w)->SetCursor(1, 2);
        Click(w, QStringLiteral("按钮删除"));
        QCOMPARE(ColumnTexts(List(w), 2), QStringList{QStringLiteral("阿莫西林")});
    });
    Window::Load<StockInQueryWindow>();

    QCOMPARE(answerer.Count(), 2);
    QVERIFY2(answerer.Last().text.contains(QStringLiteral("文件只读")), qPrintable(answerer.Last().text));
    QVERIFY(!answerer.Texts().contains(QStringLiteral("删除成功！")));
    QCOMPARE(db.Count(QStringLiteral("药品入库")), 1);
}

// Two records are stored so that opening the wrong one would show. The editor must come up on the
// newer one, the row that was chosen.
void TestStockInQuery::modifyOpensTheEditorOnTheChosenRecord()
{
    DatabaseFixture db;
    AddStoredLine(db, Line(QStringLiteral("阿莫西林"), QStringLiteral("2014-03-01")));
    const QString newer = AddStoredLine(db, Line(QStringLiteral("头孢拉定"), QStringLiteral("2014-03-05")));

    ModalRunner runner;
    runner.ThenAs<StockInQueryWindow>([&](StockInQueryWindow *w) {
        // Nothing chosen: nothing opens.
        Click(w, QStringLiteral("按钮修改"));
        // The caller is still unset, so the click on 按钮修改 stopped before preparing the editor and
        // did not just fail to show it.
        QVERIFY(!Session().stockInLineCaller);
        Click(w, QStringLiteral("按钮显示全部"));
        List(w)->SetCursor(1, 2);
        Click(w, QStringLiteral("按钮修改"));
        QCOMPARE(Session().stockInLineCaller, StockInLineCaller::Query);
    });
    // Checks the drug's name and clicks nothing, so the record is opened but not saved.
    runner.ThenAs<StockInLineWindow>([&](StockInLineWindow *editor) {
        QCOMPARE(FindControl<EditBox>(editor, QStringLiteral("编辑框药品名称"))->Text(), QStringLiteral("头孢拉定"));
    });
    Window::Load<StockInQueryWindow>();
    // One editor for two clicks on 按钮修改: the first click, made without a choice, must not add a
    // window to this list.
    QCOMPARE(runner.Opened(), (QStringList{QStringLiteral("StockInQueryWindow"), QStringLiteral("StockInLineWindow")}));
    Q_UNUSED(newer);
}

// Prints and previews the same list, with the output caught as PDF files whose text can be
// searched after the window has closed.
void TestStockInQuery::printsTheList()
{
    DatabaseFixture db;
    AddStoredLine(db, Line(QStringLiteral("阿莫西林"), QStringLiteral("2014-03-01")));
    PrintCapture capture;
    ModalRunner runner;
    runner.ThenAs<StockInQueryWindow>([&](StockInQueryWindow *w) {
        Click(w, QStringLiteral("按钮显示全部"));
        Click(w, QStringLiteral("按钮打印"));
        Click(w, QStringLiteral("按钮打印预览"));
    });
    Window::Load<StockInQueryWindow>();
    QCOMPARE(capture.Printed(), 1);
    QCOMPARE(capture.Previewed(), 1);
    // The same document name twice, once for the print and once for the preview.
    QCOMPARE(capture.Names(), QStringList(2, QStringLiteral("药品入库记录查询")));
    // The files are checked in one loop, so the preview must hold the same headings and values as
    // the printout. 20.00 shows that the amount is printed in its list form.
    for (const QString &file : capture.Files()) {
        const QString text = PrintCapture::PdfText(file);
        for (const char *expected : {"商品名", "生产厂家", "阿莫西林", "华北制药", "2016-01-31", "20.00"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        // Hidden columns stay off the paper.
        QVERIFY(!text.contains(QStringLiteral("国药准字H1")));
    }
}

void TestStockInQuery::openedFromTheMenuAndTheStockInWindow()
{
    DatabaseFixture db;
    ModalRunner runner;
    runner.ThenAs<StockInWindow>([](StockInWindow *w) { Click(w, QStringLiteral("按钮入库记录")); });
    // Closes the query window that the click in the first step opened. That click returns after
    // this, and the stock-in step can end.
    runner.ThenClose();
    Window::Load<StockInWindow>();
    QCOMPARE(runner.Opened(), (QStringList{QStringLiteral("StockInWindow"), QStringLiteral("StockInQueryWindow")}));
}

// Thousands of stock-in lines: this year's and then all of them are the rows of the statements in their order,
// as the columns show them; the numbers count down, the maker column narrows, the total adds the amounts
// shown, and the printout holds every row.
void TestStockInQuery::longListAsItsStatement()
{
    DatabaseFixture db;
    GenerateStockIn(db, 3000);
    // In the order of grid columns 1 to 23. A field's index in a row is therefore its column
    // number less one.
    const QStringList fields = {"药品ID",   "商品名",   "通用名",   "商品名简码", "通用名简码", "规格",
                                "剂型",     "生产厂家", "批准文号", "采购单价",   "采购数量",   "单位",
                                "处方价",   "医改价",   "批号",     "有效期",     "票据日期",   "供货单位",
                                "入库日期", "票据号码", "现有库存", "合计价格",   "ID"};
    // Column 0 is left out because it holds the serial number, which is no field of the table; it
    // is checked separately.
    QList<int> columns;
    for (int c = 1; c <= 23; ++c)
        columns << c;
    // Builds the expected list from the statement itself: reads the rows, turns dates and amounts
    // into the form the columns show, and adds up the amounts for the summary text.
    auto expected = [&](const QString &sql, QString *summary) {
        QList<QStringList> rows = StatementRows(db.Db(), sql, fields);
        MoneySum total;
        for (QStringList &row : rows) {
            // 有效期, 票据日期 and 入库日期, which are grid columns 16, 17 and 19.
            for (int c : {15, 16, 18})
                row[c] = ShownDate(row[c]);
            // The amount is read from the stored text before the cell is overwritten with its
            // shown form. The total takes the reading and not the formatted text.
            const StoredMoney amount(row[21]);
            total.Add(amount.Reading());
            row[21] = amount.Formatted();
        }
        *summary = "共为您找到 " + QString::number(rows.size()) + "条记录， 入库总价为： " + total.TotalText() + "元";
        return rows;
    };
    PrintCapture capture;
    ModalRunner runner;
    runner.ThenAs<StockInQueryWindow>([&](StockInQueryWindow *w) {
        Grid *grid = List(w);
        // Compares the window with one statement and hands the expected rows back, because the
        // check of the printout needs them later.
        auto check = [&](const QString &sql, QList<QStringList> &rows) {
            QString summary;
            rows = expected(sql, &summary);
            // The list must be longer than the first page; otherwise the rows that are read after
            // that page would go untested.
            QVERIFY(rows.size() > ListQuery::FirstPageRows);
            // The summary comes first because this comparison waits. The ones below read the grid
            // once and need the whole list to be there.
            QTRY_COMPARE(Summary(w), summary);
            QCOMPARE(GridRows(grid, columns), rows);
            QCOMPARE(grid->CellText(1, 0), QString::number(rows.size()));
            QCOMPARE(grid->CellText(rows.size(), 0), QStringLiteral("1"));
            // The narrow width of the maker column, as the list is well past the 23 records that
            // fit without scrolling.
            QCOMPARE(grid->ColumnWidth(8), 215);
            QCOMPARE(grid->Alignment(rows.size(), 22), Align::Left);
            QCOMPARE(grid->Alignment(rows.size(), 11), Align::Default);
        };
        // The range is read from the window's own date boxes, so the statement covers the same
        // days as the list the window opened with.
        const QString from = Day(FindControl<DateBox>(w, QStringLiteral("日期框1"))->Value().date());
        const QString to = Day(FindControl<DateBox>(w, QStringLiteral("日期框2"))->Value().date());
        QList<QStringList> year, all;
        check("select * from 药品入库 where 商品名&通用名&商品名简码&通用名简码 like " + SqlLikePattern("") +
                  " and 供货单位 like" + SqlLikePattern("") + "and 入库日期 between #" + from + "# and #" + to +
                  "#  order by ID desc",
              year);
        Click(w, QStringLiteral("按钮显示全部"));
        check("select * from 药品入库 order by ID desc", all);
        // The count passed to GenerateStockIn, so 显示全部 leaves out no record, whatever its date.
        QCOMPARE(all.size(), 3000);

        Click(w, QStringLiteral("按钮打印"));
        const QString printed = capture.LastText();
        // Index 14 is 批号. Finding the first row's batch, and the last row's batch after it, shows
        // that the printout runs from one end of the list to the other in order.
        QVERIFY(printed.indexOf(all.first()[14]) >= 0);
        QVERIFY(printed.lastIndexOf(all.last()[14]) > printed.indexOf(all.first()[14]));
    });
    Window::Load<StockInQueryWindow>();
    QCOMPARE(capture.Printed(), 1);
}

QST_TEST_MAIN(TestStockInQuery)
#include "test_stockinquery.moc"
