#pragma once

#include "db/database.h"
#include "ui/window.h"

class EditBox;
class ListRow;
class Grid;
class QPushButton;

// The roster of the co-operative medical scheme: lists and searches the members, prints the list, deletes
// members and opens the member form to add or modify them.
class SchemeRosterWindow : public Window
{
    Q_OBJECT

public:
    explicit SchemeRosterWindow(QWidget *parent = nullptr);

    void OnCreated() override;
    void SetupMemberListHeader();
    void RefreshMemberList();
    void OnSearchClicked();
    void OnMemberListCursorMoved(int row);
    void OnMemberListDoubleClicked(int row);
    void OnAddClicked();
    void OnModifyClicked();
    void OnDeleteClicked();
    void OnPrintPreviewClicked();
    void OnPrintClicked();

    // The ID of the member last selected in the list (the hidden box 编辑框id); empty until one is.
    // The member last selected in the list (kept when the list is rebuilt); 编辑框id is written with it, never read.
    QString selectedMemberId() const { return m_selectedMemberId; }

private:
    void SelectMember(const ListRow &row);
    QString m_selectedMemberId;
    void OpenMemberForm();

    Database m_db;
    EditBox *m_selectedId = nullptr;  // 编辑框id
    Grid *m_grid = nullptr;           // 高级表格1
    EditBox *m_search = nullptr;      // 编辑框1
    QPushButton *m_find = nullptr;    // 按钮查找
    QPushButton *m_add = nullptr;     // 按钮添加
    QPushButton *m_modify = nullptr;  // 按钮修改
    QPushButton *m_delete = nullptr;  // 按钮删除
    QPushButton *m_preview = nullptr; // 按钮打印预览
    QPushButton *m_print = nullptr;   // 按钮打印
};
