/*
 * Fills the fixture's database for the pharmacy tests and works the stock-in window's controls as
 * a user would. The insert helpers write straight to the tables, so a test can set up rows the
 * window itself might not produce. AddDrug comes first as a rule, since the id it returns is what
 * the stock, stock-in and window helpers take. Field then reads back single values to check the
 * outcome.
 */
#include "pharmacytesting.h"

#include "pharmacy/stockinwindow.h"
#include "text/text.h"
#include "ui/controls.h"

#include <QPushButton>
#include <QTest>

QString AddDrug(DatabaseFixture &db, const TestDrug &d)
{
    db.Exec(QStringLiteral("insert into 药品字典 (商品名, 通用名, 商品名简码, 通用名简码, 规格, 单位, 剂型, 生产厂家, "
                           "批准文号) values (%1, %2, %3, %4, %5, %6, %7, %8, %9)")
                .arg(SqlQuote(d.tradeName), SqlQuote(d.genericName), SqlQuote(d.tradeInitials),
                     SqlQuote(d.genericInitials), SqlQuote(d.specification), SqlQuote(d.unit), SqlQuote(d.dosageForm),
                     SqlQuote(d.maker), SqlQuote(d.approvalNumber)));
    // This finds the new row because it is asked straight after the insert and relies on the
    // newest drug having the greatest 药品ID.
    return db.Value(QStringLiteral("select max(药品ID) from 药品字典"));
}

void AddSupplier(DatabaseFixture &db, const QString &name)
{
    db.Exec(QStringLiteral("insert into 供货商 (供货商全称) values (%1)").arg(SqlQuote(name)));
}

// Stores an old purchase with fixed name, price and date. The drug id goes into the statement
// unquoted, so it must be a valid SQL value; an empty one breaks the insert.
void AddStockInRecord(DatabaseFixture &db, const QString &drugId, const QString &quantity)
{
    db.Exec(QStringLiteral("insert into 药品入库 (序号, 药品ID, 商品名, 采购单价, 采购数量, 单位, 入库日期) "
                           "values ('1', %1, '旧药', '1.00', %2, '盒', '2013-01-01')")
                .arg(drugId, SqlQuote(quantity)));
}

// Here the drug id is quoted, but stock and cumulative are not: they reach the table as SQL
// numbers, while both prices are passed as text. The fixed 旧 texts let a test see whether a later
// stock-in replaced them.
void AddStockRow(DatabaseFixture &db, const QString &drugId, const QString &tradeName, const QString &stock,
                 const QString &cumulative, const QString &prescriptionPrice, const QString &reformPrice)
{
    db.Exec(QStringLiteral(
                "insert into 库存表 (药品ID, 商品名, 通用名, 规格, 处方单位, 处方价, 医改价, 累计入库, 累计出库, "
                "最新库存, 修改时间) values (%1, %2, '旧通用名', '旧规格', '瓶', %3, %4, %5, 0, %6, "
                "'2013-01-01 08:00:00')")
                .arg(SqlQuote(drugId), SqlQuote(tradeName), SqlQuote(prescriptionPrice), SqlQuote(reformPrice),
                     cumulative, stock));
}

void ChooseSupplier(StockInWindow *window, const QString &name)
{
    ComboBox *combo = window->SupplierCombo();
    combo->SetSelectedIndex(combo->findText(name));
    // findText gives -1 for a name not in the list, and this comparison reports it. It returns
    // only from this helper, so the calling test runs on after the failure.
    QCOMPARE(combo->Text(), name);
}

void AddLine(StockInWindow *window, const QString &drugId, const LineInput &input)
{
    // The drug must be chosen before EnterLine, which ends by clicking the button that adds the
    // line.
    window->SetSelectedDrugId(drugId);
    EnterLine(window, input);
}

void EnterLine(StockInWindow *window, const LineInput &input)
{
    FindControl<EditBox>(window, QStringLiteral("编辑框数量"))->SetText(input.quantity);
    FindControl<EditBox>(window, QStringLiteral("编辑框单价"))->SetText(input.unitPrice);
    FindControl<EditBox>(window, QStringLiteral("编辑框单位"))->SetText(input.unit);
    FindControl<EditBox>(window, QStringLiteral("编辑框处方价"))->SetText(input.prescriptionPrice);
    // An empty reform price leaves the box as it is, so a test can keep what the window put there.
    // The other fields are overwritten even with an empty text.
    if (!input.reformPrice.isEmpty())
        FindControl<EditBox>(window, QStringLiteral("编辑框医改价"))->SetText(input.reformPrice);
    FindControl<EditBox>(window, QStringLiteral("编辑框批号"))->SetText(input.batch);
    FindControl<EditBox>(window, QStringLiteral("编辑框有效期"))->SetText(input.expiry);
    QTest::mouseClick(FindControl<QPushButton>(window, QStringLiteral("按钮添加到票据")), Qt::LeftButton);
}

QString Field(DatabaseFixture &db, const QString &table, const QString &field, const QString &condition)
{
    // All three parts go in as written, so texts inside the condition must already be quoted by
    // the caller.
    return db.Value(QStringLiteral("select %1 from %2 where %3").arg(field, table, condition));
}

QString AddStoredLine(DatabaseFixture &db, const StoredLine &l)
{
    // %5 appears twice, so the unit price is also stored as 医改价. The first arg call fills %1 to %9
    // and the second %10 to %13, so their order matters. The amount is stored as given, not worked
    // out from price and quantity.
    db.Exec(QStringLiteral("insert into 药品入库 (序号, 药品ID, 商品名, 通用名, 商品名简码, 通用名简码, 规格, 剂型, "
                           "生产厂家, 批准文号, 采购单价, 采购数量, 单位, 处方价, 医改价, 批号, 有效期, 票据日期, "
                           "供货单位, 入库日期, 票据号码, 合计价格) values ('1', %1, %2, %3, '', '', %4, '片剂', "
                           "'华北制药', '国药准字H1', %5, %6, %7, '4.00', %5, %8, %9, %10, %11, %12, 'P01', %13)")
                .arg(l.drugId, SqlQuote(l.tradeName), SqlQuote(l.genericName), SqlQuote(l.specification),
                     SqlQuote(l.unitPrice), SqlQuote(l.quantity), SqlQuote(l.unit), SqlQuote(l.batch),
                     SqlQuote(l.expiry))
                .arg(SqlQuote(l.billDate), SqlQuote(l.supplier), SqlQuote(l.stockInDate), SqlQuote(l.amount)));
    return db.Value(QStringLiteral("select max(ID) from 药品入库"));
}
