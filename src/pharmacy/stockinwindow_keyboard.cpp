// The keyboard road of the stock-in window: tab order, the tint of the focused box, Enter moving the
// focus where the box allows it, and the two buttons that are the default button while focused.

#include "pharmacy/stockinwindow.h"
#include "ui/controls.h"
#include "ui/grid.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>

namespace {

// The key code the handlers take: 13 for Enter, the key's own code otherwise.
int KeyCodeOf(const QKeyEvent *event)
{
    // Qt reports the main Return key and the keypad Enter key as two codes. Both become 13 here,
    // so the handlers test one value, while a key such as Tab keeps its Qt code.
    const int key = event->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter ? 13 : key;
}

} // namespace

// The controls must exist before this runs, because each pointer is dereferenced here and the
// filter is installed on the objects themselves.
void StockInWindow::SetupKeyboard()
{
    // The ten stops of a line, then the grid and the buttons under it.
    const QList<QWidget *> stops{
        m_drugName,    m_find,        m_unitPrice,  m_quantity,     m_unit, m_prescriptionPrice,
        m_reformPrice, m_batchNumber, m_expiryDate, m_addToReceipt, m_grid, m_manage,
        m_save,        m_modify,      m_delete,     m_printPreview, m_print};
    for (QWidget *w : stops)
        w->setFocusPolicy(Qt::StrongFocus);
    // Each call links one neighbouring pair, so the loop starts at 1: the 17 stops take 16 calls,
    // from m_drugName to m_find up to m_printPreview to m_print.
    for (int i = 1; i < stops.size(); ++i)
        setTabOrder(stops[i - 1], stops[i]);

    // Header controls, read-only boxes and the other windows' buttons take the focus only by a click.
    for (QWidget *w : std::initializer_list<QWidget *>{
             m_billDate, m_supplier, m_stockInDate, m_billNumber, m_id, m_tradeName, m_genericName, m_tradeInitials,
             m_genericInitials, m_approvalNumber, m_specification, m_maker, m_dosageForm, m_stock, m_stockAfter,
             m_lineTotal, m_drugDictionary, m_stockInRecords, m_stockQuery})
        w->setFocusPolicy(Qt::ClickFocus);
    // Unlike the controls above, this box does not take the focus by a click either.
    m_rowCount->setFocusPolicy(Qt::NoFocus);

    // m_lineTotal is no tab stop but is watched too, so a click into it still tints it. A control
    // left out of this list never reaches the branches of eventFilter.
    for (QObject *o :
         std::initializer_list<QObject *>{m_drugName, m_unitPrice, m_quantity, m_unit, m_lineTotal, m_prescriptionPrice,
                                          m_reformPrice, m_batchNumber, m_expiryDate, m_find, m_addToReceipt})
        o->installEventFilter(this);
    // In a dialog an auto-default button becomes the default by taking the focus. With that turned
    // off, the setDefault calls in the focus handlers decide it.
    m_find->setAutoDefault(false);
    m_addToReceipt->setAutoDefault(false);
}

// Focus changes go to the handler of the watched control, and key presses are looked at for the
// two buttons alone. The filter runs before the control sees the event, so returning true keeps
// the event from it.
bool StockInWindow::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
        const bool in = type == QEvent::FocusIn;
        if (watched == m_drugName)
            in ? OnDrugNameGotFocus() : OnDrugNameLostFocus();
        else if (watched == m_unitPrice)
            in ? OnUnitPriceGotFocus() : OnUnitPriceLostFocus();
        else if (watched == m_quantity)
            in ? OnQuantityGotFocus() : OnQuantityLostFocus();
        else if (watched == m_unit)
            in ? OnUnitGotFocus() : OnUnitLostFocus();
        else if (watched == m_lineTotal)
            in ? OnLineTotalGotFocus() : OnLineTotalLostFocus();
        else if (watched == m_prescriptionPrice)
            in ? OnPrescriptionPriceGotFocus() : OnPrescriptionPriceLostFocus();
        else if (watched == m_reformPrice)
            in ? OnReformPriceGotFocus() : OnReformPriceLostFocus();
        else if (watched == m_batchNumber)
            in ? OnBatchNumberGotFocus() : OnBatchNumberLostFocus();
        else if (watched == m_expiryDate)
            in ? OnExpiryDateGotFocus() : OnExpiryDateLostFocus();
        else if (watched == m_find)
            in ? OnFindDrugGotFocus() : OnFindDrugLostFocus();
        else if (watched == m_addToReceipt)
            in ? OnAddToReceiptGotFocus() : OnAddToReceiptLostFocus();
    } else if (type == QEvent::KeyPress && (watched == m_find || watched == m_addToReceipt)) {
        // The cast holds because the branch is entered for KeyPress events only, which Qt delivers
        // as QKeyEvent.
        const int code = KeyCodeOf(static_cast<QKeyEvent *>(event));
        if (watched == m_find)
            OnFindDrugKeyPressed(code);
        else
            OnAddToReceiptKeyPressed(code);
        // Enter is handled here alone: the button must not click itself as well.
        if (code == 13)
            return true;
    }
    // Focus events end here as well, after their handler has run: the control still needs them for
    // its own focus handling.
    return Window::eventFilter(watched, event);
}

void StockInWindow::Tint(EditBox *box, bool focused)
{
    box->SetBackgroundColour(focused ? FocusHighlightColour : FocusLeftColour);
}

// An empty box stops Enter from moving on. Nothing is switched on here; OnDrugNameChanged does
// that with the first character typed.
void StockInWindow::OnDrugNameGotFocus()
{
    Tint(m_drugName, true);
    if (m_drugName->Text().isEmpty())
        SetEnterMovesFocus(false);
}

void StockInWindow::OnDrugNameLostFocus()
{
    Tint(m_drugName, false);
}

// Follows the text at each change: typing "a" lets Enter move the focus, deleting it again holds
// the focus in the box.
void StockInWindow::OnDrugNameChanged()
{
    SetEnterMovesFocus(!m_drugName->Text().isEmpty());
}

// Price, quantity, unit and the other price boxes only change their tint, with no test for empty
// text. A missing figure is refused later, in OnAddToReceiptClicked.
void StockInWindow::OnUnitPriceGotFocus()
{
    Tint(m_unitPrice, true);
}

void StockInWindow::OnUnitPriceLostFocus()
{
    Tint(m_unitPrice, false);
}

void StockInWindow::OnQuantityGotFocus()
{
    Tint(m_quantity, true);
}

void StockInWindow::OnQuantityLostFocus()
{
    Tint(m_quantity, false);
}

void StockInWindow::OnUnitGotFocus()
{
    Tint(m_unit, true);
}

void StockInWindow::OnUnitLostFocus()
{
    Tint(m_unit, false);
}

void StockInWindow::OnLineTotalGotFocus()
{
    Tint(m_lineTotal, true);
}

void StockInWindow::OnLineTotalLostFocus()
{
    Tint(m_lineTotal, false);
}

void StockInWindow::OnPrescriptionPriceGotFocus()
{
    Tint(m_prescriptionPrice, true);
}

void StockInWindow::OnPrescriptionPriceLostFocus()
{
    Tint(m_prescriptionPrice, false);
}

void StockInWindow::OnReformPriceGotFocus()
{
    Tint(m_reformPrice, true);
}

void StockInWindow::OnReformPriceLostFocus()
{
    Tint(m_reformPrice, false);
}

// Works as the drug name does: an empty batch number holds the focus until OnBatchNumberChanged
// sees some text.
void StockInWindow::OnBatchNumberGotFocus()
{
    Tint(m_batchNumber, true);
    if (m_batchNumber->Text().isEmpty())
        SetEnterMovesFocus(false);
}

void StockInWindow::OnBatchNumberLostFocus()
{
    Tint(m_batchNumber, false);
}

void StockInWindow::OnBatchNumberChanged()
{
    SetEnterMovesFocus(!m_batchNumber->Text().isEmpty());
}

void StockInWindow::OnExpiryDateGotFocus()
{
    Tint(m_expiryDate, true);
    if (m_expiryDate->Text().isEmpty())
        SetEnterMovesFocus(false);
}

void StockInWindow::OnExpiryDateLostFocus()
{
    Tint(m_expiryDate, false);
}

// Only emptiness counts, not whether the text reads as a date; LineFromEntries keeps an unreadable
// expiry as typed.
void StockInWindow::OnExpiryDateChanged()
{
    SetEnterMovesFocus(!m_expiryDate->Text().isEmpty());
}

void StockInWindow::OnFindDrugGotFocus()
{
    m_find->setDefault(true);
}

// Takes back what OnFindDrugGotFocus set, so the button does not stay the default once the focus
// is elsewhere.
void StockInWindow::OnFindDrugLostFocus()
{
    m_find->setDefault(false);
}

// The search runs first and the focus moves after it has returned, so the user goes on at the unit
// price. Other keys do nothing here and reach the button through eventFilter.
void StockInWindow::OnFindDrugKeyPressed(int keyCode)
{
    if (keyCode != 13)
        return;
    OnFindDrugClicked();
    SetFocus(m_unitPrice);
}

void StockInWindow::OnAddToReceiptGotFocus()
{
    m_addToReceipt->setDefault(true);
}

void StockInWindow::OnAddToReceiptLostFocus()
{
    m_addToReceipt->setDefault(false);
}

// No focus move is needed here: OnAddToReceiptClicked itself goes to the drug name after adding a
// line, or to the box whose figure it refuses.
void StockInWindow::OnAddToReceiptKeyPressed(int keyCode)
{
    if (keyCode == 13)
        OnAddToReceiptClicked();
}
