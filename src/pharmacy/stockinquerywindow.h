#pragma once

#include "db/database.h"
#include "db/listquery.h"
#include "ui/layout.h"
#include "ui/window.h"

class ComboBox;
class DateBox;
class EditBox;
class Grid;
class QLabel;
class QPushButton;
class TransparentLabel;

// The stored stock-in lines: all of them or those a name, a supplier and a stock-in date range find,
// newest first, with their count and total; one line can be corrected or deleted. Neither touches the stock.
class StockInQueryWindow : public Window
{
    Q_OBJECT

public:
    explicit StockInQueryWindow(QWidget *parent = nullptr);

    void OnCreated() override;
    void SetupRecordListHeader();
    void FillSupplierCombo();
    void OnSearchClicked();
    void OnShowAllClicked();
    void RefreshRecordList();
    void OnRecordListCursorMoved();
    void OnModifyClicked();
    void OnDeleteClicked();
    void OnPrintPreviewClicked();
    void OnPrintClicked();

    // The ID of the record last chosen in the list; 修改 hands it to the line editor. The hidden box 编辑框id is
    // written with it, never read.
    QString selectedRecordId() const { return m_selectedRecordId; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_selectedRecordId;
    void ShowSummary(const ListTotals &totals);

    Database m_db;
    ListSum m_amounts;
    // The controls under the list with their distance from the window's bottom edge.
    ListHeightFit m_fit;

    EditBox *m_names = nullptr;            // 编辑框1
    ComboBox *m_supplier = nullptr;        // 组合框供货商
    DateBox *m_from = nullptr;             // 日期框1
    DateBox *m_to = nullptr;               // 日期框2
    QPushButton *m_search = nullptr;       // 按钮查找
    QPushButton *m_showAll = nullptr;      // 按钮显示全部
    EditBox *m_selectedId = nullptr;       // 编辑框id
    Grid *m_grid = nullptr;                // 高级表格1
    TransparentLabel *m_summary = nullptr; // 透明标签6
    QPushButton *m_delete = nullptr;       // 按钮删除
    QPushButton *m_modify = nullptr;       // 按钮修改
    QPushButton *m_printPreview = nullptr; // 按钮打印预览
    QPushButton *m_print = nullptr;        // 按钮打印
};
