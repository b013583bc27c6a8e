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

ReceiptLine StockInWindow::LineFromEntries(Money total) const
{
    const DrugRecord &drug = *m_drug;
    ReceiptLine line;
    line[ReceiptLine::DrugId] = m_selectedDrugId;
    line[ReceiptLine::TradeName] = drug.商品名;
    line[ReceiptLine::GenericName] = drug.通用名;
    line[ReceiptLine::TradeInitials] = drug.商品名简码;
    line[ReceiptLine::GenericInitials] = drug.通用名简码;
    line[ReceiptLine::Specification] = drug.规格;
    line[ReceiptLine::DosageForm] = drug.剂型;
    line[ReceiptLine::Maker] = drug.生产厂家;
    line[ReceiptLine::ApprovalNumber] = drug.批准文号;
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
    line[ReceiptLine::StockAfter] = StockAfterText();
    line[ReceiptLine::Amount] = total.Format();
    return line;
}

void StockInWindow::OnAddToReceiptClicked()
{
    if (m_supplier->Text().isEmpty()) {
        MessageBox(QStringLiteral("请选择供货商！"), Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
        return;
    }
    // The drug must be the one chosen and loaded: once the line boxes were emptied it is chosen again.
    // 合计 is not asked for here: it follows price and quantity, and its own check below says why it is missing.
    bool complete = !m_selectedDrugId.isEmpty() && m_drug.has_value();
    for (const EditBox *box :
         {m_quantity, m_unit, m_unitPrice, m_batchNumber, m_expiryDate, m_prescriptionPrice, m_reformPrice})
        complete = complete && !box->Text().isEmpty();
    if (!complete) {
        MessageBox(QStringLiteral("入库信息不完善，请检查"), Mb::Ok | Mb::Exclamation, QStringLiteral("提示！"));
        return;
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
    const MoneyResult others = ReceiptTotal(m_lines);
    if (others && !others.Amount()->StoredPlus(*total.Amount()))
        return refuse(m_quantity, QStringLiteral("入库单总金额") + MoneyRangeReason() +
                                      QStringLiteral("，这一行没有添加，请把药品分几张入库单入库。"));

    m_lines.append(LineFromEntries(*total.Amount()));
    ShowReceipt();
    // Keep the newest line in view.
    m_grid->BodyView()->scrollToBottom();

    RecomputeReceiptTotal();
    SetFocus(m_drugName);
    m_drugName->SetText(QString());
    ClearLineBoxes();
    ShowReceiptRowCount();
}

void StockInWindow::ShowReceipt()
{
    const int lines = int(m_lines.size());
    m_grid->SetRowCount(lines + 1);
    for (int k = 1; k <= lines; ++k) {
        ReceiptLine &line = m_lines[k - 1];
        line[ReceiptLine::Serial] = Convert::ToText(k);
        line.WriteToGrid(*m_grid, k);
    }
    if (lines > 0)
        m_grid->SetAlignment(1, ReceiptLine::TradeName, lines, ReceiptLine::ApprovalNumber, Align::Left);
}

void StockInWindow::ShowReceiptRowCount()
{
    // The heading row counts.
    m_rowCount->SetText(Convert::ToText(m_lines.size() + 1));
}

void StockInWindow::RecomputeReceiptTotal()
{
    const MoneyResult sum = ReceiptTotal(m_lines);
    const QString figure = sum                   ? sum.Amount()->Format()
                           : sum.IsBeyondRange() ? MoneySum::BeyondRangeText
                                                 : MoneySum::NoNumberText;
    m_total->setText(QStringLiteral("总计： ") + Convert::ToText(m_lines.size()) + QStringLiteral(" 个品种， ") +
                     figure + QStringLiteral("  元。"));
}

void StockInWindow::ClearLineBoxes()
{
    // The drug goes with its boxes; its id stays chosen (编辑框ID keeps it) until the next pick.
    m_drug.reset();
    m_stockLevel.clear();
    for (EditBox *box : {m_batchNumber, m_lineTotal, m_unit, m_quantity, m_unitPrice, m_stock, m_specification,
                         m_dosageForm, m_expiryDate, m_reformPrice, m_prescriptionPrice, m_genericName, m_tradeName,
                         m_genericInitials, m_tradeInitials, m_stockAfter, m_approvalNumber, m_maker})
        box->SetText(QString());
    m_drugInfo->clear();
}

void StockInWindow::OnDeleteLineClicked()
{
    // The line of the cursor's row, by its place: line k stands in row k + 1.
    const int row = CursorDataRow(m_grid);
    if (row == 0 || row > m_lines.size())
        return;
    m_lines.removeAt(row - 1);
    m_grid->DeleteRow(row);
    ShowReceipt();
    ShowReceiptRowCount();
    RecomputeReceiptTotal();
}

void StockInWindow::OnReceiptListCursorMoved()
{
    Session().stockInGridRow = m_grid->CursorRow();
}

void StockInWindow::OnModifyLineClicked()
{
    const int row = CursorDataRow(m_grid);
    if (m_lines.isEmpty() || row == 0 || row > m_lines.size())
        return;
    const qsizetype index = row - 1;
    Session().stockInGridRow = row;
    Session().stockInLineCaller = StockInLineCaller::Receipt;
    StockInLineWindow editor(m_lines[index], m_supplier->Text(), ReceiptTotal(m_lines, index));
    // The corrected figures go into the line chosen here; its other cells keep their values.
    connect(&editor, &StockInLineWindow::lineEdited, this, [this, index](const ReceiptLine &edited) {
        ReceiptLine &line = m_lines[index];
        for (int column :
             {ReceiptLine::UnitPrice, ReceiptLine::Unit, ReceiptLine::Quantity, ReceiptLine::PrescriptionPrice,
              ReceiptLine::ReformPrice, ReceiptLine::BatchNumber, ReceiptLine::ExpiryDate, ReceiptLine::Amount})
            line[column] = edited[column];
        ShowReceipt();
        RecomputeReceiptTotal();
    });
    Window::Load(&editor);
}

void StockInWindow::OnPrintClicked()
{
    if (m_lines.isEmpty())
        return;
    ShowReceipt();
    m_grid->Print(QStringLiteral("药品入库单"));
}

void StockInWindow::OnPrintPreviewClicked()
{
    if (m_lines.isEmpty())
        return;
    ShowReceipt();
    m_grid->PrintPreview(QStringLiteral("药品入库单"));
}
