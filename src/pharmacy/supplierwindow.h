#pragma once

#include "db/database.h"
#include "tables/suppliers.h"
#include "ui/window.h"

#include <QList>

class EditBox;
class Grid;
class PictureButton;

// SessionState::supplierCallerWindow: a stock-in window (the unit is that window's number), or empty once
// the window has closed and no window is waiting for it (the unit is then 0).
enum class SupplierCaller { StockIn = 1 };

// The suppliers: list, add and delete. Every stored change is told through suppliersChanged, so that an
// opener can show the new list.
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

signals:
    // A supplier was added or deleted.
    void suppliersChanged();

private:
    void ForgetCaller();

    Database m_db;
    // The suppliers listed: row i of the grid is supplier i.
    QList<SupplierRecord> m_suppliers;
    Grid *m_grid = nullptr;            // 高级表格1
    EditBox *m_name = nullptr;         // 编辑框供货商
    PictureButton *m_add = nullptr;    // 超级按钮添加
    PictureButton *m_delete = nullptr; // 超级按钮删除
};
