/*
 * Fills a grid with the drugs that match the search words and reports the one picked by id.
 * Creation sets up the header, which ends by running the search, so the rows exist before the
 * cursor is placed. Enter and double-click both end in ChooseCursorRow, which looks the drug up in
 * m_drugs by grid row, so the grid and that list must stay in the same order.
 */
#include "clinic/stockdrugpickerwindow.h"

#include "session/session.h"
#include "session/windowdb.h"
#include "tables/stock.h"
#include "text/text.h"
#include "ui/grid.h"
#include "ui/layout.h"
#include "ui/messagebox.h"

#include <iterator>

StockDrugPickerWindow::StockDrugPickerWindow(const QString &searchWords, QWidget *parent)
    : Window(parent), m_searchWords(searchWords)
{
    resize(568, 396);
    SetCaption(QStringLiteral("双击或上下键移动光标后回车选择药品"));
    m_list = new Grid(QStringLiteral("高级表格1"), this);
    m_list->setGeometry(0, 0, 560, 364);
    connect(m_list, &Grid::keyPressed, this, &StockDrugPickerWindow::OnDrugListKeyPressed);
    connect(m_list, &Grid::doubleClicked, this, &StockDrugPickerWindow::OnDrugListDoubleClicked);
}

StockDrugPickerWindow::~StockDrugPickerWindow() = default;

void StockDrugPickerWindow::OnCreated()
{
    SetupDrugListHeader();
    m_list->SetCursor(1, 0);
    SetFocus(m_list);
}

void StockDrugPickerWindow::SetupDrugListHeader()
{
    m_list->SetColumnCount(8);
    m_list->SetRowCount(1);
    const bool leader = IsLeader();
    // One of the two 单价 columns has width 0: the leader sees the 医改价 in column 5, others the 处方价
    // in column 4.
    const GridColumn columns[] = {{"序号", 40},
                                  {"药品名称", 130},
                                  {"规格", 90},
                                  {"单位", 50},
                                  {"单价", leader ? 0 : 50},
                                  {"单价", leader ? 50 : 0},
                                  {"生产厂家", 180},
                                  {"序号", 0}};
    SetGridColumns(m_list, columns, 6);
    SearchDrugsInStock();
}

void StockDrugPickerWindow::SearchDrugsInStock()
{
    ConnectWindowDatabase(m_db);
    // For other callers the grid keeps just its heading and m_drugs stays empty, so Enter chooses
    // nothing.
    if (Session().stockDrugPickerCaller != StockDrugPickerCaller::Reception)
        return;
    QList<StockRecord> drugs;
    QString error;
    if (!Tables::FindStockInHandByWords(m_db, m_searchWords, &drugs, &error)) {
        ReportReadFailure(QStringLiteral("药品库存"), error);
        return;
    }
    m_drugs = drugs;
    const int count = int(drugs.size());
    m_list->SetRowCount(count + 1);
    // With no drugs the range would run backwards, from row 1 to row 0.
    if (count > 0) {
        m_list->SetAlignment(1, 0, count, 0, Align::Centre);
        m_list->SetAlignment(1, 3, count, 5, Align::Centre);
    }
    // Replaces the header's 130: 14 drugs give 147, 15 give 131.
    m_list->SetColumnWidth(1, count < 15 ? 147 : 131);
    for (int i = 1; i <= count; ++i) {
        const StockRecord &drug = drugs[i - 1];
        const QString cells[] = {Convert::ToText(i), drug.商品名, drug.规格,     drug.处方单位,
                                 drug.处方价,        drug.医改价, drug.生产厂家, drug.药品ID};
        for (int c = 0; c < int(std::size(cells)); ++c)
            m_list->SetCell(i, c, cells[c]);
    }
}

void StockDrugPickerWindow::ChooseCursorRow()
{
    // The drug listed in the row, as read; the hidden column 7 only shows its id.
    const int row = m_list->CursorRow();
    // Row 0 is the heading. With three drugs, row 3 gives m_drugs[2] and row 4 is refused.
    if (row <= 0 || row > m_drugs.size())
        return;
    emit drugChosen(m_drugs[row - 1].药品ID);
    Destroy();
}

void StockDrugPickerWindow::OnDrugListKeyPressed(int key)
{
    // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter.
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        ChooseCursorRow();
}

void StockDrugPickerWindow::OnDrugListDoubleClicked()
{
    ChooseCursorRow();
}
