#pragma once

#include "db/database.h"
#include "ui/window.h"

class EditBox;
class Grid;
class QLabel;
class QPushButton;
class TransparentLabel;
struct ListTotals;

// The drug dictionary: the list of the drugs the clinic can buy, searched by name or initials, with the
// form that adds or modifies one drug, and the delete.
class DrugDictionaryWindow : public Window
{
    Q_OBJECT

public:
    explicit DrugDictionaryWindow(QWidget *parent = nullptr);

    void OnCreated() override;
    void SetupDrugListHeader();
    void RefreshDrugList();
    void OnSearchClicked();
    void OnAddClicked();
    void OnModifyClicked();
    void OnDeleteClicked();
    void OnPrintPreviewClicked();
    void OnPrintClicked();

    // The drug form reads the selected row of this grid.
    Grid *DrugList() const { return m_grid; }

private:
    void OpenDatabase();
    void ShowChangedList();
    void ShowCount(const ListTotals &totals);

    Database m_db;
    TransparentLabel *m_heading = nullptr; // 透明标签1
    TransparentLabel *m_title = nullptr;   // 透明标签4
    Grid *m_grid = nullptr;                // 高级表格1
    EditBox *m_search = nullptr;           // 编辑框药品名称
    QPushButton *m_find = nullptr;         // 按钮查找
    QLabel *m_count = nullptr;             // 透明标签3
    QPushButton *m_add = nullptr;          // 按钮添加
    QPushButton *m_modify = nullptr;       // 按钮修改
    QPushButton *m_delete = nullptr;       // 按钮删除
    QPushButton *m_printPreview = nullptr; // 按钮打印预览
    QPushButton *m_print = nullptr;        // 按钮打印
};
