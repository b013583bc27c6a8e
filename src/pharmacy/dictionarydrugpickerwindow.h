#pragma once

#include "db/database.h"
#include "tables/drugs.h"
#include "ui/window.h"

#include <QList>

class Grid;

// Chooses the dictionary drug of the stock-in line being prepared: lists the drugs matching the opener's
// words; the chosen drug's id goes back through drugChosen.
class DictionaryDrugPickerWindow : public Window
{
    Q_OBJECT

public:
    // words: the opener's drug name words.
    explicit DictionaryDrugPickerWindow(const QString &words, QWidget *parent = nullptr);

    void OnCreated() override;
    void SetupDrugListHeader();
    void OpenDatabase();
    void SearchDictionaryDrugs();
    void OnDrugListDoubleClicked();
    void OnDrugListKeyPressed(int keyCode);

    Grid *DrugList() const { return m_grid; }

signals:
    // The drug of the row chosen, while the picker is still open; it closes right after.
    void drugChosen(const QString &drugId);

private:
    void PickCursorRow();

    QString m_words;
    Database m_db;
    Grid *m_grid = nullptr; // 高级表格1
    // The drugs listed: row i of the grid is drug i.
    QList<DrugRecord> m_drugs;
};
