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
    if (!Tables::FindVisit(m_db, selectedVisitNumber(), &v, &found, &error)) {
        // Nothing of the visit shown before may stay beside the number of one that could not be read: its
        // arrears would be repaid on that visit, and its lines printed under that visit's name.
        for (int r = 0; r < DetailRows; ++r)
            m_detail->SetCell(r, 1, QString());
        for (int line = 1; line <= MaxPrescriptionLines; ++line)
            for (int cell = 1; cell < PrescriptionColumns; ++cell)
                m_prescription->SetCell(line, cell, QString());
        m_fee->setText(QString());
        m_arrears->setText(QString());
        m_arrearsBox->SetText(QString());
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
    const QString arrears = StoredMoney(v.欠费).Formatted();
    m_arrears->setText(arrears);
    m_arrearsBox->SetText(arrears);

    for (int line = 1; line <= MaxPrescriptionLines; ++line)
        for (int cell = 1; cell < PrescriptionCellsPerLine; ++cell)
            m_prescription->SetCell(line, cell, v.处方(line, cell));
}

void VisitQueryWindow::OnSelectedArrearsChanged()
{
    // Stored arrears that are no number are offered too: their repayment is refused, naming the visit.
    const bool owing = ReadStoredMoney(QStringView(selectedArrears())).MayBeAboveZero();
    if (owing && IsLeader())
        return;
    m_repayBox->setVisible(owing);
    m_repayBox->setChecked(false);
    m_amountBox->setVisible(false);
    m_amountUnit->setVisible(false);
    m_confirmButton->setVisible(false);
}

void VisitQueryWindow::OnRepayCheckBoxClicked()
{
    if (m_repayBox->Checked()) {
        m_amountBox->setVisible(true);
        m_amountUnit->setVisible(true);
        // All that is owed; nothing when the stored arrears are no amount.
        m_amountBox->SetText(Money::FromStored(selectedArrears()) ? selectedArrears() : QString());
        m_confirmButton->setVisible(true);
    } else {
        m_amountBox->setVisible(false);
        m_amountBox->SetText(QString());
        m_amountUnit->setVisible(false);
        m_confirmButton->setVisible(false);
    }
}

void VisitQueryWindow::OnRepayAmountChanged()
{
    const std::optional<Money> arrears = Money::FromStored(selectedArrears());
    const QString typed = m_amountBox->Text();
    if (!arrears || typed.trimmed().isEmpty()) {
        m_arrears->setText(selectedArrears());
        return;
    }
    // What is left of the arrears; a text that is no amount of money leaves no figure (确定 says why).
    Money amount;
    const std::optional<Money> left = Money::Parse(typed, &amount) ? arrears->Minus(amount) : std::nullopt;
    m_arrears->setText(left ? left->Format() : QString());
}

void VisitQueryWindow::OnConfirmRepaymentClicked()
{
    // Whole cents, no tolerance: 10.0000001 is refused, not stored as 10 less a fraction of a cent.
    // Stored arrears that are no amount cannot be compared here: the repayment refuses them, naming the visit.
    Money amount;
    const std::optional<Money> arrears = Money::FromStored(selectedArrears());
    if (!Money::Parse(m_amountBox->Text(), &amount) || !amount.IsPositive() || (arrears && amount > *arrears)) {
        MessageBox(QStringLiteral("请正确输入还款金额！"), Mb::Ok | Mb::Exclamation, QStringLiteral("错误提示"));
        return;
    }
    OpenDatabase();
    const QString visitNumber = selectedVisitNumber();
    RepaymentOutcome outcome;
    QString error;
    if (!Tables::RepayVisit(m_db, visitNumber, amount, Clock::Now(), &outcome, &error)) {
        // Nothing was stored: say why and keep the amount typed.
        MessageBox(QStringLiteral("还款未能保存：") + error, Mb::Ok | Mb::Exclamation, QStringLiteral("错误提示"));
        return;
    }
    if (outcome == RepaymentOutcome::ArrearsBelowAmount) {
        // Repaid meanwhile from another computer: show what the visit owes now, then say so.
        RefreshVisitList();
        // Shown even when no longer listed (the list keeps only visits with arrears).
        ShowListedVisit(visitNumber);
        MessageBox(QStringLiteral("还款未保存：门诊号") + visitNumber + QStringLiteral("的欠费已在别处改为") +
                       m_arrears->text() + QStringLiteral("元，少于本次还款金额") + amount.Format() +
                       QStringLiteral("元。请核对后重新输入。"),
                   Mb::Ok | Mb::Exclamation, QStringLiteral("错误提示"));
        return;
    }
    MessageBox(QStringLiteral("还款成功！"), Mb::Ok | Mb::Exclamation);
    m_amountBox->SetText(QString());
    m_repayBox->setChecked(false);
    m_confirmButton->setVisible(false);
    m_amountUnit->setVisible(false);
    m_amountBox->setVisible(false);
    RefreshVisitList();
}

void VisitQueryWindow::OnPrintPrescriptionClicked()
{
    if (selectedVisitNumber().isEmpty()) {
        MessageBox(QStringLiteral("请先点击选择您要打印的门诊处方"), Mb::Ok | Mb::Exclamation,
                   QStringLiteral("温馨提示"));
        return;
    }
    Window::Load<PrescriptionPrintWindow>(selectedVisitNumber(), ShownPrescription());
}

QList<PrescriptionLine> VisitQueryWindow::ShownPrescription() const
{
    QList<PrescriptionLine> lines;
    for (int row = 1; row <= MaxPrescriptionLines; ++row) {
        PrescriptionLine line;
        for (int c = PrescriptionLine::DrugNameColumn; c < PrescriptionColumns; ++c)
            line.SetCell(c, m_prescription->CellText(row, c));
        lines.append(line);
    }
    return lines;
}
