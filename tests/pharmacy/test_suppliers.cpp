// The suppliers window, alone and opened from a stock-in window.

#include "pharmacy/stockinwindow.h"
#include "pharmacy/supplierwindow.h"
#include "pharmacytesting.h"
#include "session/session.h"
#include "support/answerer.h"
#include "support/testmain.h"
#include "ui/controls.h"
#include "ui/grid.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Starts at 1 because row 0 is the heading.
QStringList Names(Grid *grid)
{
    QStringList names;
    for (int r = 1; r < grid->RowCount(); ++r)
        names << grid->CellText(r, 1);
    return names;
}

QStringList ComboItems(ComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// SetText replaces what a refused attempt left in the box, so calls can follow one another.
// Whether the box is empty afterwards tells if the name was stored: it is cleared on success and
// kept on refusal or failure.
void TypeAndAdd(SupplierWindow *w, const QString &name)
{
    FindControl<EditBox>(w, QStringLiteral("编辑框供货商"))->SetText(name);
    QTest::mouseClick(FindControl<PictureButton>(w, QStringLiteral("超级按钮添加")), Qt::LeftButton);
}

// Sets the cursor directly and then clicks delete, which acts on the cursor's row. Row 0 is the
// heading, used to test a delete with no supplier selected.
void DeleteRow(SupplierWindow *w, int row)
{
    FindControl<Grid>(w, QStringLiteral("高级表格1"))->SetCursor(row, 1);
    QTest::mouseClick(FindControl<PictureButton>(w, QStringLiteral("超级按钮删除")), Qt::LeftButton);
}

} // namespace

// The tests work on the window in two settings: loaded alone, and opened over a stock-in window
// that offers the same suppliers in a combo box. The second depends on the caller noted in the
// session, which decides whether closing the suppliers window refreshes that combo box.
class TestSuppliers : public QObject
{
    Q_OBJECT

private slots:
    void addRefusesEmptyAndDuplicateNames();
    void nameColumnWidth_data();
    void nameColumnWidth();
    void addNotStoredSaysSo();
    void deleteNeedsARowAndKeepsStockInLines();
    void stockInComboFollowsAddsAndDeletes();
    void openedFromTheMenuLeavesStockInAlone();
};

// Three attempts in a row give three messages: empty is refused, an exact duplicate is refused,
// and a name that differs only by a blank at the end is stored. Names are compared exactly as
// typed, without trimming.
void TestSuppliers::addRefusesEmptyAndDuplicateNames()
{
    DatabaseFixture db;
    AddSupplier(db, QStringLiteral("国药控股"));

    MessageAnswerer answerer;
    answerer.Answer(MessageResult::Ok).Answer(MessageResult::Ok).Answer(MessageResult::Ok);
    ModalRunner runner;
    runner.ThenAs<SupplierWindow>([&](SupplierWindow *w) {
        QCOMPARE(w->windowTitle(), QStringLiteral("供货商管理"));
        Grid *grid = FindControl<Grid>(w, QStringLiteral("高级表格1"));
        QCOMPARE(grid->CellText(0, 1), QStringLiteral("供货商全称"));
        // Column 2 holds each supplier's key and is hidden by its width of 0;
        // deleteNeedsARowAndKeepsStockInLines writes to it.
        QCOMPARE(grid->ColumnWidth(2), 0);

        TypeAndAdd(w, QString());
        TypeAndAdd(w, QStringLiteral("国药控股"));
        // After a refusal the name stays in the box, so it can be corrected instead of typed
        // again.
        QCOMPARE(FindControl<EditBox>(w, QStringLiteral("编辑框供货商"))->Text(), QStringLiteral("国药控股"));
        // Differs by a trailing blank: another supplier.
        TypeAndAdd(w, QStringLiteral("国药控股 "));
        // Only a stored name empties the box.
        QCOMPARE(FindControl<EditBox>(w, QStringLiteral("编辑框供货商"))->Text(), QString());
        QCOMPARE(Names(grid), (QStringList{QStringLiteral("国药控股"), QStringLiteral("国药控股 ")}));
        QCOMPARE(grid->CellText(2, 0), QStringLiteral("2"));
    });
    Window::Load<SupplierWindow>();

    QCOMPARE(answerer.Texts(), (QStringList{QStringLiteral("请正确填写您要添加的供货单位"),
                                            QStringLiteral("不可重复添加!"), QStringLiteral("保存成功！")}));
    QCOMPARE(answerer.Messages()[0].flags, 48);
    QCOMPARE(answerer.Messages()[0].title, QStringLiteral("提示"));
    QCOMPARE(answerer.Messages()[1].flags, 0);
    QCOMPARE(answerer.Messages()[2].title, QStringLiteral("供货商信息"));
    QCOMPARE(db.Count(QStringLiteral("供货商")), 2);
}

// Five suppliers fit without a scroll bar; with the sixth the name column gives up 16, 311 - 16 =
// 295, to make room for it.
void TestSuppliers::nameColumnWidth_data()
{
    QTest::addColumn<int>("suppliers");
    QTest::addColumn<int>("width");
    QTest::newRow("5 fit") << 5 << 311;
    QTest::newRow("6 scroll") << 6 << 295;
}

void TestSuppliers::nameColumnWidth()
{
    QFETCH(int, suppliers);
    QFETCH(int, width);
    DatabaseFixture db;
    for (int i = 1; i <= suppliers; ++i)
        AddSupplier(db, QStringLiteral("供货商%1").arg(i));
    ModalRunner runner;
    runner.ThenAs<SupplierWindow>(
        [&](SupplierWindow *w) { QCOMPARE(FindControl<Grid>(w, QStringLiteral("高级表格1"))->ColumnWidth(1), width); });
    Window::Load<SupplierWindow>();
}

void TestSuppliers::addNotStoredSaysSo()
{
    DatabaseFixture db;
    // Makes SQLite abort every insert into the supplier table, so the add passes the window's own
    // checks and fails only when it is stored.
    db.Exec(QStringLiteral("create trigger refuse before insert on 供货商 begin select raise(abort, '磁盘已满'); end"));

    MessageAnswerer answerer;
    answerer.Answer(MessageResult::Ok);
    ModalRunner runner;
    runner.ThenAs<SupplierWindow>([&](SupplierWindow *w) {
        TypeAndAdd(w, QStringLiteral("九州通"));
        QCOMPARE(FindControl<EditBox>(w, QStringLiteral("编辑框供货商"))->Text(), QStringLiteral("九州通"));
        // Just the heading: a name that was not stored must not be listed.
        QCOMPARE(FindControl<Grid>(w, QStringLiteral("高级表格1"))->RowCount(), 1);
    });
    Window::Load<SupplierWindow>();

    QCOMPARE(answerer.Count(), 1);
    QVERIFY2(answerer.Last().text.contains(QStringLiteral("磁盘已满")), qPrintable(answerer.Last().text));
    QVERIFY(!answerer.Texts().contains(QStringLiteral("保存成功！")));
    QCOMPARE(db.Count(QStringLiteral("供货商")), 0);
}

// Stock-in lines hold the supplier's name as text, so deleting a supplier must leave the name in
// lines already recorded.
void TestSuppliers::deleteNeedsARowAndKeepsStockInLines()
{
    DatabaseFixture db;
    AddSupplier(db, QStringLiteral("国药控股"));
    AddSupplier(db, QStringLiteral("九州通"));
    db.Exec(QStringLiteral("insert into 药品入库 (药品ID, 供货单位) values (1, '九州通')"));

    MessageAnswerer answerer;
    // A single answer: the delete on the heading shows nothing, and the real one asks no question
    // and only reports that it is done.
    answerer.Answer(MessageResult::Ok);
    ModalRunner runner;
    runner.ThenAs<SupplierWindow>([&](SupplierWindow *w) {
        DeleteRow(w, 0); // the heading row: nothing
        QCOMPARE(db.Count(QStringLiteral("供货商")), 2);
        // The supplier deleted is the one listed in the row, whatever its hidden key cell says.
        Grid *grid = FindControl<Grid>(w, QStringLiteral("高级表格1"));
        // Gives row 2 the key of row 1. A delete that went by this cell would remove 国药控股 and keep
        // 九州通, the reverse of what is expected below.
        grid->SetCell(2, 2, grid->CellText(1, 2));
        DeleteRow(w, 2);
        QCOMPARE(Names(FindControl<Grid>(w, QStringLiteral("高级表格1"))), QStringList{QStringLiteral("国药控股")});
    });
    Window::Load<SupplierWindow>();

    QCOMPARE(answerer.Texts(), QStringList{QStringLiteral("删除成功!")});
    QCOMPARE(db.Value(QStringLiteral("select 供货商全称 from 供货商")), QStringLiteral("国药控股"));
    QCOMPARE(db.Value(QStringLiteral("select 供货单位 from 药品入库")), QStringLiteral("九州通"));
}

// The supplier chosen for a receipt is deleted from the window opened over it. The combo box must
// follow and lose its choice, while the lines already entered on the receipt stay.
void TestSuppliers::stockInComboFollowsAddsAndDeletes()
{
    DatabaseFixture db;
    AddSupplier(db, QStringLiteral("国药控股"));
    const QString drug = AddDrug(db, {QStringLiteral("芬必得")});

    MessageAnswerer answerer;
    answerer.Answer(MessageResult::Ok).Answer(MessageResult::Ok);
    ModalRunner runner;
    runner
        .ThenAs<StockInWindow>([&](StockInWindow *w) {
            QCOMPARE(ComboItems(w->SupplierCombo()), QStringList{QStringLiteral("国药控股")});
            // -1 means that nothing is chosen: a supplier is never picked in advance, even when
            // there is only one.
            QCOMPARE(w->SupplierCombo()->SelectedIndex(), -1);
            ChooseSupplier(w, QStringLiteral("国药控股"));
            AddLine(w, drug, {QStringLiteral("5")});
            QCOMPARE(w->ReceiptGrid()->RowCount(), 2);

            // The second callback adds and deletes inside this click; what follows sees the
            // stock-in window after the suppliers window has closed.
            QTest::mouseClick(FindControl<QPushButton>(w, QStringLiteral("按钮管理")), Qt::LeftButton);

            // The caller is cleared on return, so that a later opening from the menu is not taken
            // for one from stock-in.
            QVERIFY(!Session().supplierCallerWindow);
            QCOMPARE(Session().supplierCallerUnit, 0);
            QCOMPARE(ComboItems(w->SupplierCombo()), QStringList{QStringLiteral("九州通")});
            // The supplier chosen above is gone, and the choice must not slide over to the one
            // that took its place.
            QCOMPARE(w->SupplierCombo()->SelectedIndex(), -1);
            QCOMPARE(w->SupplierCombo()->Text(), QString());
            // The receipt's lines stay; the heading row is still there.
            QCOMPARE(w->ReceiptGrid()->RowCount(), 2);
            QCOMPARE(w->ReceiptGrid()->CellText(1, 2), QStringLiteral("芬必得"));
            QCOMPARE(w->ReceiptGrid()->CellText(0, 2), QStringLiteral("商品名"));
        })
        .ThenAs<SupplierWindow>([&](SupplierWindow *s) {
            // While the suppliers window is open the session names the stock-in window as its
            // caller.
            QCOMPARE(Session().supplierCallerWindow, StockInWindow::CallerWindowCode);
            TypeAndAdd(s, QStringLiteral("九州通"));
            // Row 1 is 国药控股, as the name just added is listed after it.
            DeleteRow(s, 1);
        });
    Window::Load<StockInWindow>();

    QCOMPARE(answerer.Texts(), (QStringList{QStringLiteral("保存成功！"), QStringLiteral("删除成功!")}));
}

// The suppliers window opens twice over the same stock-in window: first by its button, closed at
// once by ThenClose, then by a plain Load as from the menu. A caller left over from the first
// opening would make the second one refresh the combo box and lose the choice made in between.
void TestSuppliers::openedFromTheMenuLeavesStockInAlone()
{
    DatabaseFixture db;
    AddSupplier(db, QStringLiteral("国药控股"));

    MessageAnswerer answerer;
    answerer.Answer(MessageResult::Ok);
    ModalRunner runner;
    runner
        .ThenAs<StockInWindow>([&](StockInWindow *w) {
            QTest::mouseClick(FindControl<QPushButton>(w, QStringLiteral("按钮管理")), Qt::LeftButton);
            ChooseSupplier(w, QStringLiteral("国药控股"));
            // The menu opens the window without naming a caller.
            Window::Load<SupplierWindow>();
            // 九州通 has been stored by now, but the combo box still offers only what it had, and the
            // supplier chosen is kept.
            QCOMPARE(ComboItems(w->SupplierCombo()), QStringList{QStringLiteral("国药控股")});
            QCOMPARE(w->SupplierCombo()->Text(), QStringLiteral("国药控股"));
        })
        .ThenClose()
        .ThenAs<SupplierWindow>([&](SupplierWindow *s) { TypeAndAdd(s, QStringLiteral("九州通")); });
    Window::Load<StockInWindow>();

    // Proves that the add in the second opening took place, so the unchanged combo box above means
    // something.
    QCOMPARE(db.Count(QStringLiteral("供货商")), 2);
}

// As the class is declared in this source file, the moc output included below has to stay with it.
QST_TEST_MAIN(TestSuppliers)
#include "test_suppliers.moc"
