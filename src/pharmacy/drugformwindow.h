#pragma once

#include "db/database.h"
#include "tables/drugs.h"
#include "ui/window.h"

class EditBox;
class QPushButton;
class TransparentLabel;

// Adds one dictionary drug, or modifies the one it is given (SessionState::drugFormMode: 1 add, 0 modify).
// The opener learns of a stored save through drugSaved.
class DrugFormWindow : public Window
{
    Q_OBJECT

public:
    // `drug` is the drug to modify (its ID names the row rewritten); adding ignores it.
    explicit DrugFormWindow(const DrugRecord &drug = DrugRecord(), QWidget *parent = nullptr);

    void OnCreated() override;
    void OnSaveClicked();
    void OnCancelClicked();

    // True once a save was stored.
    bool Saved() const { return m_saved; }

signals:
    // The drug was stored (added or modified); emitted before the success message.
    void drugSaved();

private:
    DrugRecord m_drug;
    Database m_db;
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
