// The visit query: its list, filters and summary by role, the shown visit's detail, the repayment of its
// arrears, the delete, and what a refused write leaves.

#include "clinic/prescriptionprintwindow.h"
#include "clinic/visitquerywindow.h"
#include "support/layoutcheck.h"
#include "support/listdata.h"
#include "support/testmain.h"
#include "visitfixture.h"

#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTableView>

namespace {

// The text for an amount the entry itself turns down. A write that fails is told in other words,
// beginning 还款未能保存, so the two cases can be told apart.
const QString Refused = QStringLiteral("请正确输入还款金额！");

// Three visits of this year, the newest (3) owing 10.
void AddThree(VisitFixture &f)
{
    // The third argument is the arrears. The three figures -5, 0 and 10 add up to the 5.00 of the
    // doctor's summary, although the list shows a blank for the first two: the sum takes in what
    // the rows hide.
    VisitRow v = f.Visit(1, QStringLiteral("张三"), QStringLiteral("-5"));
    // The first day of the year is the earliest date the window's opening filter lets in, so this
    // visit tests that the start date itself is included.
    v.date = VisitFixture::YearStart();
    f.Add(v);
    v = f.Visit(2, QStringLiteral("李四"), QStringLiteral("0"));
    // Stored with one decimal on purpose: fees are listed as stored, so this row must read 12.5
    // beside the 12.50 of visit 3. The reform total 10.25 gives the leader's sum its cents.
    v.total = QStringLiteral("12.5");
    v.reformTotal = QStringLiteral("10.25");
    f.Add(v);
    v = f.Visit(3, QStringLiteral("王五"), QStringLiteral("10"));
    // The amounts of the three lines add up to 15.50, while the list is expected to show 12.50 for
    // this visit: the fee listed is the one stored with the visit, not a sum over its lines.
    v.lines = {VisitLine(QStringLiteral("阿莫西林胶囊"), QStringLiteral("0.25g*24"), QStringLiteral("2"),
                         QStringLiteral("盒"), QStringLiteral("口服 一日三次 每次2粒"), QStringLiteral("5.00"),
                         QStringLiteral("4.00")),
               VisitLine(QStringLiteral("布洛芬片"), QStringLiteral("0.1g*20"), QStringLiteral("1"),
                         QStringLiteral("瓶"), QStringLiteral("口服"), QStringLiteral("7.50"), QStringLiteral("6.00")),
               VisitLine(QStringLiteral("红霉素软膏"), QStringLiteral("10g"), QStringLiteral("1"), QStringLiteral("支"),
                         QStringLiteral("外用"), QStringLiteral("3.00"), QStringLiteral("2.50"))};
    f.Add(v);
}

bool Shown(QWidget *w, const char *name)
{
    // A name that finds no control counts as not shown, the same as a hidden control. isVisible()
    // is also false while a parent is hidden, so the answer means something only while the window
    // is on the screen.
    QWidget *control = FindControl<QWidget>(w, QString::fromUtf8(name));
    return control && control->isVisible();
}

// Hidden, offered (the check box alone) or open (amount, "元" and 确定 too).
QString RepayState(QWidget *w)
{
    const bool box = Shown(w, "选择框还款");
    // `entry` needs the three entry controls together, `anyEntry` is content with one. Where they
    // differ, the entry is half open and the state ends up as "mixed".
    const bool entry = Shown(w, "编辑框还款金额") && Shown(w, "透明标签11") && Shown(w, "按钮确定");
    const bool anyEntry = Shown(w, "编辑框还款金额") || Shown(w, "透明标签11") || Shown(w, "按钮确定");
    if (!box && !anyEntry)
        return QStringLiteral("hidden");
    if (box && !anyEntry && !CheckOf(w, "选择框还款")->isChecked())
        return QStringLiteral("offered");
    if (box && entry && CheckOf(w, "选择框还款")->isChecked())
        return QStringLiteral("open");
    // Reached by a half-open entry, an entry without its check box, or a tick that does not match
    // the entry. No test expects this text, so each of these fails the comparison.
    return QStringLiteral("mixed");
}

// The columns of an image that hold ink (dark pixels) within the rectangle: first and last, or (-1, -1).
QPair<int, int> InkColumns(const QImage &image, const QRect &rect)
{
    // -1 marks that no ink has been found yet. `first` is set once, at the first dark column,
    // while `second` moves along with each later one, so gaps between characters do not end the
    // span.
    QPair<int, int> span(-1, -1);
    for (int x = rect.left(); x <= rect.right(); ++x) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            // The limit of 100 out of 255 leaves out the pale pixels at the edges of smoothed
            // glyphs; one dark pixel is enough to count the column, hence the break.
            if (qGray(image.pixel(x, y)) < 100) {
                if (span.first < 0)
                    span.first = x;
                span.second = x;
                break;
            }
        }
    }
    return span;
}

// How wide the ink of a text is, drawn whole in the font.
int InkWidth(const QString &text, const QFont &font)
{
    // The image is 40 wider than the text and the text starts at 20, which leaves a margin on both
    // sides: a glyph that reaches past its advance width is not cut off and the measure stays
    // whole.
    QImage image(QFontMetrics(font).horizontalAdvance(text) + 40, QFontMetrics(font).height() + 20,
                 QImage::Format_RGB32);
    // A new QImage holds undefined pixels; without the white ground, chance dark ones would be
    // counted as ink.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(20, 10 + QFontMetrics(font).ascent(), text);
    // The painter has to let go of the image before its pixels are read.
    painter.end();
    const QPair<int, int> span = InkColumns(image, image.rect());
    // Both ends belong to the span, so 1 is added: ink from column 20 to 59 is 40 wide. A text
    // without ink gives (-1, -1) and thus 1, not 0.
    return span.second - span.first + 1;
}

} // namespace

// Each test builds its own VisitFixture, so the tests do not build on each other's rows. Session()
// is reached from outside the fixture, and some tests set a field in it before the window opens. A
// failing QCOMPARE or QVERIFY inside a lambda returns from that lambda alone; the statements after
// Run are still carried out.
class VisitQueryTest : public QObject
{
    Q_OBJECT

private slots:
    void listAndSummaryByRole_data();
    void listAndSummaryByRole();
    void emptyList_data();
    void emptyList();
    void nameWidthAtTwentyOneVisits_data();
    void nameWidthAtTwentyOneVisits();
    void filtersAndModes();
    void detailPanel();
    void detailCaptionsAreWhole_data();
    void detailCaptionsAreWhole();
    void temperatureSignIsDrawn();
    void leaderSeesReformFiguresOnly();
    void repayment();
    void repaymentOfTheWholeArrears();
    void refusedAmounts_data();
    void refusedAmounts();
    void repaymentToTheCent_data();
    void repaymentToTheCent();
    void repaymentsFromTwoPrograms();
    void storedArrears_data();
    void storedArrears();
    void storedFiguresAndTheirSums_data();
    void storedFiguresAndTheirSums();
    void highlightedVisitIsTheVisitShown();
    void failingRepaymentLeavesTheVisit();
    void repaysTheVisitItShows();
    void deleteVisit();
    void failingDelete();
    void openers();
    void layoutHoldsLargeFigures_data();
    void layoutHoldsLargeFigures();
    void failingReadLeavesNothingOfTheVisitBefore();
    void longListAsItsStatement_data();
    void longListAsItsStatement();
};

void VisitQueryTest::listAndSummaryByRole_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QList<int>>("widths");
    // The doctor's 37.5 is 12.50 + 12.5 + 12.50, the leader's 30.25 is 10.00 + 10.25 + 10.00. The
    // widths add up to 468 for both roles: the leader loses the arrears column, and its 50 goes to
    // the diagnosis, 160 instead of 110. A changed width needs its counterpart in the other
    // columns.
    QTest::newRow("doctor") << RoleDoctor << QStringLiteral("共计找到： 3 人次  医疗费总计37.5元  合计欠费 5.00元")
                            << QList<int>{40, 76, 35, 35, 72, 110, 50, 0, 50, 0};
    QTest::newRow("leader") << RoleLeader << QStringLiteral("共计找到： 3 人次  医疗费总计 30.25 元")
                            << QList<int>{40, 76, 35, 35, 72, 160, 0, 50, 0, 0};
}

void VisitQueryTest::listAndSummaryByRole()
{
    QFETCH(QString, role);
    QFETCH(QString, summary);
    QFETCH(QList<int>, widths);
    VisitFixture f(role);
    AddThree(f);
    Session().visitQueryShowAll = ListScope::All; // every opening starts filtered
    f.Run<VisitQueryWindow>([&](VisitQueryWindow *w) {
        QCOMPARE(w->windowTitle(), QStringLiteral("门诊登记查询"));
        QCOMPARE(Session().visitQueryShowAll, ListScope::Filtered);
        QCOMPARE(FindControl<DateBox>(w, QStringLiteral("日期框1"))->date(), QDate(QDate::currentDate().year(), 1, 1));
        Grid *list = GridOf(w, "高级表格1");
        QCOMPARE(list->RowCount(), 4);
        QCOMPARE(RowCells(list, 0, 0, 9), QStringList({"序号", "姓名", "性别", "年龄", "就诊时间", "临床诊断", "费用",
                                                       "合计", "欠费", "门诊号"}));
        // Row 0 is the heading and is centred; the visit rows below have alignments of their own,
        // checked further down.
        QCOMPARE(list->Alignment(0, 9), Align::Centre);
        for (int c = 0; c < 10; ++c)
            QCOMPARE(list->ColumnWidth(c), widths[c]);
        QCOMPARE(RowCells(list, 1, 0, 9), QStringList({"3", "王五", "男", "45", VisitFixture::Today(), "急性咽炎",
                                                       "12.50", "10.00", "10.00", "3"}));
        // Nothing owed is shown as one blank, not as 0.00 and not as an empty text. The negative
        // arrears of row 3 are shown the same way.
        QCOMPARE(RowCells(list, 2, 0, 9),
                 QStringList({"2", "李四", "男", "45", VisitFixture::Today(), "急性咽炎", "12.5", "10.25", " ", "2"}));
        QCOMPARE(list->CellText(3, 0), QStringLiteral("1"));
        QCOMPARE(list->CellText(3, 4), VisitFixture::YearStart());
        QCOMPARE(list->CellText(3, 8), QStringLiteral(" "));
        QCOMPARE(list->Alignment(1, 1), Align::Left);
        QCOMPARE(list->Alignment(3, 5), Align::Left);
        QCOMPARE(list->Alignment(3, 4), Align::Default);
        // The summary is waited for while the rows are compared at once, so the test allows the
        // line to be filled in after the list is already there.
        QTRY_COMPARE(LabelOf(w, "透明标签3")->text(), summary);
        // The newest visit is shown.
        QCOMPARE(w->selectedVisitNumber(), QStringLiteral("3"));
        QVERIFY(GridOf(w, "高级表格2")->CellText(0, 1).contains(QStringLiteral("王五")));
    });
}

void VisitQueryTest::emptyList_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("summary");
    // Without visits the two sums differ: the fee total leaves its place empty, while the arrears
    // are written as 0.00.
    QTest::newRow("doctor") << RoleDoctor << QStringLiteral("共计找到： 0 人次  医疗费总计元  合计欠费 0.00元");
    QTest::newRow("leader") << RoleLeader << QStringLiteral("共计找到： 0 人次  医疗费总计  元");
}

void VisitQueryTest::emptyList()
{
    QFETCH(QString, role);
    QFETCH(QString, summary);
    VisitFixture f(role);
    // One answer is prepared, for the message that no visit is chosen. The delete further down
    // must ask nothing, so the count of messages stays at 1.
    f.answers.Answer(MessageResult::Ok);
    f.Run<VisitQueryWindow>([&](VisitQueryWindow *w) {
        QCOMPARE(GridOf(w, "高级表格1")->RowCount(), 1);
        QTRY_COMPARE(LabelOf(w, "透明标签3")->text(), summary);
        QVERIFY(w->selectedVisitNumber().isEmpty());
        Click(w, "按钮病历打印");
        QCOMPARE(f.answers.Last().text, QStringLiteral("请先点击选择您要打印的门诊处方"));
        QCOMPARE(f.answers.Last().flags, 48);
        QCOMPARE(f.answers.Last().title, QStringLiteral("温馨提示"));
        // Deleting on an empty list asks nothing.
        Click(w, "按钮删除");
        QCOMPARE(f.answers.Count(), 1);
    });
    // The query window is the one window opened: without a visit the print button stops at its
    // message and no sheet follows.
    QVERIFY(f.runner.Opened() == QStringList{"VisitQueryWindow"});
}

void VisitQueryTest::nameWidthAtTwentyOneVisits_data()
{
    QTest::addColumn<int>("visits");
    QTest::addColumn<int>("width");
    // The two rows stand on both sides of the limit: with the 21st visit the name column gives up
    // 16, from 76 to 60.
    QTest::newRow("20") << 20 << 76;
    QTest::newRow("21") << 21 << 60;
}

void VisitQueryTest::nameWidthAtTwentyOneVisits()
{
    QFETCH(int, visits);
    QFETCH(int, width);
    VisitFixture f;
    // The visits are added in rising order and listed in falling order, so the running number
    // counts down: with 20 visits, row 1 shows 20 and row 20 shows 1.
    for (int i = 1; i <= visits; ++i)
        f.Add(f.Visit(i, QStringLiteral("患者")));
    f.Run<VisitQueryWindow>([&](VisitQueryWindow *w) {
        Grid *list = GridOf(w, "高级表格1");
        QCOMPARE(list->RowCount(), visits + 1);
        QCOMPARE(list->ColumnWidth(1), width);
        QCOMPARE(list->CellText(1, 0), QString::number(visits));
        QCOMPARE(list->CellText(visits, 0), QStringLiteral("1"));
    });
}

void VisitQueryTest::filtersAndModes()
{
    VisitFixture f;
    AddThree(f);
    // This visit is made to pass the filters set below together: its name fits 张 明, with the blank
    // standing for 小, it owes 20, and its pressure of 141 meets 选择框高血压.
    VisitRow old = f.Visit(4, QStringLiteral("张小明"), QStringLiteral("20"));
    old.date = QStringLiteral("2001-05-05");
    old.systolic = QStringLiteral("141");
    f.Add(old);
    f.Run<VisitQueryWindow>([&](VisitQueryWindow *w) {
        Grid *list = GridOf(w, "高级表格1");
        // Rows are identified by column 9, the visit number, which is filled although its width is
        // 0. Row 0 is skipped as the heading.
        auto numbers = [list] {
            QStringList n;
            for (int r = 1; r < list->RowCount(); ++r)
                n << list->CellText(r, 9);
            return n;
        };
        QCOMPARE(numbers(), QStringList({"3", "2", "1"}));
        // Nothing changes until 查找 is pressed.
        BoxOf(w, "编辑框姓名")->SetText(QStringLiteral("张 明"));
        CheckOf(w, "选择框欠款")->setChecked(true);
        CheckOf(w, "选择框高血压")->setChecked(true);
        QCOMPARE(numbers(), QStringList({"3", "2", "1"}));
        // The start date is moved to the very day of the old visit, so finding it also shows that
        // the range includes its first day.
        FindControl<DateBox>(w, QStringLiteral("日期框1"))->SetValue(QDate(2001, 5, 5));
        Click(w, "按钮查找");
        QCOMPARE(numbers(), QStringList({"4"}));
        QCOMPARE(w->selectedVisitNumber(), QStringLiteral("4"));

        Click(w, "按钮显示全部");
        QCOMPARE(Session().visitQueryShowAll, ListScope::All);
        // 显示全部 passes over the filters without clearing them: visits 3, 2 and 1 come back although
        // the name box still holds 张 明 and both boxes are ticked.
        QCOMPARE(numbers(), QStringList({"4", "3", "2", "1"}));
        QCOMPARE(BoxOf(w, "编辑框姓名")->Text(), QStringLiteral("张 明"));

        // A search that finds nothing keeps the visit shown before.
        BoxOf(w, "编辑框姓名")->SetText(QStringLiteral("无此人"));
        Click(w, "按钮查找");
        QCOMPARE(Session().visitQueryShowAll, ListScope::Filtered);
        QCOMPARE(list->RowCount(), 1);
        QCOMPARE(w->selectedVisitNumber(), QStringLiteral("4"));
        QVERIFY(GridOf(w, "高级表格2")->CellText(0, 1).contains(QStringLiteral("张小明")));

        // The cursor shows its row; the heading row changes nothing.
        Click(w, "按钮显示全部");
        // With the list at 4, 3, 2, 1, row 3 is visit 2. Moving on to row 0 must leave that visit
        // shown, as the heading has none of its own.
        list->SetCursor(3);
        QCOMPARE(w->selectedVisitNumber(), QStringLiteral("2"));
        list->SetCursor(0);
        QCOMPARE(w->selectedVisitNumber(), QStringLiteral("2"));
    });
}

void VisitQueryTest::detailPanel()
{
    VisitFixture f;
    AddThree(f);
    VisitRow v = f.Visit(5, QStringLiteral("赵六"), QStringLiteral("2.5"));
    v.sex = QStringLiteral("女");
    v.age = QStringLiteral("8");
    v.address = QStringLiteral("西村3组");
    v.phone = QStringLiteral("0371-1234");
    v.card = QStringLiteral("NH-77");
    v.temperature = QStringLiteral("38.5");
    v.heartRate = QStringLiteral("96");
    v.systolic = QStringLiteral("110");
    v.diastolic = QStringLiteral("70");
    v.complaint = QStringLiteral("发热一天");
    v.symptoms = QStringLiteral("咽部充血，扁桃体Ⅱ度肿大");
    v.diagnosis = QStringLiteral("急性扁桃体炎");
    v.total = QStringLiteral("23.80");
    // The date lies outside the filter the window opens with, so the visit can be reached only
    // after 显示全部.
    v.date = QStringLiteral("2001-02-03");
    f.Add(v);
    f.Run<VisitQueryWindow>([&](VisitQueryWindow *w) {
        Click(w, "按钮显示全部");
        // Visit 5 has the oldest date but the highest number, and it stands in row 1: the list is
        // ordered by visit number, not by date.
        GridOf(w, "高级表格1")->SetCursor(1);
        QCOMPARE(w->selectedVisitNumber(), QStringLiteral("5"));
        Grid *detail = GridOf(w, "高级表格2");
        QCOMPARE(detail->RowCount(), 6);
        QCOMPARE(detail->ColumnWidth(0), 88);
        QCOMPARE(detail->ColumnWidth(1), 444);
        const QStringList labels = {"基本情况：", "门诊情况：", "生命体征：", "主  诉：", "简要病历：", "临床诊断："};
        const QStringList texts = {" 姓名： 赵六    女   8岁   住址： 西村3组  电话： 0371-1234",
                                   " 就诊时间 ：2001-02-03   门诊号： 5   农合证号： NH-77",
                                   " 体温：38.5 ℃   心率： 96 次/分  血压：110/70mmHg",
                                   " 发热一天",
                                   " 咽部充血，扁桃体Ⅱ度肿大",
                                   " 急性扁桃体炎"};
        for (int r = 0; r < 6; ++r) {
            QCOMPARE(detail->CellText(r, 0), labels[r]);
            QCOMPARE(detail->CellText(r, 1), texts[r]);
            QCOMPARE(detail->Alignment(r, 0), Align::Right);
            QCOMPARE(detail->Model()->FontSize(r, 0), 12);
        }
        // The two labels treat their figures differently: the fee appears as stored, 23.80, while
        // the arrears stored as 2.5 are written out with two decimals.
        QCOMPARE(LabelOf(w, "透明标签1")->text(), QStringLiteral("23.80"));
        QCOMPARE(LabelOf(w, "透明标签欠费")->text(), QStringLiteral("2.50"));
        QCOMPARE(w->selectedArrears()->Formatted(), QStringLiteral("2.50"));

        // The visit with three lines: rows 1 to 3, the rest empty.
        GridOf(w, "高级表格1")->SetCursor(2);
        Grid *lines = GridOf(w, "高级表格3");
        // One heading and 14 lines, whatever the number of drugs: rows that are not needed stay in
        // place, empty.
        QCOMPARE(lines->RowCount(), 15);
        QCOMPARE(lines->RowHeight(0), 34);
        QCOMPARE(RowCells(lines, 0, 0, 9),
                 QStringList({"序号", "药品名称", "规格", "数量", "单位", "单价", "单价", "用法", "合计", "合计"}));
        // The two unit price columns have no width for the doctor, and neither has the reform
        // amount in column 9; their cells are filled all the same, as the next row comparison
        // shows.
        const QList<int> widths = {0, 158, 80, 35, 35, 0, 0, 175, 50, 0};
        for (int c = 0; c < 10; ++c)
            QCOMPARE(lines->ColumnWidth(c), widths[c]);
        // The lines were given amounts, not unit prices. The price comes from the amount and the
        // quantity: 5.00 for 2 boxes is 2.50, and the reform price is 4.00 / 2 = 2.00.
        QCOMPARE(RowCells(lines, 1, 1, 9), QStringList({"阿莫西林胶囊", "0.25g*24", "2", "盒", "2.50", "2.00",
                                                        "口服 一日三次 每次2粒", "5.00", "4.00"}));
        QCOMPARE(lines->CellText(3, 1), QStringLiteral("红霉素软膏"));
        QVERIFY(lines->CellText(0, 0) == QStringLiteral("序号") && lines->CellText(1, 0).isEmpty());
        for (int r = 4; r <= 14; ++r)
            QCOMPARE(RowCells(lines, r, 1, 9).join(QString()), QString());
        QCOMPARE(lines->Alignment(14, 3), Align::Centre);
        QCOMPARE(lines->Alignment(5, 4), Align::Centre);

        // Another visit replaces every line shown before.
        GridOf(w, "高级表格1")->SetCursor(1);
        // Visit 5 was added without lines, so a drug name left in row 1 could come only from visit
        // 3.
        QVERIFY(lines->CellText(1, 1).isEmpty());
    });
}

void VisitQueryTest::detailCaptionsAreWhole_data()
{
    QTest::addColumn<QString>("role");
    QTest::newRow("doctor") << RoleDoctor;
    QTest::newRow("administrator") << RoleAdministrator;
    QTest::newRow("leader") << RoleLeader;
}

// Five 12-point characters and the cell's padding fit the caption column: every caption is drawn whole.
void VisitQueryTest::detailCaptionsAreWhole()
{
    QFETCH(QString, role);
    VisitFixture f(role);
    AddThree(f);
    f.Run<VisitQueryWindow>([&](VisitQueryWindow *w) {
        QTableView *view = GridOf(w, "高级表格2")->BodyView();
        // The viewport is grabbed rather than the whole view, because visualRect() gives its
        // rectangles in viewport coordinates; a frame or heading in the picture would shift the
        // columns.
        const QImage shown = view->viewport()->grab().toImage();
        // This is the margin Qt's styles leave on each side of an item's text: the focus frame
        // margin and one pixel more.
        const int padding = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        for (int r = 0; r < 6; ++r) {
            const QModelIndex cell = view->model()->index(r, 0);
            const QString caption = cell.data().toString();
            const QFont font = cell.data(Qt::FontRole).value<QFont>();
            QCOMPARE(font.pointSize(), 12);
            const QRect rect = view->visualRect(cell);
            // The measure shows that the caption has room between both margins. It does not show
            // what was drawn, so the ink is compared as well: a caption cut short or elided would
            // have another width than the same text drawn alone.
            QVERIFY2(QFontMetrics(font).horizontalAdvance(caption) <= rect.width() - 2 * padding, qPrintable(caption));
            // On the screen: as much ink as the caption drawn alone, none on the cell's left edge.
            const QPair<int, int> ink = InkColumns(shown, rect.adjusted(0, 0, -1, -1));
            QVERIFY2(ink.first > rect.left(), qPrintable(caption));
            QCOMPARE(ink.second - ink.first + 1, InkWidth(caption, font));
        }
    });
}

// "℃" after the temperature shows on the screen: ink where the sign stands in its cell.
void VisitQueryTest::temperatureSignIsDrawn()
{
    VisitFixture f;
    VisitRow v = f.Visit(1, QStringLiteral("赵六"));
    v.temperature = QStringLiteral("38.5");
    f.Add(v);
    f.Run<VisitQueryWindow>([&](VisitQueryWindow *w) {
        QTableView *view = GridOf(w, "高级表格2")->BodyView();
        const QModelIndex cell = view->model()->index(2, 1);
        const QString text = cell.data().toString();
        // The position is needed as well as the presence: it tells how much text stands before the
        // sign, and so where on the screen to look for it.
        const qsizetype sign = text.indexOf(QStringLiteral("℃"));
        QVERIFY2(sign > 0, qPrintable(text));
        const QFontMetrics metrics(cell.data(Qt::FontRole).value<QFont>());
        const int padding = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const QRect rect = view->visualRect(cell);
        // The text is drawn from the left, so the sign begins at the cell's left edge plus the
        // margin plus the width of what comes before it.
        const int left = rect.left() + padding + metrics.horizontalAdvance(text.left(sign));
        const QRect signRect(left, rect.top(), metrics.horizontalAdvance(QStringLiteral("℃")), rect.height() - 1);
        const QPair<int, int> ink = InkColumns(view->viewport()->grab().toImage(), signRect);
        // Ink over at least half the sign's width is asked for, so a stray dark pixel or the edge
        // of a neighbouring character does not pass for the sign. No ink at all leaves `first` at
        // -1 and fails the first condition.
        QVERIFY2(ink.first >= 0 && ink.second - ink.first >= signRect.width() / 2,
                 qPrintable(QStringLiteral("%1..%2 in %3 wide").arg(ink.first).arg(ink.second).arg(signRect.width())));
    });
}

void VisitQueryTest::leaderSeesReformFiguresOnly()
{
    VisitFixture f(RoleLeader);
    AddThree(f);
    f.Run<VisitQueryWindow>([&](VisitQueryWindow *w) {
        Grid *lines = GridOf(w, "高级表格3");
        QCOMPARE(lines->ColumnWidth(8), 0);
        QCOMPARE(lines->ColumnWidth(9), 50);
        QCOMPARE(lines->CellText(2, 9), QStringLiteral("6.00"));
        for (const char *hidden :
             {"透明标签7", "透明标签1", "透明标签8", "透明标签9", "透明标签10", "透明标签欠费", "选择框还款"})
            QVERIFY2(!Shown(w, hidden), hidden);
        // The shown visit owes 10, yet the leader is offered nothing.
        QCOMPARE(w->selectedArrears()->Formatted(), QStringLiteral("10.00"));
        QCOMPARE(RepayState(w), QStringLiteral("hidden"));
        QVERIFY(GridOf(w, "高级表格2")->CellText(0, 1).contains(QStringLiteral("王五")));
    });
}

void VisitQueryTest::repayment()
{
    VisitFixture f;
    AddThree(f);
    // One answer for each of the two repayments that are saved; ticking and unticking ask nothing.
    f.answers.Answer(MessageResult::Ok).Answer(MessageResult::Ok);
    f.Run<VisitQueryWindow>([&](VisitQueryWindow *w) {
        QCOMPARE(RepayState(w), QStringLiteral("offered"));
        QTest::mouseClick(CheckOf(w, "选择框还款"), Qt::LeftButton);
        QCOMPARE(RepayState(w), QStringLiteral("open"));
        // Ticking fills in the whole arrears, and the label turns from what is owed to what would
        // be left: 10.00 - 10.00 = 0.00.
        QCOMPARE(BoxOf(w, "编辑框还款金额")->Text(), QStringLiteral("10.00"));
        QCOMPARE(LabelOf(w, "透明标签欠费")->text(), QStringLiteral("0.00"));
        BoxOf(w, "编辑框还款金额")->clear();
        Type(BoxOf(w, "编辑框还款金额"), QStringLiteral("3"));
        // The remainder follows the typing, before anything is saved: 10.00 - 3 = 7.00.
        QCOMPARE(LabelOf(w, "透明标签欠费")->text(), QStringLiteral("7.00"));
        // Unticking closes the entry and brings the full arrears back.
        QTest::mouseClick(CheckOf(w, "选择框还款"), Qt::LeftButton);
        QCOMPARE(RepayState(w), QStringLiteral("offered"));
        QVERIFY(BoxOf(w, "编辑框还款金额")->Text().isEmpty());
        QCOMPARE(LabelOf(w, "透明标签欠费")->text(), QStringLiteral("10.00"));

        QTest::mouseClick(CheckOf(w, "选择框还款"), Qt::LeftButton);
        BoxOf(w, "编辑框还款金额")->SetText(QStringLiteral("3"));
        // The stored time must lie between the two moments taken around the click. A second is
        // added on each side so that a time stored without its fraction of a second still falls
        // inside.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        Click(w, "按钮确定");
        const QDateTime after = QDateTime::currentDateTime().addSecs(1);
        QCOMPARE(f.answers.Last().text, QStringLiteral("还款成功！"));
        QCOMPARE(f.answers.Last().flags, 48);
        QCOMPARE(f.answers.Last().title, DefaultMessageTitle);
        // Amounts are stored in their short form, 3 and 7, and written with two decimals only
        // where they are shown.
        QCOMPARE(f.Stored(3, "还款金额"), QStringLiteral("3"));
        QCOMPARE(f.Stored(3, "欠费"), QStringLiteral("7"));
        const QDateTime stored = Convert::ToDateTime(f.Stored(3, "还款时间"));
        // The stored text is read and written again; if both agree, it is in the format of
        // FormatDateTime and loses nothing on the way.
        QCOMPARE(FormatDateTime(stored), f.Stored(3, "还款时间"));
        QVERIFY(stored >= before && stored <= after);
        // Refreshed: the newest visit is shown again with what is left.
        QCOMPARE(GridOf(w, "高级表格1")->CellText(1, 8), QStringLiteral("7.00"));
        QCOMPARE(LabelOf(w, "透明标签欠费")->text(), QStringLiteral("7.00"));
        QCOMPARE(RepayState(w), QStringLiteral("offered"));
        // Only the arrears move: -5 + 0 + 7 = 2.00, while the fees stay at 37.5.
        QTRY_COMPARE(LabelOf(w, "透明标签3")->text(),
                     QStringLiteral("共计找到： 3 人次  医疗费总计37.5元  合计欠费 2.00元"));

        // A second repayment replaces the amount; the arrears go on down.
        QTest::mouseClick(CheckOf(w, "选择框还款"), Qt::LeftButton);
        BoxOf(w, "编辑框还款金额")->SetText(QStringLiteral("2.5"));
        Click(w, "按钮确定");
        QCOMPARE(f.Stored(3, "还款金额"), QStringLiteral("2.5"));
        // Taken from the 7 left by the first repayment, not from the original 10: 7 - 2.5 = 4.5.
        QCOMPARE(f.Stored(3, "欠费"), QStringLiteral("4.5"));
    });
}

void VisitQueryTest::repaymentOfTheWholeArrears()
{
    VisitFixture f;
    AddThree(f);
    f.answers.Answer(MessageResult::Ok);
    f.Run<VisitQueryWindow>([&](VisitQueryWindow *w) {
        QTest::mouseClick(CheckOf(w, "选择框还款"), Qt::LeftButton);
        Click(w, "按钮确定"); // the amount as filled in: all of it
        // The stored remainder is a plain 0, not an empty field. In the list it becomes the blank
        // of a visit that owes nothing, and the repayment is no longer offered.
        QCOMPARE(f.Stored(3, "欠费"), QStringLiteral("0"));
        QCOMPARE(f.Stored(3, "还款金额"), QStringLiteral("10"));
        QCOMPARE(GridOf(w, "高级表格1")->CellText(1, 8), QStringLiteral(" "));
        QCOMPARE(RepayState(w), QStringLiteral("hidden"));
    });
}

void VisitQueryTest::refusedAmounts_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("remainder");
    // The remainder is simply 10 less the amount, even where the amount will be refused: 15 gives
    // -5.00 and -2 gives 12.00. The refusal comes with 确定, not while typing.
    QTest::newRow("above the arrears") << QStringLiteral("15") << QStringLiteral("-5.00");
    QTest::newRow("not a number") << QStringLiteral("3元") << QString();
    QTest::newRow("zero") << QStringLiteral("0") << QStringLiteral("10.00");
    QTest::newRow("negative") << QStringLiteral("-2") << QStringLiteral("12.00");
    QTest::newRow("minus five") << QStringLiteral("-5") << QStringLiteral("15.00");
    QTest::newRow("minus zero") << QStringLiteral("-0") << QStringLiteral("10.00");
    // An empty box counts as nothing typed, so the full arrears stay on show; that differs from a
    // text that cannot be read, which leaves the label empty.
    QTest::newRow("empty") << QString() << QStringLiteral("10.00");
    // A text that is no amount of money (a fraction of a cent included: no tolerance) leaves no remainder to
    // show, rather than one as if nothing were typed.
    QTest::newRow("below the cent") << QStringLiteral("0.001") << QString();
    QTest::newRow("cents and a little") << QStringLiteral("9.9990001") << QString();
    // Rounded to the cent this would be 10.00 and pass as the whole arrears; it has to be refused
    // before any rounding.
    QTest::newRow("a ten-millionth above") << QStringLiteral("10.0000001") << QString();
    QTest::newRow("half a ten-millionth below") << QStringLiteral("0.29999995") << QString();
    // Too large for a 64-bit integer even before it is counted in cents, so it must be turned down
    // and not wrap round to some smaller figure.
    QTest::newRow("twenty digits") << QStringLiteral("99999999999999999999") << QString();
}

void VisitQueryTest::refusedAmounts()
{
    QFETCH(QString, amount);
    QFETCH(QString, remainder);
    VisitFixture f;
    AddThree(f);
    f.answers.Answer(MessageResult::Ok);
    f.Run<VisitQueryWindow>([&](VisitQueryWindow *w) {
        QTest::mouseClick(CheckOf(w, "选择框还款"), Qt::LeftButton);
        BoxOf(w, "编辑框还款金额")->SetText(amount);
        QCOMPARE(LabelOf(w, "透明标签欠费")->text(), remainder);
        Click(w, "按钮确定");
        QCOMPARE(f.answers.Last().text, Refused);
        QCOMPARE(f.answers.Last().flags, 48);
        QCOMPARE(f.answers.Last().title, QStringLiteral("错误提示"));
        // After the refusal the text stays in the open entry, to be corrected there, and neither
        // the arrears nor the amount repaid has been written.
        QCOMPARE(BoxOf(w, "编辑框还款金额")->Text(), amount);
        QCOMPARE(RepayState(w), QStringLiteral("open"));
        QCOMPARE(f.Stored(3, "欠费"), QStringLiteral("10"));
        QCOMPARE(f.Stored(3, "还款金额"), QString());
    });
}

void VisitQueryTest::repaymentToTheCent_data()
{
    // The table is shared through RepaymentFigures(), which has to supply the columns fetched
    // below by name: arrears, amount and left.
    RepaymentFigures();
}

// Reals stored 0.00999999999999979 for the first: the cent is stored, listed and shown as one.
void VisitQueryTest::repaymentToTheCent()
{
    QFETCH(QString, arrears);
    QFETCH(QString, amount);
    QFETCH(QString, left);
    // The shown form is derived from the stored remainder, so the table needs just one figure for
    // both. With a single visit it is also the arrears sum of the summary.
    const QString shown = StoredMoney(left).Formatted();
    VisitFixture f;
    f.Add(f.Visit(1, QStringLiteral("张三"), arrears));
    f.answers.Answer(MessageResult::Ok);
    f.Run<VisitQueryWindow>([&](VisitQueryWindow *w) {
        QTest::mouseClick(CheckOf(w, "选择框还款"), Qt::LeftButton);
        BoxOf(w, "编辑框还款金额")->SetText(amount);
        QCOMPARE(LabelOf(w, "透明标签欠费")->text(), shown);
        Click(w, "按钮确定");
        QCOMPARE(f.answers.Last().text, QStringLiteral("还款成功！"));
        // The stored text is compared as it stands, so a remainder that is off by a tiny fraction
        // fails here even though it would look right with two decimals.
        QCOMPARE(f.Stored(1, "欠费"), left);
        QCOMPARE(GridOf(w, "高级表格1")->CellText(1, 8), shown);
        QCOMPARE(LabelOf(w, "透明标签欠费")->text(), shown);
        QTRY_COMPARE(LabelOf(w, "透明标签3")->text(),
                     QStringLiteral("共计找到： 1 人次  医疗费总计12.5元  合计欠费 %1元").arg(shown));
        QCOMPARE(RepayState(w), QStringLiteral("offered"));
    });
    // The amount is stored in its short form too, so the expected text passes through Money rather
    // than being the text of the box.
    QCOMPARE(f.Stored(1, "还款金额"), Money::FromStored(amount)->ShortText());
}

void VisitQueryTest::storedArrears_data()
{
    StoredArrearsForms();
}

// Arrears an earlier build stored: the figure shown is the figure repaid, to the cent, and repaying all of it
// leaves 0; a figure that is no amount is shown as stored, summed as no figure, and its repayment refused,
// naming the visit.
void VisitQueryTest::storedArrears()
{
    VisitFixture f;
    // The case also has to put visit 1 into the fixture's table, as nothing is added here. An
    // empty `refused` means the stored arrears can be read as an amount; otherwise it holds the
    // reason expected in the message.
    const StoredArrearsCase c(f);
    const QString &shown = c.shown, &sum = c.sum, &refused = c.refused, &before = c.before;
    const QString summary = QStringLiteral("共计找到： 1 人次  医疗费总计12.5元  合计欠费 %1元");
    f.answers.Answer(MessageResult::Ok);
    f.Run<VisitQueryWindow>([&](VisitQueryWindow *w) {
        Grid *list = GridOf(w, "高级表格1");
        QCOMPARE(LabelOf(w, "透明标签欠费")->text(), shown);
        QCOMPARE(list->CellText(1, 8), shown);
        QTRY_COMPARE(LabelOf(w, "透明标签3")->text(), summary.arg(sum));
        QCOMPARE(RepayState(w), QStringLiteral("offered"));
        QTest::mouseClick(CheckOf(w, "选择框还款"), Qt::LeftButton);
        // All that is shown; nothing when the stored figure is no amount.
        QCOMPARE(BoxOf(w, "编辑框还款金额")->Text(), refused.isEmpty() ? shown : QString());
        // With unreadable arrears nothing is filled in. A valid 1 is typed so that the refusal
        // comes from the stored figure and not from an empty amount.
        if (!refused.isEmpty())
            BoxOf(w, "编辑框还款金额")->SetText(QStringLiteral("1"));
        Click(w, "按钮确定");
        if (refused.isEmpty()) {
            QCOMPARE(f.answers.Last().text, QStringLiteral("还款成功！"));
            QCOMPARE(f.Stored(1, "欠费"), QStringLiteral("0"));
            // The amount stored equals the figure that was shown, in short form, so the user
            // repays what was on the screen and no hidden fraction of it stays behind.
            QCOMPARE(f.Stored(1, "还款金额"), Money::FromStored(shown)->ShortText());
            QCOMPARE(list->CellText(1, 8), QStringLiteral(" "));
            QCOMPARE(LabelOf(w, "透明标签欠费")->text(), QStringLiteral("0.00"));
            QCOMPARE(RepayState(w), QStringLiteral("hidden"));
            QTRY_COMPARE(LabelOf(w, "透明标签3")->text(), summary.arg(QStringLiteral("0.00")));
        } else {
            QCOMPARE(f.answers.Last().text, QStringLiteral("还款未能保存：") + refused);
            QCOMPARE(f.answers.Last().flags, 48);
            QCOMPARE(f.Stored(1, "欠费"), before);
            QCOMPARE(f.Stored(1, "还款金额"), QString());
            // The typed 1 does not change the label: nothing can be subtracted from a figure that
            // is no amount. The entry stays open and the stored text is as it was before.
            QCOMPARE(LabelOf(w, "透明标签欠费")->text(), shown);
            QCOMPARE(RepayState(w), QStringLiteral("open"));
        }
    });
}

void VisitQueryTest::storedFiguresAndTheirSums_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QStringList>("fees"); // 总金额 and 医改价总金额 of each visit, SQL literals
    QTest::addColumn<QString>("arrears");
    QTest::addColumn<QString>("shownFee"); // the list's fee column and the fee label
    QTest::addColumn<QString>("shownArrears");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("repay");
    // The fees carry their own SQL quotes: '12.5' goes in as text, 1e20 as a number. Which of the
    // two it is matters for what the engine stores, so the quotes belong to the case.
    QTest::newRow("a real's remainder") << RoleDoctor << QStringList{"'0.00999999999999979'"} << "null"
                                        << "0.01"
                                        << "0.00"
                                        << "共计找到： 1 人次  医疗费总计0.01元  合计欠费 0.00元"
                                        << "hidden";
    QTest::newRow("a real's remainder, leader") << RoleLeader << QStringList{"'0.00999999999999979'"} << "null"
                                                << "0.01"
                                                << "0.00"
                                                << "共计找到： 1 人次  医疗费总计 0.01 元"
                                                << "hidden";
    // The first fee belongs to the newest visit, so row 1 shows 12.5. The sums take in both
    // visits: 12.5 + 7 = 19.5, and 3 owed twice is 6.00.
    QTest::newRow("whole, as stored") << RoleDoctor << QStringList{"'12.5'", "'7'"} << "'3'"
                                      << "12.5"
                                      << "3.00"
                                      << "共计找到： 2 人次  医疗费总计19.5元  合计欠费 6.00元"
                                      << "offered";
    // The engine writes a real into a text field with an exponent: once taken as no number, counted 0.
    QTest::newRow("1e20") << RoleDoctor << QStringList{"1e20"} << "null"
                          << "1.0e+20"
                          << "0.00"
                          << "共计找到： 1 人次  医疗费总计（超出范围）元  合计欠费 0.00元"
                          << "hidden";
    // Beyond the range of an amount, the arrears are shown in full digits in both the label and
    // the list, not as the blank of other negative arrears. Being below zero, they offer no
    // repayment.
    QTest::newRow("-1e20 owed") << RoleDoctor << QStringList{"'5'"} << "-1e20"
                                << "5"
                                << "-100000000000000000000"
                                << "共计找到： 1 人次  医疗费总计5元  合计欠费 （超出范围）元"
                                << "hidden";
    // The engine's own sum stopped here with "integer overflow".
    QTest::newRow("two of 99999999999999999")
        << RoleDoctor << QStringList{"'99999999999999999'", "'99999999999999999'"} << "null"
        << "99999999999999999"
        << "0.00"
        << "共计找到： 2 人次  医疗费总计（超出范围）元  合计欠费 0.00元"
        << "hidden";
    // One unreadable fee replaces the whole fee sum; the 5 of the other visit is not shown as if
    // it were the total. The arrears sum is not touched by it.
    QTest::newRow("no number") << RoleDoctor << QStringList{"'abc'", "'5'"} << "null"
                               << "abc"
                               << "0.00"
                               << "共计找到： 2 人次  医疗费总计（含非数字金额）元  合计欠费 0.00元"
                               << "hidden";
}

// Figures stored whole are shown as stored; a real's remainder as its cent; a figure that is no amount as it
// stands, and a sum that would take it in says so in place of the figure.
void VisitQueryTest::storedFiguresAndTheirSums()
{
    QFETCH(QString, role);
    QFETCH(QStringList, fees);
    QFETCH(QString, arrears);
    QFETCH(QString, shownFee);
    QFETCH(QString, shownArrears);
    QFETCH(QString, summary);
    QFETCH(QString, repay);
    VisitFixture f(role);
    for (int i = 0; i < fees.size(); ++i) {
        // With two fees, index 0 becomes visit 2 and index 1 visit 1, so the first fee lands in
        // row 1 of the list.
        const int number = int(fees.size()) - i; // the first is the newest
        f.Add(f.Visit(number, QStringLiteral("张三"), arrears));
        // The fee is written by a separate update so that the literal reaches the table as the
        // case spells it. The first arg() fills both places marked %1: the two totals are equal,
        // and one expected figure serves either role's column.
        f.db.Exec(QStringLiteral("update 病历资料库 set 总金额 = %1, 医改价总金额 = %1 where 门诊号 = %2")
                      .arg(fees[i])
                      .arg(number));
    }
    f.Run<VisitQueryWindow>([&](VisitQueryWindow *w) {
        const bool leader = role == RoleLeader;
        QCOMPARE(GridOf(w, "高级表格1")->CellText(1, leader ? 7 : 6), shownFee);
        QTRY_COMPARE(LabelOf(w, "透明标签3")->text(), summary);
        // This leaves the lambda, not the test. The fee label, the arrears label and the repayment
        // are hidden from the leader, so there is nothing more to compare.
        if (leader)
            return;
        QCOMPARE(LabelOf(w, "透明标签1")->text(), shownFee);
        QCOMPARE(LabelOf(w, "透明标签欠费")->text(), shownArrears);
        // Owed, as the label; not owed, a blank; no amount, as stored.
        QCOMPARE(GridOf(w, "高级表格1")->CellText(1, 8),
                 shownArrears == QLatin1String("0.00") ? QStringLiteral(" ") : shownArrears);
        QCOMPARE(RepayState(w), repay);
    });
}

// Another program sharing the file repays the same visit: each repayment comes off what is stored.
void VisitQueryTest::repaymentsFromTwoPrograms()
{
    VisitFixture f;
    f.Add(f.Visit(1, QStringLiteral("张三"), QStringLiteral("1000000")));
    OtherProgram other(f);
    QVERIFY(other.connected);
    f.answers.Answer(MessageResult::Ok).Answer(MessageResult::Ok);
    f.Run<VisitQueryWindow>([&](VisitQueryWindow *w) {
        QCOMPARE(LabelOf(w, "透明标签欠费")->text(), QStringLiteral("1000000.00"));
        // The other repayment comes after this window has read 1000000 and before its own is
        // saved, so the figure on the screen is out of date when 确定 is pressed.
        other.Repay(QStringLiteral("1"), 4);
        QTest::mouseClick(CheckOf(w, "选择框还款"), Qt::LeftButton);
        BoxOf(w, "编辑框还款金额")->SetText(QStringLiteral("4"));
        Click(w, "按钮确定");
        QCOMPARE(f.answers.Last().text, QStringLiteral("还款成功！"));
        // 1000000 - 4 - 4 = 999992. Had the window written its own remainder, 999996 would be
        // stored and the other repayment lost.
        QCOMPARE(f.Stored(1, "欠费"), QStringLiteral("999992"));
        QCOMPARE(LabelOf(w, "透明标签欠费")->text(), QStringLiteral("999992.00"));

        // More than is stored now: refused, the visit read again and the user told why.
        other.Repay(QStringLiteral("1"), 999990);
        QTest::mouseClick(CheckOf(w, "选择框还款"), Qt::LeftButton);
        BoxOf(w, "编辑框还款金额")->SetText(QStringLiteral("5"));
        Click(w, "按钮确定");
        QCOMPARE(
            f.answers.Last().text,
            QStringLiteral("还款未保存：门诊号1的欠费已在别处改为2.00元，少于本次还款金额5.00元。请核对后重新输入。"));
        QCOMPARE(f.answers.Last().flags, 48);
        QCOMPARE(LabelOf(w, "透明标签欠费")->text(), QStringLiteral("2.00"));
        QCOMPARE(GridOf(w, "高级表格1")->CellText(1, 8), QStringLiteral("2.00"));
        // Unlike an amount refused as typed, this refusal reads the visit again, so the entry is
        // closed and must be opened anew from the 2.00 now shown.
        QCOMPARE(RepayState(w), QStringLiteral("offered"));
    });
    // The last amount repaid is still the other program's 999990: the refused 5 has written
    // nothing.
    QCOMPARE(f.Stored(1, "欠费 || '|' || 还款金额"), QStringLiteral("2|999990"));
}

// 张三 owes 10; after 查找 the newest visit (王五) is shown and must be the row highlighted, so that a click on
// 张三 shows 张三 and the repayment lands on 张三. Real mouse clicks on the list.
void VisitQueryTest::highlightedVisitIsTheVisitShown()
{
    VisitFixture f;
    f.Add(f.Visit(1, QStringLiteral("张三"), QStringLiteral("10")));
    f.Add(f.Visit(2, QStringLiteral("李四")));
    f.Add(f.Visit(3, QStringLiteral("王五"), QStringLiteral("20")));
    f.answers.Answer(MessageResult::Ok);
    f.Run<VisitQueryWindow>([&](VisitQueryWindow *w) {
        Grid *list = GridOf(w, "高级表格1");
        QCOMPARE(w->selectedVisitNumber(), QStringLiteral("3"));
        QCOMPARE(HighlightedRow(list), 1);

        // The list runs 3, 2, 1, so row 3 is 张三 with visit number 1.
        ClickRow(list, 3);
        QCOMPARE(w->selectedVisitNumber(), QStringLiteral("1"));
        QCOMPARE(HighlightedRow(list), 3);
        Click(w, "按钮查找");
        QCOMPARE(w->selectedVisitNumber(), QStringLiteral("3"));
        QCOMPARE(HighlightedRow(list), 1);
        // The same row is clicked a second time on purpose: the search has moved the highlight to
        // row 1, and row 3 must answer to a click as it did before.
        ClickRow(list, 3);
        QCOMPARE(w->selectedVisitNumber(), QStringLiteral("1"));
        QVERIFY(GridOf(w, "高级表格2")->CellText(0, 1).contains(QStringLiteral("张三")));
        QCOMPARE(LabelOf(w, "透明标签欠费")->text(), QStringLiteral("10.00"));

        QTest::mouseClick(CheckOf(w, "选择框还款"), Qt::LeftButton);
        Click(w, "按钮确定");
        QCOMPARE(f.answers.Last().text, QStringLiteral("还款成功！"));
        QCOMPARE(f.Stored(1, "欠费"), QStringLiteral("0"));
        // 王五 was the visit shown just before the click; the 20 still owed there shows that the
        // repayment did not go to the visit shown earlier.
        QCOMPARE(f.Stored(3, "欠费"), QStringLiteral("20"));
        // The refresh after the repayment shows the newest visit, highlighted.
        QCOMPARE(w->selectedVisitNumber(), QStringLiteral("3"));
        QCOMPARE(HighlightedRow(list), 1);

        ClickRow(list, 2);
        Click(w, "按钮显示全部");
        QCOMPARE(HighlightedRow(list), 1);
        QCOMPARE(w->selectedVisitNumber(), QStringLiteral("3"));
        // A click on the highlighted row shows its visit again, read afresh.
        f.db.Exec(QStringLiteral("update 病历资料库 set 欠费 = 15 where 门诊号 = 3"));
        ClickRow(list, 1);
        QCOMPARE(LabelOf(w, "透明标签欠费")->text(), QStringLiteral("15.00"));
        QCOMPARE(HighlightedRow(list), 1);

        // A search that finds nothing highlights no row; the visit shown stays.
        BoxOf(w, "编辑框姓名")->SetText(QStringLiteral("无此人"));
        Click(w, "按钮查找");
        // The value 0 stands for no visit highlighted. The shown visit and the highlighted row are
        // separate things here: the first stays at 3 although its row is gone.
        QCOMPARE(HighlightedRow(list), 0);
        QCOMPARE(w->selectedVisitNumber(), QStringLiteral("3"));
    });
}

void VisitQueryTest::failingRepaymentLeavesTheVisit()
{
    VisitFixture f;
    AddThree(f);
    f.answers.Answer(MessageResult::Ok);
    f.Run<VisitQueryWindow>([&](VisitQueryWindow *w) {
        // The trigger makes SQLite abort each update of the table with this text and undo the
        // statement. It leaves reading alone, so the window works as usual up to the save.
        f.db.Exec(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE UPDATE ON 病历资料库 BEGIN SELECT RAISE(ABORT,'磁盘只读'); END;"));
        QTest::mouseClick(CheckOf(w, "选择框还款"), Qt::LeftButton);
        BoxOf(w, "编辑框还款金额")->SetText(QStringLiteral("4"));
        Click(w, "按钮确定");
        QCOMPARE(f.answers.Count(), 1);
        QVERIFY(f.answers.Last().text.startsWith(QStringLiteral("还款未能保存：")));
        QVERIFY(f.answers.Last().text.contains(QStringLiteral("磁盘只读")));
        QCOMPARE(BoxOf(w, "编辑框还款金额")->Text(), QStringLiteral("4"));
        QCOMPARE(RepayState(w), QStringLiteral("open"));
        // In SQLite a null joined with || makes the whole result null; ifnull turns the two fields
        // never written into empty texts, so an untouched visit reads 10||.
        QCOMPARE(f.Stored(3, "欠费 || '|' || ifnull(还款金额,'') || '|' || ifnull(还款时间,'')"),
                 QStringLiteral("10||"));
    });
}

// The visit repaid is the one shown, as read when it was selected: what the hidden boxes hold does not count.
void VisitQueryTest::repaysTheVisitItShows()
{
    VisitFixture f;
    AddThree(f);
    f.answers.Answer(MessageResult::Ok);
    f.Run<VisitQueryWindow>([&](VisitQueryWindow *w) {
        QCOMPARE(w->selectedVisitNumber(), QStringLiteral("3"));
        // The hidden boxes are made to name visit 1 and arrears of 999.00. If the window took
        // either from them, the amount filled in would not be 10.00 or the repayment would land on
        // 张三.
        BoxOf(w, "编辑框门诊号")->SetText(QStringLiteral("1"));
        BoxOf(w, "编辑框欠款")->SetText(QStringLiteral("999.00"));
        QTest::mouseClick(CheckOf(w, "选择框还款"), Qt::LeftButton);
        QCOMPARE(BoxOf(w, "编辑框还款金额")->Text(), QStringLiteral("10.00"));
        BoxOf(w, "编辑框还款金额")->SetText(QStringLiteral("4"));
        QCOMPARE(LabelOf(w, "透明标签欠费")->text(), QStringLiteral("6.00"));
        Click(w, "按钮确定");
    });
    QCOMPARE(f.answers.Texts(), QStringList{QStringLiteral("还款成功！")});
    QCOMPARE(f.Stored(3, "欠费 || '|' || 还款金额"), QStringLiteral("6|4"));
    // Visit 1 keeps its -5 and has no amount repaid, although its number stood in the hidden box
    // when 确定 was pressed.
    QCOMPARE(f.Stored(1, "欠费 || '|' || ifnull(还款金额, '')"), QStringLiteral("-5|"));
}

void VisitQueryTest::deleteVisit()
{
    VisitFixture f;
    AddThree(f);
    VisitRow old = f.Visit(4, QStringLiteral("张小明"));
    old.date = QStringLiteral("2001-05-05");
    f.Add(old);
    f.db.Exec(QStringLiteral("insert into 库存表 (药品ID,商品名,最新库存,累计出库) values ('12','阿莫西林胶囊',28,2)"));
    // The first answer refuses the delete and the second agrees. The attempt on the heading row
    // comes before both and must use up neither, or the later steps would get the wrong answer.
    f.answers.Answer(MessageResult::Cancel).Answer(MessageResult::Ok);
    f.Run<VisitQueryWindow>([&](VisitQueryWindow *w) {
        Grid *list = GridOf(w, "高级表格1");
        Click(w, "按钮显示全部");
        // The heading row deletes nothing and asks nothing.
        list->SetCursor(0);
        Click(w, "按钮删除");
        QCOMPARE(f.answers.Count(), 0);

        // With all four visits listed as 4, 3, 2, 1, row 3 is visit 2, 李四, the one the question
        // must name.
        list->SetCursor(3);
        Click(w, "按钮删除");
        QCOMPARE(f.answers.Count(), 1);
        const QString question = f.answers.Last().text;
        QVERIFY2(question.startsWith(QStringLiteral("确定要删除李四的此次门诊记录吗？")), qPrintable(question));
        QVERIFY(question.contains(QStringLiteral("门诊号：2")));
        QVERIFY(question.contains(VisitFixture::Today()));
        QCOMPARE(f.answers.Last().flags, 33);
        QCOMPARE(f.answers.Last().title, QStringLiteral("警告"));
        // After Cancel the table still holds the four visits, and the cursor stays where it was,
        // so the button can be pressed again for the same visit.
        QCOMPARE(f.db.Count(QStringLiteral("病历资料库")), 4);

        Click(w, "按钮删除");
        QCOMPARE(f.answers.Count(), 2);
        QCOMPARE(f.db.Value("select group_concat(门诊号) from 病历资料库"), QStringLiteral("1,3,4"));
        // Rebuilt in the same mode (the old visit stays listed), the newest shown; the stock keeps what was issued.
        QCOMPARE(list->RowCount(), 4);
        QCOMPARE(list->CellText(3, 1), QStringLiteral("张三"));
        QCOMPARE(list->CellText(1, 0), QStringLiteral("3"));
        QCOMPARE(w->selectedVisitNumber(), QStringLiteral("4"));
        QCOMPARE(f.db.Value("select 最新库存 || '/' || 累计出库 from 库存表"), QStringLiteral("28/2"));
    });
}

void VisitQueryTest::failingDelete()
{
    VisitFixture f;
    AddThree(f);
    // The first answer agrees to the delete, the second closes the message that it failed.
    f.answers.Answer(MessageResult::Ok).Answer(MessageResult::Ok);
    f.Run<VisitQueryWindow>([&](VisitQueryWindow *w) {
        f.db.Exec(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE DELETE ON 病历资料库 BEGIN SELECT RAISE(ABORT,'磁盘只读'); END;"));
        GridOf(w, "高级表格1")->SetCursor(1);
        Click(w, "按钮删除");
        QCOMPARE(f.answers.Count(), 2);
        QVERIFY(f.answers.Last().text.startsWith(QStringLiteral("门诊记录未能删除：")));
        QVERIFY(f.answers.Last().text.contains(QStringLiteral("磁盘只读")));
        QCOMPARE(f.db.Count(QStringLiteral("病历资料库")), 3);
        // The list keeps its heading and three visits, in step with the table, as nothing was
        // removed.
        QCOMPARE(GridOf(w, "高级表格1")->RowCount(), 4);
    });
}

void VisitQueryTest::openers()
{
    // The reception opens the query without the login gate.
    VisitFixture f;
    AddThree(f);
    Session().loggedIn = 0;
    // Each step is set before the action that opens its window: the reception's before Load, the
    // query's before the button is clicked, the sheet's before 病历打印. A step set afterwards would
    // come too late for its window.
    f.runner.ThenAs<ReceptionWindow>([&](ReceptionWindow *reception) {
        f.runner.ThenAs<VisitQueryWindow>([&](VisitQueryWindow *w) {
            QCOMPARE(w->selectedVisitNumber(), QStringLiteral("3"));
            // 病历打印 hands the shown visit and its lines to the sheet.
            f.runner.ThenAs<PrescriptionPrintWindow>([](PrescriptionPrintWindow *sheet) {
                QCOMPARE(sheet->visitNumber(), QStringLiteral("3"));
                // Row 5 of the sheet holds the third drug line, with the specification put in
                // brackets after the name.
                QCOMPARE(GridOf(sheet, "高级表格1")->CellText(5, 1), QStringLiteral("红霉素软膏(10g)"));
            });
            Click(w, "按钮病历打印");
        });
        QTest::mouseClick(FindControl<PictureButton>(reception, QStringLiteral("超级按钮1")), Qt::LeftButton);
    });
    Window::Load<ReceptionWindow>();
    QCOMPARE(f.runner.Opened(), QStringList({"ReceptionWindow", "VisitQueryWindow", "PrescriptionPrintWindow"}));
    // With loggedIn at 0 a login demand would show up as a message here or as a further window in
    // the list above.
    QCOMPARE(f.answers.Count(), 0);
}

void VisitQueryTest::longListAsItsStatement_data()
{
    QTest::addColumn<QString>("role");
    QTest::newRow("doctor") << RoleDoctor;
    QTest::newRow("leader") << RoleLeader;
}

// Thousands of visits: this year's and then all of them are the rows of the statements in their order, as the
// columns show them; the numbers count down from the count, the name column narrows, the summary sums what
// the rows hold, the newest visit is highlighted and shown, and the end of the list scrolls into view.
void VisitQueryTest::longListAsItsStatement()
{
    QFETCH(QString, role);
    VisitFixture f(role);
    // The number has to be well above ListQuery::FirstPageRows, which the check below makes sure
    // of, so that rows beyond the first page are tested too.
    GenerateVisits(f.db, 3000);
    // The order matters twice: field n of this list belongs to grid column n + 1, and the code
    // below reaches the fields by index, 5 and 6 for the two totals, 7 for the arrears and 8 for
    // the visit number.
    const QStringList fields = {"姓名",   "性别",         "年龄", "就诊日期", "临床诊断",
                                "总金额", "医改价总金额", "欠费", "门诊号"};
    const QList<int> columns = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // The statement's rows as the columns show them, and its summary summed here row by row.
    auto expected = [&](const QString &sql, QString *summary) {
        QList<QStringList> rows = StatementRows(f.db.Db(), sql, fields);
        MoneySum fees, reformFees, arrears;
        // The rows are changed in place, so the sums must be taken first: after the conversion the
        // fields hold display texts, and arrears that are not above zero are just a blank.
        for (QStringList &row : rows) {
            fees.Add(ReadStoredMoney(QStringView(row[5])));
            reformFees.Add(ReadStoredMoney(QStringView(row[6])));
            const StoredMoney owed(row[7]);
            arrears.Add(owed.Reading());
            row[3] = ShownDate(row[3]);
            row[5] = ShownMoney(row[5]);
            row[6] = ShownMoney(row[6]);
            row[7] = owed.FormattedAboveZero(QStringLiteral(" "));
        }
        const QString n = QString::number(rows.size());
        *summary = role == RoleLeader ? "共计找到： " + n + " 人次  医疗费总计 " + reformFees.ShortText() + " 元"
                                      : "共计找到： " + n + " 人次  医疗费总计" + fees.ShortText() + "元  合计欠费 " +
                                            arrears.Format() + "元";
        return rows;
    };
    f.Run<VisitQueryWindow>([&](VisitQueryWindow *w) {
        Grid *list = GridOf(w, "高级表格1");
        auto check = [&](const QString &sql) {
            QString summary;
            const QList<QStringList> rows = expected(sql, &summary);
            QVERIFY(rows.size() > ListQuery::FirstPageRows);
            QCOMPARE(list->CursorRow(), 1);
            QCOMPARE(w->selectedVisitNumber(), rows.first()[8]);
            // This is the one check that waits for the window; the comparison of the complete list
            // follows it, not the other way round, so that a list still being filled has time to
            // finish.
            QTRY_COMPARE(LabelOf(w, "透明标签3")->text(), summary);
            QCOMPARE(GridRows(list, columns), rows);
            QCOMPARE(list->CellText(1, 0), QString::number(rows.size()));
            QCOMPARE(list->CellText(rows.size(), 0), QStringLiteral("1"));
            QCOMPARE(list->ColumnWidth(1), 60);
            QCOMPARE(list->Alignment(rows.size(), 5), Align::Left);
            QCOMPARE(list->Alignment(rows.size(), 4), Align::Default);
            QCOMPARE(LastRowShown(list, 9), rows.last()[8]);
        };
        // The dates are taken from the window's own boxes, so the statement covers the same range
        // as the filter the window opened with, whatever the current date is.
        const QString from = FormatDate(FindControl<DateBox>(w, QStringLiteral("日期框1"))->date());
        const QString to = FormatDate(FindControl<DateBox>(w, QStringLiteral("日期框2"))->date());
        // The patterns for name and sex are built from empty texts, as the window opens with
        // nothing typed in them; what limits the list is the date range.
        check("select * from 病历资料库 where 姓名&姓名简码 like" + SqlLikePattern("") + "and 性别 like" +
              SqlLikePattern("") + "and 就诊日期 BETWEEN #" + from + "# and #" + to + "# order by 门诊号 desc");
        Click(w, "按钮显示全部");
        check("select * from 病历资料库  order by 门诊号 desc");
        // The visit without a number comes last.
        QCOMPARE(list->CellText(3000, 9), QString());
    });
}

void VisitQueryTest::layoutHoldsLargeFigures_data()
{
    QTest::addColumn<QString>("role");
    QTest::newRow("doctor") << RoleDoctor;
    QTest::newRow("leader") << RoleLeader;
}

// Seven-figure fees and arrears fit the summary line and the bottom bar, in each state of the repayment.
void VisitQueryTest::layoutHoldsLargeFigures()
{
    QFETCH(QString, role);
    VisitFixture f(role);
    for (int i = 1; i <= 3; ++i) {
        VisitRow v = f.Visit(i, QStringLiteral("欧阳明华"), QStringLiteral("999999.99"));
        v.total = QStringLiteral("2500000.55");
        v.reformTotal = QStringLiteral("2500000.55");
        f.Add(v);
    }
    f.Run<VisitQueryWindow>([&](VisitQueryWindow *w) {
        // 3 x 2500000.55 = 7500001.65. Waiting for this sum makes sure that the layout is measured
        // with the long text in the label and not with an earlier, shorter one.
        QTRY_VERIFY(LabelOf(w, "透明标签3")->text().contains(QStringLiteral("7500001.65")));
        QCOMPARE(LayoutFaults(w), QStringList());
        if (role == RoleLeader)
            return;
        QCOMPARE(LabelOf(w, "透明标签1")->text(), QStringLiteral("2500000.55"));
        QTest::mouseClick(CheckOf(w, "选择框还款"), Qt::LeftButton);
        QCOMPARE(RepayState(w), QStringLiteral("open"));
        // Measured a second time because the open entry adds the amount box, its label and the
        // button to the bottom bar, beside the seven-figure fee.
        QCOMPARE(LayoutFaults(w), QStringList());
    });
}

// A visit that cannot be read shows nothing of the visit shown before: neither its texts and lines nor
// its arrears, which would otherwise be offered for repayment on the visit selected.
void VisitQueryTest::failingReadLeavesNothingOfTheVisitBefore()
{
    VisitFixture f;
    AddThree(f);
    f.answers.Answer(MessageResult::Ok);
    f.Run<VisitQueryWindow>([&](VisitQueryWindow *w) {
        QCOMPARE(RepayState(w), QStringLiteral("offered"));
        // With the table renamed the next read of a visit fails, while the list keeps the rows it
        // already has and the cursor can still move.
        f.db.Exec(QStringLiteral("ALTER TABLE 病历资料库 RENAME TO 病历资料库_gone"));
        GridOf(w, "高级表格1")->SetCursor(2);
        // The name is put back straight after the failed read, before the checks, so that the
        // test's own read of the table at the end finds it.
        f.db.Exec(QStringLiteral("ALTER TABLE 病历资料库_gone RENAME TO 病历资料库"));
        QCOMPARE(f.answers.Count(), 1);
        QVERIFY(f.answers.Last().text.startsWith(QStringLiteral("就诊记录读取失败：")));
        // The selection moves on to visit 2 although it could not be read. That is why the arrears
        // of visit 3 have to go: they would stand beside the wrong number.
        QCOMPARE(w->selectedVisitNumber(), QStringLiteral("2"));
        QCOMPARE(RepayState(w), QStringLiteral("hidden"));
        QVERIFY(!w->selectedArrears());
        QVERIFY(LabelOf(w, "透明标签欠费")->text().isEmpty());
        QVERIFY(LabelOf(w, "透明标签1")->text().isEmpty());
        Grid *detail = GridOf(w, "高级表格2");
        for (int r = 0; r < 6; ++r)
            QVERIFY(detail->CellText(r, 1).isEmpty());
        // Only the texts in column 1 are cleared; the captions in column 0 belong to the panel and
        // stay.
        QVERIFY(!detail->CellText(0, 0).isEmpty());
        // Lines are counted from 1 and the prescription from 0. Qt's value() gives a default entry
        // where there is none, so an emptied prescription and one of blank lines both pass.
        for (int line = 1; line <= 3; ++line)
            QVERIFY(w->ShownPrescription().value(line - 1).drugName.isEmpty());
    });
    QCOMPARE(f.Stored(2, "ifnull(还款金额,'')"), QString());
}

// The class is declared with Q_OBJECT in this .cpp, so the moc output included below is needed for
// its slots to be found and run.
QST_TEST_MAIN(VisitQueryTest)
#include "test_visitquery.moc"
