#pragma once

#include "db/database.h"
#include "pharmacy/receiptline.h"
#include "ui/window.h"

#include <QList>

#include <optional>
#include <utility>

class EditBox;
class QPushButton;

// SessionState::stockInLineCaller: who opened the line editor.
enum class StockInLineCaller {
    Receipt = 1, // a line of the receipt being entered (StockInWindow)
    Query = 2,   // a stored stock-in record (StockInQueryWindow)
};

// Corrects one stock-in line: price, quantity, unit, batch and expiry (and, on a receipt line not yet
// posted, its two sale prices). The line total follows price and quantity. The stock is never touched.
class StockInLineWindow : public Window
{
    Q_OBJECT

public:
    // A line of the receipt being entered, the supplier chosen for the receipt and the total of its other lines
    // (the corrected line must keep the receipt's total within the money range).
    StockInLineWindow(const ReceiptLine &line, const QString &receiptSupplier, const MoneyResult &otherLines,
                      QWidget *parent = nullptr);
    // The stored stock-in record with this ID.
    explicit StockInLineWindow(const QString &recordId, QWidget *parent = nullptr);

    void OnCreated() override;
    void OnUnitPriceChanged();
    void OnQuantityChanged();
    void OnSaveChangesClicked();
    void OnCancelClicked();

signals:
    // The receipt line as corrected (its other cells as they were); the opener puts it in place of the line it
    // handed over.
    void lineEdited(const ReceiptLine &line);
    // The stored record was rewritten.
    void recordSaved();

private:
    void BuildControls();
    void CreateForReceiptLine();
    void CreateForStoredRecord();
    void SaveReceiptLine();
    void SaveStoredRecord();
    // The line total worked out from price and quantity, and shown.
    void WriteLineTotal();
    void ShowLineTotal(const MoneyResult &total, const QString &shown);
    // False, after telling the user which box and why, when a box holds no number, one too long to keep, a
    // quantity not above zero, a price below zero or past the money range.
    bool CheckNumberBoxes(const QList<std::pair<EditBox *, QString>> &boxes);
    // False, after telling the user, when the line total (and on a receipt line the receipt's) is no figure.
    bool CheckLineTotal();
    void Refuse(EditBox *box, const QString &message);

    std::optional<StockInLineCaller> m_caller;
    ReceiptLine m_line;
    QString m_receiptSupplier;
    MoneyResult m_otherLines = Money();
    // The line total the 合计 box shows: worked out from price and quantity, or the line's own cell as it
    // opened. Saved as shown.
    MoneyResult m_lineTotalAmount = Money();
    QString m_lineTotalText;
    QString m_recordId;
    Database m_db;

    EditBox *m_supplier = nullptr;          // 编辑框供货单位
    EditBox *m_drugName = nullptr;          // 编辑框药品名称
    EditBox *m_specification = nullptr;     // 编辑框规格
    EditBox *m_billDate = nullptr;          // 编辑框票据日期
    EditBox *m_unitPrice = nullptr;         // 编辑框单价
    EditBox *m_quantity = nullptr;          // 编辑框数量
    EditBox *m_unit = nullptr;              // 编辑框单位
    EditBox *m_reformPrice = nullptr;       // 编辑框医改价
    EditBox *m_prescriptionPrice = nullptr; // 编辑框处方价
    EditBox *m_batchNumber = nullptr;       // 编辑框批号
    EditBox *m_expiryDate = nullptr;        // 编辑框有效期
    EditBox *m_lineTotal = nullptr;         // 编辑框合计
    QPushButton *m_save = nullptr;          // 按钮保存修改
    QPushButton *m_cancel = nullptr;        // 按钮取消
};
