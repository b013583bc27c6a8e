// Entering a stock-in receipt: the picker, loading a drug, the live figures, adding and deleting lines.

#include "pharmacy/dictionarydrugpickerwindow.h"
#include "pharmacy/drugdictionarywindow.h"
#include "pharmacy/stockinlinewindow.h"
#include "pharmacy/stockinwindow.h"
#include "pharmacytesting.h"
#include "session/helpwindow.h"
#include "session/session.h"
#include "support/answerer.h"
#include "support/printcapture.h"
#include "support/testmain.h"
#include "text/text.h"
#include "ui/controls.h"
#include "ui/grid.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>

namespace {

// A control that is not found gives the text <missing> instead of a null dereference, so a
// misspelt name shows up as a readable QCOMPARE failure.
QString Box(QWidget *w, const QString &name)
{
    EditBox *box = FindControl<EditBox>(w, name);
    return box ? box->Text() : QStringLiteral("<missing>");
}

// Setting the text from code drives the live figures just as typing does; liveFigures relies on
// this for 合计, 医改价 and 最新库存.
void SetBox(QWidget *w, const QString &name, const QString &text)
{
    FindControl<EditBox>(w, name)->SetText(text);
}

// A real mouse click rather than a direct call of the handler, so focus moves to the button as it
// would for a user. findNeedsASupplier depends on that.
void Click(QWidget *w, const QString &name)
{
    QTest::mouseClick(FindControl<QPushButton>(w, name), Qt::LeftButton);
}

// Collects column 1, the trade names, from row 1 on, because row 0 holds the headings. A picker
// without matches gives an empty list.
QStringList PickerNames(DictionaryDrugPickerWindow *p)
{
    QStringList names;
    for (int r = 1; r < p->DrugList()->RowCount(); ++r)
        names << p->DrugList()->CellText(r, 1);
    return names;
}

} // namespace

// Each test arranges the same dictionary, then queues its window steps on a ModalRunner before
// loading the receipt window. Steps for windows opened from the receipt run nested inside the
// receipt's own step, so the lines after a click already see the result of the inner window.
class TestStockIn : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row. The selected receipt row and
    // the caller of the line editor live in the session, so without the reset one test could see
    // what another one chose.
    void init();

    void opensEmpty();
    void findNeedsASupplier();
    void pickerSearch_data();
    void pickerSearch();
    void pickerEnterPicksTheFirstDrugAndLoadsIt();
    void pickerDoubleClickAndNothingToPick();
    void loadingANeverStockedDrug();
    void unreadableDrugIsNotLoadedHalfway();
    void liveFigures();
    void addRefusals();
    void addRefusesPricesThatCannotBeRight_data();
    void addRefusesPricesThatCannotBeRight();
    void addWritesTheLine();
    void deleteRenumbersAndTotals();
    void modifyNeedsASelectedLine();
    void printOnlyWithLines();
    void dictionaryAndHelpOpen();

private:
    // Ids of the three drugs, filled anew by Arrange in each test from what AddDrug returns. Tests
    // compare against these and do not assume a particular id.
    QString m_fenbid, m_junbizhi, m_xianfeng;
};

void TestStockIn::init()
{
    ResetSession();
}

// Arranges three dictionary drugs and two suppliers in the fixture.
static void Arrange(DatabaseFixture &db, QString *fenbid, QString *junbizhi, QString *xianfeng)
{
    *fenbid = AddDrug(db, {QStringLiteral("芬必得"), QStringLiteral("布洛芬缓释胶囊"), QStringLiteral("FBD"),
                           QStringLiteral("BLFHSJN"), QStringLiteral("0.3g*20"), QStringLiteral("盒"),
                           QStringLiteral("胶囊"), QStringLiteral("中美史克"), QStringLiteral("国药准字H10900089")});
    *junbizhi = AddDrug(db, {QStringLiteral("菌必治"), QStringLiteral("头孢曲松钠"), QStringLiteral("JBZ"),
                             QStringLiteral("TBQSN"), QStringLiteral("1g"), QStringLiteral("支"),
                             QStringLiteral("粉针"), QStringLiteral("罗氏"), QStringLiteral("H20")});
    *xianfeng = AddDrug(
        db, {QStringLiteral("先锋's霉素"), QStringLiteral("头孢唑林"), QStringLiteral("XFMS"), QStringLiteral("TBZL")});
    // Two suppliers make it possible to change the header between lines, as addWritesTheLine does,
    // and opensEmpty counts on exactly these two.
    AddSupplier(db, QStringLiteral("国药控股"));
    AddSupplier(db, QStringLiteral("九州通"));
}

void TestStockIn::opensEmpty()
{
    DatabaseFixture db;
    Arrange(db, &m_fenbid, &m_junbizhi, &m_xianfeng);
    // Has to be set before the window is loaded, since the title is checked as soon as the window
    // is open.
    Session().institutionName = QStringLiteral("青穗堂社区门诊");
    ModalRunner runner;
    runner.ThenAs<StockInWindow>([&](StockInWindow *w) {
        QCOMPARE(w->windowTitle(), QStringLiteral("青穗堂社区门诊业务管理系统"));
        QCOMPARE(w->BorderStyle(), WindowBorder::Fixed);
        QCOMPARE(w->SupplierCombo()->count(), 2);
        // No supplier is chosen in advance. Finding a drug and adding a line both refuse until one
        // is, so a default selection here would defeat those checks.
        QCOMPARE(w->SupplierCombo()->SelectedIndex(), -1);
        // The id and trade name boxes open with a fixed text, not empty, while the price box is
        // empty. Code that asks whether a drug is loaded cannot go by an empty id box.
        QCOMPARE(Box(w, QStringLiteral("编辑框ID")), QStringLiteral("555"));
        QCOMPARE(Box(w, QStringLiteral("编辑框商品名")), QStringLiteral("555"));
        QCOMPARE(Box(w, QStringLiteral("编辑框单价")), QString());
        // This hidden box follows the grid's row count with the heading included: one receipt line
        // reads 2, as addWritesTheLine shows.
        QVERIFY(!FindControl<EditBox>(w, QStringLiteral("编辑框行数"))->isVisible());
        QCOMPARE(QApplication::focusWidget(), w->DrugNameBox());

        Grid *grid = w->ReceiptGrid();
        // The other tests address cells by these column positions, such as 10 for the unit price,
        // 18 for the supplier and 22 for the amount. Inserting a column means changing them as
        // well.
        QCOMPARE(grid->ColumnCount(), 23);
        QCOMPARE(grid->RowCount(), 1);
        const QStringList headings{
            QStringLiteral("序号"),     QStringLiteral("药品ID"),     QStringLiteral("商品名"),
            QStringLiteral("通用名"),   QStringLiteral("商品名简码"), QStringLiteral("通用名简码"),
            QStringLiteral("规格"),     QStringLiteral("剂型"),       QStringLiteral("生产厂家"),
            QStringLiteral("批准文号"), QStringLiteral("单价"),       QStringLiteral("数量"),
            QStringLiteral("单位"),     QStringLiteral("处方价"),     QStringLiteral("医改价"),
            QStringLiteral("批号"),     QStringLiteral("有效期"),     QStringLiteral("票据日期"),
            QStringLiteral("供货单位"), QStringLiteral("入库日期"),   QStringLiteral("票据号码"),
            QStringLiteral("库存量"),   QStringLiteral("合计金额")};
        // A width of 0 hides a column but it still carries data: id, generic name, initials,
        // approval number, invoice date and number, supplier and stock are all written to the
        // line. The print leaves these columns out.
        const QList<int> widths{40, 0, 153, 0, 0, 0, 100, 50, 140, 0, 50, 50, 40, 50, 50, 70, 80, 0, 0, 80, 0, 0, 60};
        for (int c = 0; c < 23; ++c) {
            QCOMPARE(grid->CellText(0, c), headings[c]);
            QCOMPARE(grid->ColumnWidth(c), widths[c]);
        }
    });
    Window::Load<StockInWindow>();
}

void TestStockIn::findNeedsASupplier()
{
    DatabaseFixture db;
    Arrange(db, &m_fenbid, &m_junbizhi, &m_xianfeng);
    MessageAnswerer answerer;
    answerer.Answer(MessageResult::Ok);
    ModalRunner runner;
    runner.ThenAs<StockInWindow>([&](StockInWindow *w) {
        // Focus starts in the name box, so finding it on the button afterwards shows that the
        // click moved it and that the refusal did not move it on.
        w->DrugNameBox()->setFocus();
        Click(w, QStringLiteral("按钮查找"));
        // A click refused for want of a supplier leaves the focus where it was.
        QCOMPARE(QApplication::focusWidget(), FindControl<QWidget>(w, QStringLiteral("按钮查找")));
    });
    Window::Load<StockInWindow>();
    QCOMPARE(answerer.Texts(), QStringList{QStringLiteral("请先选择供货单位")});
    QCOMPARE(answerer.Last().flags, 48);
    QCOMPARE(answerer.Last().title, QStringLiteral(" 温馨提示"));
    // The refusal comes before the picker is created, so the receipt window is the only one
    // opened.
    QCOMPARE(runner.Opened(), QStringList{QStringLiteral("StockInWindow")});
}

void TestStockIn::pickerSearch_data()
{
    QTest::addColumn<QString>("words");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("empty: the whole dictionary in table order")
        << QString() << QStringList{QStringLiteral("芬必得"), QStringLiteral("菌必治"), QStringLiteral("先锋's霉素")};
    // TBQ occurs in TBQSN, the initials of 头孢曲松钠, but not in TBZL, so the search covers the
    // generic initials and tells the two 头孢 drugs apart.
    QTest::newRow("generic initials") << QStringLiteral("TBQ") << QStringList{QStringLiteral("菌必治")};
    // A blank stands for any gap: 头孢 and then 林 fit 头孢唑林. The other 头孢 drug, 头孢曲松钠, has no 林 and
    // drops out.
    QTest::newRow("two words in order") << QStringLiteral("头孢 林") << QStringList{QStringLiteral("先锋's霉素")};
    // One word may run over the border between two fields: 唑林 ends the generic name and XF starts
    // the trade name initials XFMS. The search therefore works on the joined fields, and their
    // order matters.
    QTest::newRow("across name and initials") << QStringLiteral("唑林XF") << QStringList{QStringLiteral("先锋's霉素")};
    // The quote is part of the drug's name and must reach the query as data; unescaped it would
    // end the SQL string early.
    QTest::newRow("apostrophe") << QStringLiteral("'s霉") << QStringList{QStringLiteral("先锋's霉素")};
    QTest::newRow("no match") << QStringLiteral("阿司匹林") << QStringList{};
}

void TestStockIn::pickerSearch()
{
    QFETCH(QString, words);
    QFETCH(QStringList, found);
    DatabaseFixture db;
    Arrange(db, &m_fenbid, &m_junbizhi, &m_xianfeng);
    ModalRunner runner;
    runner
        .ThenAs<StockInWindow>([&](StockInWindow *w) {
            // The supplier comes first, because 按钮查找 opens no picker without one.
            ChooseSupplier(w, QStringLiteral("九州通"));
            w->DrugNameBox()->SetText(words);
            Click(w, QStringLiteral("按钮查找"));
        })
        .ThenAs<DictionaryDrugPickerWindow>([&](DictionaryDrugPickerWindow *p) {
            QCOMPARE(p->windowTitle(), QStringLiteral("选择需要入库的药品（双击或回车）"));
            QCOMPARE(PickerNames(p), found);
            // Serial numbers run from 1 without gaps over the drugs found, whatever their ids are.
            for (int r = 1; r <= found.size(); ++r)
                QCOMPARE(p->DrugList()->CellText(r, 0), QString::number(r));
            // Column 7 holds the drug's id and is hidden by its zero width.
            QCOMPARE(p->DrugList()->ColumnWidth(7), 0);
        });
    Window::Load<StockInWindow>();
}

void TestStockIn::pickerEnterPicksTheFirstDrugAndLoadsIt()
{
    DatabaseFixture db;
    Arrange(db, &m_fenbid, &m_junbizhi, &m_xianfeng);
    // Two earlier stock-in lines: the last one in table order proposes quantity, price and unit.
    db.Exec(QStringLiteral("insert into 药品入库 (药品ID, 采购数量, 采购单价, 单位) values (%1, '10', '3.00', '板')")
                .arg(m_fenbid));
    // Inserted second, so this line wins over the one for 10 at 3.00 in 板. The values differ in
    // all three fields to show that none is taken from the older line.
    db.Exec(QStringLiteral("insert into 药品入库 (药品ID, 采购数量, 采购单价, 单位) values (%1, '6', '2.50', '盒')")
                .arg(m_fenbid));
    // Supplies the stock of 4 and the prescription price of 5.00. These two come from the stock
    // table, while quantity, unit price and unit come from the earlier stock-in lines.
    AddStockRow(db, m_fenbid, QStringLiteral("芬必得"), QStringLiteral("4"), QStringLiteral("16"),
                QStringLiteral("5.00"));

    ModalRunner runner;
    runner
        .ThenAs<StockInWindow>([&](StockInWindow *w) {
            ChooseSupplier(w, QStringLiteral("国药控股"));
            // The click returns only after the picker step below has run and closed the picker, so
            // the checks that follow look at the loaded drug.
            Click(w, QStringLiteral("按钮查找"));
            QCOMPARE(Box(w, QStringLiteral("编辑框ID")), m_fenbid);
            QCOMPARE(Box(w, QStringLiteral("编辑框商品名")), QStringLiteral("芬必得"));
            QCOMPARE(Box(w, QStringLiteral("编辑框通用名")), QStringLiteral("布洛芬缓释胶囊"));
            QCOMPARE(Box(w, QStringLiteral("编辑框商品名简码")), QStringLiteral("FBD"));
            QCOMPARE(Box(w, QStringLiteral("编辑框通用名简码")), QStringLiteral("BLFHSJN"));
            QCOMPARE(Box(w, QStringLiteral("编辑框批准文号")), QStringLiteral("国药准字H10900089"));
            QCOMPARE(Box(w, QStringLiteral("编辑框规格")), QStringLiteral("0.3g*20"));
            QCOMPARE(Box(w, QStringLiteral("编辑框生产厂家")), QStringLiteral("中美史克"));
            QCOMPARE(Box(w, QStringLiteral("编辑框剂型")), QStringLiteral("胶囊"));
            QCOMPARE(FindControl<QLabel>(w, QStringLiteral("药品信息"))->text(),
                     QStringLiteral("芬必得/0.3g*20/中美史克"));
            QCOMPARE(Box(w, QStringLiteral("编辑框数量")), QStringLiteral("6"));
            QCOMPARE(Box(w, QStringLiteral("编辑框单价")), QStringLiteral("2.50"));
            QCOMPARE(Box(w, QStringLiteral("编辑框单位")), QStringLiteral("盒"));
            // No reform price was stored with the earlier line: the box takes over the unit price
            // as soon as that is filled in.
            QCOMPARE(Box(w, QStringLiteral("编辑框医改价")), QStringLiteral("2.50"));
            // 6 times 2.50. The box drops trailing zeros and shows 15, whereas the grid writes its
            // amounts with two decimals.
            QCOMPARE(Box(w, QStringLiteral("编辑框合计")), QStringLiteral("15"));
            QCOMPARE(Box(w, QStringLiteral("编辑框库存")), QStringLiteral("4"));
            QCOMPARE(Box(w, QStringLiteral("编辑框处方价")), QStringLiteral("5.00"));
            // The stock after this receipt: 4 on hand plus the proposed 6.
            QCOMPARE(Box(w, QStringLiteral("编辑框最新库存")), QStringLiteral("10"));
            // Loading a drug puts the focus on the unit price, ready for the user to check or
            // overtype the proposal.
            QCOMPARE(QApplication::focusWidget(), FindControl<QWidget>(w, QStringLiteral("编辑框单价")));
        })
        .ThenAs<DictionaryDrugPickerWindow>([&](DictionaryDrugPickerWindow *p) {
            // The cursor starts on the first drug and not on the heading, so Enter works at once
            // without an arrow key.
            QCOMPARE(p->DrugList()->CursorRow(), 1);
            // The key goes to the view that shows the body rows, since that is the widget holding
            // the keyboard focus inside the grid.
            QTest::keyClick(p->DrugList()->BodyView(), Qt::Key_Return);
            QVERIFY(!p->isVisible());
        });
    Window::Load<StockInWindow>();
}

void TestStockIn::pickerDoubleClickAndNothingToPick()
{
    DatabaseFixture db;
    Arrange(db, &m_fenbid, &m_junbizhi, &m_xianfeng);
    ModalRunner runner;
    runner
        .ThenAs<StockInWindow>([&](StockInWindow *w) {
            ChooseSupplier(w, QStringLiteral("国药控股"));
            // Opens the first of the two pickers queued below; the second search opens the other.
            // Both steps belong to this one receipt window.
            Click(w, QStringLiteral("按钮查找"));
            QCOMPARE(Box(w, QStringLiteral("编辑框ID")), m_junbizhi);
            QCOMPARE(Box(w, QStringLiteral("编辑框商品名")), QStringLiteral("菌必治"));
            // Nothing matches: Enter picks nothing and the line boxes stay as they were.
            w->DrugNameBox()->SetText(QStringLiteral("阿司匹林"));
            // The picker opens even though nothing matches. Leaving it without a pick must not
            // clear or reload the drug already in the boxes.
            Click(w, QStringLiteral("按钮查找"));
            QCOMPARE(Box(w, QStringLiteral("编辑框ID")), m_junbizhi);
            QCOMPARE(Box(w, QStringLiteral("编辑框商品名")), QStringLiteral("菌必治"));
        })
        .ThenAs<DictionaryDrugPickerWindow>([&](DictionaryDrugPickerWindow *p) {
            // Enter on the heading row picks nothing.
            p->DrugList()->SetCursor(0, 0);
            // 13 is the key code of Return. The handler is called directly, with the cursor placed
            // on row 0 just before, to reach the heading case.
            p->OnDrugListKeyPressed(13);
            QVERIFY(p->isVisible());
            // The drug picked is the one listed in the row, whatever its hidden key cell says.
            p->DrugList()->SetCell(2, 7, m_fenbid);
            p->DrugList()->SetCursor(2, 1);
            // Row 2 is 菌必治, while its key cell was just overwritten with the id of 芬必得. The
            // receipt step expects 菌必治, so the picker must keep the ids of its rows itself.
            p->OnDrugListDoubleClicked();
            QVERIFY(!p->isVisible());
        })
        .ThenAs<DictionaryDrugPickerWindow>([&](DictionaryDrugPickerWindow *p) {
            // Only the heading row is there, so Enter has no drug to return and the picker stays
            // open.
            QCOMPARE(p->DrugList()->RowCount(), 1);
            QTest::keyClick(p->DrugList()->BodyView(), Qt::Key_Return);
            QVERIFY(p->isVisible());
        });
    Window::Load<StockInWindow>();
}

void TestStockIn::loadingANeverStockedDrug()
{
    DatabaseFixture db;
    Arrange(db, &m_fenbid, &m_junbizhi, &m_xianfeng);
    // Only 芬必得 has a stock row. 菌必治 has neither stock nor earlier stock-in lines, which is the
    // case this test is about.
    AddStockRow(db, m_fenbid, QStringLiteral("芬必得"), QStringLiteral("4"), QStringLiteral("4"));
    ModalRunner runner;
    runner.ThenAs<StockInWindow>([&](StockInWindow *w) {
        // Loads a drug directly, without the picker, and needs no supplier chosen first.
        w->SetSelectedDrugId(m_fenbid);
        QCOMPARE(Box(w, QStringLiteral("编辑框库存")), QStringLiteral("4"));
        SetBox(w, QStringLiteral("编辑框数量"), QStringLiteral("3"));
        SetBox(w, QStringLiteral("编辑框单价"), QStringLiteral("1.5"));
        SetBox(w, QStringLiteral("编辑框单位"), QStringLiteral("盒"));
        // Never stocked in: quantity, price and unit keep their text; stock and price come back empty.
        w->SetSelectedDrugId(m_junbizhi);
        QCOMPARE(Box(w, QStringLiteral("编辑框商品名")), QStringLiteral("菌必治"));
        QCOMPARE(Box(w, QStringLiteral("编辑框数量")), QStringLiteral("3"));
        QCOMPARE(Box(w, QStringLiteral("编辑框单价")), QStringLiteral("1.5"));
        QCOMPARE(Box(w, QStringLiteral("编辑框单位")), QStringLiteral("盒"));
        // Must not keep the 4 of the drug loaded before, or the new stock figure would be worked
        // out from another drug's stock.
        QCOMPARE(Box(w, QStringLiteral("编辑框库存")), QString());
        QCOMPARE(Box(w, QStringLiteral("编辑框处方价")), QString());
        // An empty stock counts as 0, so the quantity of 3 left in its box gives a new stock of 3.
        QCOMPARE(Box(w, QStringLiteral("编辑框最新库存")), QStringLiteral("3"));
    });
    Window::Load<StockInWindow>();
}

void TestStockIn::unreadableDrugIsNotLoadedHalfway()
{
    DatabaseFixture db;
    Arrange(db, &m_fenbid, &m_junbizhi, &m_xianfeng);
    AddStockRow(db, m_fenbid, QStringLiteral("芬必得"), QStringLiteral("4"), QStringLiteral("4"));
    MessageAnswerer answerer;
    // Two answers for two messages: the failed read, then the refusal to add the line that is left
    // incomplete by it.
    answerer.Answer(MessageResult::Ok).Answer(MessageResult::Ok);
    ModalRunner runner;
    runner.ThenAs<StockInWindow>([&](StockInWindow *w) {
        ChooseSupplier(w, QStringLiteral("国药控股"));
        // Another drug is loaded first, so the boxes are full when the read fails. This way the
        // test can tell clearing them from simply never filling them.
        w->SetSelectedDrugId(m_junbizhi);
        QCOMPARE(Box(w, QStringLiteral("编辑框商品名")), QStringLiteral("菌必治"));
        // The stock-in lines cannot be read: the drug is not taken with its names and no stock.
        db.Exec(QStringLiteral("alter table 药品入库 rename to 药品入库旧"));
        // AddLine chooses the drug, types the line and presses add. Choosing fails on the renamed
        // table, typing still works, and adding is then refused because the drug's boxes are
        // empty.
        AddLine(w, m_fenbid, {QStringLiteral("5")});
        QCOMPARE(answerer.Count(), 2);
        // Only the fixed beginning of the message is compared, because what follows it describes
        // the database error.
        QVERIFY2(answerer.Messages()[0].text.startsWith(QStringLiteral("药品资料读取失败：")),
                 qPrintable(answerer.Messages()[0].text));
        QCOMPARE(answerer.Messages()[1].text, QStringLiteral("入库信息不完善，请检查"));
        QCOMPARE(w->ReceiptGrid()->RowCount(), 1);
        // Empty boxes rule out both halves of a mixed state: the old drug 菌必治 staying in place,
        // and the new one showing up with its names but without its stock.
        for (const char *box : {"编辑框ID", "编辑框商品名", "编辑框规格", "编辑框库存"})
            QCOMPARE(Box(w, QString::fromUtf8(box)), QString());
        QCOMPARE(Box(w, QStringLiteral("编辑框批号")), QStringLiteral("B001")); // what was typed stays
        // Readable again: choosing the drug loads it.
        db.Exec(QStringLiteral("alter table 药品入库旧 rename to 药品入库"));
        // The failed attempt leaves no lasting mark: choosing the same drug again runs the whole
        // load and fills in names and stock.
        w->SetSelectedDrugId(m_fenbid);
        QCOMPARE(Box(w, QStringLiteral("编辑框商品名")), QStringLiteral("芬必得"));
        QCOMPARE(Box(w, QStringLiteral("编辑框库存")), QStringLiteral("4"));
    });
    Window::Load<StockInWindow>();
}

void TestStockIn::liveFigures()
{
    DatabaseFixture db;
    Arrange(db, &m_fenbid, &m_junbizhi, &m_xianfeng);
    AddStockRow(db, m_fenbid, QStringLiteral("芬必得"), QStringLiteral("4"), QStringLiteral("4"));
    ModalRunner runner;
    runner.ThenAs<StockInWindow>([&](StockInWindow *w) {
        w->SetSelectedDrugId(m_fenbid);
        // With the quantity still empty the new stock equals the current one: 4 plus nothing.
        QCOMPARE(Box(w, QStringLiteral("编辑框最新库存")), QStringLiteral("4"));
        SetBox(w, QStringLiteral("编辑框单价"), QStringLiteral("2.5"));
        // A price without a quantity makes an amount of 0, not an empty box. The reform price
        // copies the price at this point already.
        QCOMPARE(Box(w, QStringLiteral("编辑框合计")), QStringLiteral("0"));
        QCOMPARE(Box(w, QStringLiteral("编辑框医改价")), QStringLiteral("2.5"));
        SetBox(w, QStringLiteral("编辑框数量"), QStringLiteral("3"));
        // 3 times 2.5, with the new stock going to 4 + 3 = 7 on the same change.
        QCOMPARE(Box(w, QStringLiteral("编辑框合计")), QStringLiteral("7.5"));
        QCOMPARE(Box(w, QStringLiteral("编辑框最新库存")), QStringLiteral("7"));
        // The reform price may be overwritten, and follows the price again when the price changes.
        SetBox(w, QStringLiteral("编辑框医改价"), QStringLiteral("2.2"));
        QCOMPARE(Box(w, QStringLiteral("编辑框医改价")), QStringLiteral("2.2"));
        // Typed as a key, this appends to the 2.5 already there and gives 2.51. The change
        // overwrites the 2.2 that was entered by hand in the reform price.
        QTest::keyClicks(FindControl<EditBox>(w, QStringLiteral("编辑框单价")), QStringLiteral("1"));
        QCOMPARE(Box(w, QStringLiteral("编辑框单价")), QStringLiteral("2.51"));
        QCOMPARE(Box(w, QStringLiteral("编辑框医改价")), QStringLiteral("2.51"));
        QCOMPARE(Box(w, QStringLiteral("编辑框合计")), QStringLiteral("7.53"));
        // The boxes refuse what their input mode does not take.
        QTest::keyClicks(FindControl<EditBox>(w, QStringLiteral("编辑框数量")), QStringLiteral("x.-"));
        // The quantity takes digits only: the letter, the point and the minus sign are all
        // dropped, so a quantity can be neither negative nor a fraction.
        QCOMPARE(Box(w, QStringLiteral("编辑框数量")), QStringLiteral("3"));
        // An amount is whole cents: a price of three decimals times 3 is 0.375, which comes to 0.38.
        SetBox(w, QStringLiteral("编辑框单价"), QStringLiteral("0.125"));
        QCOMPARE(Box(w, QStringLiteral("编辑框合计")), QStringLiteral("0.38"));
    });
    Window::Load<StockInWindow>();
}

void TestStockIn::addRefusals()
{
    DatabaseFixture db;
    Arrange(db, &m_fenbid, &m_junbizhi, &m_xianfeng);
    MessageAnswerer answerer;
    // One answer for each refusal in the test: no supplier, no batch number, and no drug chosen
    // again after an add.
    answerer.Answer(MessageResult::Ok).Answer(MessageResult::Ok).Answer(MessageResult::Ok);
    ModalRunner runner;
    runner.ThenAs<StockInWindow>([&](StockInWindow *w) {
        // No supplier is chosen yet. This check comes first and has a message of its own,
        // different from the one of the find button.
        AddLine(w, m_fenbid, {QStringLiteral("5")});
        ChooseSupplier(w, QStringLiteral("国药控股"));
        // The last two values are the reform price and the batch number. An empty reform price
        // just keeps the proposed one, so it is the missing batch number that makes the line
        // incomplete.
        AddLine(w, m_fenbid,
                {QStringLiteral("5"), QStringLiteral("2.5"), QStringLiteral("盒"), QStringLiteral("4"), QString(),
                 QString()});
        QCOMPARE(w->ReceiptGrid()->RowCount(), 1);
        // A refused line stays in the boxes, so the user only has to fill in what is missing.
        QCOMPARE(Box(w, QStringLiteral("编辑框数量")), QStringLiteral("5"));

        // After an add the drug's boxes are empty: a line typed again needs the drug chosen again, or it would
        // go in without its names.
        AddLine(w, m_fenbid, {QStringLiteral("5")});
        QCOMPARE(w->ReceiptGrid()->RowCount(), 2);
        // The id outlives the add while the names are cleared. A check on the id alone would let
        // the next line through without a name.
        QCOMPARE(Box(w, QStringLiteral("编辑框ID")), m_fenbid);
        // EnterLine types the figures without choosing a drug, unlike AddLine. The grid must stay
        // at two rows.
        EnterLine(w, {QStringLiteral("6")});
        QCOMPARE(w->ReceiptGrid()->RowCount(), 2);
        AddLine(w, m_fenbid, {QStringLiteral("6")});
        QCOMPARE(w->ReceiptGrid()->RowCount(), 3);
        QCOMPARE(w->ReceiptGrid()->CellText(2, 2), QStringLiteral("芬必得"));
    });
    Window::Load<StockInWindow>();
    QCOMPARE(answerer.Texts(), (QStringList{QStringLiteral("请选择供货商！"), QStringLiteral("入库信息不完善，请检查"),
                                            QStringLiteral("入库信息不完善，请检查")}));
    QCOMPARE(answerer.Messages()[0].title, QStringLiteral("提示"));
    QCOMPARE(answerer.Messages()[1].title, QStringLiteral("提示！"));
    QCOMPARE(answerer.Messages()[1].flags, 48);
}

void TestStockIn::addRefusesPricesThatCannotBeRight_data()
{
    QTest::addColumn<QString>("unitPrice");
    QTest::addColumn<QString>("prescriptionPrice");
    QTest::addColumn<QString>("reformPrice"); // empty: as the price box proposed it
    QTest::addColumn<QString>("message");     // empty: the line is added
    QTest::newRow("negative unit price") << "-5"
                                         << "4.00" << QString() << "单价不能为负数，请更正。";
    QTest::newRow("negative prescription price") << "2.5"
                                                 << "-5" << QString() << "处方价不能为负数，请更正。";
    QTest::newRow("negative reform price") << "2.5"
                                           << "4.00"
                                           << "-0.5"
                                           << "医改价不能为负数，请更正。";
    // The price box lets a single point through while typing, since it may be the start of a
    // number, so adding has to check that the text really is one.
    QTest::newRow("a point alone") << "."
                                   << "4.00" << QString() << "单价必须是数字，请更正。";
    // Zero is the limit: it is accepted for the unit price and the prescription price, and only
    // values below it are refused.
    QTest::newRow("zero prices") << "0"
                                 << "0" << QString() << QString();
}

void TestStockIn::addRefusesPricesThatCannotBeRight()
{
    QFETCH(QString, unitPrice);
    QFETCH(QString, prescriptionPrice);
    QFETCH(QString, reformPrice);
    QFETCH(QString, message);
    DatabaseFixture db;
    Arrange(db, &m_fenbid, &m_junbizhi, &m_xianfeng);
    MessageAnswerer answerer;
    // An answer is queued only where a message is expected, and the count at the end confirms that
    // the zero-price row raised none.
    if (!message.isEmpty())
        answerer.Answer(MessageResult::Ok);
    ModalRunner runner;
    runner.ThenAs<StockInWindow>([&](StockInWindow *w) {
        ChooseSupplier(w, QStringLiteral("国药控股"));
        AddLine(w, m_fenbid,
                {QStringLiteral("5"), unitPrice, QStringLiteral("盒"), prescriptionPrice, reformPrice,
                 QStringLiteral("B001"), QStringLiteral("20160131")});
        if (message.isEmpty()) {
            QCOMPARE(w->ReceiptGrid()->RowCount(), 2);
            // The prescription price goes into the grid as typed, 0 and not 0.00. The unit price
            // is the one rewritten with two decimals.
            QCOMPARE(w->ReceiptGrid()->CellText(1, 13), QStringLiteral("0"));
            return;
        }
        // Only the heading row is left: the price is checked before anything is written to the
        // grid.
        QCOMPARE(w->ReceiptGrid()->RowCount(), 1);
        QCOMPARE(answerer.Last().text, message);
        QCOMPARE(answerer.Last().flags, 48);
        QCOMPARE(Box(w, QStringLiteral("编辑框单价")), unitPrice); // kept for correcting
    });
    Window::Load<StockInWindow>();
    QCOMPARE(answerer.Count(), message.isEmpty() ? 0 : 1);
}

void TestStockIn::addWritesTheLine()
{
    DatabaseFixture db;
    Arrange(db, &m_fenbid, &m_junbizhi, &m_xianfeng);
    AddStockRow(db, m_fenbid, QStringLiteral("芬必得"), QStringLiteral("4"), QStringLiteral("4"));
    ModalRunner runner;
    runner.ThenAs<StockInWindow>([&](StockInWindow *w) {
        // 日期框1 is the invoice date and ends up in column 17; 日期框2 is the stock-in date in column
        // 19. Different days make a mix-up of the two visible.
        FindControl<DateBox>(w, QStringLiteral("日期框1"))->SetValue(QDate(2014, 3, 5));
        FindControl<DateBox>(w, QStringLiteral("日期框2"))->SetValue(QDate(2014, 3, 7));
        SetBox(w, QStringLiteral("编辑框票据编号"), QStringLiteral("NO.88"));
        ChooseSupplier(w, QStringLiteral("九州通"));
        w->DrugNameBox()->SetText(QStringLiteral("芬"));
        // Values run quantity, unit price, unit, prescription price, reform price, batch number,
        // expiry. The expiry is typed as eight digits and written to the grid as 2014-03-07.
        AddLine(w, m_fenbid,
                {QStringLiteral("6"), QStringLiteral("2.346"), QStringLiteral("盒"), QStringLiteral("4.5"),
                 QStringLiteral("2.4"), QStringLiteral("B77"), QStringLiteral("20140307")});

        Grid *grid = w->ReceiptGrid();
        QCOMPARE(grid->RowCount(), 2);
        // The price 2.346 is shown as 2.35, but the amount comes from the price as typed: 6 x
        // 2.346 = 14.076, rounded to 14.08. Taken from the rounded price it would be 14.10. Column
        // 21 is the new stock, 4 + 6 = 10.
        const QStringList expected{QStringLiteral("1"),          m_fenbid,
                                   QStringLiteral("芬必得"),     QStringLiteral("布洛芬缓释胶囊"),
                                   QStringLiteral("FBD"),        QStringLiteral("BLFHSJN"),
                                   QStringLiteral("0.3g*20"),    QStringLiteral("胶囊"),
                                   QStringLiteral("中美史克"),   QStringLiteral("国药准字H10900089"),
                                   QStringLiteral("2.35"),       QStringLiteral("6"),
                                   QStringLiteral("盒"),         QStringLiteral("4.5"),
                                   QStringLiteral("2.4"),        QStringLiteral("B77"),
                                   QStringLiteral("2014-03-07"), QStringLiteral("2014-03-05"),
                                   QStringLiteral("九州通"),     QStringLiteral("2014-03-07"),
                                   QStringLiteral("NO.88"),      QStringLiteral("10"),
                                   QStringLiteral("14.08")};
        for (int c = 0; c < 23; ++c)
            QCOMPARE(grid->CellText(1, c), expected[c]);
        QCOMPARE(FindControl<QLabel>(w, QStringLiteral("透明标签13"))->text(),
                 QStringLiteral("总计： 1 个品种， 14.08  元。"));

        // After the add: name box empty with the focus, line boxes empty, 合计 reads 0, the id stays.
        QCOMPARE(QApplication::focusWidget(), w->DrugNameBox());
        QCOMPARE(w->DrugNameBox()->Text(), QString());
        for (const char *name :
             {"编辑框批号", "编辑框单位", "编辑框数量", "编辑框单价", "编辑框库存", "编辑框规格", "编辑框有效期",
              "编辑框医改价", "编辑框处方价", "编辑框商品名", "编辑框最新库存", "编辑框生产厂家"})
            QCOMPARE(Box(w, QString::fromUtf8(name)), QString());
        QCOMPARE(Box(w, QStringLiteral("编辑框合计")), QStringLiteral("0"));
        QCOMPARE(Box(w, QStringLiteral("编辑框ID")), m_fenbid);
        QCOMPARE(FindControl<QLabel>(w, QStringLiteral("药品信息"))->text(), QString());
        // Two rows for one line, because the heading row counts.
        QCOMPARE(Box(w, QStringLiteral("编辑框行数")), QStringLiteral("2"));
        // The header stays for the next line.
        QCOMPARE(Box(w, QStringLiteral("编辑框票据编号")), QStringLiteral("NO.88"));
        QCOMPARE(w->SupplierCombo()->Text(), QStringLiteral("九州通"));

        // The same drug again on a second line; changing the header later leaves the first line alone.
        ChooseSupplier(w, QStringLiteral("国药控股"));
        // Quantity 1 at price 1 also shows the formatting of whole numbers: price and amount both
        // appear as 1.00 in the grid.
        AddLine(w, m_fenbid, {QStringLiteral("1"), QStringLiteral("1")});
        QCOMPARE(grid->RowCount(), 3);
        // The supplier is copied into each line when it is added. One receipt can thus hold lines
        // from different suppliers.
        QCOMPARE(grid->CellText(1, 18), QStringLiteral("九州通"));
        QCOMPARE(grid->CellText(2, 18), QStringLiteral("国药控股"));
        QCOMPARE(grid->CellText(2, 10), QStringLiteral("1.00"));
        QCOMPARE(grid->CellText(2, 22), QStringLiteral("1.00"));
        // The label counts lines, not distinct drugs: the same drug entered twice reads as 2 个品种.
        // The sum is 14.08 + 1.00.
        QCOMPARE(FindControl<QLabel>(w, QStringLiteral("透明标签13"))->text(),
                 QStringLiteral("总计： 2 个品种， 15.08  元。"));
    });
    Window::Load<StockInWindow>();
}

void TestStockIn::deleteRenumbersAndTotals()
{
    DatabaseFixture db;
    Arrange(db, &m_fenbid, &m_junbizhi, &m_xianfeng);
    MessageAnswerer answerer; // deleting asks nothing
    ModalRunner runner;
    runner.ThenAs<StockInWindow>([&](StockInWindow *w) {
        ChooseSupplier(w, QStringLiteral("国药控股"));
        // Quantities 1, 2 and 4 at a price of 1 give each line its own amount, so the total after
        // a delete shows which line went.
        AddLine(w, m_fenbid, {QStringLiteral("1"), QStringLiteral("1")});
        AddLine(w, m_junbizhi, {QStringLiteral("2"), QStringLiteral("1")});
        AddLine(w, m_xianfeng, {QStringLiteral("4"), QStringLiteral("1")});
        Grid *grid = w->ReceiptGrid();
        // With the cursor on the heading there is no line to delete. All four rows must stay, the
        // heading above all.
        grid->SetCursor(0, 1);
        Click(w, QStringLiteral("按钮删除"));
        QCOMPARE(grid->RowCount(), 4);

        grid->SetCursor(2, 1);
        // Moving the cursor stores the row in the session, which is where the line editor's tests
        // look for the selected line too.
        QCOMPARE(Session().stockInGridRow, 2);
        Click(w, QStringLiteral("按钮删除"));
        QCOMPARE(grid->RowCount(), 3);
        QCOMPARE(grid->CellText(1, 0), QStringLiteral("1"));
        QCOMPARE(grid->CellText(2, 0), QStringLiteral("2"));
        QCOMPARE(grid->CellText(2, 2), QStringLiteral("先锋's霉素"));
        QCOMPARE(Box(w, QStringLiteral("编辑框行数")), QStringLiteral("3"));
        // 1.00 + 4.00 are left once the 2.00 of the middle line is gone.
        QCOMPARE(FindControl<QLabel>(w, QStringLiteral("透明标签13"))->text(),
                 QStringLiteral("总计： 2 个品种， 5.00  元。"));
    });
    Window::Load<StockInWindow>();
}

void TestStockIn::modifyNeedsASelectedLine()
{
    DatabaseFixture db;
    Arrange(db, &m_fenbid, &m_junbizhi, &m_xianfeng);
    ModalRunner runner;
    runner.ThenAs<StockInWindow>([&](StockInWindow *w) {
        // The receipt is empty here, so there is no line to edit: no editor opens and the
        // session's caller stays unset.
        Click(w, QStringLiteral("按钮修改"));
        QVERIFY(!Session().stockInLineCaller);
        ChooseSupplier(w, QStringLiteral("国药控股"));
        AddLine(w, m_fenbid, {QStringLiteral("1"), QStringLiteral("1")});
        w->ReceiptGrid()->SetCursor(1, 2);
        Click(w, QStringLiteral("按钮修改"));
        // These two session values tell the editor where it was opened from and which receipt row
        // it is working on. They are still set after it has closed.
        QCOMPARE(Session().stockInLineCaller, StockInLineCaller::Receipt);
        QCOMPARE(Session().stockInGridRow, 1);
    });
    // Queued after the receipt step because the editor opens second, from inside that step.
    runner.ThenClose(); // the line editor, opened on the selected line
    Window::Load<StockInWindow>();
    QCOMPARE(runner.Opened(), (QStringList{QStringLiteral("StockInWindow"), QStringLiteral("StockInLineWindow")}));
}

void TestStockIn::printOnlyWithLines()
{
    DatabaseFixture db;
    Arrange(db, &m_fenbid, &m_junbizhi, &m_xianfeng);
    PrintCapture capture;
    ModalRunner runner;
    runner.ThenAs<StockInWindow>([&](StockInWindow *w) {
        // With only the heading row in the grid both buttons do nothing, so neither a page nor a
        // preview is captured.
        Click(w, QStringLiteral("按钮打印"));
        Click(w, QStringLiteral("按钮打印预览"));
        QCOMPARE(capture.Printed() + capture.Previewed(), 0);
        ChooseSupplier(w, QStringLiteral("国药控股"));
        AddLine(w, m_junbizhi, {QStringLiteral("1"), QStringLiteral("1")});
        Click(w, QStringLiteral("按钮打印预览"));
        Click(w, QStringLiteral("按钮打印"));
        // Every cell shown, the headings (生产厂家, 处方价, 合计金额) included, is printed as it reads; pdftotext
        // lays the blanks out again.
        const QRegularExpression blanks(QStringLiteral("\\s"));
        // Blanks are removed here and from each cell below before comparing, since a cell whose
        // text wraps or is spaced differently on paper would otherwise not be found.
        const QString printed = capture.LastText().remove(blanks);
        const Grid *grid = w->ReceiptGrid();
        // Starts at row 0 to take in the headings and skips zero-width columns, so a column made
        // visible later is checked without a change here.
        for (int r = 0; r < grid->RowCount(); ++r)
            for (int c = 0; c < grid->ColumnCount(); ++c)
                if (grid->ColumnWidth(c) > 0)
                    QVERIFY2(printed.contains(grid->CellText(r, c).remove(blanks)),
                             qPrintable(grid->CellText(r, c) + QStringLiteral(" in ") + printed));
    });
    Window::Load<StockInWindow>();
    QCOMPARE(capture.Previewed(), 1);
    QCOMPARE(capture.Printed(), 1);
    // Preview and print go out under the same document name, one entry for each.
    QCOMPARE(capture.Names(), QStringList(2, "药品入库单"));
    QVERIFY2(capture.LastText().contains(QStringLiteral("菌必治")), qPrintable(capture.LastText()));
}

void TestStockIn::dictionaryAndHelpOpen()
{
    DatabaseFixture db;
    Arrange(db, &m_fenbid, &m_junbizhi, &m_xianfeng);
    Session().loggedIn = 0; // no login gate on this road
    ModalRunner runner;
    // The windows open in the order of the two clicks: the dictionary first, then the help from
    // the label.
    runner
        .ThenAs<StockInWindow>([&](StockInWindow *w) {
            Click(w, QStringLiteral("按钮药品字典"));
            QTest::mouseClick(FindControl<QLabel>(w, QStringLiteral("透明标签26")), Qt::LeftButton);
        })
        .ThenAs<DrugDictionaryWindow>([&](DrugDictionaryWindow *d) { QCOMPARE(d->DrugList()->RowCount(), 4); })
        .ThenAs<HelpWindow>([](HelpWindow *) {});
    Window::Load<StockInWindow>();
}

// The generated meta-object code has to follow the class, because TestStockIn is declared in this
// .cpp file and not in a header.
QST_TEST_MAIN(TestStockIn)
#include "test_stockin.moc"
