/*
 * Edits one stock-in line, taken either from a receipt still being entered or from a stored
 * record. The constructors keep their data and build the boxes; OnCreated then reads the caller
 * from the session, and that decides how the boxes are filled, which checks apply and which save
 * runs. Changes to price or quantity pass through WriteLineTotal, which keeps one form of the
 * total for checking and one for saving. A receipt line goes back through lineEdited with no
 * database write here, while a stored record is rewritten through Tables and announced by
 * recordSaved.
 */
#include "pharmacy/stockinlinewindow.h"

#include "session/session.h"
#include "session/windowdb.h"
#include "tables/stockin.h"
#include "text/money.h"
#include "text/text.h"
#include "ui/controls.h"
#include "ui/messagebox.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Shown in the two sale-price boxes of a stored line, which cannot be changed here.
const QString LockedPrice = QStringLiteral("禁止修改");

} // namespace

// The line is held as a copy, so edits reach the receipt through lineEdited alone and cancelling
// leaves the opener's line as it was.
StockInLineWindow::StockInLineWindow(const ReceiptLine &line, const QString &receiptSupplier,
                                     const MoneyResult &otherLines, QWidget *parent)
    : Window(parent), m_line(line), m_receiptSupplier(receiptSupplier), m_otherLines(otherLines)
{
    BuildControls();
}

StockInLineWindow::StockInLineWindow(const QString &recordId, QWidget *parent) : Window(parent), m_recordId(recordId)
{
    BuildControls();
}

// Shared by both constructors and run before OnCreated, which writes into these boxes and would
// otherwise meet null pointers.
void StockInLineWindow::BuildControls()
{
    SetCaption(QStringLiteral("药品入库信息修改"));
    resize(380, 262);

    auto label = [this](const QString &text, int x, int y, int w) {
        auto *l = new QLabel(text, this);
        l->setGeometry(x, y, w, 24);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    };
    auto box = [this](const QString &name, int x, int y, int w, InputMode mode = InputMode::Normal) {
        auto *b = new EditBox(name, this);
        b->setGeometry(x, y, w, 24);
        b->SetInputMode(mode);
        if (mode == InputMode::ReadOnly)
            b->setFocusPolicy(Qt::ClickFocus); // out of the tab order
        return b;
    };

    label(QStringLiteral("供货单位："), 4, 10, 72);
    m_supplier = box(QStringLiteral("编辑框供货单位"), 78, 10, 292, InputMode::ReadOnly);
    label(QStringLiteral("药品名称："), 4, 40, 72);
    m_drugName = box(QStringLiteral("编辑框药品名称"), 78, 40, 292, InputMode::ReadOnly);
    label(QStringLiteral("规  格："), 4, 70, 72);
    m_specification = box(QStringLiteral("编辑框规格"), 78, 70, 104, InputMode::ReadOnly);
    label(QStringLiteral("票据日期："), 188, 70, 76);
    m_billDate = box(QStringLiteral("编辑框票据日期"), 266, 70, 104, InputMode::ReadOnly);
    label(QStringLiteral("单  价："), 4, 100, 72);
    m_unitPrice = box(QStringLiteral("编辑框单价"), 78, 100, 104);
    label(QStringLiteral("数量："), 188, 100, 76);
    m_quantity = box(QStringLiteral("编辑框数量"), 266, 100, 104);
    label(QStringLiteral("单位："), 4, 130, 72);
    m_unit = box(QStringLiteral("编辑框单位"), 78, 130, 104);
    label(QStringLiteral("医改价："), 188, 130, 76);
    m_reformPrice = box(QStringLiteral("编辑框医改价"), 266, 130, 104);
    label(QStringLiteral("处方价："), 4, 160, 72);
    m_prescriptionPrice = box(QStringLiteral("编辑框处方价"), 78, 160, 104);
    label(QStringLiteral("批  号："), 188, 160, 76);
    m_batchNumber = box(QStringLiteral("编辑框批号"), 266, 160, 104);
    label(QStringLiteral("有效期："), 4, 190, 72);
    m_expiryDate = box(QStringLiteral("编辑框有效期"), 78, 190, 104);
    label(QStringLiteral("合 计"), 188, 190, 76);
    m_lineTotal = box(QStringLiteral("编辑框合计"), 266, 190, 104, InputMode::ReadOnly);

    m_save = new QPushButton(QStringLiteral("保存修改"), this);
    NameControl(m_save, QStringLiteral("按钮保存修改"));
    m_save->setGeometry(96, 224, 90, 30);
    m_cancel = new QPushButton(QStringLiteral("取  消"), this);
    NameControl(m_cancel, QStringLiteral("按钮取消"));
    m_cancel->setGeometry(196, 224, 90, 30);

    QWidget *order[] = {m_unitPrice,   m_quantity,   m_unit, m_reformPrice, m_prescriptionPrice,
                        m_batchNumber, m_expiryDate, m_save, m_cancel};
    // Links each control to the one before it, so the array order is the tab order: nine controls
    // make eight links.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Connected before OnCreated fills the boxes, so filling price and quantity already works out
    // the total. CreateForStoredRecord depends on this, since it never writes the total box
    // itself.
    connect(m_unitPrice, &EditBox::changed, this, &StockInLineWindow::OnUnitPriceChanged);
    connect(m_quantity, &EditBox::changed, this, &StockInLineWindow::OnQuantityChanged);
    connect(m_save, &QPushButton::clicked, this, &StockInLineWindow::OnSaveChangesClicked);
    connect(m_cancel, &QPushButton::clicked, this, &StockInLineWindow::OnCancelClicked);
}

void StockInLineWindow::OnCreated()
{
    // Taken before any box is filled, because OnUnitPriceChanged tests m_caller while the boxes
    // are being written. The copy also keeps this window on one path if the session field is set
    // again later.
    m_caller = Session().stockInLineCaller;
    if (m_caller == StockInLineCaller::Receipt)
        CreateForReceiptLine();
    else if (m_caller == StockInLineCaller::Query)
        CreateForStoredRecord();
    else
        Destroy(); // opened by no known caller: nothing to edit
    // Reading a stored record can fail and destroy the window, and then no box may take the focus.
    if (!IsDestroyed())
        SetFocus(m_unitPrice);
}

// The writes run the change handlers, so the order matters: the line's own cells are written last and
// stand in every box at the end.
void StockInLineWindow::CreateForReceiptLine()
{
    m_supplier->SetText(m_receiptSupplier);
    m_drugName->SetText(m_line[ReceiptLine::TradeName]);
    m_specification->SetText(m_line[ReceiptLine::Specification]);
    m_billDate->SetText(m_line[ReceiptLine::BillDate]);
    m_unitPrice->SetText(m_line[ReceiptLine::UnitPrice]);
    m_quantity->SetText(m_line[ReceiptLine::Quantity]);
    m_unit->SetText(m_line[ReceiptLine::Unit]);
    m_prescriptionPrice->SetText(m_line[ReceiptLine::PrescriptionPrice]);
    // Has to follow the unit price, whose handler has just copied the price into this box: with
    // price 7.5 and reform price 8, the box would otherwise stay at 7.5.
    m_reformPrice->SetText(m_line[ReceiptLine::ReformPrice]);
    m_batchNumber->SetText(m_line[ReceiptLine::BatchNumber]);
    m_expiryDate->SetText(m_line[ReceiptLine::ExpiryDate]);
    // Replaces the product worked out by the handlers with the line's own amount. A line whose
    // amount differs from price times quantity therefore keeps it on saving, unless price or
    // quantity is edited.
    ShowLineTotal(Money::StoredFigure(m_line[ReceiptLine::Amount]), m_line[ReceiptLine::Amount]);
}

void StockInLineWindow::CreateForStoredRecord()
{
    ConnectWindowDatabase(m_db);
    StockInRecord record;
    bool found = false;
    QString error;
    // A failed read and a missing record are told apart by the return value and `found`; each one
    // destroys the window after its message.
    if (!Tables::ReadStockInRecord(m_db, m_recordId, &record, &found, &error)) {
        MessageBox(QStringLiteral("入库记录未能读取：") + error, Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
        Destroy();
        return;
    }
    if (!found) {
        // A deleted record keeps its id as the query's selection: there is nothing left to correct.
        MessageBox(QStringLiteral("这条入库记录已不存在（可能已被删除），请重新选择。"), Mb::Ok | Mb::Exclamation,
                   QStringLiteral("提示"));
        Destroy();
        return;
    }
    m_supplier->SetText(record.供货单位);
    m_drugName->SetText(record.商品名);
    m_specification->SetText(record.规格);
    m_billDate->SetText(ShownDate(record.票据日期));
    m_unitPrice->SetText(record.采购单价);
    // Writing the price alone gave a total of 0, as the quantity was still empty. This write
    // completes it: 2.5 and 3 show 7.5.
    m_quantity->SetText(record.采购数量);
    m_unit->SetText(record.单位);
    m_batchNumber->SetText(record.批号);
    m_expiryDate->SetText(ShownDate(record.有效期));
    // The sale prices of a stored line are not changed here.
    m_prescriptionPrice->SetText(LockedPrice);
    // The locked text is no number, so SaveStoredRecord leaves both sale prices out of its checks
    // and out of the correction it sends.
    m_prescriptionPrice->SetDisabled(true);
    m_reformPrice->SetText(LockedPrice);
    m_reformPrice->SetDisabled(true);
}

void StockInLineWindow::WriteLineTotal()
{
    // Full-width digits count as their digits.
    const MoneyResult total = ReceiptLine::Total(m_unitPrice->Text(), m_quantity->Text());
    ShowLineTotal(total, ReceiptLine::TotalBoxText(total));
}

void StockInLineWindow::ShowLineTotal(const MoneyResult &total, const QString &shown)
{
    // Amount, text and box change together, so CheckLineTotal judges the same total that the user
    // sees and the save stores.
    m_lineTotalAmount = total;
    m_lineTotalText = shown;
    m_lineTotal->SetText(shown);
}

void StockInLineWindow::OnUnitPriceChanged()
{
    WriteLineTotal();
    // Limited to receipt lines, because on a stored record the copy would overwrite the locked
    // text. On a receipt line each price change replaces the reform price, so a differing one has
    // to be typed afterwards.
    if (m_caller == StockInLineCaller::Receipt)
        m_reformPrice->SetText(m_unitPrice->Text());
}

void StockInLineWindow::OnQuantityChanged()
{
    WriteLineTotal();
}

void StockInLineWindow::OnSaveChangesClicked()
{
    if (m_caller == StockInLineCaller::Receipt)
        SaveReceiptLine();
    else if (m_caller == StockInLineCaller::Query)
        SaveStoredRecord();
}

void StockInLineWindow::Refuse(EditBox *box, const QString &message)
{
    // The message comes first, so the focus moves to the box once the user has closed it.
    MessageBox(message, Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
    SetFocus(box);
}

// Stops at the first box that fails, so the user gets one message and lands in that box. The order
// of the list passed in is thus the order in which faults are told.
bool StockInLineWindow::CheckNumberBoxes(const QList<std::pair<EditBox *, QString>> &boxes)
{
    const QString correct = QStringLiteral("，请改正后再保存。");
    for (const auto &[box, name] : boxes) {
        const QString text = NormalizedNumberText(box->Text());
        QString why;
        // Tested first, since the price and size tests below expect number text. The message
        // quotes the box as typed, not the normalised text.
        if (!IsNumberText(text))
            why = QStringLiteral("必须是数字，“") + box->Text() + QStringLiteral("”不是数字");
        else if (box != m_quantity)
            why = Money::ParsePrice(text).Reason();
        else if (!NumberFitsColumn(text, ExactNumberDigits))
            why = QStringLiteral("的数值太大");
        else if (Convert::ToNumber(text) <= 0)
            why = QStringLiteral("必须大于零");
        if (!why.isEmpty()) {
            Refuse(box, name + why + correct);
            return false;
        }
    }
    return true;
}

bool StockInLineWindow::CheckLineTotal()
{
    // Boxes that each pass can still multiply to a product beyond the range, so the total needs
    // its own test.
    if (!m_lineTotalAmount) {
        Refuse(m_quantity,
               QStringLiteral("合计") + m_lineTotalAmount.Reason() + QStringLiteral("，请改正单价或数量后再保存。"));
        return false;
    }
    // A receipt line: with the receipt's other lines, the total the receipt is posted with.
    const bool receiptFits = m_caller != StockInLineCaller::Receipt || !m_otherLines
                                 ? !m_otherLines.IsBeyondRange()
                                 : bool(m_otherLines.Amount()->StoredPlus(*m_lineTotalAmount.Amount()));
    // With a figure for the other lines, StoredPlus must be able to add this line's total to it.
    // Without one, a sum already beyond the range refuses the save, but a missing number among the
    // other lines does not. A stored record keeps the default m_otherLines and passes.
    if (!receiptFits) {
        Refuse(m_quantity,
               QStringLiteral("入库单总金额") + MoneyRangeReason() + QStringLiteral("，请改正单价或数量后再保存。"));
        return false;
    }
    return true;
}

// Written as typed, once price, quantity and both sale prices can be right.
void StockInLineWindow::SaveReceiptLine()
{
    if (!CheckNumberBoxes({{m_unitPrice, QStringLiteral("单价")},
                           {m_quantity, QStringLiteral("数量")},
                           {m_reformPrice, QStringLiteral("医改价")},
                           {m_prescriptionPrice, QStringLiteral("处方价")}}) ||
        !CheckLineTotal())
        return;
    // Starts from the line as it was opened, so cells without an editable box here, such as the
    // serial and drug ID, go back unchanged.
    ReceiptLine line = m_line;
    line[ReceiptLine::UnitPrice] = PlainMoneyText(m_unitPrice->Text());
    line[ReceiptLine::Unit] = m_unit->Text();
    line[ReceiptLine::Quantity] = m_quantity->Text();
    line[ReceiptLine::PrescriptionPrice] = PlainMoneyText(m_prescriptionPrice->Text());
    line[ReceiptLine::ReformPrice] = PlainMoneyText(m_reformPrice->Text());
    line[ReceiptLine::BatchNumber] = m_batchNumber->Text();
    line[ReceiptLine::ExpiryDate] = m_expiryDate->Text();
    line[ReceiptLine::Amount] = m_lineTotalText;
    emit lineEdited(line);
    Destroy();
}

void StockInLineWindow::SaveStoredRecord()
{
    // A stored price or quantity that is no number, or one that cannot be right, would spoil the totals and
    // the next stock count.
    if (!CheckNumberBoxes({{m_unitPrice, QStringLiteral("单价")}, {m_quantity, QStringLiteral("数量")}}) ||
        !CheckLineTotal())
        return;
    const QString price = PlainMoneyText(m_unitPrice->Text());
    const QString quantity = NormalizedNumberText(m_quantity->Text());

    ConnectWindowDatabase(m_db);
    // The values go in by position, quantity before price. Both are plain texts, so swapping them
    // would still compile.
    const StockInCorrection correction{
        quantity, price, m_unit->Text(), m_batchNumber->Text(), m_expiryDate->Text(), m_lineTotalText};
    QString error;
    // On failure the window stays open with the typed values, so the user can try again.
    if (!Tables::CorrectStockInRecord(m_db, m_recordId, correction, &error)) {
        MessageBox(QStringLiteral("入库记录未能保存：") + error, Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
        return;
    }
    MessageBox(QStringLiteral("保存成功！"), Mb::Ok, QStringLiteral("修改完成"));
    Destroy();
    // The query window holds this editor as a local object, so it still exists after Destroy and
    // the signal gets through to reload the list.
    emit recordSaved();
}

void StockInLineWindow::OnCancelClicked()
{
    Destroy();
}
