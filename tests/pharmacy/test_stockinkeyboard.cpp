// The keyboard road of the stock-in window, driven with key events only.

#include "clinic/receptionwindow.h"
#include "clinic/stockdrugpickerwindow.h"
#include "pharmacy/dictionarydrugpickerwindow.h"
#include "pharmacy/stockinwindow.h"
#include "pharmacytesting.h"
#include "session/session.h"
#include "support/answerer.h"
#include "support/testmain.h"
#include "text/text.h"
#include "ui/colour.h"
#include "ui/controls.h"
#include "ui/grid.h"

#include <QInputMethodEvent>
#include <QPushButton>
#include <QTableView>

namespace {

// Looked up afresh on each call, because a key press may move the focus or bring up another
// window. It is null when no widget of the application has the focus.
QWidget *Focused()
{
    return QApplication::focusWidget();
}

// The control that holds the focus, by name; a grid's inner view counts as the grid.
QString FocusName()
{
    QWidget *w = Focused();
    if (!w)
        return QStringLiteral("<none>");
    // The walk starts at the focused widget itself, so a Grid that holds the focus directly is
    // found as well as one that is its ancestor.
    for (QWidget *p = w; p; p = p->parentWidget())
        if (qobject_cast<Grid *>(p))
            return p->objectName();
    return w->objectName();
}

// Sends press and release to whatever has the focus at that moment, so a run of calls follows the
// focus from control to control.
void Key(Qt::Key key)
{
    QTest::keyClick(Focused(), key);
}

// Types into the focused control: Latin characters as keys, Chinese ones as an input method commits them.
void Type(const QString &text)
{
    for (const QChar c : text) {
        // "F" (70) goes as a key click, while 盒 (U+76D2) has no Latin-1 key and takes the input
        // method branch.
        if (c.unicode() < 128) {
            QTest::keyClick(Focused(), c.toLatin1());
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            // sendEvent delivers before it returns, so the text is in place for the next character
            // and the event can live on the stack.
            QApplication::sendEvent(Focused(), &commit);
        }
    }
}

EditBox *Box(QWidget *w, const char *name)
{
    return FindControl<EditBox>(w, QString::fromUtf8(name));
}

// Reads the palette's Base role, the fill behind editable text, rather than rendered pixels.
QColor Background(QWidget *box)
{
    return box->palette().color(QPalette::Base);
}

} // namespace

// Qt Test runs each private slot as a test. Each one creates its own database fixture and runner,
// so no local state carries over. With Q_OBJECT in a .cpp file, the moc output has to be included
// at the end.
class TestStockInKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void tabWalksTheStops();
    void focusedBoxIsTinted();
    void buttonsAreDefaultOnlyWhileFocused();
    void enterMovesOnlyFromFilledBoxes();
    void enterOnFindWithoutSupplier();
    void receiptEnteredWithTheKeyboardAlone();
};

void TestStockInKeyboard::tabWalksTheStops()
{
    DatabaseFixture db;
    ModalRunner runner;
    // The step is queued before Load opens the window, since it has to run while that window is
    // up.
    runner.ThenAs<StockInWindow>([&](StockInWindow *w) {
        QCOMPARE(FocusName(), QStringLiteral("编辑框药品名称"));
        // The opening stop, 药品名称, is listed last instead of first: the seventeenth Tab must close
        // the circle.
        const QStringList walk{
            QStringLiteral("按钮查找"),   QStringLiteral("编辑框单价"),    QStringLiteral("编辑框数量"),
            QStringLiteral("编辑框单位"), QStringLiteral("编辑框处方价"),  QStringLiteral("编辑框医改价"),
            QStringLiteral("编辑框批号"), QStringLiteral("编辑框有效期"),  QStringLiteral("按钮添加到票据"),
            QStringLiteral("高级表格1"),  QStringLiteral("按钮管理"),      QStringLiteral("按钮保存入库"),
            QStringLiteral("按钮修改"),   QStringLiteral("按钮删除"),      QStringLiteral("按钮打印预览"),
            QStringLiteral("按钮打印"),   QStringLiteral("编辑框药品名称")};
        QStringList visited;
        for (int i = 0; i < walk.size(); ++i) {
            Key(Qt::Key_Tab);
            visited << FocusName();
        }
        QCOMPARE(visited, walk);
        // Shift+Tab goes back through the line's stops.
        Key(Qt::Key_Tab);
        // From 药品名称 the two Tabs pass 查找 and reach 单价, so one step back has to land on 查找.
        Key(Qt::Key_Tab);
        Key(Qt::Key_Backtab);
        QCOMPARE(FocusName(), QStringLiteral("按钮查找"));
        Q_UNUSED(w);
    });
    Window::Load<StockInWindow>();
}

void TestStockInKeyboard::focusedBoxIsTinted()
{
    DatabaseFixture db;
    const QColor yellow = ColourFromBgr(FocusHighlightColour);
    const QColor white(255, 255, 255);
    // Pins the converted constant to literal channels. With red and blue swapped it would be C5,
    // F3, F3 and fail here.
    QCOMPARE(yellow, QColor(0xF3, 0xF3, 0xC5));
    ModalRunner runner;
    runner.ThenAs<StockInWindow>([&](StockInWindow *w) {
        // The name box has the focus from the start, so it must be tinted before any key is sent.
        QCOMPARE(Background(w->DrugNameBox()), yellow);
        for (const char *name :
             {"编辑框单价", "编辑框数量", "编辑框单位", "编辑框处方价", "编辑框医改价", "编辑框批号", "编辑框有效期"}) {
            EditBox *box = Box(w, name);
            // Taken before the Tab, to tell the first round apart: from 药品名称 one Tab only reaches
            // the 查找 button and a second is needed for 单价. Later rounds need one.
            const QString previous = FocusName();
            Key(Qt::Key_Tab);
            if (previous == QStringLiteral("编辑框药品名称"))
                Key(Qt::Key_Tab); // past 查 找
            QCOMPARE(Focused(), box);
            QCOMPARE(Background(box), yellow);
        }
        // Moves on to the 添加到票据 button, so no edit box has the focus and the last, the first and
        // the name box must all be white again.
        Key(Qt::Key_Tab);
        QCOMPARE(Background(Box(w, "编辑框有效期")), white);
        QCOMPARE(Background(Box(w, "编辑框单价")), white);
        QCOMPARE(Background(w->DrugNameBox()), white);
        // 合计 is no stop, but a click tints it too.
        QTest::mouseClick(Box(w, "编辑框合计"), Qt::LeftButton);
        QCOMPARE(Focused(), Box(w, "编辑框合计"));
        QCOMPARE(Background(Box(w, "编辑框合计")), yellow);
        Key(Qt::Key_Tab);
        QCOMPARE(Background(Box(w, "编辑框合计")), white);
    });
    Window::Load<StockInWindow>();
}

void TestStockInKeyboard::buttonsAreDefaultOnlyWhileFocused()
{
    DatabaseFixture db;
    ModalRunner runner;
    runner.ThenAs<StockInWindow>([&](StockInWindow *w) {
        auto *find = FindControl<QPushButton>(w, QStringLiteral("按钮查找"));
        auto *add = FindControl<QPushButton>(w, QStringLiteral("按钮添加到票据"));
        // The focus is in the name box here, so neither button may claim Enter as a dialog's
        // default button would.
        QVERIFY(!find->isDefault() && !add->isDefault());
        Key(Qt::Key_Tab);
        QVERIFY(find->isDefault());
        Key(Qt::Key_Tab);
        QVERIFY(!find->isDefault());
        // Jumps to the last box before 添加到票据, so that a single Tab arrives at the button.
        Box(w, "编辑框有效期")->setFocus();
        Key(Qt::Key_Tab);
        QCOMPARE(Focused(), add);
        QVERIFY(add->isDefault());
        Key(Qt::Key_Tab);
        QVERIFY(!add->isDefault());
    });
    Window::Load<StockInWindow>();
}

void TestStockInKeyboard::enterMovesOnlyFromFilledBoxes()
{
    DatabaseFixture db;
    ModalRunner runner;
    runner.ThenAs<StockInWindow>([&](StockInWindow *w) {
        // The name box is still empty, so Enter must leave the focus where it is. After the one
        // letter typed below, the same key moves on.
        Key(Qt::Key_Return);
        QCOMPARE(FocusName(), QStringLiteral("编辑框药品名称"));
        Type(QStringLiteral("F"));
        Key(Qt::Key_Return);
        QCOMPARE(FocusName(), QStringLiteral("按钮查找"));

        // 单价 to 医改价 let Enter pass, even empty.
        Box(w, "编辑框单价")->setFocus();
        // Each name is where the next Enter should land. Nothing is typed on the way, so all four
        // boxes from 单价 to 医改价 are left empty.
        for (const char *next : {"编辑框数量", "编辑框单位", "编辑框处方价", "编辑框医改价", "编辑框批号"}) {
            Key(Qt::Key_Return);
            QCOMPARE(FocusName(), QString::fromUtf8(next));
        }
        // 批号 holds Enter while empty.
        Key(Qt::Key_Return);
        QCOMPARE(FocusName(), QStringLiteral("编辑框批号"));
        Type(QStringLiteral("B1"));
        Key(Qt::Key_Return);
        QCOMPARE(FocusName(), QStringLiteral("编辑框有效期"));
        // 有效期 is empty as well and holds Enter just as 批号 did.
        Key(Qt::Key_Return);
        QCOMPARE(FocusName(), QStringLiteral("编辑框有效期"));
        // Cleared from the keyboard, 批号 holds Enter again.
        Key(Qt::Key_Backtab);
        QCOMPARE(FocusName(), QStringLiteral("编辑框批号"));
        // End puts the caret behind "B1" and drops any selection, so the two Backspaces take one
        // character each: "B1", "B", then empty.
        Key(Qt::Key_End);
        Key(Qt::Key_Backspace);
        Key(Qt::Key_Backspace);
        QCOMPARE(Box(w, "编辑框批号")->Text(), QString());
        Key(Qt::Key_Return);
        QCOMPARE(FocusName(), QStringLiteral("编辑框批号"));
    });
    Window::Load<StockInWindow>();
}

void TestStockInKeyboard::enterOnFindWithoutSupplier()
{
    DatabaseFixture db;
    MessageAnswerer answerer;
    // Queued ahead for the message that Enter on 查找 brings up.
    answerer.Answer(MessageResult::Ok);
    ModalRunner runner;
    runner.ThenAs<StockInWindow>([&](StockInWindow *w) {
        // Tab leaves the empty name box, which Enter would not, so 查找 is reached with neither drug
        // name nor supplier given.
        Key(Qt::Key_Tab);
        QCOMPARE(FocusName(), QStringLiteral("按钮查找"));
        Key(Qt::Key_Return);
        QCOMPARE(answerer.Texts(), QStringList{QStringLiteral("请先选择供货单位")});
        QCOMPARE(FocusName(), QStringLiteral("编辑框单价"));
        Q_UNUSED(w);
    });
    Window::Load<StockInWindow>();
    // The exact list proves that no drug picker was opened after the message.
    QCOMPARE(runner.Opened(), QStringList{QStringLiteral("StockInWindow")});
}

void TestStockInKeyboard::receiptEnteredWithTheKeyboardAlone()
{
    DatabaseFixture db;
    // The returned IDs are kept for the count of 药品入库 rows at the end.
    const QString fenbid = AddDrug(db, {QStringLiteral("芬必得"), QStringLiteral("布洛芬缓释胶囊"),
                                        QStringLiteral("FBD"), QStringLiteral("BLFHSJN")});
    const QString junbizhi = AddDrug(
        db, {QStringLiteral("菌必治"), QStringLiteral("头孢曲松钠"), QStringLiteral("JBZ"), QStringLiteral("TBQSN")});
    // With no supplier chosen, 查找 answers with a message instead of the picker, so the receipt
    // needs one to exist.
    AddSupplier(db, QStringLiteral("国药控股"));

    // Enter on the picker's list picks the selected (first) drug.
    auto pickWithEnter = [](DictionaryDrugPickerWindow *p) {
        // Two rows are the header and one drug: the typed initials must have narrowed the two
        // drugs to a single match.
        QCOMPARE(p->DrugList()->RowCount(), 2);
        // The receipt's grid has this same name. The picker's is meant here, as the focus is
        // looked up across the whole application.
        QCOMPARE(FocusName(), QStringLiteral("高级表格1"));
        Key(Qt::Key_Return);
        QVERIFY(!p->isVisible());
    };
    // One line from the name box to 添加到票据.
    auto enterLine = [](StockInWindow *w, const QString &initials, const QString &price, const QString &quantity,
                        const QString &unit, const QString &prescriptionPrice, const QString &batch) {
        QCOMPARE(FocusName(), QStringLiteral("编辑框药品名称"));
        Type(initials);
        Key(Qt::Key_Return); // to 查 找
        Key(Qt::Key_Return); // the picker opens and Enter picks
        // The picker has opened and closed within the Enter above, so the focus is already back in
        // this window.
        QCOMPARE(FocusName(), QStringLiteral("编辑框单价"));
        // Seven texts for the seven boxes from 单价 to 有效期, in tab order. The empty one is for 医改价:
        // Type sends nothing and Enter passes the box regardless.
        for (const QString &text :
             {price, quantity, unit, prescriptionPrice, QString(), batch, QStringLiteral("20160131")}) {
            Type(text);
            Key(Qt::Key_Return);
        }
        QCOMPARE(FocusName(), QStringLiteral("按钮添加到票据"));
        Key(Qt::Key_Return);
        // Adding the line must clear the name box and return to it, which is the state the next
        // call of enterLine starts from.
        QCOMPARE(FocusName(), QStringLiteral("编辑框药品名称"));
        QCOMPARE(w->DrugNameBox()->Text(), QString());
    };

    MessageAnswerer answerer;
    answerer.Answer(MessageResult::Ok);
    ModalRunner runner;
    // The two picker steps are queued behind the window's step but run during it, one for each
    // enterLine call. Another line would need another picker step.
    runner
        .ThenAs<StockInWindow>([&](StockInWindow *w) {
            // Must come before the first line, as 查找 depends on it. enterLine then checks that the
            // focus is in the name box.
            ChooseSupplier(w, QStringLiteral("国药控股"));
            enterLine(w, QStringLiteral("FBD"), QStringLiteral("12.5"), QStringLiteral("20"), QStringLiteral("盒"),
                      QStringLiteral("18"), QStringLiteral("F01"));
            // "TBQ" is only the beginning of TBQSN, the initials of the second drug's other name,
            // so this line also covers a search by prefix.
            enterLine(w, QStringLiteral("TBQ"), QStringLiteral("3.2"), QStringLiteral("50"), QStringLiteral("支"),
                      QStringLiteral("6"), QStringLiteral("J02"));
            Grid *grid = w->ReceiptGrid();
            // The header row and the two lines entered.
            QCOMPARE(grid->RowCount(), 3);
            QCOMPARE(grid->CellText(1, 2), QStringLiteral("芬必得"));
            QCOMPARE(grid->CellText(1, 14), QStringLiteral("12.5")); // 医改价 followed the price
            QCOMPARE(grid->CellText(2, 2), QStringLiteral("菌必治"));
            // The date was typed as 20160131 and is shown with dashes.
            QCOMPARE(grid->CellText(2, 16), QStringLiteral("2016-01-31"));

            // Tab down to 保存入库单 and press it with the space bar.
            QStringList walked;
            // 保存入库 is the twelfth Tab from the name box. The bound of 20 exceeds the full circle
            // of 17 stops, so a missing button ends the loop and the route walked is printed.
            for (int i = 0; i < 20 && FocusName() != QStringLiteral("按钮保存入库"); ++i) {
                Key(Qt::Key_Tab);
                walked << FocusName();
            }
            QVERIFY2(FocusName() == QStringLiteral("按钮保存入库"), qPrintable(walked.join(QLatin1Char(','))));
            Key(Qt::Key_Space);
            // Only the header is left, so saving has emptied the receipt.
            QCOMPARE(grid->RowCount(), 1);
        })
        .ThenAs<DictionaryDrugPickerWindow>(pickWithEnter)
        .ThenAs<DictionaryDrugPickerWindow>(pickWithEnter);
    Window::Load<StockInWindow>();

    // A single text also shows that no other message came up while the lines were entered.
    QCOMPARE(answerer.Texts(), QStringList{QStringLiteral("票据保存成功！")});
    // The stock rows the reception's drug picker offers: stock above zero.
    QCOMPARE(
        db.Value(QStringLiteral("select group_concat(商品名 || ':' || 最新库存 || ':' || 处方单位 || ':' || 处方价) "
                                "from (select * from 库存表 where 最新库存 >0 order by 商品名)")),
        QStringLiteral("芬必得:20:盒:18,菌必治:50:支:6"));

    // The reception's drug picker offers both.
    QStringList offered;
    ModalRunner reception;
    reception.ThenAs<ReceptionWindow>([](ReceptionWindow *r) { r->OnFindDrugClicked(); })
        .ThenAs<StockDrugPickerWindow>([&](StockDrugPickerWindow *p) {
            Grid *list = FindControl<Grid>(p, QStringLiteral("高级表格1"));
            // Row 0 is the header, so the drugs start at row 1.
            for (int row = 1; row < list->RowCount(); ++row)
                offered << list->CellText(row, 1);
        });
    Window::Load<ReceptionWindow>();
    // The order of the picker's rows is not under test. Sorting goes by character code, which puts
    // 芬 (U+82AC) before 菌 (U+83CC).
    offered.sort();
    QCOMPARE(offered, (QStringList{QStringLiteral("芬必得"), QStringLiteral("菌必治")}));
    // One 药品入库 row for each receipt line, matched by the IDs that AddDrug returned.
    QCOMPARE(Field(db, QStringLiteral("药品入库"), QStringLiteral("count(*)"),
                   QStringLiteral("药品ID in (%1, %2)").arg(fenbid, junbizhi)),
             QStringLiteral("2"));
}

QST_TEST_MAIN(TestStockInKeyboard)
#include "test_stockinkeyboard.moc"
