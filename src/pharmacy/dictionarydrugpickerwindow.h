#pragma once

#include "db/database.h"
#include "ui/window.h"

class Grid;
class StockInWindow;

// Chooses the dictionary drug of the stock-in line being prepared: lists the drugs matching the words of
// the stock-in window's name box and hands the chosen drug's id to the stock-in window.
class DictionaryDrugPickerWindow : public Window
{
    Q_OBJECT

public:
    explicit DictionaryDrugPickerWindow(StockInWindow *stockIn, QWidget *parent = nullptr);

    void OnCreated() override;
    void SetupDrugListHeader();
    void OpenDatabase();
    void SearchDictionaryDrugs();
    void OnDrugListDoubleClicked();
    void OnDrugListKeyPressed(int keyCode);

    Grid *DrugList() const { return m_grid; }

private:
    void PickCursorRow();

    StockInWindow *m_stockIn;
    Database m_db;
    Grid *m_grid = nullptr; // 高级表格1
};
