// The receipt grid of the stock-in window: its lines, their total, and printing it.

#include "pharmacy/stockinlinewindow.h"
#include "pharmacy/stockinwindow.h"
#include "session/session.h"
#include "text/money.h"
#include "text/text.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/layout.h"
#include "ui/listwindow.h"
#include "ui/messagebox.h"

#include <QLabel>
#include <QTableView>

#include <utility>

void StockInWindow::SetupReceiptListHeader()
{
    // Run again while lines stand in the grid: only the heading row is rewritten.
    SetGridColumns(m_grid, ReceiptColumns());
}

ReceiptLine StockInWindow::LineFromBoxes(Money total) const
{
    ReceiptLine line;
    line[ReceiptLine::DrugId] = m_id->Text();
    line[ReceiptLine::TradeName] = m_tradeName->Text();
    line[ReceiptLine::GenericName] = m_genericName->Text();
    line[ReceiptLine::TradeInitials] = m_tradeInitials->Text();
    line[ReceiptLine::GenericInitials] = m_genericInitials->Text();
    line[ReceiptLine::Specification] = m_specification->Text();
    line[ReceiptLine::DosageForm] = m_dosageForm->Text();
    line[ReceiptLine::Maker] = m_maker->Text();
    line[ReceiptLine::ApprovalNumber] = m_approvalNumber->Text();
    line[ReceiptLine::UnitPrice] = StoredMoney(m_unitPrice->Text()).Formatted();
    line[ReceiptLine::Quantity] = m_quantity->Text();
    line[ReceiptLine::Unit] = m_unit->Text();
    line[ReceiptLine::PrescriptionPrice] = PlainMoneyText(m_prescriptionPrice->Text());
    line[ReceiptLine::ReformPrice] = PlainMoneyText(m_reformPrice->Text());
    line[ReceiptLine::BatchNumber] = m_batchNumber->Text();
    // An expiry that does not read as a date is kept as typed rather than turned into a false date.
    const QDateTime expiry = Convert::ToDateTime(m_expiryDate->Text());
    line[ReceiptLine::ExpiryDate] = expiry.isValid() ? FormatDate(expiry) : m_expiryDate->Text();
    line[ReceiptLine::BillDate] = FormatDate(m_billDate->Value());
    line[ReceiptLine::Supplier] = m_supplier->Text();
    line[ReceiptLine::StockInDate] = FormatDate(m_stockInDate->Value());
    line[ReceiptLine::BillNumber] = m_billNumber->Text();
    line[ReceiptLine::StockAfter] = m_stockAfter->Text();
    line[ReceiptLine::Amount] = total.Format();
    return line;
}

void StockInWindow::OnAddToReceiptClicked()
{
    if (m_supplier->Text().isEmpty()) {
        MessageBox(QStringLiteral("请选择供货商！"), Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
        return;
    }
    // 合计 is not asked for here: it follows price and quantity, and its own check below says why it is missing.
    for (const EditBox *box :
         {m_id, m_quantity, m_unit, m_unitPrice, m_batchNumber, m_expiryDate, m_prescriptionPrice, m_reformPrice}) {
        if (box->Text().isEmpty()) {
            MessageBox(QStringLiteral("入库信息不完善，请检查"), Mb::Ok | Mb::Exclamation, QStringLiteral("提示！"));
            return;
        }
    }

    // The numbers the line stores: a quantity above zero, prices not below zero and within the money range.
    const auto refuse = [this](EditBox *box, const QString &message) {
        MessageBox(message, Mb::Ok | Mb::Exclamation, QStringLiteral("提示！"));
        SetFocus(box);
    };
    const QString correct = QStringLiteral("，请更正。");
    QString reason;
    if (!IsQuantityText(m_quantity->Text(), &reason))
        return refuse(m_quantity, QStringLiteral("数量") + reason + correct);
    for (const auto &[box, caption] :
         {std::pair{m_unitPrice, QStringLiteral("单价")}, std::pair{m_prescriptionPrice, QStringLiteral("处方价")},
          std::pair{m_reformPrice, QStringLiteral("医改价")}}) {
        const MoneyResult price = Money::ParsePrice(box->Text());
        if (!price)
            return refuse(box, caption + price.Reason() + correct);
    }
    const MoneyResult total = ReceiptLine::Total(m_unitPrice->Text(), m_quantity->Text());
    if (!total)
        return refuse(m_quantity, QStringLiteral("合计金额") + total.Reason() + QStringLiteral("，请更正单价或数量。"));
    // No field stores the receipt's total, but its lines are posted together: it must be a figure too.
    const MoneyResult others = ReceiptTotal(*m_grid);
    if (others && !others.Amount()->StoredPlus(*total.Amount()))
        return refuse(m_quantity, QStringLiteral("入库单总金额") + MoneyRangeReason() +
                                      QStringLiteral("，这一行没有添加，请把药品分几张入库单入库。"));

    const int row = m_grid->RowCount();
    m_grid->SetRowCount(row + 1);
    m_grid->SetAlignment(1, 2, row, 9, Align::Left);
    ReceiptLine line = LineFromBoxes(*total.Amount());
    line[ReceiptLine::Serial] = Convert::ToText(row);
    line.WriteToGrid(*m_grid, row);
    // Keep the newest line in view.
    m_grid->BodyView()->scrollToBottom();

    RecomputeReceiptTotal();
    SetFocus(m_drugName);
    m_drugName->SetText(QString());
    ClearLineBoxes();
    m_rowCount->SetText(Convert::ToText(m_grid->RowCount()));
}

void StockInWindow::RecomputeReceiptTotal()
{
    const int lines = m_grid->RowCount() - 1;
    const MoneyResult sum = ReceiptTotal(*m_grid);
    const QString figure = sum                   ? sum.Amount()->Format()
                           : sum.IsBeyondRange() ? MoneySum::BeyondRangeText
                                                 : MoneySum::NoNumberText;
    m_total->setText(QStringLiteral("总计： ") + Convert::ToText(lines) + QStringLiteral(" 个品种， ") + figure +
                     QStringLiteral("  元。"));
}

void StockInWindow::ClearLineBoxes()
{
    for (EditBox *box : {m_batchNumber, m_lineTotal, m_unit, m_quantity, m_unitPrice, m_stock, m_specification,
                         m_dosageForm, m_expiryDate, m_reformPrice, m_prescriptionPrice, m_genericName, m_tradeName,
                         m_genericInitials, m_tradeInitials, m_stockAfter, m_approvalNumber, m_maker})
        box->SetText(QString());
    m_drugInfo->clear();
}

void StockInWindow::OnDeleteLineClicked()
{
    const int row = CursorDataRow(m_grid);
    if (row == 0)
        return;
    m_grid->DeleteRow(row);
    m_rowCount->SetText(Convert::ToText(m_grid->RowCount()));
    for (int r = 1; r < m_grid->RowCount(); ++r)
        m_grid->SetCell(r, ReceiptLine::Serial, Convert::ToText(r));
    RecomputeReceiptTotal();
}

void StockInWindow::OnReceiptListCursorMoved()
{
    Session().stockInGridRow = m_grid->CursorRow();
}

void StockInWindow::OnModifyLineClicked()
{
    if (m_grid->RowCount() <= 1 || m_grid->CursorRow() <= 0)
        return;
    const int row = Session().stockInGridRow;
    if (row <= 0 || row >= m_grid->RowCount())
        return;
    Session().stockInLineCaller = StockInLineCaller::Receipt;
    StockInLineWindow editor(ReceiptLine::FromGrid(*m_grid, row), m_supplier->Text(), ReceiptTotal(*m_grid, row));
    // The corrected cells go back into the row as typed; the other cells keep their values.
    connect(&editor, &StockInLineWindow::lineEdited, this, [this, row](const ReceiptLine &line) {
        for (int column :
             {ReceiptLine::UnitPrice, ReceiptLine::Unit, ReceiptLine::Quantity, ReceiptLine::PrescriptionPrice,
              ReceiptLine::ReformPrice, ReceiptLine::BatchNumber, ReceiptLine::ExpiryDate, ReceiptLine::Amount})
            m_grid->SetCell(row, column, line[column]);
        RecomputeReceiptTotal();
    });
    Window::Load(&editor);
}

void StockInWindow::OnPrintClicked()
{
    if (m_grid->RowCount() > 1)
        m_grid->Print(QStringLiteral("药品入库单"));
}

void StockInWindow::OnPrintPreviewClicked()
{
    if (m_grid->RowCount() > 1)
        m_grid->PrintPreview(QStringLiteral("药品入库单"));
}
