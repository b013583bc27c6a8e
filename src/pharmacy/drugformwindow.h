#pragma once

#include "db/database.h"
#include "db/recordset.h"
#include "ui/window.h"

class EditBox;
class Grid;
class QPushButton;
class TransparentLabel;

// Adds one dictionary drug, or modifies the one selected in the dictionary's list
// (SessionState::drugFormMode: 1 add, 0 modify).
class DrugFormWindow : public Window
{
    Q_OBJECT

public:
    // The list whose cursor row names the drug to modify.
    explicit DrugFormWindow(Grid *drugList, QWidget *parent = nullptr);

    void OnCreated() override;
    void OnSaveClicked();
    void OnCancelClicked();

    // True once a save was stored.
    bool Saved() const { return m_saved; }

private:
    Grid *m_drugList;
    Database m_db;
    RecordSet m_rs1;
    bool m_saved = false;
    TransparentLabel *m_heading = nullptr; // 透明标签3
    EditBox *m_tradeName = nullptr;        // 编辑框商品名
    EditBox *m_genericName = nullptr;      // 编辑框通用名
    EditBox *m_approvalNumber = nullptr;   // 编辑框批准文号
    EditBox *m_unit = nullptr;             // 编辑框单位
    EditBox *m_dosageForm = nullptr;       // 编辑框剂型
    EditBox *m_specification = nullptr;    // 编辑框规格
    EditBox *m_maker = nullptr;            // 编辑框厂家
    QPushButton *m_save = nullptr;         // 按钮1
    QPushButton *m_cancel = nullptr;       // 按钮取消
};
