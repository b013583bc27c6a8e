// The arrears ledger: its list and sums, the filters and the list kind that outlives the window, the
// selected visit's arrears, the repayment with its checks, a refused write, and the printed list.

#include "clinic/arrearsledgerwindow.h"
#include "support/layoutcheck.h"
#include "support/listdata.h"
#include "support/listrows.h"
#include "support/printcapture.h"
#include "support/testmain.h"
#include "ui/colour.h"
#include "visitfixture.h"

namespace {

// The name in the question is fixed to 张三, so it matches only tests that repay visit 1. Where a
// repayment is confirmed it is the first text expected, ahead of the success or refusal message.
const QString Question = QStringLiteral("您确定患者张三要还款吗？");

// Gives false both for a control that is hidden and for a name that finds nothing, so names passed
// here have to follow the window's control names exactly. Qt's isVisible also needs every parent
// to be shown, so the answer holds only while the window is open.
bool Shown(QWidget *w, const char *name)
{
    QWidget *control = FindControl<QWidget>(w, QString::fromUtf8(name));
    return control && control->isVisible();
}

// 张三 owes 30 (visit 1); 李四 repaid in full (2); 王五 has neither (3); 赵六's debt is from 2001 (4).
void AddLedgerVisits(VisitFixture &f)
{
    f.Add(f.Visit(1, QStringLiteral("张三"), QStringLiteral("30")));
    VisitRow v = f.Visit(2, QStringLiteral("李四"), QStringLiteral("0"));
    v.repaid = QStringLiteral("10");
    // Written with single-digit month, day and hour on purpose: the list is expected to show it
    // padded, as 2014-03-08 09:05:02.
    v.repaidTime = QStringLiteral("2014-3-8 9:05:02");
    f.Add(v);
    // With neither arrears nor a repayment this visit belongs in no list, not even the one of all
    // visits, so its number 3 turning up anywhere means the basic condition was lost.
    f.Add(f.Visit(3, QStringLiteral("王五")));
    v = f.Visit(4, QStringLiteral("赵六"), QStringLiteral("8"));
    // A date before 1 January of the current year falls outside the period the window opens with,
    // so this debt appears only through 显示全部.
    v.date = QStringLiteral("2001-05-05");
    f.Add(v);
}

// Selects 张三's visit (owing 30), ticks 还款 and types the amount.
void OpenRepayment(ArrearsLedgerWindow *w, const QString &amount)
{
    // The order matters: the tick box is offered only once a visit with arrears is selected, and
    // ticking it fills the amount box with the whole debt, so the text has to be set last. Row 0
    // is the header and the newest visit comes first, which puts visit 1 in row 2.
    GridOf(w, "高级表格1")->SetCursor(2);
    QTest::mouseClick(CheckOf(w, "选择框1"), Qt::LeftButton);
    BoxOf(w, "编辑框还款金额")->SetText(amount);
}

} // namespace

// Qt Test runs the private slots in the order declared and feeds each slot from the one of the
// same name ending in _data, once per row. Each test builds its own VisitFixture, queues the
// answers its message boxes will need, and makes its window checks inside the function given to
// Run. Checks on the database can follow after Run, when the window is done.
class ArrearsLedgerTest : public QObject
{
    Q_OBJECT

private slots:
    void openingAndTheList();
    void sums_data();
    void sums();
    void diagnosisWidthAtTwentyTwoVisits_data();
    void diagnosisWidthAtTwentyTwoVisits();
    void showAllOutlivesTheWindow();
    void filterBoxesExcludeEachOther();
    void selectedVisitAndTheAmountCheck();
    void repayments();
    void cancelAndEmptyAmountWriteNothing();
    void refusedAmounts_data();
    void refusedAmounts();
    void repaymentToTheCent_data();
    void repaymentToTheCent();
    void repaymentsFromTwoPrograms();
    void storedArrears_data();
    void storedArrears();
    void highlightedVisitIsTheVisitSelected();
    void failingRepaymentLeavesTheVisit();
    void repaysTheVisitItHolds();
    void printedList();
    void failingReadOffersNoRepayment();
    void longListAsItsStatement();
};

// Checks the window as it opens, before anything is clicked: titles, start of the period, columns,
// rows, colours, sums, and which repayment controls are still hidden.
void ArrearsLedgerTest::openingAndTheList()
{
    VisitFixture f;
    AddLedgerVisits(f);
    f.Run<ArrearsLedgerWindow>([&](ArrearsLedgerWindow *w) {
        QCOMPARE(w->windowTitle(), TestInstitution + QStringLiteral("业务管理系统   欠费管理"));
        QCOMPARE(LabelOf(w, "透明标签7")->text(), ProductTitle);
        QCOMPARE(LabelOf(w, "透明标签1")->text(), QStringLiteral("电子记账明细"));
        QCOMPARE(FindControl<DateBox>(w, QStringLiteral("日期框1"))->date(), QDate(QDate::currentDate().year(), 1, 1));
        Grid *list = GridOf(w, "高级表格1");
        QCOMPARE(RowCells(list, 0, 0, 13),
                 QStringList({"序号", "姓名", "性别", "年龄", "住址", "门诊号", "就诊时间", "总金额", "欠费金额",
                              "还款金额", "优惠或报销", "还款时间", "临床诊断", "患者ID"}));
        // Column 10, 优惠或报销, has width 0: it exists and has a heading but is not seen. The 218 for
        // the diagnosis applies to a short list only.
        const QList<int> widths = {40, 70, 50, 50, 90, 50, 80, 60, 60, 60, 0, 135, 218, 50};
        for (int c = 0; c < 14; ++c)
            QCOMPARE(list->ColumnWidth(c), widths[c]);
        QCOMPARE(list->Alignment(0, 13), Align::Centre);
        // Column 5 holds the visit number, highest first. Visit 3 is missing because it has no
        // figure and visit 4 because its date is before the period.
        QCOMPARE(ColumnTexts(list, 5), QStringList({"2", "1"}));
        // The stored arrears of 0 come out as an empty cell, not as 0.00, while the repayment of
        // 10 is shown with two decimals.
        QCOMPARE(RowCells(list, 1, 0, 13),
                 QStringList({"2", "李四", "男", "45", "东街12号", "2", VisitFixture::Today(), "12.50", "", "10.00", "",
                              "2014-03-08 09:05:02", "急性咽炎", "7"}));
        QCOMPARE(RowCells(list, 2, 0, 11), QStringList({"1", "张三", "男", "45", "东街12号", "1", VisitFixture::Today(),
                                                        "12.50", "30.00", "", "", ""}));
        QCOMPARE(list->TextColour(2, 8), QColor(255, 0, 0));
        QCOMPARE(list->TextColour(1, 9), QColor(128, 128, 0));
        for (int c : {1, 4, 12})
            QCOMPARE(list->Alignment(2, c), Align::Left);
        QCOMPARE(list->Alignment(2, 5), Align::Default);
        // QTRY_COMPARE keeps the event loop running until the text matches, so the sums may be
        // filled in after the rows. The sums use the short form, 30 and 10, where the cells show
        // 30.00 and 10.00.
        QTRY_COMPARE(LabelOf(w, "透明标签5")->text(),
                     QStringLiteral("共为您找到：2条记录，  累计欠款：30元，  累计还款10元。"));
        // Nothing selected yet: the arrears line is there and empty, the repayment hidden.
        QVERIFY(Shown(w, "透明标签8"));
        QVERIFY(LabelOf(w, "透明标签8")->text().isEmpty());
        for (const char *hidden : {"选择框1", "还款", "编辑框还款金额", "按钮确定"})
            QVERIFY2(!Shown(w, hidden), hidden);
    });
}

// The two lists run in parallel: entry i of each belongs to visit i + 1, so they must be equally
// long. Entries are in SQL spelling, hence null for no figure and inner quotes around a text. A
// sum with nothing above zero is expected blank, not as 0.
void ArrearsLedgerTest::sums_data()
{
    QTest::addColumn<QStringList>("arrears");
    QTest::addColumn<QStringList>("repaid");
    QTest::addColumn<QString>("summary");
    QTest::newRow("two-decimal figures, shortest sum")
        << QStringList{"12.5", "0.25"} << QStringList{"null", "5"}
        << QStringLiteral("共为您找到：2条记录，  累计欠款：12.75元，  累计还款5元。");
    QTest::newRow("repayments only") << QStringList{"0", "null"} << QStringList{"10", "2.5"}
                                     << QStringLiteral("共为您找到：2条记录，  累计欠款：元，  累计还款12.5元。");
    QTest::newRow("one figure") << QStringList{"12.50"} << QStringList{"null"}
                                << QStringLiteral("共为您找到：1条记录，  累计欠款：12.5元，  累计还款元。");
    // Each figure is cut to its shown cents before adding: 1.004 counts as 1.00, so the total is
    // 2. Adding the raw figures would give 2.008 and show 2.01, which the two cells on screen
    // could not explain.
    QTest::newRow("the cents shown are added")
        << QStringList{"1.004", "1.004"} << QStringList{"null", "null"}
        << QStringLiteral("共为您找到：2条记录，  累计欠款：2元，  累计还款元。");
    QTest::newRow("nothing") << QStringList{} << QStringList{}
                             << QStringLiteral("共为您找到：0条记录，  累计欠款：元，  累计还款元。");
    // What earlier builds stored: the cents shown are added; a figure that is no amount makes the sum say so.
    QTest::newRow("three decimals") << QStringList{"9.995", "0.285"} << QStringList{"1.005", "null"}
                                    << QStringLiteral("共为您找到：2条记录，  累计欠款：10.29元，  累计还款1.01元。");
    // One figure out of range takes over the whole arrears sum, even though the other visit's 5
    // could be added. The visit still counts as a record.
    QTest::newRow("1e20") << QStringList{"1e20", "5"} << QStringList{"null", "null"}
                          << QStringLiteral("共为您找到：2条记录，  累计欠款：（超出范围）元，  累计还款元。");
    // Only figures above zero are summed, so a huge negative one leaves the sum blank instead of
    // marking it out of range. The visit is listed because of its repayment of 5.
    QTest::newRow("-1e20 is not owed") << QStringList{"-1e20"} << QStringList{"5"}
                                       << QStringLiteral("共为您找到：1条记录，  累计欠款：元，  累计还款5元。");
    QTest::newRow("two of 99999999999999999")
        << QStringList{"99999999999999999", "99999999999999999"} << QStringList{"null", "null"}
        << QStringLiteral("共为您找到：2条记录，  累计欠款：（超出范围）元，  累计还款元。");
    // The two sums fail separately: the repaid figure is reported as no number while the arrears
    // still add up to 5.
    QTest::newRow("no number") << QStringList{"5"} << QStringList{"'1.2.3'"}
                               << QStringLiteral(
                                      "共为您找到：1条记录，  累计欠款：5元，  累计还款（含非数字金额）元。");
}

void ArrearsLedgerTest::sums()
{
    QFETCH(QStringList, arrears);
    QFETCH(QStringList, repaid);
    QFETCH(QString, summary);
    VisitFixture f;
    for (int i = 0; i < arrears.size(); ++i) {
        VisitRow v = f.Visit(i + 1, QStringLiteral("患者"), arrears[i]);
        v.repaid = repaid[i];
        f.Add(v);
    }
    f.Run<ArrearsLedgerWindow>([&](ArrearsLedgerWindow *w) {
        // Every visit in the data has at least one figure that gets it listed, so the grid holds
        // all of them plus the header row. A new data row has to keep to that.
        QCOMPARE(GridOf(w, "高级表格1")->RowCount(), int(arrears.size()) + 1);
        QTRY_COMPARE(LabelOf(w, "透明标签5")->text(), summary);
    });
}

// The two rows sit on either side of the limit: up to 21 visits the diagnosis column keeps 218,
// and from 22 it is 16 narrower.
void ArrearsLedgerTest::diagnosisWidthAtTwentyTwoVisits_data()
{
    QTest::addColumn<int>("visits");
    QTest::addColumn<int>("width");
    QTest::newRow("21") << 21 << 218;
    QTest::newRow("22") << 22 << 202;
}

void ArrearsLedgerTest::diagnosisWidthAtTwentyTwoVisits()
{
    QFETCH(int, visits);
    QFETCH(int, width);
    VisitFixture f;
    for (int i = 1; i <= visits; ++i)
        f.Add(f.Visit(i, QStringLiteral("患者"), QStringLiteral("1")));
    f.Run<ArrearsLedgerWindow>([&](ArrearsLedgerWindow *w) {
        Grid *list = GridOf(w, "高级表格1");
        QCOMPARE(list->RowCount(), visits + 1);
        QCOMPARE(list->ColumnWidth(12), width);
        // The first column counts down, so the top row carries the number of visits and the last
        // row carries 1.
        QCOMPARE(list->CellText(1, 0), QString::number(visits));
    });
}

// Opens the window three times in one session. The choice of list is kept in Session(), not in the
// window, so a new window starts with what the last one left: all visits after 显示全部, the filtered
// list after 查找.
void ArrearsLedgerTest::showAllOutlivesTheWindow()
{
    VisitFixture f;
    AddLedgerVisits(f);
    f.Run<ArrearsLedgerWindow>([&](ArrearsLedgerWindow *w) {
        Click(w, "按钮显示全部");
        // Showing everything lifts the date limit, which brings in visit 4 from 2001, but not the
        // need for arrears or a repayment, so visit 3 stays out.
        QCOMPARE(ColumnTexts(GridOf(w, "高级表格1"), 5), QStringList({"4", "2", "1"}));
    });
    QCOMPARE(Session().arrearsLedgerShowAll, ListScope::All);
    f.Run<ArrearsLedgerWindow>([&](ArrearsLedgerWindow *w) {
        // Checked before any click, since the point is that the new window opens with the full
        // list by itself.
        QCOMPARE(ColumnTexts(GridOf(w, "高级表格1"), 5), QStringList({"4", "2", "1"}));
        Click(w, "按钮查找");
        QCOMPARE(ColumnTexts(GridOf(w, "高级表格1"), 5), QStringList({"2", "1"}));
    });
    QCOMPARE(Session().arrearsLedgerShowAll, ListScope::Filtered);
    f.Run<ArrearsLedgerWindow>([&](ArrearsLedgerWindow *w) {
        QCOMPARE(ColumnTexts(GridOf(w, "高级表格1"), 5), QStringList({"2", "1"}));
    });
}

void ArrearsLedgerTest::filterBoxesExcludeEachOther()
{
    VisitFixture f;
    AddLedgerVisits(f);
    f.Run<ArrearsLedgerWindow>([&](ArrearsLedgerWindow *w) {
        QCheckBox *withArrears = CheckOf(w, "选择框有欠款");
        QCheckBox *repaid = CheckOf(w, "选择框已还款");
        // Real clicks are used so that the boxes go through the same handling as for a user.
        // Ticking one has to clear the other.
        QTest::mouseClick(withArrears, Qt::LeftButton);
        QTest::mouseClick(repaid, Qt::LeftButton);
        QVERIFY(repaid->isChecked() && !withArrears->isChecked());
        Click(w, "按钮查找");
        QCOMPARE(ColumnTexts(GridOf(w, "高级表格1"), 5), QStringList({"2"}));
        QTest::mouseClick(withArrears, Qt::LeftButton);
        QVERIFY(withArrears->isChecked() && !repaid->isChecked());
        Click(w, "按钮查找");
        // The visit repaid in full has no arrears left.
        QCOMPARE(ColumnTexts(GridOf(w, "高级表格1"), 5), QStringList({"1"}));
        // Clicking the ticked box clears it without ticking its partner, so having neither filter
        // is a valid state, as it is when the window opens.
        QTest::mouseClick(withArrears, Qt::LeftButton);
        QVERIFY(!withArrears->isChecked() && !repaid->isChecked());
        // The name box also matches the short code of a name: ls finds 李四 without any Chinese
        // input.
        BoxOf(w, "编辑框1")->SetText(QStringLiteral("ls"));
        Click(w, "按钮查找");
        QCOMPARE(ColumnTexts(GridOf(w, "高级表格1"), 5), QStringList({"2"}));
    });
}

// Follows one selection through the entry controls without saving anything: select, tick, type too
// much, untick, move to a visit without debt, and search again. The single queued answer is for
// the one message expected, the one about too high an amount.
void ArrearsLedgerTest::selectedVisitAndTheAmountCheck()
{
    VisitFixture f;
    AddLedgerVisits(f);
    f.answers.Answer(MessageResult::Ok);
    f.Run<ArrearsLedgerWindow>([&](ArrearsLedgerWindow *w) {
        Grid *list = GridOf(w, "高级表格1");
        list->SetCursor(2);
        QCOMPARE(w->selectedVisitNumber(), QStringLiteral("1"));
        QCOMPARE(w->selectedArrears()->Formatted(), QStringLiteral("30.00"));
        // The arrears and the name are also kept in the session, so both copies have to change
        // together when the selection does.
        QCOMPARE(Session().arrearsLedgerSelectedArrears->Formatted(), QStringLiteral("30.00"));
        QCOMPARE(Session().arrearsLedgerSelectedPatientName, QStringLiteral("张三"));
        QCOMPARE(LabelOf(w, "透明标签8")->text(), QStringLiteral("患者张三本次就诊欠款30.00元"));
        QVERIFY(Shown(w, "透明标签8") && Shown(w, "选择框1") && !Shown(w, "编辑框还款金额"));

        QTest::mouseClick(CheckOf(w, "选择框1"), Qt::LeftButton);
        QVERIFY(Shown(w, "还款") && Shown(w, "编辑框还款金额") && Shown(w, "按钮确定"));
        QCOMPARE(LabelOf(w, "还款")->text(), QStringLiteral("还款金额"));
        QCOMPARE(LayoutFaults(w), QStringList());
        QCOMPARE(BoxOf(w, "编辑框还款金额")->Text(), QStringLiteral("30.00"));
        // Repaying exactly what is owed is allowed, and the comparison is between amounts, not
        // texts: 30 equals the 30.00 shown. One cent more, 30.01, is the first amount refused.
        BoxOf(w, "编辑框还款金额")->SetText(QStringLiteral("30"));
        QCOMPARE(f.answers.Count(), 0);
        BoxOf(w, "编辑框还款金额")->SetText(QStringLiteral("30.01"));
        // The message comes from the change of text alone, before 按钮确定 is pressed, and the box is
        // then emptied.
        QCOMPARE(f.answers.Count(), 1);
        QCOMPARE(f.answers.Last().text, QStringLiteral("还款金额已超出欠款金额"));
        QCOMPARE(f.answers.Last().flags, 0);
        QCOMPARE(f.answers.Last().title, QStringLiteral("提示"));
        QVERIFY(BoxOf(w, "编辑框还款金额")->Text().isEmpty());
        // Unticking closes the entry.
        QTest::mouseClick(CheckOf(w, "选择框1"), Qt::LeftButton);
        QVERIFY(!Shown(w, "还款") && !Shown(w, "编辑框还款金额") && !Shown(w, "按钮确定"));

        // A visit whose arrears are 0.00 hides the line and the 还款 box.
        list->SetCursor(1);
        // Arrears that were read and are zero give an amount of 0.00. That differs from no amount
        // at all, which is the state after a save or a failed read.
        QCOMPARE(w->selectedArrears()->Formatted(), QStringLiteral("0.00"));
        QVERIFY(!Shown(w, "透明标签8") && !Shown(w, "选择框1"));
        // Back to the debt; 查 找 hides the repayment again.
        list->SetCursor(2);
        QTest::mouseClick(CheckOf(w, "选择框1"), Qt::LeftButton);
        Click(w, "按钮查找");
        // The tick is removed along with the controls, so the next selection starts with the entry
        // closed.
        QVERIFY(!Shown(w, "选择框1") && !Shown(w, "编辑框还款金额") && !CheckOf(w, "选择框1")->isChecked());
    });
}

// Makes two repayments on the same visit, from 30 to 20 and then to 15. Each one uses up two
// queued answers, for the question and for the success message, which makes the four.
void ArrearsLedgerTest::repayments()
{
    VisitFixture f;
    AddLedgerVisits(f);
    f.answers.Answer(MessageResult::Ok).Answer(MessageResult::Ok).Answer(MessageResult::Ok).Answer(MessageResult::Ok);
    f.Run<ArrearsLedgerWindow>([&](ArrearsLedgerWindow *w) {
        Grid *list = GridOf(w, "高级表格1");
        list->SetCursor(2);
        QTest::mouseClick(CheckOf(w, "选择框1"), Qt::LeftButton);
        // Ticking has put 30.00 in the box, so it is cleared before the keys are sent; otherwise
        // the typed 10 would be added to that text.
        BoxOf(w, "编辑框还款金额")->clear();
        Type(BoxOf(w, "编辑框还款金额"), QStringLiteral("10"));
        // The stored time has whole seconds, so the limits are widened by one on each side. A
        // click at 9:05:02.700 is stored as 9:05:02, which would lie before an exact starting
        // time.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        Click(w, "按钮确定");
        const QDateTime after = QDateTime::currentDateTime().addSecs(1);
        QCOMPARE(f.answers.Texts(), QStringList({Question, QStringLiteral("还款成功！")}));
        QCOMPARE(f.answers.Messages()[0].flags, 1);
        QCOMPARE(f.answers.Messages()[0].title, QStringLiteral("警告"));
        QCOMPARE(f.answers.Last().flags, 48);
        QCOMPARE(f.answers.Last().title, QStringLiteral("提示！"));
        QCOMPARE(f.Stored(1, "欠费"), QStringLiteral("20"));
        QCOMPARE(f.Stored(1, "还款金额"), QStringLiteral("10"));
        const QString time = f.Stored(1, "还款时间");
        const QDateTime stored = Convert::ToDateTime(time);
        // Reading the stored text and formatting it again must give the same text, which shows it
        // was stored in the full padded form.
        QCOMPARE(FormatDateTime(stored), time);
        QVERIFY(stored >= before && stored <= after);

        // The window is emptied and the list rebuilt; the visit is still the selected one.
        QVERIFY(BoxOf(w, "编辑框还款金额")->Text().isEmpty());
        // After a save the window keeps the visit number but drops the arrears it had read, so
        // nothing can be repaid until the visit is selected again and its new debt is read.
        QVERIFY(!w->selectedArrears());
        QVERIFY(LabelOf(w, "透明标签8")->text().isEmpty());
        for (const char *hidden : {"选择框1", "还款", "编辑框还款金额", "按钮确定"})
            QVERIFY2(!Shown(w, hidden), hidden);
        QCOMPARE(w->selectedVisitNumber(), QStringLiteral("1"));
        QCOMPARE(RowCells(list, 2, 8, 9), QStringList({"20.00", "10.00"}));
        QCOMPARE(list->CellText(2, 11), time);

        // A later repayment replaces the amount.
        list->SetCursor(2);
        // Setting the cursor to the row it is already on has to read the visit again; the line now
        // shows 20.00 instead of the 30.00 from before.
        QCOMPARE(LabelOf(w, "透明标签8")->text(), QStringLiteral("患者张三本次就诊欠款20.00元"));
        QTest::mouseClick(CheckOf(w, "选择框1"), Qt::LeftButton);
        BoxOf(w, "编辑框还款金额")->SetText(QStringLiteral("5"));
        Click(w, "按钮确定");
        // 20 less 5 leaves 15, and the repaid column holds 5, not the 15 that both repayments add
        // up to.
        QCOMPARE(f.Stored(1, "欠费"), QStringLiteral("15"));
        QCOMPARE(f.Stored(1, "还款金额"), QStringLiteral("5"));
        QCOMPARE(f.answers.Count(), 4);
    });
}

// Covers the two ways to end without a write. Cancelling leaves the amount in place; an empty
// amount is still asked about, but accepting then does nothing and shows no second message.
void ArrearsLedgerTest::cancelAndEmptyAmountWriteNothing()
{
    VisitFixture f;
    AddLedgerVisits(f);
    f.answers.Answer(MessageResult::Cancel).Answer(MessageResult::Ok);
    f.Run<ArrearsLedgerWindow>([&](ArrearsLedgerWindow *w) {
        GridOf(w, "高级表格1")->SetCursor(2);
        QTest::mouseClick(CheckOf(w, "选择框1"), Qt::LeftButton);
        Click(w, "按钮确定");
        QCOMPARE(f.answers.Texts(), QStringList{Question});
        QCOMPARE(BoxOf(w, "编辑框还款金额")->Text(), QStringLiteral("30.00"));
        BoxOf(w, "编辑框还款金额")->SetText(QString());
        Click(w, "按钮确定");
        QCOMPARE(f.answers.Texts(), QStringList({Question, Question}));
    });
    // The three columns are joined so one comparison covers them all. In SQLite joining with NULL
    // gives NULL, so ifnull turns the unset ones into empty text and 30|| means debt untouched, no
    // amount, no time.
    QCOMPARE(f.Stored(1, "欠费 || '|' || ifnull(还款金额,'') || '|' || ifnull(还款时间,'')"), QStringLiteral("30||"));
}

// Each amount passes the check made while typing and is refused only after the question is
// accepted. The value must not be a readable amount above the 30 owed, or the message about too
// high an amount would come first and empty the box.
void ArrearsLedgerTest::refusedAmounts_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("message");
    const QString belowTheCent = QStringLiteral("还款金额最多两位小数，请重新输入。");
    const QString nothing = QStringLiteral("还款金额必须大于零，请重新输入。");
    QTest::newRow("not a number") << "十元" << QStringLiteral("还款金额必须是数字，请重新输入。");
    // No tolerance: stored as cents, none of these would be what was typed.
    QTest::newRow("a tenth of a cent") << "0.001" << belowTheCent;
    QTest::newRow("cents and a little") << "29.9990001" << belowTheCent;
    QTest::newRow("a ten-millionth above") << "10.0000001" << belowTheCent;
    QTest::newRow("half a ten-millionth below") << "0.29999995" << belowTheCent;
    // The decimals typed are what counts, not the value: 3.000 equals 3 but has three of them and
    // is refused.
    QTest::newRow("three decimals") << "3.000" << belowTheCent;
    // These did nothing after the question and said nothing.
    QTest::newRow("minus five") << "-5" << nothing;
    QTest::newRow("minus zero") << "-0" << nothing;
    QTest::newRow("zero") << "0" << nothing;
    // Ten million million has 14 digits before the point, one more than the 13 allowed. It is far
    // above the debt, yet no message appears while typing, because the text is not accepted as an
    // amount at all.
    QTest::newRow("fourteen digits") << "10000000000000"
                                     << QStringLiteral("还款金额超出金额范围（整数部分最多13位），请重新输入。");
}

void ArrearsLedgerTest::refusedAmounts()
{
    QFETCH(QString, amount);
    QFETCH(QString, message);
    VisitFixture f;
    AddLedgerVisits(f);
    f.answers.Answer(MessageResult::Ok).Answer(MessageResult::Ok);
    f.Run<ArrearsLedgerWindow>([&](ArrearsLedgerWindow *w) {
        OpenRepayment(w, amount);
        Click(w, "按钮确定");
        // The order is part of the check: the question is asked first and the amount judged
        // afterwards, so a refusal takes two answers.
        QCOMPARE(f.answers.Texts(), QStringList({Question, message}));
        QCOMPARE(f.answers.Last().flags, 48);
        QCOMPARE(f.answers.Last().title, QStringLiteral("提示"));
        // The refused text stays in the box to be corrected, unlike an amount above the debt,
        // which is removed.
        QCOMPARE(BoxOf(w, "编辑框还款金额")->Text(), amount);
        QVERIFY(Shown(w, "编辑框还款金额") && Shown(w, "按钮确定"));
    });
    QCOMPARE(f.Stored(1, "欠费 || '|' || ifnull(还款金额,'') || '|' || ifnull(还款时间,'')"), QStringLiteral("30||"));
}

void ArrearsLedgerTest::repaymentToTheCent_data()
{
    // The figures come from a shared helper, which has to provide the columns arrears, amount and
    // left that the test fetches.
    RepaymentFigures();
}

void ArrearsLedgerTest::storedArrears_data()
{
    StoredArrearsForms();
}

// Arrears an earlier build stored: the figure shown is the figure repaid, to the cent, and repaying all of it
// leaves 0; a figure that is no amount is shown as stored, summed as no figure, and its repayment refused,
// naming the visit.
void ArrearsLedgerTest::storedArrears()
{
    VisitFixture f;
    // No visit is added by hand here: building the case with the fixture puts visit 1 in the table
    // and supplies the expected texts. An empty refused marks a figure that can be repaid.
    const StoredArrearsCase c(f);
    const QString &shown = c.shown, &sum = c.sum, &refused = c.refused, &before = c.before;
    const QString summary = QStringLiteral("共为您找到：1条记录，  累计欠款：%1元，  累计还款%2元。");
    // The stored figure is only read as money when it is expected to be one, since the result is
    // dereferenced at once. A shown 30.00 becomes 30, the form used in the sums and in the table.
    const QString repaid = refused.isEmpty() ? Money::FromStored(shown)->ShortText() : QString();
    f.answers.Answer(MessageResult::Ok).Answer(MessageResult::Ok);
    f.Run<ArrearsLedgerWindow>([&](ArrearsLedgerWindow *w) {
        Grid *list = GridOf(w, "高级表格1");
        QCOMPARE(list->CellText(1, 8), shown);
        // Nothing has been repaid yet, so the second place is filled with an empty text. A figure
        // that is no amount gives the case's own wording in place of a sum.
        QTRY_COMPARE(LabelOf(w, "透明标签5")->text(), summary.arg(refused.isEmpty() ? repaid : sum, QString()));
        ClickRow(list, 1);
        QCOMPARE(LabelOf(w, "透明标签8")->text(),
                 QStringLiteral("患者张三本次就诊欠款") + shown + QStringLiteral("元"));
        QVERIFY(Shown(w, "选择框1"));
        QTest::mouseClick(CheckOf(w, "选择框1"), Qt::LeftButton);
        // All that is shown; nothing when the stored figure is no amount.
        QCOMPARE(BoxOf(w, "编辑框还款金额")->Text(), refused.isEmpty() ? shown : QString());
        // The box was left empty, and an empty amount ends without a message, so 1 is entered to
        // get as far as the refusal.
        if (!refused.isEmpty())
            BoxOf(w, "编辑框还款金额")->SetText(QStringLiteral("1"));
        Click(w, "按钮确定");
        if (refused.isEmpty()) {
            QCOMPARE(f.answers.Texts(), QStringList({Question, QStringLiteral("还款成功！")}));
            QCOMPARE(f.Stored(1, "欠费"), QStringLiteral("0"));
            QCOMPARE(f.Stored(1, "还款金额"), repaid);
            // A debt repaid in full moves across the row: the arrears cell goes blank and the
            // repaid cell shows the figure that stood there before.
            QCOMPARE(RowCells(list, 1, 8, 9), QStringList({QString(), shown}));
            QTRY_COMPARE(LabelOf(w, "透明标签5")->text(), summary.arg(QString(), repaid));
        } else {
            QCOMPARE(f.answers.Texts(), QStringList({Question, QStringLiteral("还款未能保存：") + refused}));
            // The odd stored figure must survive the refusal exactly as it was, with no repayment
            // beside it.
            QCOMPARE(f.Stored(1, "欠费"), before);
            QCOMPARE(f.Stored(1, "还款金额"), QString());
            QVERIFY(Shown(w, "编辑框还款金额") && Shown(w, "按钮确定"));
        }
    });
}

// The cents shown are the cents stored, and compare equal as numbers.
void ArrearsLedgerTest::repaymentToTheCent()
{
    QFETCH(QString, arrears);
    QFETCH(QString, amount);
    QFETCH(QString, left);
    const QString repaid = Money::FromStored(amount)->ShortText();
    VisitFixture f;
    f.Add(f.Visit(1, QStringLiteral("张三"), arrears));
    f.answers.Answer(MessageResult::Ok).Answer(MessageResult::Ok);
    f.Run<ArrearsLedgerWindow>([&](ArrearsLedgerWindow *w) {
        Grid *list = GridOf(w, "高级表格1");
        ClickRow(list, 1);
        QTest::mouseClick(CheckOf(w, "选择框1"), Qt::LeftButton);
        BoxOf(w, "编辑框还款金额")->SetText(amount);
        Click(w, "按钮确定");
        QCOMPARE(f.answers.Last().text, QStringLiteral("还款成功！"));
        QCOMPARE(RowCells(list, 1, 8, 9),
                 QStringList({StoredMoney(left).Formatted(), StoredMoney(amount).Formatted()}));
        // What is left goes into the text as it stands, so a data row must leave something owed: a
        // sum of nothing is shown blank, not as 0.
        QTRY_COMPARE(LabelOf(w, "透明标签5")->text(),
                     QStringLiteral("共为您找到：1条记录，  累计欠款：%1元，  累计还款%2元。").arg(left, repaid));
    });
    QCOMPARE(f.Stored(1, "欠费 || '|' || 还款金额"), left + QLatin1Char('|') + repaid);
    // Comparing as numbers catches what the text comparison cannot. SQLite shortens a real number
    // when turning it into text, so 0.30000000000000004 can read as 0.3 and still not equal 0.3.
    QCOMPARE(
        f.db.Value(QStringLiteral("select count(*) from 病历资料库 where 门诊号 = 1 and 欠费 = %1 and 还款金额 = %2")
                       .arg(left, repaid)),
        QStringLiteral("1"));
}

// Another program sharing the file repays the same visit: each repayment comes off what is stored.
void ArrearsLedgerTest::repaymentsFromTwoPrograms()
{
    VisitFixture f;
    f.Add(f.Visit(1, QStringLiteral("张三"), QStringLiteral("1000000")));
    OtherProgram other(f);
    // Without the second connection its repayments would not happen and the later figures would
    // mean nothing, so the test stops here if it failed.
    QVERIFY(other.connected);
    f.answers.Answer(MessageResult::Ok).Answer(MessageResult::Ok).Answer(MessageResult::Ok).Answer(MessageResult::Ok);
    f.Run<ArrearsLedgerWindow>([&](ArrearsLedgerWindow *w) {
        Grid *list = GridOf(w, "高级表格1");
        ClickRow(list, 1);
        QCOMPARE(LabelOf(w, "透明标签8")->text(), QStringLiteral("患者张三本次就诊欠款1000000.00元"));
        // The other program repays after this window has read the debt, so the window still holds
        // 1000000 when its own 4 is entered.
        other.Repay(QStringLiteral("1"), 4);
        QTest::mouseClick(CheckOf(w, "选择框1"), Qt::LeftButton);
        BoxOf(w, "编辑框还款金额")->SetText(QStringLiteral("4"));
        Click(w, "按钮确定");
        QCOMPARE(f.answers.Texts(), QStringList({Question, QStringLiteral("还款成功！")}));
        // 1000000 less 4 less 4. Had the window subtracted from the figure it was holding, 999996
        // would be stored and the other repayment lost.
        QCOMPARE(f.Stored(1, "欠费"), QStringLiteral("999992"));
        QCOMPARE(list->CellText(1, 8), QStringLiteral("999992.00"));

        // More than is stored now: refused, the visit read again and the user told why.
        ClickRow(list, 1);
        // Leaves 999992 - 999990 = 2 in the table, while the window goes on offering the 999992.00
        // it read when the row was clicked.
        other.Repay(QStringLiteral("1"), 999990);
        QTest::mouseClick(CheckOf(w, "选择框1"), Qt::LeftButton);
        QCOMPARE(BoxOf(w, "编辑框还款金额")->Text(), QStringLiteral("999992.00"));
        // 5 is well below the figure held by the window, so typing it raises no message; only the
        // comparison with the stored 2 at saving can refuse it.
        BoxOf(w, "编辑框还款金额")->SetText(QStringLiteral("5"));
        Click(w, "按钮确定");
        QCOMPARE(
            f.answers.Last().text,
            QStringLiteral("还款未保存：门诊号1的欠费已在别处改为2.00元，少于本次还款金额5.00元。请核对后重新输入。"));
        QCOMPARE(f.answers.Count(), 4);
        QCOMPARE(LabelOf(w, "透明标签8")->text(), QStringLiteral("患者张三本次就诊欠款2.00元"));
        QCOMPARE(list->CellText(1, 8), QStringLiteral("2.00"));
        QCOMPARE(HighlightedRow(list), 1);
    });
    // The 999990 is the other program's last repayment, which shows that the refused 5 changed
    // neither column.
    QCOMPARE(f.Stored(1, "欠费 || '|' || 还款金额"), QStringLiteral("2|999990"));
}

// The row highlighted is the visit selected, the one the arrears line names; a click on it selects it
// afresh, so the repayment is offered again after 查 找 hid it. Real mouse clicks on the list.
void ArrearsLedgerTest::highlightedVisitIsTheVisitSelected()
{
    VisitFixture f;
    AddLedgerVisits(f);
    f.answers.Answer(MessageResult::Ok).Answer(MessageResult::Ok);
    f.Run<ArrearsLedgerWindow>([&](ArrearsLedgerWindow *w) {
        Grid *list = GridOf(w, "高级表格1");
        // 0 stands for no highlighted visit, as row 0 is the header.
        QCOMPARE(HighlightedRow(list), 0);
        ClickRow(list, 2);
        QCOMPARE(w->selectedVisitNumber(), QStringLiteral("1"));
        QCOMPARE(HighlightedRow(list), 2);
        QVERIFY(Shown(w, "选择框1"));

        Click(w, "按钮查找");
        // A search takes away the offer to repay but keeps the selection, its highlight and the
        // arrears line. The click that follows is on the row already current and still has to
        // bring the offer back.
        QVERIFY(!Shown(w, "选择框1"));
        QCOMPARE(HighlightedRow(list), 2);
        QCOMPARE(LabelOf(w, "透明标签8")->text(), QStringLiteral("患者张三本次就诊欠款30.00元"));
        ClickRow(list, 2);
        QVERIFY(Shown(w, "选择框1"));

        QTest::mouseClick(CheckOf(w, "选择框1"), Qt::LeftButton);
        // The amount is not touched after ticking, so the prefilled 30.00 is repaid and the debt
        // ends at 0.
        Click(w, "按钮确定");
        QCOMPARE(f.answers.Last().text, QStringLiteral("还款成功！"));
        QCOMPARE(f.Stored(1, "欠费"), QStringLiteral("0"));
        // Visit 2 in the neighbouring row keeps its earlier repayment, so the save went to the
        // highlighted visit only.
        QCOMPARE(f.Stored(2, "还款金额"), QStringLiteral("10"));
        // Still listed (it was repaid) and still highlighted; a click shows what it owes now.
        QCOMPARE(HighlightedRow(list), 2);
        ClickRow(list, 2);
        QCOMPARE(w->selectedArrears()->Formatted(), QStringLiteral("0.00"));
        QVERIFY(!Shown(w, "透明标签8") && !Shown(w, "选择框1"));

        // Not listed any more: no row highlighted.
        QTest::mouseClick(CheckOf(w, "选择框有欠款"), Qt::LeftButton);
        Click(w, "按钮查找");
        // Only the header is left: visits 1 and 2 now owe nothing, and visit 4, which does, lies
        // before the period.
        QCOMPARE(list->RowCount(), 1);
        QCOMPARE(HighlightedRow(list), 0);
    });
}

void ArrearsLedgerTest::failingRepaymentLeavesTheVisit()
{
    VisitFixture f;
    AddLedgerVisits(f);
    f.answers.Answer(MessageResult::Ok).Answer(MessageResult::Ok);
    f.Run<ArrearsLedgerWindow>([&](ArrearsLedgerWindow *w) {
        // The trigger aborts every update of the table while reads go on working, so the visit can
        // be selected as usual and only the save fails.
        f.db.Exec(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE UPDATE ON 病历资料库 BEGIN SELECT RAISE(ABORT,'磁盘只读'); END;"));
        OpenRepayment(w, QStringLiteral("10"));
        Click(w, "按钮确定");
        QCOMPARE(f.answers.Count(), 2);
        QVERIFY(f.answers.Last().text.startsWith(QStringLiteral("还款未能保存：")));
        // The database's own reason has to reach the user after the fixed opening words. The
        // amount and the controls then stay, so the same repayment can be tried again.
        QVERIFY(f.answers.Last().text.contains(QStringLiteral("磁盘只读")));
        QCOMPARE(BoxOf(w, "编辑框还款金额")->Text(), QStringLiteral("10"));
        QVERIFY(Shown(w, "编辑框还款金额") && Shown(w, "按钮确定"));
    });
    QCOMPARE(f.Stored(1, "欠费 || '|' || ifnull(还款金额,'') || '|' || ifnull(还款时间,'')"), QStringLiteral("30||"));
}

// Filters to visits with arrears before printing, to show that the printout follows the list on
// screen and not the whole table.
void ArrearsLedgerTest::printedList()
{
    VisitFixture f;
    AddLedgerVisits(f);
    // Created before the window so that it is in place when the print button is clicked, and kept
    // outside Run so that the result can be read afterwards.
    PrintCapture capture;
    f.Run<ArrearsLedgerWindow>([&](ArrearsLedgerWindow *w) {
        QTest::mouseClick(CheckOf(w, "选择框有欠款"), Qt::LeftButton);
        Click(w, "按钮查找");
        Click(w, "按钮1");
    });
    QCOMPARE(capture.Printed(), 1);
    QCOMPARE(capture.Names(), QStringList({"欠款记录"}));
    const QString text = capture.LastText();
    for (const QString &piece : {QStringLiteral("欠费金额"), QStringLiteral("临床诊断"), QStringLiteral("张三"),
                                 QStringLiteral("30.00"), QStringLiteral("急性咽炎")})
        QVERIFY2(text.contains(piece), qPrintable(piece + QStringLiteral(" not in: ") + text));
    // As filtered: neither the visit repaid in full nor the hidden column.
    QVERIFY(!text.contains(QStringLiteral("李四")));
    // The column of width 0 has to be left out on paper as well, heading included.
    QVERIFY(!text.contains(QStringLiteral("优惠或报销")));
}

// Thousands of visits: the ledger of this year and then all of it are the rows of the statements in their
// order, as the columns show them; the numbers count down, the diagnosis narrows, the sums add the figures
// shown, the colours reach the last row, a visit selected deep in the list keeps the highlight through
// 显示全部, and the printout holds every row.
void ArrearsLedgerTest::longListAsItsStatement()
{
    VisitFixture f;
    // The choice of list lives on in the session, so it is set here: the first part expects the
    // list of this year, whatever an earlier test left behind.
    Session().arrearsLedgerShowAll = ListScope::Filtered;
    GenerateVisits(f.db, 3000);
    const QStringList fields = {"姓名",   "性别", "年龄",     "住址",     "门诊号",   "就诊日期",
                                "总金额", "欠费", "还款金额", "还款时间", "临床诊断", "患者ID"};
    // Runs in parallel with the field names: entry i is the grid column showing field i. Column 0
    // is missing because it holds a running number and column 10 because it is the hidden one, so
    // the repayment time is field 9 but column 11.
    const QList<int> columns = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13};
    // Works out the expected rows and sums straight from the statement and the formatting
    // functions, without asking the window. Dates, total, arrears, repayment and time are turned
    // into their shown form in place.
    auto expected = [&](const QString &sql, QString *summary) {
        QList<QStringList> rows = StatementRows(f.db.Db(), sql, fields);
        MoneySum arrears, repaid;
        for (QStringList &row : rows) {
            row[5] = FormatDate(Convert::ToDateTime(row[5]));
            row[6] = ShownMoney(row[6]);
            for (int c : {7, 8}) {
                const StoredMoney amount(row[c]);
                // Cell and sum use the same reading of the figure: one not above zero gives an
                // empty cell and adds nothing.
                row[c] = amount.FormattedAboveZero(QString());
                (c == 7 ? arrears : repaid).AddAboveZero(amount.Reading());
            }
            // An empty time stays empty in the list, so only a present one is converted.
            if (!row[9].isEmpty())
                row[9] = FormatDateTime(Convert::ToDateTime(row[9]));
        }
        *summary = "共为您找到：" + QString::number(rows.size()) + "条记录，  累计欠款：" + arrears.ShortText() +
                   "元，  累计还款" + repaid.ShortText() + "元。";
        return rows;
    };
    PrintCapture capture;
    f.Run<ArrearsLedgerWindow>([&](ArrearsLedgerWindow *w) {
        Grid *list = GridOf(w, "高级表格1");
        auto check = [&](const QString &sql, QList<QStringList> &rows) {
            QString summary;
            rows = expected(sql, &summary);
            // Makes sure the list does not fit in the first page, as otherwise nothing beyond that
            // page would be tested.
            QVERIFY(rows.size() > ListQuery::FirstPageRows);
            // Waiting for the sums comes before the row checks, which compare at once and do not
            // wait.
            QTRY_COMPARE(LabelOf(w, "透明标签5")->text(), summary);
            QCOMPARE(GridRows(list, columns), rows);
            QCOMPARE(list->CellText(1, 0), QString::number(rows.size()));
            QCOMPARE(list->CellText(rows.size(), 0), QStringLiteral("1"));
            QCOMPARE(list->ColumnWidth(12), 202);
            // The lowest byte is red: 255 is the same red (255, 0, 0) as in the opening test, and
            // 32896 = 128 × 256 + 128 is (128, 128, 0). Checking the last row shows that the
            // colours reach the end of the list.
            QCOMPARE(list->TextColour(rows.size(), 8), ColourFromBgr(255));
            QCOMPARE(list->TextColour(rows.size(), 9), ColourFromBgr(32896));
            QCOMPARE(list->Alignment(rows.size(), 12), Align::Left);
        };
        // The period is taken from the window's own date boxes, so the statement covers the same
        // days as the list.
        const QString from = FormatDate(FindControl<DateBox>(w, QStringLiteral("日期框1"))->date());
        const QString to = FormatDate(FindControl<DateBox>(w, QStringLiteral("日期框2"))->date());
        QList<QStringList> year, all;
        check("select * from 病历资料库 where 姓名&姓名简码 like" + SqlLikePattern("") +
                  "and( 欠费 > 0 or 还款金额 > 0) and 就诊日期 between #" + from + "# and  # " + to +
                  "# order by 门诊号 desc",
              year);
        // Selected deep in the list, then 显示全部: the highlight stays on that visit.
        list->SetCursor(year.size() - 1);
        const QString selected = w->selectedVisitNumber();
        // The header shifts the rows by one: grid row n - 1 is entry n - 2 of the expected rows,
        // and field 4 is the visit number.
        QCOMPARE(selected, year[year.size() - 2][4]);
        Click(w, "按钮显示全部");
        check("select * from 病历资料库 where  欠费 > 0 or 还款金额 > 0 order by 门诊号 desc", all);
        // The full list must be the longer one, otherwise it would not show that the period was
        // lifted. The selected visit is then found by its number, not by its old row.
        QVERIFY(all.size() > year.size());
        QCOMPARE(list->CellText(list->CursorRow(), 5), selected);
        QCOMPARE(w->selectedVisitNumber(), selected);

        Click(w, "按钮1");
        const QString printed = capture.LastText();
        QVERIFY(printed.indexOf(all.first()[4]) >= 0);
        // The last visit's number is searched from the end, because its digits may also occur
        // earlier inside other text. Finding it after the first one shows that the printout
        // reaches the end in list order.
        QVERIFY(printed.lastIndexOf(all.last()[4]) > printed.indexOf(all.first()[4]));
    });
    QCOMPARE(capture.Printed(), 1);
}

// The arrears of the visit selected before are not offered for a visit that could not be read.
void ArrearsLedgerTest::failingReadOffersNoRepayment()
{
    VisitFixture f;
    AddLedgerVisits(f);
    f.answers.Answer(MessageResult::Ok);
    f.Run<ArrearsLedgerWindow>([&](ArrearsLedgerWindow *w) {
        Grid *list = GridOf(w, "高级表格1");
        list->SetCursor(2);
        QCOMPARE(w->selectedArrears()->Formatted(), QStringLiteral("30.00"));
        QVERIFY(Shown(w, "选择框1"));
        // The entry is opened first, so the hidden controls at the end were really visible before
        // the read failed.
        QTest::mouseClick(CheckOf(w, "选择框1"), Qt::LeftButton);
        // With the table renamed, the read caused by the cursor move fails. The name is put back
        // straight afterwards, before the results are checked.
        f.db.Exec(QStringLiteral("ALTER TABLE 病历资料库 RENAME TO 病历资料库_gone"));
        list->SetCursor(1);
        f.db.Exec(QStringLiteral("ALTER TABLE 病历资料库_gone RENAME TO 病历资料库"));
        QCOMPARE(f.answers.Count(), 1);
        QVERIFY(f.answers.Last().text.startsWith(QStringLiteral("欠费记录读取失败：")));
        // The selection does move to visit 2; only its arrears are unknown. They are unset in the
        // window and in the session, not set to zero.
        QCOMPARE(w->selectedVisitNumber(), QStringLiteral("2"));
        QVERIFY(!w->selectedArrears());
        QVERIFY(!Session().arrearsLedgerSelectedArrears);
        QVERIFY(LabelOf(w, "透明标签8")->text().isEmpty());
        for (const char *hidden : {"选择框1", "还款", "编辑框还款金额", "按钮确定"})
            QVERIFY2(!Shown(w, hidden), hidden);
    });
}

// The visit repaid is the one the window selected, read from the list: what the hidden boxes hold does not count.
void ArrearsLedgerTest::repaysTheVisitItHolds()
{
    VisitFixture f;
    AddLedgerVisits(f);
    f.answers.Answer(MessageResult::Ok).Answer(MessageResult::Ok);
    f.Run<ArrearsLedgerWindow>([&](ArrearsLedgerWindow *w) {
        OpenRepayment(w, QStringLiteral("10"));
        QCOMPARE(w->selectedVisitNumber(), QStringLiteral("1"));
        // Puts another visit's number and a different debt into the window's boxes, after visit 1
        // was selected and before the save.
        BoxOf(w, "编辑框门诊号")->SetText(QStringLiteral("4"));
        BoxOf(w, "编辑框欠款金额1")->SetText(QStringLiteral("5.00"));
        QCOMPARE(w->selectedVisitNumber(), QStringLiteral("1"));
        Click(w, "按钮确定");
    });
    QCOMPARE(f.answers.Texts(), (QStringList{Question, QStringLiteral("还款成功！")}));
    // 30 less 10 leaves 20 on visit 1, and visit 4 keeps its 8, so neither of the values placed in
    // the boxes was used.
    QCOMPARE(f.Stored(1, "欠费 || '|' || 还款金额"), QStringLiteral("20|10"));
    QCOMPARE(f.Stored(4, "欠费 || '|' || ifnull(还款金额, '')"), QStringLiteral("8|"));
}

// The moc include after this line is needed because the Q_OBJECT class is declared in this source
// file and not in a header.
QST_TEST_MAIN(ArrearsLedgerTest)
#include "test_arrearsledger.moc"
