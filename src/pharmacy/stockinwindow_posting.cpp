// Posting a receipt: one stock-in record per line, then each line's drug brought into the stock.

#include "pharmacy/stockinwindow.h"
#include "tables/stockin.h"
#include "text/money.h"
#include "text/text.h"
#include "ui/controls.h"
#include "ui/messagebox.h"

#include <utility>

void StockInWindow::OnSaveReceiptClicked()
{
    // An empty receipt is neither posted nor reported.
    if (m_lines.isEmpty())
        return;

    QString error;
    if (!PostReceipt(&error)) {
        // Nothing was stored: the receipt stays in the grid for another try.
        MessageBox(QStringLiteral("入库单未能保存，入库记录和库存都没有改动。\n原因：") + error,
                   Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
        return;
    }

    MessageBox(QStringLiteral("票据保存成功！"), Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
    ClearLineBoxes();
    m_billNumber->SetText(QString());
    // The lines must be gone before ShowReceipt, which draws the grid from them: with none left it
    // keeps just the heading row.
    m_lines.clear();
    ShowReceipt();
}

// Checks and converts all lines before the one database call, so a bad figure in the last line
// stops the receipt before anything is written. The first problem found ends the check and is
// returned through error.
bool StockInWindow::PostReceipt(QString *error)
{
    QList<StockInRecord> lines;
    for (const ReceiptLine &line : std::as_const(m_lines)) {
        // Builds the message from the line's serial, its trade name and the cell, and returns
        // false so that the caller can return it directly. The serial is the one ShowReceipt
        // wrote.
        const auto refuse = [&](const QString &cell, const QString &reason) {
            *error = QStringLiteral("第") + line[ReceiptLine::Serial] + QStringLiteral("行（") +
                     line[ReceiptLine::TradeName] + QStringLiteral("）的") + cell + reason;
            return false;
        };
        QString reason;
        if (!IsQuantityText(line[ReceiptLine::Quantity], &reason))
            return refuse(QStringLiteral("数量"), reason);
        for (const auto &[column, cell] : {std::pair{int(ReceiptLine::UnitPrice), QStringLiteral("单价")},
                                           std::pair{int(ReceiptLine::PrescriptionPrice), QStringLiteral("处方价")},
                                           std::pair{int(ReceiptLine::ReformPrice), QStringLiteral("医改价")}}) {
            // The cells are parsed again because the line editor may have replaced them since the
            // line was added.
            const MoneyResult price = Money::ParsePrice(line[column]);
            if (!price)
                return refuse(cell, price.Reason());
        }
        const MoneyResult amount = Money::StoredFigure(line[ReceiptLine::Amount]);
        if (!amount)
            return refuse(QStringLiteral("合计金额"), amount.Reason());
        lines.append(line.ToStockInRecord());
    }
    // Lines that each pass can still add up to a sum outside the money range.
    const MoneyResult total = ReceiptTotal(m_lines);
    if (!total) {
        *error = QStringLiteral("入库单总金额") + total.Reason();
        return false;
    }
    return Tables::PostReceipt(m_db, lines, error);
}
