// Saving a visit: the checks, the stock lowered line by line and the visit record, stored together or not
// at all; then the window empties itself for the next visit. Printing of the prescription grid.

#include "clinic/prescriptionline.h"
#include "clinic/receptionwindow.h"
#include "db/reason.h"
#include "session/session.h"
#include "tables/stock.h"
#include "tables/visits.h"
#include "text/money.h"
#include "text/text.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/messagebox.h"

#include <cmath>

bool ReceptionWindow::CheckNumberBox(EditBox *box, const QString &caption)
{
    const QString text = box->Text().trimmed();
    if (text.isEmpty() || IsNumberText(text))
        return true;
    MessageBox(caption + QStringLiteral("必须填写数字，请更正后再保存。"), Mb::Ok | Mb::Exclamation,
               QStringLiteral("病历资料有误"));
    SetFocus(box);
    return false;
}

bool ReceptionWindow::CheckMoneyBox(EditBox *box, const QString &caption)
{
    if (box->Text().trimmed().isEmpty())
        return true;
    const MoneyResult amount = Money::ParseAmount(box->Text());
    if (amount)
        return true;
    RefuseSave(box, caption + amount.Reason());
    return false;
}

void ReceptionWindow::RefuseSave(EditBox *box, const QString &why)
{
    MessageBox(why + QStringLiteral("，请更正后再保存。"), Mb::Ok | Mb::Exclamation, QStringLiteral("病历资料有误"));
    if (box)
        SetFocus(box);
}

void ReceptionWindow::OnSaveVisitClicked()
{
    if (m_nameBox->Text().isEmpty() || m_diagnosisBox->Text().isEmpty() || m_lines.isEmpty()) {
        MessageBox(QStringLiteral("请完善患者一般情况及病历资料与用药。"), Mb::Ok | Mb::Exclamation,
                   QStringLiteral("病历资料不完整"));
        return;
    }
    if (m_patientId.isEmpty()) {
        MessageBox(QStringLiteral("患者信息库中无此患者资料，请先点击添加到患者信息库。"), Mb::Ok,
                   QStringLiteral("特别提示"));
        return;
    }
    // The database keeps these as numbers: refuse other text here rather than store half a visit. Money is
    // whole cents: a paid amount below the cent would store arrears that no figure shows, and a paid text that
    // is no number would count as nothing paid without a word.
    if (!CheckNumberBox(m_systolicBox, QStringLiteral("收缩压")) ||
        !CheckNumberBox(m_diastolicBox, QStringLiteral("舒张压")) ||
        !CheckMoneyBox(m_arrearsBox, QStringLiteral("欠费")) || !CheckMoneyBox(m_paidBox, QStringLiteral("已付款")))
        return;
    // A charge that cannot be worked out (a line copied from a past visit whose price is no number) is not
    // stored as a wrong one, nor is a total past the money range stored as none.
    const PrescriptionTotal &uncharged = IsLeader() ? m_prescriptionTotal : m_reformTotal;
    if (!ChargedTotal().amount || uncharged.IsBeyondRange()) {
        RefuseSave(nullptr, ChargedTotal().amount ? uncharged.problem : ChargedTotal().problem);
        return;
    }
    // A price past the range (on a line copied from a past visit) is stored by no visit either.
    for (int k = 1; k <= m_lines.size(); ++k) {
        const PrescriptionLine &line = m_lines[k - 1];
        if (!MoneyTextFits(line.prescriptionPrice) || !MoneyTextFits(line.reformPrice)) {
            RefuseSave(nullptr, QStringLiteral("处方第%1行的单价").arg(k) + MoneyRangeReason());
            return;
        }
    }
    // Paid below zero may leave arrears past the range: they are refused rather than stored as nothing owed.
    if (const MoneyResult paid = Money::ParseAmount(m_paidBox->Text()); paid && !ArrearsOf(*paid.Amount())) {
        RefuseSave(m_paidBox, QStringLiteral("欠费") + MoneyRangeReason());
        return;
    }
    Money owed;
    if (m_paidBox->Text().isEmpty() || (Money::Parse(m_arrearsBox->Text(), &owed) && owed.IsPositive())) {
        if (MessageBox(QStringLiteral("此患者有欠款，确定保存吗？"), Mb::OkCancel | Mb::Exclamation,
                       QStringLiteral("提示")) != MessageResult::Ok)
            return;
    }

    QString error, takenNumber;
    if (!StoreVisit(&error, &takenNumber)) {
        MessageBox(QStringLiteral("病历未能保存，库存和病历均未改动。\n原因：") + error, Mb::Ok | Mb::Exclamation,
                   QStringLiteral("保存失败"));
        return;
    }
    if (!takenNumber.isEmpty())
        MessageBox(QStringLiteral("门诊号") + takenNumber + QStringLiteral("已被其他用户占用，本次病历已改用门诊号") +
                       m_visitNumber + QStringLiteral("保存。"),
                   Mb::Ok | Mb::Information, QStringLiteral("提示"));
    MessageBox(QStringLiteral("保存成功!"), Mb::Ok | Mb::Information, QStringLiteral("提示"));
    ResetForm();
    StartNewVisit();
    m_lines.clear();
    ShowPrescription();
}

// Lowers the stock of every line and adds the visit record in one transaction. On failure nothing is
// stored and `error` holds the reason.
bool ReceptionWindow::StoreVisit(QString *error, QString *takenNumber)
{
    Transaction transaction(m_db);
    if (!transaction.IsActive()) {
        *error = m_db.LastError();
        return false;
    }

    const int lines = int(m_lines.size());
    for (int k = 1; k <= lines; ++k) {
        const PrescriptionLine &line = m_lines[k - 1];
        QString reason;
        if (!IsQuantityText(line.quantity, &reason)) {
            *error = QStringLiteral("第") + Convert::ToText(k) + QStringLiteral("行的数量") + reason;
            return false;
        }
        const qint64 quantity = qint64(std::trunc(Convert::ToNumber(line.quantity)));
        if (!Tables::IssueStock(m_db, line.drugId, quantity, error))
            return false;
    }

    VisitRecord visit;
    visit.姓名 = m_nameBox->Text();
    visit.性别 = m_sexBox->Text();
    visit.年龄 = m_ageBox->Text();
    visit.住址 = m_addressBox->Text();
    visit.参合证号 = m_cardBox->Text();
    visit.体温 = m_temperatureBox->Text();
    visit.心率 = m_heartRateBox->Text();
    visit.收缩压 = m_systolicBox->Text();
    visit.舒张压 = m_diastolicBox->Text();
    visit.主诉 = m_complaintBox->Text();
    visit.症状及体征 = m_symptomsBox->Text();
    visit.临床诊断 = m_diagnosisBox->Text();
    visit.行数 = Convert::ToText(lines + PrescriptionHeadingRows);
    visit.门诊号 = m_visitNumber;
    if (visit.门诊号.isEmpty()) {
        // The number could not be read when the visit started: it is read now, or nothing is saved.
        qint64 next = 0;
        if (!Tables::NextVisitNumber(m_db, &next, error))
            return false;
        visit.门诊号 = Convert::ToText(next);
    }
    visit.患者ID = m_patientId;
    visit.就诊日期 = m_visitDate;
    visit.总金额 = m_prescriptionTotal.Text();
    visit.医改价总金额 = m_reformTotal.Text();
    visit.欠费 = m_arrearsBox->Text();
    visit.姓名简码 = m_nameInitials;
    visit.电话 = m_phoneBox->Text();
    // Stored cell c of a line is grid column c (1 to 10): the line number stays behind.
    for (const PrescriptionLine &line : m_lines) {
        auto &cells = visit.prescription.emplace_back();
        for (int c = 1; c <= 病历资料库::CellsPerLine; ++c)
            cells[size_t(c - 1)] = line.Cell(c);
    }
    if (!Tables::AppendVisit(m_db, visit, error)) {
        if (!IsUniqueConflictCode(m_db.LastErrorCode()))
            return false;
        // Another writer took the number meanwhile: the next free one, shown, and the user told.
        qint64 next = 0;
        if (!Tables::NextVisitNumber(m_db, &next, error))
            return false;
        if (takenNumber)
            *takenNumber = visit.门诊号;
        visit.门诊号 = Convert::ToText(next);
        if (!Tables::AppendVisit(m_db, visit, error))
            return false;
    }
    if (!transaction.Commit()) {
        *error = m_db.LastError();
        return false;
    }
    SetVisitNumber(visit.门诊号);
    return true;
}

void ReceptionWindow::ResetForm()
{
    SetPrescriptionRowCount(std::nullopt);
    for (EditBox *box : {m_drugSearchBox, m_quantityBox, m_doseBox})
        box->SetText(QString());
    // The stock, unit and specification of the drug being prepared go; its name, maker and prices stay.
    StockRecord drug = m_drug;
    for (QString *field : {&drug.最新库存, &drug.处方单位, &drug.规格})
        field->clear();
    ShowPreparedDrug(drug);
    for (EditBox *box : {m_heartRateBox, m_complaintBox, m_temperatureBox, m_addressBox, m_ageBox, m_nameBox,
                         m_systolicBox, m_diastolicBox})
        box->SetText(QString());
    m_symptomsBox->SetText(QString());
    for (EditBox *box : {m_cardBox, m_diagnosisBox, m_prescriptionTotalBox, m_reformTotalBox})
        box->SetText(QString());
    m_chargedTotalLabel->setText(QString());
    // Nothing is charged until a line is added.
    m_prescriptionTotal = PrescriptionTotal();
    m_reformTotal = PrescriptionTotal();
    m_paidBox->SetText(QString());
    m_arrearsBox->SetText(QString());
    m_idLabel->setText(QString());
    ShowPastVisits({});
}

void ReceptionWindow::OnPrintPreviewClicked()
{
    if (m_prescriptionGrid->RowCount() >= PrescriptionHeadingRows)
        m_prescriptionGrid->PrintPreview((QStringLiteral("门诊处方 ") + m_nameBox->Text()).trimmed());
}

void ReceptionWindow::OnPrintPrescriptionClicked()
{
    if (m_prescriptionGrid->RowCount() >= PrescriptionHeadingRows)
        m_prescriptionGrid->Print((QStringLiteral("门诊处方 ") + m_nameBox->Text()).trimmed());
}
