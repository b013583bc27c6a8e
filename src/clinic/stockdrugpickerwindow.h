#pragma once

#include "db/database.h"
#include "tables/stock.h"
#include "ui/window.h"

#include <QList>

class Grid;

// SessionState::stockDrugPickerCaller of the reception, the one opener that gets a list.
enum class StockDrugPickerCaller { Reception = 2 };

// Lists the drugs in stock that match the opener's drug text; the chosen drug goes back through drugChosen.
class StockDrugPickerWindow : public Window
{
    Q_OBJECT

public:
    // searchWords: the opener's drug text.
    explicit StockDrugPickerWindow(const QString &searchWords, QWidget *parent = nullptr);
    ~StockDrugPickerWindow() override;

    void OnCreated() override;
    void SetupDrugListHeader();
    void SearchDrugsInStock();
    void OnDrugListKeyPressed(int key);
    void OnDrugListDoubleClicked();

signals:
    // The drug of the row chosen, while the picker is still open; it closes right after.
    void drugChosen(const QString &drugId);

private:
    void ChooseCursorRow();

    QString m_searchWords;
    Database m_db; // 数据库连接1
    Grid *m_list = nullptr;
    // The drugs listed: row i of the grid is drug i.
    QList<StockRecord> m_drugs;
};
