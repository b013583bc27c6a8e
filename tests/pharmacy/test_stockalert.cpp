// The low-stock alert: which drugs it lists, its layout, the editor in alert mode and the print.

#include "app/mainwindow.h"
#include "pharmacy/lowstockwindow.h"
#include "pharmacy/stockitemwindow.h"
#include "pharmacy/stockwindow.h"
#include "stocktesting.h"
#include "support/answerer.h"
#include "support/printcapture.h"
#include "support/testmain.h"
#include "ui/controls.h"

#include <QLabel>

namespace {

// Both the low-stock window and the stock window name their table 高级表格1, so this lookup serves
// either one. Row 0 of the grid is the heading row and drugs start at row 1.
Grid *ListOf(QWidget *w)
{
    return FindControl<Grid>(w, QStringLiteral("高级表格1"));
}

// Takes a plain literal so that a loop over several box names can hand the same string to QVERIFY2
// as the failure message. The bytes are read as UTF-8, the encoding the control names need.
EditBox *Box(QWidget *w, const char *name)
{
    return FindControl<EditBox>(w, QString::fromUtf8(name));
}

// Looks the control up as QAbstractButton, the common base, so the caller need not know which kind
// of button carries the name.
void Press(QWidget *w, const QString &name)
{
    QTest::mouseClick(FindControl<QAbstractButton>(w, name), Qt::LeftButton);
}

// The count is of drugs, not of grid rows: a grid with only its heading row, RowCount 1, goes with
// Sentence(0).
QString Sentence(int count)
{
    return QStringLiteral("已有 %1 个品种库存不足，请及时补充库存。双击该药的所在行可以修改报警量。").arg(count);
}

} // namespace

// Each test fills its own DatabaseFixture, queues one step per expected window on the ModalRunner,
// and only then loads the first window. A step queued after Load would come too late for the
// window it is meant for.
class TestStockAlert : public QObject
{
    Q_OBJECT

private slots:
    void listsWhatIsBelowItsLevel();
    void emptyList();
    void nameWidthByRowCount_data();
    void nameWidthByRowCount();
    void alertModeEditsTheLevelOnly();
    void editsTheDrugOfTheRowAsListed();
    void raisedInTheStockListShowsNextTime();
    void headingOrEmptyIdOpensNothing();
    void printsTheList();
};

void TestStockAlert::listsWhatIsBelowItsLevel()
{
    DatabaseFixture db;
    Session().institutionName = QStringLiteral("青穗堂社区门诊");
    // The values run id, name, total in, total out, stock, alert level, then the modification time
    // and texts. These four rows mark the limit: 10 against a level of 10 is not listed, 9 against
    // 10 is, an empty level is not, and -3 against 0 is.
    InsertStock(db, {"1", "等于报警量", "100", "90", "10", "10"});
    InsertStock(db, {"2", "少一个", "100", "91", "9", "10", "2014-01-01 08:00:00", "通用", "", "", "中美史克"});
    InsertStock(db, {"3", "未设报警量", "100", "100", "0", ""});
    InsertStock(db, {"4", "负库存", "100", "103", "-3", "0"});
    ModalRunner runner;
    runner.ThenAs<LowStockWindow>([&](LowStockWindow *w) {
        QCOMPARE(w->windowTitle(), QStringLiteral("青穗堂社区门诊缺药登记"));
        Grid *grid = ListOf(w);
        const QStringList headings{"序号", "药品名称", "通用名", "规格", "现有库存", "单位", "生产厂家", "报警量"};
        for (int c = 0; c < headings.size(); ++c)
            QCOMPARE(grid->CellText(0, c), headings[c]);
        // Width 0 hides column 2. Its heading reads 通用名, yet its cell holds the id "2" and not the
        // generic name "通用" that was inserted.
        const QList<int> widths{50, 219, 0, 150, 60, 50, 210, 50};
        for (int c = 0; c < widths.size(); ++c)
            QCOMPARE(grid->ColumnWidth(c), widths[c]);
        // Table order; the hidden column carries the id.
        const QStringList first{"1", "少一个", "2", "10g*12", "9", "盒", "中美史克", "10"};
        // The serial number counts listed rows and is independent of the id: drug 2 is the first
        // one short, so it gets serial 1.
        for (int c = 0; c < first.size(); ++c)
            QCOMPARE(grid->CellText(1, c), first[c]);
        QCOMPARE(ColumnTexts(grid, 1), (QStringList{"少一个", "负库存"}));
        QCOMPARE(grid->CellText(2, 4), QStringLiteral("-3"));
        QCOMPARE(FindControl<QLabel>(w, QStringLiteral("透明标签2"))->text(), Sentence(2));
        for (int c : {0, 4, 5, 7})
            QCOMPARE(grid->Model()->Alignment(1, c), Align::Centre);
        QCOMPARE(grid->Model()->Alignment(1, 1), Align::Default);
        // Headings are centred separately from the cells below; column 6 is not among the centred
        // body columns checked above.
        QCOMPARE(grid->Model()->Alignment(0, 6), Align::Centre);
        QCOMPARE(w->size(), QSize(800, 600));
    });
    Window::Load<LowStockWindow>();
}

void TestStockAlert::emptyList()
{
    DatabaseFixture db;
    // Stock 100 against level 10 leaves nothing to list, so only the heading row remains and the
    // sentence is still shown, with a count of 0.
    InsertStock(db, {"1", "充足", "100", "0", "100", "10"});
    ModalRunner runner;
    runner.ThenAs<LowStockWindow>([&](LowStockWindow *w) {
        QCOMPARE(ListOf(w)->RowCount(), 1);
        QCOMPARE(FindControl<QLabel>(w, QStringLiteral("透明标签2"))->text(), Sentence(0));
    });
    Window::Load<LowStockWindow>();
}

void TestStockAlert::nameWidthByRowCount_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("width");
    // The name column gives up 16 pixels, 219 - 203, when the 21st drug makes the list scroll,
    // which leaves room for the scroll bar beside the other columns.
    QTest::newRow("20 fit") << 20 << 219;
    QTest::newRow("21 scroll") << 21 << 203;
}

void TestStockAlert::nameWidthByRowCount()
{
    QFETCH(int, rows);
    QFETCH(int, width);
    DatabaseFixture db;
    // Stock 5 is below level 6 for every drug inserted, so the number of listed rows equals the
    // number of inserts, plus the heading.
    for (int i = 1; i <= rows; ++i)
        InsertStock(db, {QString::number(i), QStringLiteral("药%1").arg(i), "100", "95", "5", "6"});
    ModalRunner runner;
    runner.ThenAs<LowStockWindow>([&](LowStockWindow *w) {
        QCOMPARE(ListOf(w)->RowCount(), rows + 1);
        QCOMPARE(ListOf(w)->ColumnWidth(1), width);
    });
    Window::Load<LowStockWindow>();
}

void TestStockAlert::alertModeEditsTheLevelOnly()
{
    DatabaseFixture db;
    InsertStock(db, {"1", "阿莫仙", "100", "92", "8", "10"});
    // The stored total out, 7, deliberately disagrees with 100 in and 60 in stock. A derived total
    // of 40 can then be told apart from one merely read back.
    InsertStock(db, {"2", "芬必得", "100", "7", "60", "80", "2014-02-01 08:00:00"});
    // A price kept as text from long ago: locked here, it goes back as it was.
    db.Exec(QStringLiteral("update 库存表 set 处方价 = '约2元' where 药品ID = '2'"));
    MessageAnswerer answerer;
    answerer.Answer(MessageResult::Ok);
    ModalRunner runner;
    runner
        .ThenAs<LowStockWindow>([&](LowStockWindow *w) {
            QCOMPARE(ColumnTexts(ListOf(w), 1), (QStringList{"阿莫仙", "芬必得"}));
            // The editor opens inside this call, and the StockItemWindow step below runs before it
            // returns. The checks that follow therefore see the list after the save.
            DoubleClickRow(ListOf(w), 2);
            QCOMPARE(w->selectedDrugId(), QStringLiteral("2"));
            // The caller kept in the session tells the shared editor which window opened it; here
            // that means alert mode, with its own title and locked boxes.
            QCOMPARE(Session().stockItemCaller, StockItemCaller::LowStock);
            // Rebuilt at once: the drug is no longer short, and the sentence follows.
            QCOMPARE(ColumnTexts(ListOf(w), 1), QStringList{"阿莫仙"});
            QCOMPARE(FindControl<QLabel>(w, QStringLiteral("透明标签2"))->text(), Sentence(1));
            QCOMPARE(ListOf(w)->CellText(0, 1), QStringLiteral("药品名称"));
        })
        .ThenAs<StockItemWindow>([&](StockItemWindow *e) {
            QCOMPARE(e->windowTitle(), QStringLiteral("缺药登记报警量修改"));
            QCOMPARE(e->drugId(), QStringLiteral("2"));
            for (const char *name : {"编辑框现有库存", "编辑框单位", "编辑框处方价", "编辑框医改价"})
                QVERIFY2(Box(e, name)->isReadOnly(), name);
            QVERIFY(!Box(e, "编辑框报警量")->isReadOnly());
            // Not masked: the alert mode shows the reform price to every role.
            QCOMPARE(Box(e, "编辑框医改价")->echoMode(), QLineEdit::Normal);
            QCOMPARE(Box(e, "编辑框累计出库")->Text(), QStringLiteral("40"));
            // The new level equals the stock of 60. Since only stock below the level counts as
            // short, this is the highest level that takes the drug off the list.
            Box(e, "编辑框报警量")->SetText(QStringLiteral("60"));
            Press(e, QStringLiteral("按钮保存修改"));
        });
    Window::Load<LowStockWindow>();
    QCOMPARE(answerer.Texts(), QStringList{QStringLiteral("修改成功!")});
    // All six fields written: the locked ones as loaded, 累计出库 derived, the level as typed.
    QCOMPARE(db.Value(QStringLiteral("select 最新库存 || '/' || 累计出库 || '/' || 处方单位 || '/' || 处方价 || '/' || "
                                     "医改价 || '/' || 报警量 || '/' || 修改时间 from 库存表 where 药品ID = '2'")),
             QStringLiteral("60/40/盒/约2元/2.00/60/2014-02-01 08:00:00"));
}

// The drug edited is the one the row was listed with, and the editor saves the drug it was handed, whatever the
// hidden cell and the id box show meanwhile.
void TestStockAlert::editsTheDrugOfTheRowAsListed()
{
    DatabaseFixture db;
    InsertStock(db, {"1", "阿莫仙", "100", "92", "8", "10"});
    InsertStock(db, {"2", "芬必得", "100", "7", "60", "80"});
    MessageAnswerer answerer;
    answerer.Answer(MessageResult::Ok);
    ModalRunner runner;
    runner
        .ThenAs<LowStockWindow>([&](LowStockWindow *w) {
            // Row 2 now shows the id of drug 1 in its hidden cell. The window must go by the id it
            // kept when it built the list, or the wrong drug would open.
            ListOf(w)->SetCell(2, 2, QStringLiteral("1"));
            DoubleClickRow(ListOf(w), 2);
            QCOMPARE(w->selectedDrugId(), QStringLiteral("2"));
            QCOMPARE(Box(w, "编辑框药品ID")->Text(), QStringLiteral("2"));
        })
        .ThenAs<StockItemWindow>([&](StockItemWindow *e) {
            QCOMPARE(Box(e, "编辑框商品名")->Text(), QStringLiteral("芬必得"));
            Box(e, "编辑框药品ID")->SetText(QStringLiteral("1"));
            Box(e, "编辑框报警量")->SetText(QStringLiteral("50"));
            Press(e, QStringLiteral("按钮保存修改"));
        });
    Window::Load<LowStockWindow>();
    QCOMPARE(answerer.Texts(), QStringList{QStringLiteral("修改成功!")});
    // Drug 1 keeps its level of 10 and drug 2 gets the 50. A save that trusted the id box would
    // have given 1:50 2:80.
    QCOMPARE(db.Value(QStringLiteral("select group_concat(药品ID || ':' || 报警量, ' ') from 库存表")),
             QStringLiteral("1:10 2:50"));
}

void TestStockAlert::raisedInTheStockListShowsNextTime()
{
    DatabaseFixture db;
    LogInAs(RoleDoctor);
    InsertStock(db, {"1", "芬必得", "100", "40", "60", ""});
    MessageAnswerer answerer;
    answerer.Answer(MessageResult::Ok);
    ModalRunner runner;
    // The steps are queued in the order the windows open over all three choices below. The editor
    // comes after StockWindow because it opens from within that window's step.
    runner.ThenAs<LowStockWindow>([&](LowStockWindow *w) { QCOMPARE(ListOf(w)->RowCount(), 1); })
        .ThenAs<StockWindow>([&](StockWindow *w) {
            ListOf(w)->SetCursor(1, 1);
            Press(w, QStringLiteral("按钮修改"));
        })
        .ThenAs<StockItemWindow>([&](StockItemWindow *e) {
            // Stock is 60, so 61 is the lowest whole level that makes the drug short. The next
            // alert window must pick it up from the database.
            Box(e, "编辑框报警量")->SetText(QStringLiteral("61"));
            Press(e, QStringLiteral("按钮保存修改"));
        })
        .ThenAs<LowStockWindow>([&](LowStockWindow *w) {
            QCOMPARE(ColumnTexts(ListOf(w), 1), QStringList{"芬必得"});
            QCOMPARE(ListOf(w)->CellText(1, 7), QStringLiteral("61"));
        });
    // Through the main window's toolbar button and menu item, as the user reaches them.
    MainWindow main;
    // Tries the name as a toolbar button first and falls back to a menu action, so one helper
    // covers both ways in.
    auto choose = [&](const QString &name) {
        if (auto *button = main.findChild<PictureButton *>(name))
            QTest::mouseClick(button, Qt::LeftButton);
        else
            main.findChild<QAction *>(name)->trigger();
    };
    choose(QStringLiteral("超级按钮缺药报警"));
    choose(QStringLiteral("药品库存统计"));
    choose(QStringLiteral("超级按钮缺药报警"));
    QCOMPARE(runner.Opened(), (QStringList{"LowStockWindow", "StockWindow", "StockItemWindow", "LowStockWindow"}));
}

void TestStockAlert::headingOrEmptyIdOpensNothing()
{
    DatabaseFixture db;
    InsertStock(db, {"1", "芬必得", "100", "95", "5", "10"});
    // Short like the first drug, so it is listed as row 2, but it has no id to open an editor
    // with.
    InsertStock(db, {"", "无编号", "100", "95", "5", "10"});
    ModalRunner runner;
    runner.ThenAs<LowStockWindow>([&](LowStockWindow *w) {
        DoubleClickHeading(ListOf(w));
        QVERIFY(w->selectedDrugId().isEmpty());
        DoubleClickRow(ListOf(w), 2);
        QVERIFY(w->selectedDrugId().isEmpty());
    });
    Window::Load<LowStockWindow>();
    QCOMPARE(runner.Opened(), QStringList{"LowStockWindow"});
    // The caller stays unset when nothing opens, so no later editor can take a stale mode from it.
    QVERIFY(!Session().stockItemCaller);
}

void TestStockAlert::printsTheList()
{
    DatabaseFixture db;
    InsertStock(db, {"1", "芬必得", "100", "95", "5", "10", "2014-01-01 08:00:00", "布洛芬", "", "", "中美史克"});
    PrintCapture capture;
    ModalRunner runner;
    runner.ThenAs<LowStockWindow>([&](LowStockWindow *w) { Press(w, QStringLiteral("超级按钮3")); });
    Window::Load<LowStockWindow>();
    QCOMPARE(capture.Printed(), 1);
    QCOMPARE(capture.Names(), QStringList({"缺药登记"}));
    const QString text = capture.LastText();
    for (const QString &shown :
         {QStringLiteral("药品名称"), QStringLiteral("芬必得"), QStringLiteral("中美史克"), QStringLiteral("报警量")})
        QVERIFY2(text.contains(shown), qPrintable(shown + QStringLiteral(" missing in:\n") + text));
    // Hidden columns stay off the paper: 通用名 heads the zero-width id column, so finding it in the
    // print would mean the ids were printed too.
    QVERIFY(!text.contains(QStringLiteral("通用名")));
}

// The moc output is included below because a Q_OBJECT class defined in a .cpp file needs its
// meta-object code in the same translation unit.
QST_TEST_MAIN(TestStockAlert)
#include "test_stockalert.moc"
