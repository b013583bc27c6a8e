// The reception's prescription: the drug being prepared, the lines, the totals and the arrears.

#include "clinic/prescriptionline.h"
#include "clinic/receptionwindow.h"
#include "clinic/stockdrugpickerwindow.h"
#include "session/session.h"
#include "tables/stock.h"
#include "text/money.h"
#include "text/text.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/messagebox.h"

#include <QPushButton>

#include <iterator>

namespace {

bool IsEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

void ReceptionWindow::SetupPrescriptionGrid()
{
    Grid *g = m_prescriptionGrid;
    g->SetColumnCount(PrescriptionLine::ColumnCount);
    g->SetRowCount(PrescriptionHeadingRows);
    g->SetFixedRows(PrescriptionHeadingRows);
    g->Merge(0, 0, 0, 9);
    g->SetAlignment(0, 0, 1, 10, Align::Centre);
    g->SetCell(0, 0, Session().institutionName + QStringLiteral("祝您早日康复！"));
    g->SetBold(0, 0, 0, 0);
    const QStringList headings = {QStringLiteral("药品名称"), QStringLiteral("规格"), QStringLiteral("数量"),
                                  QStringLiteral("单位"),     QStringLiteral("单价"), QStringLiteral("单价"),
                                  QStringLiteral("用法"),     QStringLiteral("合计"), QStringLiteral("总计"),
                                  QStringLiteral("ID")};
    for (int c = 1; c <= headings.size(); ++c)
        g->SetCell(1, c, headings[c - 1]);

    g->SetColumnWidth(10, 0);
    g->SetColumnWidth(0, 40);
    g->SetColumnWidth(1, 150);
    g->SetColumnWidth(2, 90);
    g->SetColumnWidth(3, 40);
    g->SetColumnWidth(4, 40);
    g->SetColumnWidth(7, 156);
    const bool leader = IsLeader();
    g->SetColumnWidth(5, leader ? 0 : 50);
    g->SetColumnWidth(6, leader ? 50 : 0);
    g->SetColumnWidth(8, leader ? 0 : 60);
    g->SetColumnWidth(9, leader ? 60 : 0);
}

void ReceptionWindow::OnFindDrugClicked()
{
    Session().stockDrugPickerCaller = StockDrugPickerCaller::Reception;
    StockDrugPickerWindow picker(m_drugSearchBox->Text());
    connect(&picker, &StockDrugPickerWindow::drugChosen, this, &ReceptionWindow::SetSelectedDrugId);
    Window::Load(&picker);
    SetFocus(m_quantityBox);
}

void ReceptionWindow::OnFindDrugKeyPressed(int key)
{
    if (IsEnter(key))
        OnFindDrugClicked();
}

void ReceptionWindow::OnFindDrugGotFocus()
{
    m_findDrugButton->setDefault(true);
}

void ReceptionWindow::OnFindDrugLostFocus()
{
    m_findDrugButton->setDefault(false);
}

void ReceptionWindow::OnSelectedDrugChanged()
{
    StockRecord stock;
    QString error;
    if (!Tables::FindStock(m_db, m_selectedDrugId, &stock, nullptr, &error)) {
        // Not an empty stock: the drug could not be read. The drug before goes, so that no line joins its name
        // and price to this drug's id.
        ShowPreparedDrug(StockRecord());
        MessageBox(QStringLiteral("无法读取药品库存，请稍后再试。\n原因：") + error, Mb::Ok | Mb::Exclamation,
                   QStringLiteral("提示"));
        return;
    }
    // No row (the id emptied after a line was added): every box empty.
    ShowPreparedDrug(stock);
}

void ReceptionWindow::ShowPreparedDrug(const StockRecord &drug)
{
    m_drug = drug;
    m_drugNameBox->SetText(drug.商品名);
    m_specBox->SetText(drug.规格);
    m_unitBox->SetText(drug.处方单位);
    m_unit1Box->SetText(drug.处方单位);
    m_prescriptionPriceBox->SetText(drug.处方价);
    m_reformPriceBox->SetText(drug.医改价);
    m_makerBox->SetText(drug.生产厂家);
    m_stockBox->SetText(drug.最新库存);
}

void ReceptionWindow::OnQuantityChanged()
{
    if (RealAbove(Convert::ToNumber(m_quantityBox->Text()), Convert::ToNumber(m_drug.最新库存))) {
        MessageBox(QStringLiteral("库存不足，请更改数量或选择其他药品！"), Mb::Ok | Mb::Exclamation,
                   QStringLiteral("提示！"));
        m_quantityBox->SetText(QString());
    }
}

void ReceptionWindow::OnUsageSelected()
{
    // The frequency proposed for each of the first nine usages; -1 leaves it as it is.
    static const int FrequencyForUsage[] = {2, 1, 0, 6, 5, 5, 3, 6, 4};
    const int position = m_usageBox->SelectedIndex();
    if (position >= 0 && position < int(std::size(FrequencyForUsage)))
        m_frequencyBox->SetSelectedIndex(FrequencyForUsage[position]);
}

void ReceptionWindow::OnAddToPrescriptionClicked()
{
    if (m_drug.商品名.isEmpty() || m_quantityBox->Text().isEmpty() || m_doseBox->Text().isEmpty()) {
        MessageBox(QStringLiteral("用药资料不完整，请完善!"), Mb::Ok | Mb::Exclamation, QStringLiteral("提示!"));
        return;
    }
    if (m_lines.size() >= MaxPrescriptionLines) {
        MessageBox(QStringLiteral("用药太多了，很危险!单次最多可使用14种药品！"), Mb::Ok | Mb::Exclamation,
                   QStringLiteral("特别注意!"));
        return;
    }
    // The stock is lowered by it and the fee charged for it: a number above zero, nothing else.
    QString reason;
    if (!IsQuantityText(m_quantityBox->Text(), &reason)) {
        MessageBox(QStringLiteral("数量") + reason + QStringLiteral("，请更正。"), Mb::Ok | Mb::Exclamation,
                   QStringLiteral("提示!"));
        SetFocus(m_quantityBox);
        return;
    }

    const int lineNumber = int(m_lines.size()) + 1;
    PrescriptionLine line;
    line.lineNo = Convert::ToText(lineNumber);
    line.drugName = m_drug.商品名;
    line.specification = m_drug.规格;
    line.quantity = NormalizedNumberText(m_quantityBox->Text());
    line.unit = m_drug.处方单位;
    line.prescriptionPrice = m_drug.处方价;
    line.reformPrice = m_drug.医改价;
    line.usage = m_doseBox->Text() + m_doseUnitBox->Text() + QStringLiteral("  ") + m_usageBox->Text() +
                 QStringLiteral("  ") + m_frequencyBox->Text();
    // The price the role is charged must make an amount; the other one shows none when it is no number. Both
    // are stored, with both amounts and both totals: none of them may pass the money range.
    const MoneyResult amount = line.Amount();
    const MoneyResult reformAmount = line.ReformAmount();
    const MoneyResult &charged = IsLeader() ? reformAmount : amount;
    const QString correctIt = QStringLiteral("，请更正数量，或点击“修改库存”更正单价。");
    QString refusal;
    if (charged.Problem() == MoneyProblem::NoNumber)
        refusal = QStringLiteral("无法计算这一行的金额（单价不是数字）") + correctIt;
    else if (!MoneyTextFits(line.prescriptionPrice) || !MoneyTextFits(line.reformPrice))
        refusal = QStringLiteral("单价") + MoneyRangeReason() + QStringLiteral("，请点击“修改库存”更正单价。");
    else if (amount.IsBeyondRange() || reformAmount.IsBeyondRange())
        refusal = QStringLiteral("这一行的金额") + MoneyRangeReason() + correctIt;
    if (refusal.isEmpty()) {
        PrescriptionTotal total = m_prescriptionTotal, reformTotal = m_reformTotal;
        total.Add(lineNumber, amount);
        reformTotal.Add(lineNumber, reformAmount);
        if (total.IsBeyondRange() || reformTotal.IsBeyondRange())
            refusal = QStringLiteral("处方的总金额") + MoneyRangeReason() + QStringLiteral("，这一行没有添加。");
    }
    if (!refusal.isEmpty()) {
        MessageBox(refusal, Mb::Ok | Mb::Exclamation, QStringLiteral("提示!"));
        return;
    }
    line.amount = AmountCellText(amount);
    line.reformAmount = AmountCellText(reformAmount);
    line.drugId = m_selectedDrugId;
    m_lines.append(line);
    ShowPrescription();

    // The drug is gone from its boxes (the units stay until the emptied id finds no drug).
    StockRecord drug = m_drug;
    for (QString *field : {&drug.商品名, &drug.生产厂家, &drug.处方价, &drug.医改价, &drug.规格, &drug.最新库存})
        field->clear();
    ShowPreparedDrug(drug);
    m_doseBox->SetText(QString());
    m_quantityBox->SetText(QString());
    SetSelectedDrugId(QString());

    RecomputeTotals();
    SetFocus(m_drugSearchBox);
    m_drugSearchBox->SetText(QString());
    SetPrescriptionRowCount(m_prescriptionGrid->RowCount());
}

void ReceptionWindow::OnAddToPrescriptionKeyPressed(int key)
{
    if (IsEnter(key))
        OnAddToPrescriptionClicked();
}

void ReceptionWindow::OnAddToPrescriptionGotFocus()
{
    m_addButton->setDefault(true);
}

void ReceptionWindow::OnAddToPrescriptionLostFocus()
{
    m_addButton->setDefault(false);
}

void ReceptionWindow::ShowPrescription()
{
    Grid *g = m_prescriptionGrid;
    const int lines = int(m_lines.size());
    g->SetRowCount(PrescriptionHeadingRows + lines);
    for (int k = 1; k <= lines; ++k) {
        PrescriptionLine &line = m_lines[k - 1];
        line.lineNo = Convert::ToText(k);
        WritePrescriptionLine(*g, k + 1, line);
    }
    if (lines > 0) {
        g->SetAlignment(PrescriptionHeadingRows, 1, lines + 1, 2, Align::Left);
        g->SetAlignment(PrescriptionHeadingRows, 6, lines + 1, 7, Align::Left);
    }
}

void ReceptionWindow::OnDeleteLineClicked()
{
    // The line of the cursor's row, by its place: line k stands in row k + 1.
    Grid *g = m_prescriptionGrid;
    const int row = g->CursorRow();
    if (m_lines.isEmpty() || row < PrescriptionHeadingRows || row - 1 > m_lines.size())
        return;
    m_lines.removeAt(row - PrescriptionHeadingRows);
    g->DeleteRow(row);
    ShowPrescription();
    RecomputeTotals();
    SetPrescriptionRowCount(g->RowCount());
}

void ReceptionWindow::OnClearPrescriptionClicked()
{
    if (m_lines.isEmpty())
        return;
    m_lines.clear();
    ShowPrescription();
    RecomputeTotals();
    SetPrescriptionRowCount(PrescriptionHeadingRows);
}

void ReceptionWindow::RecomputeTotals()
{
    Grid *g = m_prescriptionGrid;
    const int lines = int(m_lines.size());
    // Whole cents: fourteen lines of 99999.99 charge 1399999.86, to the cent.
    m_prescriptionTotal = PrescriptionTotal();
    m_reformTotal = PrescriptionTotal();
    for (int k = 1; k <= lines; ++k) {
        const int row = k + 1;
        PrescriptionLine &line = m_lines[k - 1];
        const MoneyResult amount = line.Amount();
        line.amount = AmountCellText(amount);
        g->SetCell(row, PrescriptionLine::AmountColumn, line.amount);
        m_prescriptionTotal.Add(k, amount);
        const MoneyResult reformAmount = line.ReformAmount();
        line.reformAmount = AmountCellText(reformAmount);
        g->SetCell(row, PrescriptionLine::ReformAmountColumn, line.reformAmount);
        m_reformTotal.Add(k, reformAmount);
    }
    m_prescriptionTotalBox->SetText(m_prescriptionTotal.Text());
    m_reformTotalBox->SetText(m_reformTotal.Text());
    m_chargedTotalLabel->setText(ChargedTotal().Text());
    m_arrearsBox->SetText(ChargedTotal().Text());
}

const PrescriptionTotal &ReceptionWindow::ChargedTotal() const
{
    return IsLeader() ? m_reformTotal : m_prescriptionTotal;
}

void ReceptionWindow::OnPaidBoxClicked()
{
    if (m_paidBox->Text() == QLatin1String("0.00"))
        m_paidBox->SetText(QString());
}

void ReceptionWindow::OnPaidChanged()
{
    // A paid text that is no amount of money pays nothing yet: the save refuses it, saying why. Arrears past the
    // money range are no figure either: the box stays empty and the save refuses them.
    const MoneyResult arrears = ArrearsOf(Money::ParseAmount(m_paidBox->Text()).Amount().value_or(Money()));
    // Full payment and overpayment both leave nothing owed.
    m_arrearsBox->SetText(arrears && arrears.Amount()->IsPositive() ? arrears.Amount()->Format() : QString());
}

MoneyResult ReceptionWindow::ArrearsOf(Money paid) const
{
    const std::optional<Money> &charged = ChargedTotal().amount;
    return charged ? charged->StoredMinus(paid) : MoneyResult(ChargedTotal().trouble);
}
