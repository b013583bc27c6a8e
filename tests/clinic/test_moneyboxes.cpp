// Every box that takes money, through the real windows: a blank, a word, minus zero, figures of 14 and 20 digits
// and a product past the money range (at most 13 digits before the point), each either refused with the box
// named, nothing stored and the text kept, or stored as the right figure.

#include "clinic/arrearsledgerwindow.h"
#include "clinic/pastvisitwindow.h"
#include "clinic/visitquerywindow.h"
#include "pharmacy/stockinlinewindow.h"
#include "pharmacy/stockinwindow.h"
#include "pharmacy/stockitemwindow.h"
#include "receptionfixture.h"
#include "support/testmain.h"
#include "visitfixture.h"

#include <QPushButton>

#include <map>

namespace {

const QString Fourteen = QStringLiteral("12345678901234");
const QString Twenty = QStringLiteral("12345678901234567890");
// Thirteen digits: the most an amount holds before its point.
const QString MostDigits = QStringLiteral("9999999999999");

// What the refusals say of a figure past the range.
QString Beyond()
{
    return QStringLiteral("超出金额范围（整数部分最多13位）");
}

struct Case
{
    QString typed;
    QString quantity; // the line's quantity where the row gives one
    int messages = 0; // how many messages come (each answered OK)
};

struct Outcome
{
    QStringList messages;
    QString kept;   // the box's text once the button was pressed
    QString stored; // what the database then holds
};

void Set(QWidget *w, const char *box, const QString &text)
{
    BoxOf(w, box)->SetText(text);
}

// The stock-in window's side: a dictionary drug and a supplier.
struct PharmacyFixture
{
    explicit PharmacyFixture(int messages)
    {
        db.Exec(QStringLiteral("insert into 药品字典 (商品名, 通用名, 规格, 单位, 剂型, 生产厂家) values "
                               "('芬必得', '布洛芬', '0.3g*20', '盒', '胶囊', '中美史克')"));
        drugId = db.Value(QStringLiteral("select max(药品ID) from 药品字典"));
        db.Exec(QStringLiteral("insert into 供货商 (供货商全称) values ('国药控股')"));
        for (int i = 0; i < messages; ++i)
            answers.Answer(MessageResult::Ok);
    }

    QString StockInLines()
    {
        return db.Value(QStringLiteral("select ifnull(group_concat(采购单价 || '|' || 处方价 || '|' || 医改价 || '|' "
                                       "|| 合计价格, ';'), '') from 药品入库"));
    }

    DatabaseFixture db;
    MessageAnswerer answers;
    ModalRunner runner;
    QString drugId;
};

struct EntryLine
{
    QString price = QStringLiteral("2.50");
    QString quantity = QStringLiteral("10");
    QString prescriptionPrice = QStringLiteral("4.00");
    QString reformPrice = QStringLiteral("3.00");
};

// Picks the drug and fills the line's boxes (the reform price after the price, which proposes it), then adds it.
void AddEntryLine(StockInWindow *w, const QString &drugId, const EntryLine &line)
{
    w->SetSelectedDrugId(drugId);
    Set(w, "编辑框单价", line.price);
    Set(w, "编辑框数量", line.quantity);
    Set(w, "编辑框单位", QStringLiteral("盒"));
    Set(w, "编辑框处方价", line.prescriptionPrice);
    Set(w, "编辑框医改价", line.reformPrice);
    Set(w, "编辑框批号", QStringLiteral("B1"));
    Set(w, "编辑框有效期", QStringLiteral("20160131"));
    Click(w, "按钮添加到票据");
}

// The stock-in entry: the line's boxes typed, the line added and the receipt posted.
Outcome StockInEntry(const char *box, const Case &c)
{
    PharmacyFixture f(c.messages);
    EntryLine line;
    const QString name = QString::fromUtf8(box);
    (name == QStringLiteral("编辑框单价")     ? line.price
     : name == QStringLiteral("编辑框处方价") ? line.prescriptionPrice
                                              : line.reformPrice) = c.typed;
    if (!c.quantity.isEmpty())
        line.quantity = c.quantity;
    Outcome o;
    f.runner.ThenAs<StockInWindow>([&](StockInWindow *w) {
        w->SupplierCombo()->SetSelectedIndex(0);
        AddEntryLine(w, f.drugId, line);
        o.kept = BoxOf(w, box)->Text();
        Click(w, "按钮保存入库");
    });
    Window::Load<StockInWindow>();
    o.messages = f.answers.Texts();
    o.stored = f.StockInLines();
    return o;
}

// Two lines that fit alone and not together: the second is refused, the first posted.
Outcome StockInReceiptTotal(const Case &c)
{
    PharmacyFixture f(c.messages);
    Outcome o;
    f.runner.ThenAs<StockInWindow>([&](StockInWindow *w) {
        w->SupplierCombo()->SetSelectedIndex(0);
        AddEntryLine(w, f.drugId, {c.typed, c.quantity});
        AddEntryLine(w, f.drugId, {c.typed, c.quantity});
        o.kept = BoxOf(w, "编辑框单价")->Text();
        QCOMPARE(w->ReceiptGrid()->RowCount(), 2);
        Click(w, "按钮保存入库");
    });
    Window::Load<StockInWindow>();
    o.messages = f.answers.Texts();
    o.stored = f.StockInLines();
    return o;
}

// The line editor on a line of the receipt being entered; the receipt is posted afterwards. With `before`, a
// line of that price stands above the one edited.
Outcome ReceiptLineEditor(const char *box, const Case &c, const QString &before = QString())
{
    PharmacyFixture f(c.messages);
    Outcome o;
    f.runner.ThenAs<StockInWindow>([&](StockInWindow *w) {
        w->SupplierCombo()->SetSelectedIndex(0);
        if (!before.isEmpty())
            AddEntryLine(w, f.drugId, {before, QStringLiteral("1")});
        AddEntryLine(w, f.drugId,
                     {QStringLiteral("2.50"), before.isEmpty() ? QStringLiteral("10") : QStringLiteral("1")});
        w->ReceiptGrid()->SetCursor(w->ReceiptGrid()->RowCount() - 1, 2);
        f.runner.ThenAs<StockInLineWindow>([&](StockInLineWindow *e) {
            if (!c.quantity.isEmpty())
                Set(e, "编辑框数量", c.quantity);
            Set(e, box, c.typed);
            Click(e, "按钮保存修改");
            o.kept = BoxOf(e, box)->Text();
        });
        Click(w, "按钮修改");
        Click(w, "按钮保存入库");
    });
    Window::Load<StockInWindow>();
    o.messages = f.answers.Texts();
    o.stored = f.StockInLines();
    return o;
}

// The line editor on a stored stock-in line (2.00 x 10), opened as the stock-in query opens it.
Outcome StoredLineEditor(const Case &c)
{
    PharmacyFixture f(c.messages);
    f.db.Exec(QStringLiteral("insert into 药品入库 (序号, 药品ID, 商品名, 采购单价, 采购数量, 单位, 处方价, 医改价, "
                             "入库日期, 合计价格) values ('1', 1, '芬必得', '2.00', '10', '盒', '4.00', '3.00', "
                             "'2014-03-02', '20.00')"));
    Outcome o;
    f.runner.ThenAs<StockInLineWindow>([&](StockInLineWindow *e) {
        if (!c.quantity.isEmpty())
            Set(e, "编辑框数量", c.quantity);
        Set(e, "编辑框单价", c.typed);
        Click(e, "按钮保存修改");
        o.kept = BoxOf(e, "编辑框单价")->Text();
    });
    Session().stockInLineCaller = StockInLineCaller::Query;
    Window::Load<StockInLineWindow>(f.db.Value(QStringLiteral("select max(ID) from 药品入库")));
    o.messages = f.answers.Texts();
    o.stored = f.db.Value(QStringLiteral("select 采购单价 || '|' || 采购数量 || '|' || 合计价格 from 药品入库"));
    return o;
}

// The stock item editor, opened on a stock row priced 1.00 and 0.80.
Outcome StockItemEditor(const char *box, const Case &c)
{
    PharmacyFixture f(c.messages);
    f.db.Exec(
        QStringLiteral("insert into 库存表 (药品ID, 商品名, 处方单位, 处方价, 医改价, 累计入库, 累计出库, 最新库存) "
                       "values ('7', '芬必得', '盒', '1.00', '0.80', 10, 0, 10)"));
    Outcome o;
    f.runner.ThenAs<StockItemWindow>([&](StockItemWindow *e) {
        Set(e, box, c.typed);
        Click(e, "按钮保存修改");
        o.kept = BoxOf(e, box)->Text();
    });
    Session().stockItemCaller = StockItemCaller::StockListModify;
    Window::Load<StockItemWindow>(QStringLiteral("7"));
    o.messages = f.answers.Texts();
    o.stored = f.db.Value(QStringLiteral("select 处方价 || '|' || 医改价 from 库存表"));
    return o;
}

// The reception: a registered patient and drug 1 in stock.
struct Reception
{
    Reception(int messages, const QString &price, const QString &stock = QStringLiteral("50"))
    {
        f.AddPatient(QStringLiteral("钱二"));
        f.AddStock(QStringLiteral("1"), QStringLiteral("甲药"), stock, price, QStringLiteral("2.00"));
        for (int i = 0; i < messages; ++i)
            f.answers.Answer(MessageResult::Ok);
    }

    void FillPatient(ReceptionWindow *w)
    {
        BoxOf(w, "编辑框年龄")->setFocus(Qt::TabFocusReason);
        Set(w, "编辑框姓名", QStringLiteral("钱二"));
        Set(w, "编辑框初步诊断", QStringLiteral("上呼吸道感染"));
    }

    QString Stored(const QString &fields)
    {
        return f.db.Value(QStringLiteral("select ifnull(group_concat(%1, ';'), '') from 病历资料库").arg(fields));
    }

    ReceptionFixture f;
};

// A line of the drug priced by the stock, then (when it was added) saved with `paid`.
Outcome ReceptionLine(const char *box, const QString &price, const QString &quantity, const QString &stock,
                      const Case &c)
{
    Reception r(c.messages, price, stock);
    Outcome o;
    r.f.Run([&](ReceptionWindow *w) {
        r.FillPatient(w);
        AddLine(w, QStringLiteral("1"), quantity);
        o.kept = BoxOf(w, box)->Text();
        if (w->PrescriptionGrid()->RowCount() == 3) {
            Set(w, "编辑框已付款", QStringLiteral("99999"));
            Click(w, "按钮1");
        }
    });
    o.messages = r.f.answers.Texts();
    o.stored = r.Stored(QStringLiteral("总金额 || '|' || 处方1_5 || '|' || 处方1_8"));
    return o;
}

// Two lines that fit alone and not together: the second is refused and the first saved.
Outcome ReceptionTotals(const Case &c)
{
    Reception r(c.messages, c.typed);
    Outcome o;
    r.f.Run([&](ReceptionWindow *w) {
        r.FillPatient(w);
        AddLine(w, QStringLiteral("1"), c.quantity);
        AddLine(w, QStringLiteral("1"), c.quantity);
        o.kept = BoxOf(w, "编辑框处方价")->Text();
        Set(w, "编辑框已付款", c.typed);
        Click(w, "按钮1");
    });
    o.messages = r.f.answers.Texts();
    o.stored = r.Stored(QStringLiteral("总金额 || '|' || ifnull(欠费, '')"));
    return o;
}

// The same two lines taken over from a past visit: no total, and the save says so.
Outcome ReceptionCopiedTotals(const Case &c)
{
    Reception r(c.messages, c.typed);
    Outcome o;
    r.f.Run([&](ReceptionWindow *w) {
        r.FillPatient(w);
        PastVisitCopy copy;
        copy.diagnosis = QStringLiteral("上呼吸道感染");
        copy.withLines = true;
        for (int i = 0; i < 2; ++i) {
            PrescriptionLine line;
            line.drugName = QStringLiteral("甲药");
            line.quantity = c.quantity;
            line.prescriptionPrice = c.typed;
            line.reformPrice = QStringLiteral("2.00");
            line.drugId = QStringLiteral("1");
            copy.lines << line;
        }
        w->OnPastVisitCopied(copy);
        Set(w, "编辑框已付款", QStringLiteral("0"));
        Click(w, "按钮1");
        o.kept = w->PrescriptionGrid()->CellText(3, PrescriptionLine::PrescriptionPriceColumn);
    });
    o.messages = r.f.answers.Texts();
    o.stored = r.Stored(QStringLiteral("总金额"));
    return o;
}

// A line of 2.50 x 2, the payment (or the arrears over it) typed, and the visit saved.
Outcome ReceptionPayment(const char *box, const Case &c)
{
    Reception r(c.messages, QStringLiteral("2.50"));
    Outcome o;
    r.f.Run([&](ReceptionWindow *w) {
        r.FillPatient(w);
        AddLine(w, QStringLiteral("1"), QStringLiteral("2"));
        if (QString::fromUtf8(box) == QStringLiteral("编辑框欠费"))
            Set(w, "编辑框已付款", QStringLiteral("1"));
        Set(w, box, c.typed);
        Click(w, "按钮1");
        o.kept = BoxOf(w, box)->Text();
    });
    o.messages = r.f.answers.Texts();
    o.stored = r.Stored(QStringLiteral("总金额 || '|' || ifnull(欠费, '')"));
    return o;
}

// A visit owing 10.00 repaid in the visit query or the arrears ledger: the box ticked open, the amount typed, the
// repayment confirmed; the arrears and the amount repaid as stored.
template <class W> Outcome Repayment(const char *repayBox, const Case &c)
{
    VisitFixture f;
    f.Add(f.Visit(1, QStringLiteral("张三"), QStringLiteral("'10.00'")));
    for (int i = 0; i < c.messages; ++i)
        f.answers.Answer(MessageResult::Ok);
    Outcome o;
    f.Run<W>([&](W *w) {
        GridOf(w, "高级表格1")->SetCursor(1);
        QTest::mouseClick(CheckOf(w, repayBox), Qt::LeftButton);
        Set(w, "编辑框还款金额", c.typed);
        Click(w, "按钮确定");
        o.kept = BoxOf(w, "编辑框还款金额")->Text();
    });
    o.messages = f.answers.Texts();
    o.stored = f.Stored(1, QStringLiteral("欠费 || '|' || ifnull(还款金额, '')"));
    return o;
}

using Driver = std::function<Outcome(const Case &)>;

const std::map<QString, Driver> &Drivers()
{
    static const std::map<QString, Driver> drivers{
        {QStringLiteral("入库 单价"), [](const Case &c) { return StockInEntry("编辑框单价", c); }},
        {QStringLiteral("入库 处方价"), [](const Case &c) { return StockInEntry("编辑框处方价", c); }},
        {QStringLiteral("入库 医改价"), [](const Case &c) { return StockInEntry("编辑框医改价", c); }},
        {QStringLiteral("入库 总计"), StockInReceiptTotal},
        {QStringLiteral("入库行 单价"), [](const Case &c) { return ReceiptLineEditor("编辑框单价", c); }},
        {QStringLiteral("入库行 处方价"), [](const Case &c) { return ReceiptLineEditor("编辑框处方价", c); }},
        {QStringLiteral("入库行 医改价"), [](const Case &c) { return ReceiptLineEditor("编辑框医改价", c); }},
        {QStringLiteral("入库行 总计"),
         [](const Case &c) { return ReceiptLineEditor("编辑框单价", c, QStringLiteral("9999999999990")); }},
        {QStringLiteral("入库记录 单价"), StoredLineEditor},
        {QStringLiteral("库存 处方价"), [](const Case &c) { return StockItemEditor("编辑框处方价", c); }},
        {QStringLiteral("库存 医改价"), [](const Case &c) { return StockItemEditor("编辑框医改价", c); }},
        {QStringLiteral("接诊 单价"),
         [](const Case &c) {
             return ReceptionLine("编辑框处方价", c.typed, c.quantity.isEmpty() ? QStringLiteral("2") : c.quantity,
                                  QStringLiteral("100000"), c);
         }},
        // A stock larger than any quantity typed here: the quantity is checked for itself.
        {QStringLiteral("接诊 数量"),
         [](const Case &c) {
             return ReceptionLine("编辑框数量", QStringLiteral("2.50"), c.typed,
                                  QStringLiteral("100000000000000000000"), c);
         }},
        {QStringLiteral("接诊 总计"), ReceptionTotals},
        {QStringLiteral("接诊 复制总计"), ReceptionCopiedTotals},
        {QStringLiteral("接诊 已付款"), [](const Case &c) { return ReceptionPayment("编辑框已付款", c); }},
        {QStringLiteral("接诊 欠费"), [](const Case &c) { return ReceptionPayment("编辑框欠费", c); }},
        {QStringLiteral("查询 还款"), [](const Case &c) { return Repayment<VisitQueryWindow>("选择框还款", c); }},
        {QStringLiteral("欠费 还款"), [](const Case &c) { return Repayment<ArrearsLedgerWindow>("选择框1", c); }},
    };
    return drivers;
}

} // namespace

class MoneyBoxesTest : public QObject
{
    Q_OBJECT

private slots:
    void everyMoneyBox_data();
    void everyMoneyBox();
    void lineTotalBoxesWhileNoFigure();
};

void MoneyBoxesTest::everyMoneyBox_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("quantity"); // of the line, where it makes the product
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("stored"); // empty: nothing
    const auto row = [](const QString &box, const QString &input, const QString &typed, const QString &quantity,
                        const QStringList &messages, const QString &stored) {
        QTest::addRow("%s %s", qPrintable(box), qPrintable(input)) << box << typed << quantity << messages << stored;
    };
    const QString posted = QStringLiteral("票据保存成功！");

    // The stock-in entry (2.50 x 10, 处方价 4.00, 医改价 3.00): its three price boxes, the line total, and the
    // receipt's total.
    const QString correct = QStringLiteral("，请更正。");
    const QString noLine = QStringLiteral("入库信息不完善，请检查");
    const struct
    {
        QString box, caption, minusZeroStored;
    } entryPrices[] = {
        {QStringLiteral("入库 单价"), QStringLiteral("单价"), QStringLiteral("0.00|4.00|3.00|0.00")},
        {QStringLiteral("入库 处方价"), QStringLiteral("处方价"), QStringLiteral("2.50|0|3.00|25.00")},
        {QStringLiteral("入库 医改价"), QStringLiteral("医改价"), QStringLiteral("2.50|4.00|0|25.00")},
    };
    for (const auto &p : entryPrices) {
        row(p.box, "blank", "", "", {noLine}, "");
        row(p.box, "word", "abc", "", {p.caption + QStringLiteral("必须是数字") + correct}, "");
        row(p.box, "minus zero", "-0", "", {posted}, p.minusZeroStored);
        row(p.box, "14 digits", Fourteen, "", {p.caption + Beyond() + correct}, "");
        row(p.box, "20 digits", Twenty, "", {p.caption + Beyond() + correct}, "");
    }
    // Once stored as 0.00 with the stock raised.
    row("入库 单价", "product", "999999999999", "99999",
        {QStringLiteral("合计金额") + Beyond() + QStringLiteral("，请更正单价或数量。")}, "");
    row("入库 总计", "two lines of 13 digits", MostDigits, "1",
        {QStringLiteral("入库单总金额") + Beyond() + QStringLiteral("，这一行没有添加，请把药品分几张入库单入库。"),
         posted},
        "9999999999999.00|4.00|3.00|9999999999999.00");

    // The line editor on a receipt line (2.50 x 10): written back into the line, which is then posted.
    const QString save = QStringLiteral("，请改正后再保存。");
    const QString unchanged = QStringLiteral("2.50|4.00|3.00|25.00");
    const struct
    {
        QString box, caption, minusZeroStored;
    } linePrices[] = {
        // The price proposes the reform price in this editor too.
        {QStringLiteral("入库行 单价"), QStringLiteral("单价"), QStringLiteral("0|4.00|0|0")},
        {QStringLiteral("入库行 处方价"), QStringLiteral("处方价"), QStringLiteral("2.50|0|3.00|25.00")},
        {QStringLiteral("入库行 医改价"), QStringLiteral("医改价"), QStringLiteral("2.50|4.00|0|25.00")},
    };
    for (const auto &p : linePrices) {
        row(p.box, "blank", "", "", {p.caption + QStringLiteral("必须是数字，“”不是数字") + save, posted}, unchanged);
        row(p.box, "word", "abc", "", {p.caption + QStringLiteral("必须是数字，“abc”不是数字") + save, posted},
            unchanged);
        row(p.box, "minus zero", "-0", "", {posted}, p.minusZeroStored);
        row(p.box, "14 digits", Fourteen, "", {p.caption + Beyond() + save, posted}, unchanged);
        row(p.box, "20 digits", Twenty, "", {p.caption + Beyond() + save, posted}, unchanged);
    }
    // Once written back as 合计 0.
    row("入库行 单价", "product", "12345678901", "1000",
        {QStringLiteral("合计") + Beyond() + QStringLiteral("，请改正单价或数量后再保存。"), posted}, unchanged);
    // A line of 9999999999990 above the one edited, 2.50 x 1.
    row("入库行 总计", "the receipt past 13 digits", "10", "",
        {QStringLiteral("入库单总金额") + Beyond() + QStringLiteral("，请改正单价或数量后再保存。"), posted},
        "9999999999990.00|4.00|3.00|9999999999990.00;2.50|4.00|3.00|2.50");

    // The line editor on a stored line (2.00 x 10, 20.00); its sale prices are locked there.
    const QString stored = QStringLiteral("2.00|10|20.00");
    const QString saved = QStringLiteral("保存成功！");
    row("入库记录 单价", "blank", "", "", {QStringLiteral("单价必须是数字，“”不是数字") + save}, stored);
    row("入库记录 单价", "word", "abc", "", {QStringLiteral("单价必须是数字，“abc”不是数字") + save}, stored);
    row("入库记录 单价", "minus zero", "-0", "", {saved}, "0|10|0");
    row("入库记录 单价", "14 digits", Fourteen, "", {QStringLiteral("单价") + Beyond() + save}, stored);
    row("入库记录 单价", "20 digits", Twenty, "", {QStringLiteral("单价") + Beyond() + save}, stored);
    // Once stored, and summed by the query into a 15-digit figure.
    row("入库记录 单价", "product", "12345678901", "1000",
        {QStringLiteral("合计") + Beyond() + QStringLiteral("，请改正单价或数量后再保存。")}, stored);

    // The stock item editor (处方价 1.00, 医改价 0.80): the reception charges by these prices.
    const QString again = QStringLiteral("，请更正后再保存。");
    for (const auto &[box, caption, minusZeroStored] :
         {std::tuple{QStringLiteral("库存 处方价"), QStringLiteral("处方价"), QStringLiteral("0|0.80")},
          std::tuple{QStringLiteral("库存 医改价"), QStringLiteral("医改价"), QStringLiteral("1.00|0")}}) {
        // Once stored blank, after which the reception refused every line of the drug.
        row(box, "blank", "", "", {caption + QStringLiteral("必须填写数字") + again}, "1.00|0.80");
        row(box, "word", "abc", "", {caption + QStringLiteral("必须填写数字") + again}, "1.00|0.80");
        // Once refused as below zero.
        row(box, "minus zero", "-0", "", {QStringLiteral("修改成功!")}, minusZeroStored);
        row(box, "14 digits", Fourteen, "", {caption + Beyond() + again}, "1.00|0.80");
        row(box, "20 digits", Twenty, "", {caption + Beyond() + again}, "1.00|0.80");
    }

    // The reception: the price a line takes from the stock, the quantity, the totals, paid and the arrears.
    const QString visitSaved = QStringLiteral("保存成功!");
    const QString noAmount =
        QStringLiteral("无法计算这一行的金额（单价不是数字），请更正数量，或点击“修改库存”更正单价。");
    const QString priceBeyond = QStringLiteral("单价") + Beyond() + QStringLiteral("，请点击“修改库存”更正单价。");
    const QString lineBeyond =
        QStringLiteral("这一行的金额") + Beyond() + QStringLiteral("，请更正数量，或点击“修改库存”更正单价。");
    row("接诊 单价", "blank", "", "", {noAmount}, "");
    row("接诊 单价", "word", "abc", "", {noAmount}, "");
    row("接诊 单价", "minus zero", "-0", "", {visitSaved}, "0.00|-0|0");
    row("接诊 单价", "14 digits", Fourteen, "", {priceBeyond}, "");
    row("接诊 单价", "20 digits", Twenty, "", {priceBeyond}, "");
    row("接诊 单价", "product", "9999999999", "99999", {lineBeyond}, "");
    row("接诊 数量", "blank", "", "", {QStringLiteral("用药资料不完整，请完善!")}, "");
    row("接诊 数量", "word", "abc", "", {QStringLiteral("数量必须是数字，请更正。")}, "");
    row("接诊 数量", "minus zero", "-0", "", {QStringLiteral("数量必须大于零，请更正。")}, "");
    row("接诊 数量", "14 digits", Fourteen, "", {lineBeyond}, "");
    row("接诊 数量", "20 digits", Twenty, "", {QStringLiteral("数量数值太大，最多18位数字，请更正。")}, "");
    row("接诊 总计", "two lines of 13 digits", MostDigits, "1",
        {QStringLiteral("处方的总金额") + Beyond() + QStringLiteral("，这一行没有添加。"), visitSaved},
        "9999999999999.00|");
    row("接诊 复制总计", "two lines of 13 digits", MostDigits, "1", {QStringLiteral("处方的总金额") + Beyond() + again},
        "");
    const QString question = QStringLiteral("此患者有欠款，确定保存吗？");
    row("接诊 已付款", "blank", "", "", {question, visitSaved}, "5.00|5");
    row("接诊 已付款", "word", "abc", "", {QStringLiteral("已付款必须是数字") + again}, "");
    row("接诊 已付款", "minus zero", "-0", "", {question, visitSaved}, "5.00|5");
    row("接诊 已付款", "14 digits", Fourteen, "", {QStringLiteral("已付款") + Beyond() + again}, "");
    row("接诊 已付款", "20 digits", Twenty, "", {QStringLiteral("已付款") + Beyond() + again}, "");
    // 5.00 less a payment below zero: arrears of 14 digits, once stored as nothing owed.
    row("接诊 已付款", "arrears past the range", "-" + MostDigits, "", {QStringLiteral("欠费") + Beyond() + again}, "");
    // Typed over the arrears worked out from a payment of 1.
    row("接诊 欠费", "blank", "", "", {visitSaved}, "5.00|");
    row("接诊 欠费", "word", "abc", "", {QStringLiteral("欠费必须是数字") + again}, "");
    row("接诊 欠费", "minus zero", "-0", "", {visitSaved}, "5.00|0");
    row("接诊 欠费", "14 digits", Fourteen, "", {QStringLiteral("欠费") + Beyond() + again}, "");
    row("接诊 欠费", "20 digits", Twenty, "", {QStringLiteral("欠费") + Beyond() + again}, "");

    // The repayments of a visit owing 10.00: the visit query refuses every amount it cannot take with one message;
    // the arrears ledger empties an amount over the arrears as it is typed, and asks before anything else.
    const QString owing = QStringLiteral("10|");
    const QString wrongAmount = QStringLiteral("请正确输入还款金额！");
    for (const auto &[input, typed] : {std::pair{"blank", QString()}, std::pair{"word", QStringLiteral("abc")},
                                       std::pair{"minus zero", QStringLiteral("-0")}, std::pair{"14 digits", Fourteen},
                                       std::pair{"20 digits", Twenty}})
        row("查询 还款", input, typed, "", {wrongAmount}, owing);
    const QString sure = QStringLiteral("您确定患者张三要还款吗？");
    const QString over = QStringLiteral("还款金额已超出欠款金额");
    const QString retype = QStringLiteral("，请重新输入。");
    row("欠费 还款", "blank", "", "", {sure}, owing);
    row("欠费 还款", "word", "abc", "", {sure, QStringLiteral("还款金额必须是数字") + retype}, owing);
    row("欠费 还款", "minus zero", "-0", "", {sure, QStringLiteral("还款金额必须大于零") + retype}, owing);
    row("欠费 还款", "14 digits", Fourteen, "", {sure, QStringLiteral("还款金额") + Beyond() + retype}, owing);
    row("欠费 还款", "20 digits", Twenty, "", {sure, QStringLiteral("还款金额") + Beyond() + retype}, owing);
    row("欠费 还款", "over the arrears", "10.01", "", {over, sure}, owing);
}

void MoneyBoxesTest::everyMoneyBox()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, quantity);
    QFETCH(QStringList, messages);
    QFETCH(QString, stored);
    const auto driver = Drivers().find(box);
    QVERIFY2(driver != Drivers().end(), qPrintable(box));
    const Outcome o = driver->second(Case{typed, quantity, int(messages.size())});
    QCOMPARE(o.messages, messages);
    QCOMPARE(o.stored, stored);
    // A refused figure stays where it was typed, for correcting (the arrears ledger empties an amount over the
    // arrears as it is typed).
    const QString &first = messages.first();
    if (!first.contains(QStringLiteral("成功")) && !first.contains(QStringLiteral("确定保存")) &&
        !messages.contains(QStringLiteral("还款金额已超出欠款金额")))
        QCOMPARE(o.kept, typed);
}

// While price x quantity is no figure, the 合计 boxes show none: 0 only while a box holds no number yet.
void MoneyBoxesTest::lineTotalBoxesWhileNoFigure()
{
    PharmacyFixture f(0);
    f.db.Exec(
        QStringLiteral("insert into 药品入库 (序号, 药品ID, 商品名, 采购单价, 采购数量, 单位, 入库日期, 合计价格) "
                       "values ('1', 1, '芬必得', '2.00', '10', '盒', '2014-03-02', '20.00')"));
    f.runner.ThenAs<StockInWindow>([&](StockInWindow *w) {
        w->SupplierCombo()->SetSelectedIndex(0);
        w->SetSelectedDrugId(f.drugId);
        QCOMPARE(BoxOf(w, "编辑框合计")->Text(), QStringLiteral("20"));
        Set(w, "编辑框单价", QStringLiteral("999999999999999"));
        Set(w, "编辑框数量", QStringLiteral("99999"));
        QCOMPARE(BoxOf(w, "编辑框合计")->Text(), QString());
        Set(w, "编辑框数量", QString());
        QCOMPARE(BoxOf(w, "编辑框合计")->Text(), QStringLiteral("0"));
        Set(w, "编辑框单价", MostDigits);
        Set(w, "编辑框数量", QStringLiteral("1"));
        QCOMPARE(BoxOf(w, "编辑框合计")->Text(), MostDigits);
    });
    Window::Load<StockInWindow>();
    f.runner.ThenAs<StockInLineWindow>([&](StockInLineWindow *e) {
        QCOMPARE(BoxOf(e, "编辑框合计")->Text(), QStringLiteral("20"));
        Set(e, "编辑框单价", QStringLiteral("12345678901"));
        Set(e, "编辑框数量", QStringLiteral("1000"));
        QCOMPARE(BoxOf(e, "编辑框合计")->Text(), QString());
    });
    Session().stockInLineCaller = StockInLineCaller::Query;
    Window::Load<StockInLineWindow>(f.db.Value(QStringLiteral("select max(ID) from 药品入库")));
}

QST_TEST_MAIN(MoneyBoxesTest)
#include "test_moneyboxes.moc"
