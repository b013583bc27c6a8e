// Saving a visit: the checks, the stock lowered line by line and the visit record, stored together or not
// at all; then the window empties itself for the next visit. Printing of the prescription grid.

#include "clinic/receptionwindow.h"

#include "session/session.h"
#include "clinic/prescriptionline.h"
#include "db/reason.h"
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

void ReceptionWindow::OnSaveVisitClicked()
{
    if (m_nameBox->Text().isEmpty() || m_diagnosisBox->Text().isEmpty() || m_prescriptionGrid->RowCount() < 3) {
        MessageBox(QStringLiteral("请完善患者一般情况及病历资料与用药。"), Mb::Ok | Mb::Exclamation,
                   QStringLiteral("病历资料不完整"));
        return;
    }
    if (m_idLabel->text().isEmpty()) {
        MessageBox(QStringLiteral("患者信息库中无此患者资料，请先点击添加到患者信息库。"), Mb::Ok,
                   QStringLiteral("特别提示"));
        return;
    }
    // The database keeps these as numbers: refuse other text here rather than store half a visit.
    if (!CheckNumberBox(m_systolicBox, QStringLiteral("收缩压")) ||
        !CheckNumberBox(m_diastolicBox, QStringLiteral("舒张压")) ||
        !CheckNumberBox(m_arrearsBox, QStringLiteral("欠费")))
        return;
    if (m_paidBox->Text().isEmpty() || RealAbove(Convert::ToNumber(m_arrearsBox->Text()))) {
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
                       m_visitNumberLabel->text() + QStringLiteral("保存。"),
                   Mb::Ok | Mb::Information, QStringLiteral("提示"));
    MessageBox(QStringLiteral("保存成功!"), Mb::Ok | Mb::Information, QStringLiteral("提示"));
    ResetForm();
    StartNewVisit();
    m_prescriptionGrid->SetRowCount(PrescriptionHeadingRows);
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

    Grid *g = m_prescriptionGrid;
    const int lines = g->RowCount() - PrescriptionHeadingRows;
    m_rs2.Attach(m_db);
    for (int k = 1; k <= lines; ++k) {
        const PrescriptionLine line = ReadPrescriptionLine(*g, k + 1);
        QString reason;
        if (!IsQuantityText(line.quantity, &reason)) {
            *error = QStringLiteral("第") + Convert::ToText(k) + QStringLiteral("行的数量") + reason;
            return false;
        }
        const qint64 quantity = qint64(std::trunc(Convert::ToNumber(line.quantity)));
        const bool opened = m_rs2.Open(QStringLiteral("select * from 库存表 where 药品ID =") + SqlQuote(line.drugId),
                                       RecordSet::Kind::Sql);
        m_rs2.RecordCount(); // reads the row; a failed read shows in LastError
        if (!opened || !m_rs2.LastError().isEmpty()) {
            *error = m_rs2.LastError();
            return false;
        }
        const qint64 stock = m_rs2.ReadInteger(QStringLiteral("最新库存"));
        const qint64 issued = m_rs2.ReadInteger(QStringLiteral("累计出库"));
        m_rs2.Close();
        qint64 newStock = 0, newIssued = 0;
        if (__builtin_sub_overflow(stock, quantity, &newStock) ||
            __builtin_add_overflow(issued, quantity, &newIssued)) {
            *error = QStringLiteral("药品“") + line.drugName + QStringLiteral("”的库存数值超出范围");
            return false;
        }
        const QString update = QStringLiteral("update 库存表 set 最新库存 =") + SqlQuote(Convert::ToText(newStock)) +
                               QStringLiteral(",累计出库 = ") + SqlQuote(Convert::ToText(newIssued)) +
                               QStringLiteral(",修改时间 =") + SqlQuote(FormatDateTime(Clock::Now())) +
                               QStringLiteral(" where 药品ID =") + SqlQuote(line.drugId);
        if (!m_rs2.Open(update, RecordSet::Kind::Sql)) {
            *error = m_rs2.LastError();
            return false;
        }
    }

    bool stored = InsertVisitRecord(lines);
    if (!stored && IsUniqueConflictCode(m_db.LastErrorCode())) {
        // Another writer took the number meanwhile: the next free one, shown, and the user told.
        m_rs1.Open(QStringLiteral("select max(门诊号) as 门诊号 from 病历资料库"), RecordSet::Kind::Sql);
        const qint64 largest = m_rs1.ReadInteger(QStringLiteral("门诊号"));
        if (!m_rs1.ReadFailed()) {
            if (takenNumber)
                *takenNumber = m_visitNumberLabel->text();
            m_visitNumberLabel->setText(Convert::ToText(largest + 1));
            stored = InsertVisitRecord(lines);
        }
    }
    const QString insertError = m_rs1.LastError();
    m_rs1.Close();
    if (!stored) {
        *error = insertError;
        return false;
    }
    if (!transaction.Commit()) {
        *error = m_db.LastError();
        return false;
    }
    return true;
}

// Adds the visit record of the window's boxes and prescription lines; false, with the reason in m_rs1.
bool ReceptionWindow::InsertVisitRecord(int lines)
{
    Grid *g = m_prescriptionGrid;
    m_rs1.Open(QStringLiteral("select * from 病历资料库 "), RecordSet::Kind::Sql);
    m_rs1.AddNew();
    const QList<QPair<QString, QString>> fields = {
        {QStringLiteral("姓名"), m_nameBox->Text()},
        {QStringLiteral("性别"), m_sexBox->Text()},
        {QStringLiteral("年龄"), m_ageBox->Text()},
        {QStringLiteral("住址"), m_addressBox->Text()},
        {QStringLiteral("参合证号"), m_cardBox->Text()},
        {QStringLiteral("体温"), m_temperatureBox->Text()},
        {QStringLiteral("心率"), m_heartRateBox->Text()},
        {QStringLiteral("收缩压"), m_systolicBox->Text()},
        {QStringLiteral("舒张压"), m_diastolicBox->Text()},
        {QStringLiteral("主诉"), m_complaintBox->Text()},
        {QStringLiteral("症状及体征"), m_symptomsBox->Text()},
        {QStringLiteral("临床诊断"), m_diagnosisBox->Text()},
        {QStringLiteral("行数"), Convert::ToText(g->RowCount())},
        {QStringLiteral("门诊号"), m_visitNumberLabel->text()},
        {QStringLiteral("患者ID"), m_idLabel->text()},
        {QStringLiteral("就诊日期"), m_dateLabel->text()},
        {QStringLiteral("总金额"), m_prescriptionTotalBox->Text()},
        {QStringLiteral("医改价总金额"), m_reformTotalBox->Text()},
        {QStringLiteral("欠费"), m_arrearsBox->Text()},
        {QStringLiteral("姓名简码"), m_initialsBox->Text()},
        {QStringLiteral("电话"), m_phoneBox->Text()},
    };
    for (const auto &[field, text] : fields)
        m_rs1.WriteText(field, text);
    int position = PrescriptionCellOffset;
    for (int r = 1; r <= lines; ++r)
        for (int c = 1; c <= PrescriptionCellsPerLine; ++c)
            m_rs1.WriteText(++position, g->CellText(r + 1, c));
    return m_rs1.Update();
}

void ReceptionWindow::ResetForm()
{
    for (EditBox *box : {m_rowCountBox,   m_drugSearchBox, m_quantityBox,  m_doseBox,      m_stockBox,
                         m_unitBox,       m_specBox,       m_heartRateBox, m_complaintBox, m_temperatureBox,
                         m_addressBox,    m_ageBox,        m_nameBox,      m_unit1Box,     m_systolicBox,
                         m_diastolicBox,  m_symptomsBox,   m_cardBox,      m_diagnosisBox, m_prescriptionTotalBox,
                         m_reformTotalBox})
        box->SetText(QString());
    m_chargedTotalLabel->setText(QString());
    m_paidBox->SetText(QString());
    m_arrearsBox->SetText(QString());
    m_idLabel->setText(QString());
    m_pastGrid->SetRowCount(1);
}

void ReceptionWindow::OnPrintPreviewClicked()
{
    if (m_prescriptionGrid->RowCount() >= PrescriptionHeadingRows)
        m_prescriptionGrid->PrintPreview();
}

void ReceptionWindow::OnPrintPrescriptionClicked()
{
    if (m_prescriptionGrid->RowCount() >= PrescriptionHeadingRows)
        m_prescriptionGrid->Print();
}
