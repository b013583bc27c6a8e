/*
 * Turns a receipt line's cell texts into a grid row, a stock-in record or a money amount. Cells
 * are reached by their Column index, so ReceiptColumns has to list its headings in that same
 * order. Amounts travel as MoneyResult, which keeps a missing number apart from a figure beyond
 * the range.
 */
#include "pharmacy/receiptline.h"

#include "ui/grid.h"

void ReceiptLine::WriteToGrid(Grid &grid, int row) const
{
    for (int c = 0; c < ColumnCount; ++c)
        grid.SetCell(row, c, (*this)[c]);
}

MoneyResult ReceiptLine::Total(const QString &unitPrice, const QString &quantity)
{
    return Money::StoredProduct(unitPrice, quantity);
}

QString ReceiptLine::TotalBoxText(const MoneyResult &total)
{
    if (total)
        return total.Amount()->ShortText();
    return total.Problem() == MoneyProblem::NoNumber ? QStringLiteral("0") : QString();
}

MoneyResult ReceiptTotal(const QList<ReceiptLine> &lines, qsizetype skipped)
{
    MoneySum sum;
    for (qsizetype k = 0; k < lines.size(); ++k)
        if (k != skipped)
            sum.Add(ReadStoredMoney(QStringView(lines[k][ReceiptLine::Amount])));
    switch (sum.Trouble()) {
    case MoneySum::Problem::None:
        // Amounts that each read well can still add up past the range, so the finished sum is
        // tested too.
        return sum.Total().Fits() ? MoneyResult(sum.Total()) : MoneyResult(MoneyProblem::BeyondRange);
    case MoneySum::Problem::NoNumber:
        return MoneyProblem::NoNumber;
    case MoneySum::Problem::BeyondRange:
        break;
    }
    return MoneyProblem::BeyondRange;
}

StockInRecord ReceiptLine::ToStockInRecord() const
{
    const ReceiptLine &l = *this;
    StockInRecord r;
    r.序号 = l[Serial];
    r.药品ID = l[DrugId];
    r.商品名 = l[TradeName];
    r.通用名 = l[GenericName];
    r.商品名简码 = l[TradeInitials];
    r.通用名简码 = l[GenericInitials];
    r.规格 = l[Specification];
    r.剂型 = l[DosageForm];
    r.生产厂家 = l[Maker];
    r.批准文号 = l[ApprovalNumber];
    r.采购单价 = l[UnitPrice];
    r.采购数量 = l[Quantity];
    r.单位 = l[Unit];
    r.处方价 = l[PrescriptionPrice];
    r.医改价 = l[ReformPrice];
    r.批号 = l[BatchNumber];
    r.有效期 = l[ExpiryDate];
    r.票据日期 = l[BillDate];
    r.供货单位 = l[Supplier];
    r.入库日期 = l[StockInDate];
    r.票据号码 = l[BillNumber];
    r.合计价格 = l[Amount];
    return r;
}

const std::array<GridColumn, ReceiptLine::ColumnCount> &ReceiptColumns()
{
    // Built on the first call and shared by later ones, so callers may keep the reference.
    static const std::array<GridColumn, ReceiptLine::ColumnCount> columns{{
        {"序号", 40},    {"药品ID", 0},    {"商品名", 153},   {"通用名", 0},   {"商品名简码", 0}, {"通用名简码", 0},
        {"规格", 100},   {"剂型", 50},     {"生产厂家", 140}, {"批准文号", 0}, {"单价", 50},      {"数量", 50},
        {"单位", 40},    {"处方价", 50},   {"医改价", 50},    {"批号", 70},    {"有效期", 80},    {"票据日期", 0},
        {"供货单位", 0}, {"入库日期", 80}, {"票据号码", 0},   {"库存量", 0},   {"合计金额", 60},
    }};
    return columns;
}
