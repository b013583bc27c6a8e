#pragma once

#include "db/database.h"
#include "tables/stock.h"
#include "ui/window.h"

class EditBox;
class QPushButton;

// Who opened the stock item editor (SessionState::stockItemCaller).
enum class StockItemCaller { StockListDoubleClick = 1, StockListModify = 2, Reception = 3, LowStock = 4 };

// Shows one stock row and corrects its current stock, unit, prices and alert level. The opener names the
// drug and sets SessionState::stockItemCaller before it loads the window; the caller decides the locks
// (the alert list may change only the alert level) and the reform-price mask (the reception). After a
// stored save the window closes and hands the stored row to its opener through stockSaved.
class StockItemWindow : public Window
{
    Q_OBJECT

public:
    explicit StockItemWindow(const QString &drugId, QWidget *parent = nullptr);
    ~StockItemWindow() override;

    void OnCreated() override;
    void LoadStockItem();
    void OnCurrentStockChanged();
    void OnSaveChangesClicked();
    void OnCancelClicked();

    // The row the save writes: the drug the opener named, as loaded (编辑框药品ID shows it).
    QString drugId() const { return m_drugIdLoaded; }

signals:
    // The row as stored by the save (the editable fields as written, the others as loaded).
    void stockSaved(const StockRecord &row);

private:
    EditBox *AddBox(const QString &name, const QString &caption, int labelX, int labelWidth, int y, int boxWidth,
                    bool editable);
    void LockBox(EditBox *box);
    // False (after telling the user) when the box holds a text that is not a number, or a negative one
    // where that cannot be right.
    bool CheckNumberBox(EditBox *box, const QString &caption, bool mayBeNegative);
    // False (after telling the user) when a typed price is blank, no number, below zero or past the money range.
    bool CheckPriceBox(EditBox *box, const QString &caption);

    QString m_openerDrugId;
    QString m_drugIdLoaded;
    Database m_db;

    EditBox *m_drugId = nullptr;            // 编辑框药品ID
    EditBox *m_tradeName = nullptr;         // 编辑框商品名
    EditBox *m_genericName = nullptr;       // 编辑框通用名
    EditBox *m_maker = nullptr;             // 编辑框生产厂家
    EditBox *m_tradeInitials = nullptr;     // 编辑框商品名简码
    EditBox *m_genericInitials = nullptr;   // 编辑框通用名简码
    EditBox *m_specification = nullptr;     // 编辑框规格
    EditBox *m_lastChange = nullptr;        // 编辑框修改时间
    EditBox *m_totalIn = nullptr;           // 编辑框累计入库
    EditBox *m_totalOut = nullptr;          // 编辑框累计出库
    EditBox *m_currentStock = nullptr;      // 编辑框现有库存
    EditBox *m_unit = nullptr;              // 编辑框单位
    EditBox *m_prescriptionPrice = nullptr; // 编辑框处方价
    EditBox *m_reformPrice = nullptr;       // 编辑框医改价
    EditBox *m_alertLevel = nullptr;        // 编辑框报警量
    QPushButton *m_save = nullptr;          // 按钮保存修改
    QPushButton *m_cancel = nullptr;        // 按钮取消
};
