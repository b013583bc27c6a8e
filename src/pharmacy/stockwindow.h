#pragma once

#include "db/database.h"
#include "ui/layout.h"
#include "ui/window.h"

enum class StockItemCaller;

class EditBox;
class Grid;
class QLabel;
class QPushButton;
class QRadioButton;
class TransparentLabel;
struct ListTotals;

// The stock list: every stock row, narrowed by a name search, in one of three orders kept for the rest of
// the program's run; opens the stock item editor on a row, deletes a row and prints the list.
class StockWindow : public Window
{
    Q_OBJECT

public:
    explicit StockWindow(QWidget *parent = nullptr);
    ~StockWindow() override;

    void OnCreated() override;
    void SetupStockListHeader();
    void RefreshStockList();
    void OnSearchClicked();
    void OnSortByTotalInClicked();
    void OnSortByTotalOutClicked();
    void OnSortByLastUseClicked();
    void OnStockListDoubleClicked();
    void OnModifyClicked();
    void OnDeleteClicked();
    void OnPrintClicked();

    // The carrier boxes: the 药品ID of the row last double-clicked (编辑框1) and of the row last modified
    // (编辑框2).
    QString doubleClickDrugId() const;
    QString modifyDrugId() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void OpenStockItem(EditBox *carrier, StockItemCaller caller);
    void ShowCount(const ListTotals &totals);

    Database m_db;
    bool m_leader = false;
    // The controls under the list with their distance from the window's bottom edge.
    ListHeightFit m_fit;

    TransparentLabel *m_heading = nullptr;     // 透明标签1
    EditBox *m_doubleClickBox = nullptr;       // 编辑框1
    EditBox *m_modifyBox = nullptr;            // 编辑框2
    Grid *m_grid = nullptr;                    // 高级表格1
    TransparentLabel *m_searchLabel = nullptr; // 透明标签2
    EditBox *m_search = nullptr;               // 编辑框药品名称
    QPushButton *m_find = nullptr;             // 按钮查询
    TransparentLabel *m_count = nullptr;       // 透明标签3
    QRadioButton *m_byTotalIn = nullptr;       // 单选框1
    QRadioButton *m_byTotalOut = nullptr;      // 单选框2
    QRadioButton *m_byLastUse = nullptr;       // 单选框3
    QPushButton *m_modify = nullptr;           // 按钮修改
    QPushButton *m_delete = nullptr;           // 按钮删除
    QPushButton *m_print = nullptr;            // 按钮打印
};
