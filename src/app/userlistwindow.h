#pragma once

#include "db/database.h"
#include "tables/accounts.h"
#include "ui/window.h"

#include <QList>

class EditBox;
class Grid;
class PictureButton;

// The login accounts: the list and the buttons that add, change and delete one.
class UserListWindow : public Window
{
    Q_OBJECT

public:
    explicit UserListWindow(QWidget *parent = nullptr);

    // Opens the connection afresh and rebuilds the list; the add and delete forms run it after a change.
    void OnCreated() override;
    void FillUserGrid();
    void OnGridCursorMoved(int row);
    void OnAddClicked();
    void OnModifyClicked();
    void OnDeleteClicked();

    // The 编号 of the account last selected in the list (编辑框1 shows it); kept when the list is rebuilt.
    QString selectedUserNumber() const { return m_selectedUserNumber; }

private:
    Grid *m_grid = nullptr;            // 高级表格1
    PictureButton *m_add = nullptr;    // 超级按钮1
    PictureButton *m_modify = nullptr; // 超级按钮2
    PictureButton *m_delete = nullptr; // 超级按钮3
    EditBox *m_selected = nullptr;     // 编辑框1

    Database m_db;
    // The accounts listed: row i of the grid is account i.
    QList<AccountRecord> m_accounts;
    QString m_selectedUserNumber;
};
