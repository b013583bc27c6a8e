#pragma once

#include "db/database.h"
#include "ui/window.h"

class Grid;
class ReceptionWindow;

// Lists the drugs in stock that match the reception's drug text and hands the chosen one to the reception.
class StockDrugPickerWindow : public Window
{
    Q_OBJECT

public:
    explicit StockDrugPickerWindow(ReceptionWindow *reception, QWidget *parent = nullptr);
    ~StockDrugPickerWindow() override;

    void OnCreated() override;
    void SetupDrugListHeader();
    void SearchDrugsInStock();
    void OnDrugListKeyPressed(int key);
    void OnDrugListDoubleClicked();

private:
    void ChooseCursorRow();

    ReceptionWindow *m_reception;
    Database m_db; // 数据库连接1
    Grid *m_list = nullptr;
};
