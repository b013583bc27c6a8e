// The visit query's right half: the shown visit, its prescription, its repayment and its sheet.

#include "clinic/prescriptionprintwindow.h"
#include "clinic/visitquerywindow.h"
#include "session/session.h"
#include "tables/visits.h"
#include "text/money.h"
#include "text/text.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/layout.h"
#include "ui/messagebox.h"

#include <QPushButton>

namespace {

constexpr int DetailRows = 6;
constexpr int PrescriptionColumns = 10;

} // namespace

void VisitQueryWindow::SetupDetailPanel()
{
    m_detail->SetFixedRows(0);
    m_detail->SetColumnCount(2);
    m_detail->SetRowCount(DetailRows);
    // Five 12-point characters (80 pixels) and the cell's padding: the captions would lose their first
    // character in 80. The panel keeps its width.
    m_detail->SetColumnWidth(0, 88);
    m_detail->SetColumnWidth(1, 444);
    m_detail->SetAlignment(0, 0, DetailRows - 1, 0, Align::Right);
    m_detail->SetFontSize(0, 0, DetailRows - 1, 0, 12);
    const QStringList labels = {QStringLiteral("基本情况："), QStringLiteral("门诊情况："),
                                QStringLiteral("生命体征："), QStringLiteral("主  诉："),
                                QStringLiteral("简要病历："), QStringLiteral("临床诊断：")};
    for (int r = 0; r < DetailRows; ++r)
        m_detail->SetCell(r, 0, labels[r]);
}

void VisitQueryWindow::SetupPrescriptionGridHeader()
{
    const bool leader = IsLeader();
    m_prescription->SetColumnCount(PrescriptionColumns);
    m_prescription->SetRowCount(MaxPrescriptionLines + 1);
    const GridColumn columns[PrescriptionColumns] = {{"序号", 0},
                                                     {"药品名称", 158},
                                                     {"规格", 80},
                                                     {"数量", 35},
                                                     {"单位", 35},
                                                     {"单价", 0},
                                                     {"单价", 0},
                                                     {"用法", 175},
                                                     {"合计", leader ? 0 : 50},
                                                     {"合计", leader ? 50 : 0}};
    SetGridColumns(m_prescription, columns);
    m_prescription->SetRowHeight(0, 34);
}

void VisitQueryWindow::OnSelectedVisitChanged()
{
    OpenDatabase();
    VisitRecord v;
    bool found = false;
    QString error;
    if (!Tables::FindVisit(m_db, m_selectedVisitNumber, &v, &found, &error)) {
        // Nothing of the visit shown before may stay beside the number of one that could not be read: its
        // arrears would be repaid on that visit, and its lines printed under that visit's name.
        m_shown.reset();
        m_shownLines.clear();
        for (int r = 0; r < DetailRows; ++r)
            m_detail->SetCell(r, 1, QString());
        for (int line = 1; line <= MaxPrescriptionLines; ++line)
            for (int cell = 1; cell < PrescriptionColumns; ++cell)
                m_prescription->SetCell(line, cell, QString());
        m_fee->setText(QString());
        m_arrears->setText(QString());
        m_arrearsBox->SetText(QString());
        OnSelectedArrearsChanged();
        MessageBox(QStringLiteral("就诊记录读取失败：") + error, Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
        return;
    }
    // A visit that is no longer there shows empty texts, as an empty record would.
    const QString shownDate = ShownDate(v.就诊日期);
    m_detail->SetCell(0, 1,
                      QStringLiteral(" 姓名： ") + v.姓名 + QStringLiteral("    ") + v.性别 + QStringLiteral("   ") +
                          v.年龄 + QStringLiteral("岁   住址： ") + v.住址 + QStringLiteral("  电话： ") + v.电话);
    m_detail->SetCell(1, 1,
                      QStringLiteral(" 就诊时间 ：") + shownDate + QStringLiteral("   门诊号： ") + v.门诊号 +
                          QStringLiteral("   农合证号： ") + v.参合证号);
    m_detail->SetCell(2, 1,
                      QStringLiteral(" 体温：") + v.体温 + QStringLiteral(" ℃   心率： ") + v.心率 +
                          QStringLiteral(" 次/分  血压：") + v.收缩压 + QStringLiteral("/") + v.舒张压 +
                          QStringLiteral("mmHg"));
    m_detail->SetCell(3, 1, QStringLiteral(" ") + v.主诉);
    m_detail->SetCell(4, 1, QStringLiteral(" ") + v.症状及体征);
    m_detail->SetCell(5, 1, QStringLiteral(" ") + v.临床诊断);

    m_prescription->SetAlignment(0, PrescriptionLine::QuantityColumn, MaxPrescriptionLines,
                                 PrescriptionLine::UnitColumn, Align::Centre);
    m_fee->setText(ShownMoney(v.总金额));
    m_shown = RepayableVisit{m_selectedVisitNumber, v.姓名, StoredMoney(v.欠费)};
    const QString arrears = m_shown->arrears.Formatted();
    m_arrears->setText(arrears);
    m_arrearsBox->SetText(arrears);
    OnSelectedArrearsChanged();

    m_shownLines.clear();
    for (int line = 1; line <= MaxPrescriptionLines; ++line) {
        PrescriptionLine shown;
        for (int cell = PrescriptionLine::DrugNameColumn; cell < PrescriptionColumns; ++cell) {
            m_prescription->SetCell(line, cell, v.处方(line, cell));
            shown.SetCell(cell, v.处方(line, cell));
        }
        m_shownLines.append(shown);
    }
}

void VisitQueryWindow::OnSelectedArrearsChanged()
{
    // Stored arrears that are no number are offered too: their repayment is refused, naming the visit. The leader
    // is offered nothing.
    m_repayment->Show(m_shown, !IsLeader());
}

void VisitQueryWindow::OnRepayCheckBoxClicked()
{
    m_repayment->Toggle();
}

void VisitQueryWindow::OnRepayAmountChanged()
{
    if (!m_shown)
        return;
    // What is left of the arrears; a text that is no amount of money leaves no figure (确定 says why).
    if (!m_shown->arrears.Amount() || m_amountBox->Text().trimmed().isEmpty()) {
        m_arrears->setText(m_shown->arrears.Formatted());
        return;
    }
    const std::optional<Money> left = m_repayment->Remainder();
    m_arrears->setText(left ? left->Format() : QString());
}

void VisitQueryWindow::OnConfirmRepaymentClicked()
{
    // Whole cents, no tolerance: 10.0000001 is refused, not stored as 10 less a fraction of a cent.
    // Stored arrears that are no amount cannot be compared here: the repayment refuses them, naming the visit.
    const std::optional<Money> amount = m_repayment->Typed();
    const std::optional<Money> arrears = m_repayment->Arrears();
    if (!m_shown || !amount || !amount->IsPositive() || (arrears && *amount > *arrears)) {
        MessageBox(QStringLiteral("请正确输入还款金额！"), Mb::Ok | Mb::Exclamation, QStringLiteral("错误提示"));
        return;
    }
    OpenDatabase();
    const QString visitNumber = m_shown->visitNumber;
    switch (m_repayment->Store(m_db, *amount)) {
    case RepaymentPanel::Result::NotStored:
        return;
    case RepaymentPanel::Result::ArrearsChanged:
        // Repaid meanwhile from another computer: show what the visit owes now, then say so. Shown even when no
        // longer listed (the list keeps only visits with arrears).
        RefreshVisitList();
        ShowListedVisit(visitNumber);
        m_repayment->TellArrearsChanged(*amount, m_shown ? m_shown->arrears.Formatted() : QString());
        return;
    case RepaymentPanel::Result::Stored:
        break;
    }
    m_repayment->TellStored();
    m_amountBox->SetText(QString());
    m_repayment->Show(m_shown, !IsLeader());
    RefreshVisitList();
}

void VisitQueryWindow::OnPrintPrescriptionClicked()
{
    if (m_selectedVisitNumber.isEmpty()) {
        MessageBox(QStringLiteral("请先点击选择您要打印的门诊处方"), Mb::Ok | Mb::Exclamation,
                   QStringLiteral("温馨提示"));
        return;
    }
    Window::Load<PrescriptionPrintWindow>(m_selectedVisitNumber, ShownPrescription());
}
