// The pharmacy's figures: the drug dictionary, its picker and a posted receipt.
#include "lines.h"
#include "measure.h"
#include "operations.h"
#include "pharmacy/drugdictionarywindow.h"
#include "pharmacy/stockinwindow.h"
#include "raw.h"
#include "session/session.h"
#include "text/text.h"
#include "ui/controls.h"
#include "ui/grid.h"

namespace {

// Null when the window has no edit box of that object name; the callers use the result unchecked.
EditBox *Box(QWidget *window, const char *name)
{
    return window->findChild<EditBox *>(QString::fromUtf8(name));
}

} // namespace

void TimePharmacy(const QString &path)
{
    BareSide bare(path, DatabasePassword());
    ListWindowLines(
        QStringLiteral("dictionary-list"), [] { Window::Load<DrugDictionaryWindow>(); }, bare, QString(), 9);
    RawConnection &raw = bare.shown;
    {
        // The block destroys the dictionary window before the stock-in window is built, so the
        // later lines run without it.
        DrugDictionaryWindow dictionary;
        dictionary.OnCreated();
        dictionary.PrepareToShow();
        WaitForFrame(&dictionary, [&] { dictionary.show(); });
        PrintAllLine(
            QStringLiteral("dictionary-print-all"), &dictionary, [&] { dictionary.OnSearchClicked(); }, bare);
    }

    StockInWindow stockIn;
    stockIn.OnCreated();
    stockIn.PrepareToShow();
    WaitForFrame(&stockIn, [&] { stockIn.show(); });
    const QString search = QStringLiteral("阿莫");
    // The manufacturer choice and the search text must be set before the click, which opens the
    // picker for them.
    stockIn.findChild<ComboBox *>(QStringLiteral("组合框厂家"))->SetSelectedIndex(0);
    stockIn.DrugNameBox()->SetText(search);
    WindowLine(
        QStringLiteral("dictionary-picker"), [&] { stockIn.OnFindDrugClicked(); }, bare, Target::Window());

    // A receipt of twenty lines posted: the lines stored, the stock rows raised, the window cleared on
    // screen.
    constexpr int lines = 20;
    auto fill = [&](int round) {
        for (int k = 0; k < lines; ++k) {
            Box(&stockIn, "编辑框ID")->SetText(Convert::ToText(qint64(1 + (round * lines + k) * 7 % 4999)));
            Box(&stockIn, "编辑框单价")->SetText(QStringLiteral("2.50"));
            Box(&stockIn, "编辑框数量")->SetText(QStringLiteral("100"));
            Box(&stockIn, "编辑框单位")->SetText(QStringLiteral("盒"));
            Box(&stockIn, "编辑框处方价")->SetText(QStringLiteral("3.20"));
            Box(&stockIn, "编辑框医改价")->SetText(QStringLiteral("2.50"));
            Box(&stockIn, "编辑框批号")->SetText(QStringLiteral("240301"));
            Box(&stockIn, "编辑框有效期")->SetText(QStringLiteral("20270301"));
            stockIn.OnAddToReceiptClicked();
        }
    };
    // Both live outside the lambdas: `round` moves on with every receipt so that each has other
    // drugs, and `posted` keeps the line count of the last one for the note.
    int round = 0, posted = 0;
    const auto barePost = [&] {
        // One transaction for all twenty lines, so the bare side pays for a single commit.
        raw.Execute(QStringLiteral("begin immediate"));
        for (int k = 0; k < lines; ++k) {
            // Gives the ids 1, 14, 27 and so on up to 248, the same twenty in every run.
            const QString id = Convert::ToText(qint64(1 + k * 13 % 4999));
            raw.Execute(QStringLiteral("insert into 药品入库 (序号,药品ID,商品名,采购单价,采购数量,单位,处方价,医改价,"
                                       "批号,有效期,入库日期,合计价格) values ('1',") +
                        id +
                        QStringLiteral(",'x','2.50','100','盒','3.20','2.50','240301','2027-03-01',"
                                       "'2026-01-01','250.00')"));
            raw.Query(QStringLiteral("select * from 库存表 where 药品ID =") + SqlQuote(id));
            raw.Query(QStringLiteral("select 采购数量 from 药品入库 where 药品ID =") + id);
            raw.Execute(QStringLiteral("update 库存表 set 最新库存 = 最新库存 + 100, 累计入库 = 累计入库 + 100, "
                                       "修改时间 ='2026-01-01 10:00:00' where 药品ID =") +
                        SqlQuote(id));
        }
        return raw.Execute(QStringLiteral("commit"));
    };
    const TwoSides post = Alternated(
        [&] {
            fill(round++);
            // Counted before the save, which clears the grid. The heading row is taken off, so 21
            // rows mean 20 lines.
            posted = stockIn.ReceiptGrid()->RowCount() - 1;
            // Lets the filled receipt paint before the clock starts, so that its frame is not
            // taken for the one that shows the cleared window.
            WaitForFrame(&stockIn, [] {});
            return TimeToFrame(&stockIn, [&] { stockIn.OnSaveReceiptClicked(); });
        },
        [&] { return Elapsed(barePost); }, 7);
    PrintLine(QStringLiteral("receipt-post"), post.ours, post.bare, Target::Window(),
              QStringLiteral("click to frame; %1 lines").arg(posted), 0,
              post.bare.Completed() ? QString() : raw.Error());
}
