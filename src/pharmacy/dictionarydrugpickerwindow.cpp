/*
 * Lists the dictionary drugs that match the opener's words and emits the id of the one picked by
 * double click or Enter. OnCreated sets up the header, connects the database and then searches,
 * since the search needs the connection. The records found are kept in m_drugs in the order of the
 * grid rows, and a pick is looked up there by row.
 */
#include "pharmacy/dictionarydrugpickerwindow.h"

#include "session/session.h"
#include "session/windowdb.h"
#include "tables/drugs.h"
#include "text/text.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/layout.h"
#include "ui/messagebox.h"

namespace {

constexpr GridColumn PickerColumns[] = {
    {"ID", 40},   {"商品名", 140},   {"规格", 90},      {"单位", 30},
    {"剂型", 50}, {"生产厂家", 145}, {"批准文号", 130}, {"ID", 0},
};
// The second "ID" column, hidden by its width of 0; the first one shows the running number.
constexpr int DrugIdColumn = 7;

} // namespace

DictionaryDrugPickerWindow::DictionaryDrugPickerWindow(const QString &words, QWidget *parent)
    : Window(parent), m_words(words)
{
    SetCaption(QStringLiteral("选择需要入库的药品（双击或回车）"));
    resize(650, 397);
    m_grid = new Grid(QStringLiteral("高级表格1"), this);
    m_grid->setGeometry(3, 3, 644, 368);
    connect(m_grid, &Grid::doubleClicked, this, [this](int) { OnDrugListDoubleClicked(); });
    // Both Enter keys arrive as 13, the one code OnDrugListKeyPressed acts on.
    connect(m_grid, &Grid::keyPressed, this,
            [this](int key) { OnDrugListKeyPressed(key == Qt::Key_Return || key == Qt::Key_Enter ? 13 : key); });
}

void DictionaryDrugPickerWindow::OnCreated()
{
    SetupDrugListHeader();
    OpenDatabase();
    SearchDictionaryDrugs();
    SetFocus(m_grid);
}

void DictionaryDrugPickerWindow::SetupDrugListHeader()
{
    SetGridColumns(m_grid, PickerColumns);
}

void DictionaryDrugPickerWindow::OpenDatabase()
{
    ConnectWindowDatabase(m_db);
}

void DictionaryDrugPickerWindow::SearchDictionaryDrugs()
{
    QList<DrugRecord> drugs;
    QString error;
    // After a failed read, the grid and m_drugs both stay as they were, so they still match.
    if (!Tables::SearchDictionaryDrugs(m_db, m_words, &drugs, &error)) {
        ReportReadFailure(QStringLiteral("药品字典"), error);
        return;
    }
    m_drugs = drugs;
    const int count = int(drugs.size());
    // Row 0 is the header, hence one row more than there are drugs. With no drugs the cursor goes
    // to row 0, which PickCursorRow takes as no choice.
    m_grid->SetRowCount(count + 1);
    m_grid->SetCursor(count > 0 ? 1 : 0, 0);
    if (count > 0) {
        m_grid->SetAlignment(1, 1, count, 2, Align::Left);
        m_grid->SetAlignment(1, 4, count, 6, Align::Left);
    }
    for (int i = 1; i <= count; ++i) {
        m_grid->SetCell(i, 0, Convert::ToText(i));
        const DrugRecord &drug = drugs[i - 1];
        m_grid->SetCell(i, 1, drug.商品名);
        m_grid->SetCell(i, 2, drug.规格);
        m_grid->SetCell(i, 3, drug.单位);
        m_grid->SetCell(i, 4, drug.剂型);
        m_grid->SetCell(i, 5, drug.生产厂家);
        m_grid->SetCell(i, 6, drug.批准文号);
        m_grid->SetCell(i, DrugIdColumn, drug.药品ID);
    }
}

void DictionaryDrugPickerWindow::OnDrugListDoubleClicked()
{
    PickCursorRow();
}

void DictionaryDrugPickerWindow::OnDrugListKeyPressed(int keyCode)
{
    if (keyCode == 13)
        PickCursorRow();
}

void DictionaryDrugPickerWindow::PickCursorRow()
{
    // The drug listed in the row, as read; the hidden column only shows its id.
    const int row = m_grid->CursorRow();
    // With three drugs, rows 1 to 3 pass and stand for m_drugs[0] to m_drugs[2].
    if (row <= 0 || row > m_drugs.size())
        return;
    // The opener loads the drug while the picker is still open.
    emit drugChosen(m_drugs[row - 1].药品ID);
    Destroy();
}
