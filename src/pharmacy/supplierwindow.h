#pragma once

#include "db/database.h"
#include "ui/window.h"

class EditBox;
class Grid;
class PictureButton;

// The suppliers: list, add and delete. Opened from a stock-in window, it keeps that window's supplier
// combo up to date.
class SupplierWindow : public Window
{
    Q_OBJECT

public:
    explicit SupplierWindow(QWidget *parent = nullptr);
    ~SupplierWindow() override;

    void OnCreated() override;
    void OpenDatabase();
    void RefreshSupplierList();
    void OnAddClicked();
    void OnDeleteClicked();

    void done(int result) override;

private:
    void RefreshCallerCombo();
    void ForgetCaller();

    Database m_db;
    Grid *m_grid = nullptr;            // 高级表格1
    EditBox *m_name = nullptr;         // 编辑框供货商
    PictureButton *m_add = nullptr;    // 超级按钮添加
    PictureButton *m_delete = nullptr; // 超级按钮删除
};
