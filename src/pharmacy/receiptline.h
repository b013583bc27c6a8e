#pragma once

#include "tables/stockin.h"
#include "text/money.h"
#include "ui/layout.h"

#include <QList>
#include <QString>

#include <array>

class Grid;

// One line of a stock-in receipt: the 23 texts its row of the receipt grid shows.
struct ReceiptLine
{
    enum Column {
        Serial = 0,             // 序号
        DrugId = 1,             // 药品ID, the dictionary drug's key
        TradeName = 2,          // 商品名
        GenericName = 3,        // 通用名
        TradeInitials = 4,      // 商品名简码
        GenericInitials = 5,    // 通用名简码
        Specification = 6,      // 规格
        DosageForm = 7,         // 剂型
        Maker = 8,              // 生产厂家
        ApprovalNumber = 9,     // 批准文号
        UnitPrice = 10,         // 单价, money text
        Quantity = 11,          // 数量, as typed
        Unit = 12,              // 单位
        PrescriptionPrice = 13, // 处方价, as typed
        ReformPrice = 14,       // 医改价, as typed
        BatchNumber = 15,       // 批号
        ExpiryDate = 16,        // 有效期
        BillDate = 17,          // 票据日期
        Supplier = 18,          // 供货单位
        StockInDate = 19,       // 入库日期
        BillNumber = 20,        // 票据号码
        StockAfter = 21,        // 库存量, shown only; the posting works the stock out again
        Amount = 22,            // 合计金额, money text
        ColumnCount = 23
    };

    std::array<QString, ColumnCount> cells;

    QString &operator[](int column) { return cells[size_t(column)]; }
    const QString &operator[](int column) const { return cells[size_t(column)]; }

    // Shows the line in row `row` of a receipt grid.
    void WriteToGrid(Grid &grid, int row) const;
    // The stock-in record the line is stored as (库存量 is shown only and not stored).
    StockInRecord ToStockInRecord() const;

    // A line's amount: unit price x quantity to the cent, within the range the program stores; NoNumber while
    // a box holds no number, BeyondRange when the product does not fit.
    static MoneyResult Total(const QString &unitPrice, const QString &quantity);
    // As a 合计 box shows it: the short form (7.5); 0 while the price or the quantity is no number yet; nothing
    // when it does not fit, which adding or saving the line then refuses, saying why.
    static QString TotalBoxText(const MoneyResult &total);
};

// The total of a receipt's lines (their 合计金额), within the range the program stores, without the line at
// `skipped` (-1: every line).
MoneyResult ReceiptTotal(const QList<ReceiptLine> &lines, qsizetype skipped = -1);

// Headings and widths of the receipt grid's columns (0 hides one).
const std::array<GridColumn, ReceiptLine::ColumnCount> &ReceiptColumns();
