#pragma once

#include "db/database.h"
#include "pharmacy/receiptline.h"
#include "pharmacy/supplierwindow.h"
#include "tables/drugs.h"
#include "ui/window.h"

#include <QList>
#include <QString>

#include <optional>

class ComboBox;
class DateBox;
class EditBox;
class Grid;
class QLabel;
class QPushButton;
class TransparentLabel;

// Window background and the tint of the entry box that holds the focus (BGR values).
constexpr quint32 StockInWindowBackground = 0xF7F2CC;
constexpr quint32 FocusHighlightColour = 0xC5F3F3;
constexpr quint32 FocusLeftColour = 0xFFFFFF;

// Entering one stock-in receipt: the header, the line being prepared, the receipt grid, and the
// posting of the whole receipt to the stock.
class StockInWindow : public Window
{
    Q_OBJECT

public:
    // The value of SessionState::supplierCallerWindow that names a stock-in window; the unit is the
    // window's own number.
    static constexpr SupplierCaller CallerWindowCode = SupplierCaller::StockIn;

    explicit StockInWindow(QWidget *parent = nullptr);
    ~StockInWindow() override;

    int CallerUnit() const { return m_callerUnit; }

    // Creation.
    void OnCreated() override;
    void SetupReceiptListHeader();
    void OpenDatabase();
    void FillSupplierCombo();

    // The line being prepared.
    void OnFindDrugClicked();
    void OnSelectedDrugChanged();
    void OnUnitPriceChanged();
    void OnQuantityChanged();
    void OnAddToReceiptClicked();
    void ClearLineBoxes();

    // The receipt grid.
    void RecomputeReceiptTotal();
    void OnDeleteLineClicked();
    void OnReceiptListCursorMoved();
    void OnModifyLineClicked();
    void OnSaveReceiptClicked();
    void OnPrintClicked();
    void OnPrintPreviewClicked();

    // Other windows.
    void OnManageSuppliersClicked();
    void OnDrugDictionaryClicked();
    void OnStockInRecordsClicked();
    void OnStockQueryClicked();
    void OnHelpClicked();

    // Focus cues and the Enter road through the line boxes.
    void OnDrugNameGotFocus();
    void OnDrugNameLostFocus();
    void OnDrugNameChanged();
    void OnUnitPriceGotFocus();
    void OnUnitPriceLostFocus();
    void OnQuantityGotFocus();
    void OnQuantityLostFocus();
    void OnUnitGotFocus();
    void OnUnitLostFocus();
    void OnLineTotalGotFocus();
    void OnLineTotalLostFocus();
    void OnPrescriptionPriceGotFocus();
    void OnPrescriptionPriceLostFocus();
    void OnReformPriceGotFocus();
    void OnReformPriceLostFocus();
    void OnBatchNumberGotFocus();
    void OnBatchNumberLostFocus();
    void OnBatchNumberChanged();
    void OnExpiryDateGotFocus();
    void OnExpiryDateLostFocus();
    void OnExpiryDateChanged();
    void OnFindDrugGotFocus();
    void OnFindDrugLostFocus();
    void OnFindDrugKeyPressed(int keyCode);
    void OnAddToReceiptGotFocus();
    void OnAddToReceiptLostFocus();
    void OnAddToReceiptKeyPressed(int keyCode);

    // The drug chosen in the dictionary picker: held, shown in 编辑框ID and loaded (OnSelectedDrugChanged).
    void SetSelectedDrugId(const QString &drugId);
    QString selectedDrugId() const { return m_selectedDrugId; }
    // The receipt's lines, in the order added, as the grid shows them.
    const QList<ReceiptLine> &ReceiptLines() const { return m_lines; }

    EditBox *DrugNameBox() const { return m_drugName; }
    ComboBox *SupplierCombo() const { return m_supplier; }
    Grid *ReceiptGrid() const { return m_grid; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildControls();
    void ConnectHandlers();
    void SetupKeyboard();
    void Tint(EditBox *box, bool focused);
    // The line of the drug loaded, with the figures typed in the boxes and its amount.
    ReceiptLine LineFromEntries(Money total) const;
    // The drug's data as loaded (nullopt: none), shown in the drug boxes.
    void ShowDrug(const std::optional<DrugRecord> &drug);
    // After a drug could not be read: its id and the boxes filled from it are emptied.
    void ForgetDrug();
    // The stock after this line: the drug's stock as loaded plus the quantity typed.
    QString StockAfterText() const;
    // Shows the lines in the grid, numbered 1..n.
    void ShowReceipt();
    // 编辑框行数: the grid's row count after an add or a delete.
    void ShowReceiptRowCount();
    // Stores every line and its stock change in one transaction; false with the reason when nothing was stored.
    [[nodiscard]] bool PostReceipt(QString *error);

    Database m_db;
    int m_callerUnit = 0;

    // The line being prepared and the receipt.
    QString m_selectedDrugId;         // 药品字典.药品ID chosen in the picker
    std::optional<DrugRecord> m_drug; // its dictionary data, while loaded (the line boxes not yet emptied)
    QString m_stockLevel;             // its 库存表.最新库存 as loaded; empty when it has no stock row
    QList<ReceiptLine> m_lines;       // line k stands in grid row k + 1

    DateBox *m_billDate = nullptr;           // 日期框1
    ComboBox *m_supplier = nullptr;          // 组合框厂家
    QPushButton *m_manage = nullptr;         // 按钮管理
    DateBox *m_stockInDate = nullptr;        // 日期框2
    EditBox *m_billNumber = nullptr;         // 编辑框票据编号
    EditBox *m_drugName = nullptr;           // 编辑框药品名称
    QPushButton *m_find = nullptr;           // 按钮查找
    EditBox *m_id = nullptr;                 // 编辑框ID
    EditBox *m_tradeName = nullptr;          // 编辑框商品名
    EditBox *m_genericName = nullptr;        // 编辑框通用名
    EditBox *m_tradeInitials = nullptr;      // 编辑框商品名简码
    EditBox *m_genericInitials = nullptr;    // 编辑框通用名简码
    EditBox *m_approvalNumber = nullptr;     // 编辑框批准文号
    EditBox *m_specification = nullptr;      // 编辑框规格
    EditBox *m_maker = nullptr;              // 编辑框生产厂家
    EditBox *m_dosageForm = nullptr;         // 编辑框剂型
    QLabel *m_drugInfo = nullptr;            // 药品信息
    EditBox *m_stock = nullptr;              // 编辑框库存
    EditBox *m_stockAfter = nullptr;         // 编辑框最新库存
    EditBox *m_unitPrice = nullptr;          // 编辑框单价
    EditBox *m_quantity = nullptr;           // 编辑框数量
    EditBox *m_unit = nullptr;               // 编辑框单位
    EditBox *m_lineTotal = nullptr;          // 编辑框合计
    EditBox *m_prescriptionPrice = nullptr;  // 编辑框处方价
    EditBox *m_reformPrice = nullptr;        // 编辑框医改价
    EditBox *m_batchNumber = nullptr;        // 编辑框批号
    EditBox *m_expiryDate = nullptr;         // 编辑框有效期
    QPushButton *m_addToReceipt = nullptr;   // 按钮添加到票据
    QPushButton *m_drugDictionary = nullptr; // 按钮药品字典
    QPushButton *m_stockInRecords = nullptr; // 按钮入库记录
    QPushButton *m_stockQuery = nullptr;     // 按钮库存查询
    TransparentLabel *m_help = nullptr;      // 透明标签26
    Grid *m_grid = nullptr;                  // 高级表格1
    QPushButton *m_save = nullptr;           // 按钮保存入库
    QPushButton *m_modify = nullptr;         // 按钮修改
    QPushButton *m_delete = nullptr;         // 按钮删除
    QPushButton *m_printPreview = nullptr;   // 按钮打印预览
    QPushButton *m_print = nullptr;          // 按钮打印
    QLabel *m_total = nullptr;               // 透明标签13
    EditBox *m_rowCount = nullptr;           // 编辑框行数
};
