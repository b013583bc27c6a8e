#pragma once

#include "db/database.h"
#include "tables/stock.h"
#include "ui/window.h"

#include <QList>

class EditBox;
class Grid;
class PictureButton;
class TransparentLabel;

// The shortage register: every drug whose stock is below its alert level, with their number; prints the
// list, and a double-click on a drug opens the stock item editor on its alert level.
class LowStockWindow : public Window
{
    Q_OBJECT

public:
    explicit LowStockWindow(QWidget *parent = nullptr);
    ~LowStockWindow() override;

    void OnCreated() override;
    void SetupShortageListHeader();
    void RefreshShortageList();
    void OnShortageListDoubleClicked();
    void OnPrintClicked();

    // The 药品ID of the row last double-clicked (编辑框药品ID shows it).
    QString selectedDrugId() const { return m_selectedDrugId; }

private:
    Database m_db;
    // The short drugs listed: row i of the grid is row i of the list.
    QList<StockRecord> m_rows;
    QString m_selectedDrugId;

    TransparentLabel *m_heading = nullptr; // 透明标签1
    EditBox *m_drugIdBox = nullptr;        // 编辑框药品ID
    Grid *m_grid = nullptr;                // 高级表格1
    TransparentLabel *m_count = nullptr;   // 透明标签2
    PictureButton *m_print = nullptr;      // 超级按钮3
};
