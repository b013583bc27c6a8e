/*
 * Lists stored stock-in records, filtered or in full, with their number and total, and lets the
 * user correct, delete or print them. Both search buttons store their scope in the session and
 * call RefreshRecordList, which opens a ListQuery and hands it to the grid. The grid reports its
 * totals by signal, and ShowSummary writes them under the list. Cursor moves set the selected
 * record ID that modify and delete work on. The columns, the start date and the database
 * connection must be in place before the first search, which OnCreated runs last.
 */
#include "pharmacy/stockinquerywindow.h"

#include "pharmacy/stockinlinewindow.h"
#include "session/session.h"
#include "session/windowdb.h"
#include "tables/stockin.h"
#include "tables/suppliers.h"
#include "text/money.h"
#include "text/text.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/layout.h"
#include "ui/messagebox.h"

#include <QLabel>
#include <QPushButton>

namespace {

// The order here is the column order in the grid. RecordColumnCount sizes the list in
// RecordColumns, so a column added here needs its definition there as well.
enum Column {
    SerialColumn,
    DrugIdColumn,
    TradeNameColumn,
    GenericNameColumn,
    TradeInitialsColumn,
    GenericInitialsColumn,
    SpecificationColumn,
    FormColumn,
    MakerColumn,
    ApprovalColumn,
    PriceColumn,
    QuantityColumn,
    UnitColumn,
    PrescriptionPriceColumn,
    ReformPriceColumn,
    BatchColumn,
    ExpiryColumn,
    ReceiptDateColumn,
    SupplierColumn,
    StockInDateColumn,
    ReceiptNumberColumn,
    StockColumn,
    AmountColumn,
    IdColumn,
    RecordColumnCount
};
// Up to this many records show without a scroll bar, so the maker column takes the bar's room.
constexpr int ShortListRecords = 23;
// 16 more than LongListMakerWidth.
constexpr int ShortListMakerWidth = 231;
constexpr int LongListMakerWidth = 215;
constexpr int FormHeight = 737;
constexpr int GridTop = 46;
constexpr int GridBottomMargin = 53; // the row of controls under the list

// A stored date as the list shows it. Stored as the stock-in window writes it (YYYY-MM-DD, the year not
// starting with 0) it is shown as it stands, which is what reading and writing it again gives: fifty
// thousand lines are printed without parsing 150,000 dates.
QString StockInDateShown(const QString &stored)
{
    // Neither this lambda nor the next checks its index, so the length test in the condition below
    // has to come first.
    const auto digit = [&](int at) { return stored[at] >= QLatin1Char('0') && stored[at] <= QLatin1Char('9'); };
    // Expects digits that have been tested already. For 2024-03-15, number(5, 2) reads 0 and then
    // 3, giving 3.
    const auto number = [&](int at, int digits) {
        int n = 0;
        for (int i = at; i < at + digits; ++i)
            n = n * 10 + (stored[i].unicode() - '0');
        return n;
    };
    // The tests run from left to right, from length to digits to calendar. 2024-2-5 has eight
    // characters and fails at once; 2024-02-30 has the right shape but is no real day. Both go on
    // to ShownDate.
    if (stored.size() == 10 && stored[0] != QLatin1Char('0') && digit(0) && digit(1) && digit(2) && digit(3) &&
        stored[4] == QLatin1Char('-') && digit(5) && digit(6) && stored[7] == QLatin1Char('-') && digit(8) &&
        digit(9) && QDate::isValid(number(0, 4), number(5, 2), number(8, 2)))
        return stored;
    return ShownDate(stored);
}

// The amount as shown, to the cent; the total adds these.
QString AmountShown(const QString &stored)
{
    return StoredMoney(stored).Formatted();
}

// Used both for the header and for each list shown, so the two agree on columns and widths.
// Columns of width 0 are hidden but still take their place in the enum's order.
ListColumns RecordColumns()
{
    using namespace 药品入库;
    const auto left = [](const char *heading, int width, const QString &field) {
        return ListColumn::Field(heading, width, field, Align::Left);
    };
    ListColumns c(RecordColumnCount);
    c[SerialColumn] = ListColumn::CountDown("序号", 40);
    c[DrugIdColumn] = left("药品ID", 0, 药品ID);
    c[TradeNameColumn] = left("商品名", 182, 商品名);
    c[GenericNameColumn] = left("通用名", 0, 通用名);
    c[TradeInitialsColumn] = left("商品名简码", 0, 商品名简码);
    c[GenericInitialsColumn] = left("通用名简码", 0, 通用名简码);
    c[SpecificationColumn] = left("规格", 90, 规格);
    c[FormColumn] = left("剂型", 50, 剂型);
    c[MakerColumn] = left("生产厂家", LongListMakerWidth, 生产厂家);
    c[ApprovalColumn] = left("批准文号", 0, 批准文号);
    c[PriceColumn] = ListColumn::Field("单价", 50, 采购单价);
    c[QuantityColumn] = ListColumn::Field("数量", 50, 采购数量);
    c[UnitColumn] = ListColumn::Field("单位", 40, 单位);
    c[PrescriptionPriceColumn] = ListColumn::Field("处方价", 0, 处方价);
    c[ReformPriceColumn] = ListColumn::Field("医改价", 0, 医改价);
    c[BatchColumn] = left("批号", 75, 批号);
    c[ExpiryColumn] = left("有效期", 75, 有效期).Shown(StockInDateShown);
    c[ReceiptDateColumn] = left("票据日期", 0, 票据日期).Shown(StockInDateShown);
    c[SupplierColumn] = left("供货单位", 0, 供货单位);
    c[StockInDateColumn] = left("入库日期", 80, 入库日期).Shown(StockInDateShown);
    c[ReceiptNumberColumn] = left("票据号码", 0, 票据号码);
    c[StockColumn] = left("库存量", 0, 现有库存);
    // The cell shows the formatted amount rather than the stored text, so it agrees with the total
    // under the list.
    c[AmountColumn] = left("金额", 50, 合计价格).Shown(AmountShown);
    c[IdColumn] = ListColumn::Field("id", 0, ID);
    return c;
}

} // namespace

StockInQueryWindow::StockInQueryWindow(QWidget *parent) : Window(parent)
{
    resize(1024, FormHeight);

    auto label = [this](const QString &text, int x, int y, int w) {
        auto *l = new QLabel(text, this);
        l->setGeometry(x, y, w, 26);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    auto button = [this](const QString &name, const QString &caption, int x, int y, int w) {
        auto *b = new QPushButton(caption, this);
        NameControl(b, name);
        b->setGeometry(x, y, w, 30);
        return b;
    };

    label(QStringLiteral("药品名称或简码："), 4, 10, 120);
    m_names = new EditBox(QStringLiteral("编辑框1"), this);
    m_names->setGeometry(126, 10, 150, 26);
    label(QStringLiteral("供货商："), 280, 10, 60);
    m_supplier = new ComboBox(QStringLiteral("组合框供货商"), this);
    m_supplier->setGeometry(342, 10, 200, 26);
    label(QStringLiteral("票据日期："), 546, 10, 76);
    m_from = new DateBox(QStringLiteral("日期框1"), this);
    m_from->setGeometry(624, 10, 112, 26);
    auto *dash = new QLabel(QStringLiteral("---"), this);
    dash->setGeometry(738, 10, 24, 26);
    dash->setAlignment(Qt::AlignCenter);
    m_to = new DateBox(QStringLiteral("日期框2"), this);
    m_to->setGeometry(764, 10, 112, 26);
    m_search = button(QStringLiteral("按钮查找"), QStringLiteral("查找"), 882, 8, 60);
    m_showAll = button(QStringLiteral("按钮显示全部"), QStringLiteral("显示全部"), 946, 8, 74);
    // Never visible; it mirrors m_selectedRecordId, which is what the handlers read.
    m_selectedId = new EditBox(QStringLiteral("编辑框id"), this);
    m_selectedId->setGeometry(0, 0, 40, 26);
    m_selectedId->setVisible(false);

    m_grid = new Grid(QStringLiteral("高级表格1"), this);
    // 737 - 46 - 53 makes the list 638 high, so it ends at 684, above the buttons that start at
    // 696.
    m_grid->setGeometry(4, GridTop, 1016, FormHeight - GridTop - GridBottomMargin);

    m_summary = new TransparentLabel(QStringLiteral("透明标签6"), QString(), this);
    m_summary->setGeometry(10, 698, 600, 26);
    m_delete = button(QStringLiteral("按钮删除"), QStringLiteral("删除"), 648, 696, 86);
    m_modify = button(QStringLiteral("按钮修改"), QStringLiteral("修改"), 740, 696, 86);
    m_printPreview = button(QStringLiteral("按钮打印预览"), QStringLiteral("打印预览"), 832, 696, 86);
    m_print = button(QStringLiteral("按钮打印"), QStringLiteral("打印"), 924, 696, 86);

    const QList<QWidget *> bottomRow = {m_summary, m_delete, m_modify, m_printPreview, m_print};
    m_fit.Anchor(m_grid, GridBottomMargin, FormHeight, bottomRow);

    connect(m_search, &QPushButton::clicked, this, &StockInQueryWindow::OnSearchClicked);
    connect(m_showAll, &QPushButton::clicked, this, &StockInQueryWindow::OnShowAllClicked);
    connect(m_grid, &Grid::cursorMoved, this, &StockInQueryWindow::OnRecordListCursorMoved);
    connect(m_grid, &Grid::listTotals, this, &StockInQueryWindow::ShowSummary);
    // Empties the summary when the grid says its totals no longer hold, so an old count does not
    // stand beside a changed list.
    connect(m_grid, &Grid::listTotalsStale, m_summary, [this] { m_summary->setText(QString()); });
    connect(m_modify, &QPushButton::clicked, this, &StockInQueryWindow::OnModifyClicked);
    connect(m_delete, &QPushButton::clicked, this, &StockInQueryWindow::OnDeleteClicked);
    connect(m_printPreview, &QPushButton::clicked, this, &StockInQueryWindow::OnPrintPreviewClicked);
    connect(m_print, &QPushButton::clicked, this, &StockInQueryWindow::OnPrintClicked);
}

// Maximised on a 1024x768 screen the window is lower than its form (title bar, task bar): the list gives
// up the difference and the controls under it stay in view.
void StockInQueryWindow::resizeEvent(QResizeEvent *event)
{
    Window::resizeEvent(event);
    m_fit.Fit(this);
}

void StockInQueryWindow::OnCreated()
{
    ApplySizeRule(Session().screenIs1024x768 == 1);
    SetCaption(Session().institutionName + QStringLiteral("药品入库记录查询"));
    SetupRecordListHeader();
    // Sets the start of the date range alone; m_to keeps the value its box began with.
    m_from->SetValue(YearStartText().date());
    // Has to precede the next two calls, as both read through m_db.
    ConnectWindowDatabase(m_db);
    FillSupplierCombo();
    // Goes through the search handler rather than straight to the refresh, so a scope of All left
    // in the session by earlier use is set back to Filtered.
    OnSearchClicked();
}

void StockInQueryWindow::SetupRecordListHeader()
{
    SetListColumns(m_grid, RecordColumns(), AmountColumn);
}

void StockInQueryWindow::FillSupplierCombo()
{
    QStringList names;
    QString error;
    // A failure is told but does not end the set-up: the records can still be searched without the
    // supplier names.
    if (!Tables::ListSupplierNames(m_db, &names, &error))
        MessageBox(QStringLiteral("供货商列表未能读取：") + error, Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
    for (const QString &name : names)
        m_supplier->AddItem(name);
    // Leaves no entry chosen, so the first search does not start from a supplier the user never
    // picked.
    m_supplier->SetSelectedIndex(-1);
}

void StockInQueryWindow::OnSearchClicked()
{
    // The scope stays in the session, so a later refresh, such as the one after a deletion,
    // repeats the last choice.
    Session().stockInQueryShowAll = ListScope::Filtered;
    RefreshRecordList();
}

void StockInQueryWindow::OnShowAllClicked()
{
    Session().stockInQueryShowAll = ListScope::All;
    RefreshRecordList();
}

void StockInQueryWindow::RefreshRecordList()
{
    ListQuery list;
    QString error;
    // The search boxes are read afresh on each call, and their values are passed even when the
    // scope is All. The same call fills m_amounts, which ShowSummary needs later.
    if (!Tables::OpenStockInList(
            m_db, Session().stockInQueryShowAll == ListScope::All,
            StockInSearch{m_names->Text(), m_supplier->Text(), m_from->Value().date(), m_to->Value().date()}, &list,
            &m_amounts, &error)) {
        // The list stays as it was rather than showing a false "nothing found".
        MessageBox(QStringLiteral("入库记录未能读取：") + error, Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
        return;
    }
    // The limit itself still counts as short: 23 records are fewer than 24 and get width 231,
    // while 24 records get 215. Both widths are set because the previous list may have had the
    // other one.
    m_grid->SetColumnWidth(MakerColumn,
                           list.FewerThan(ShortListRecords + 1) ? ShortListMakerWidth : LongListMakerWidth);
    // The count and the total follow the list's first screen (ShowSummary).
    m_summary->setText(QString());
    (void)m_grid->ShowList(std::move(list), RecordColumns()); // a failure is told there
}

void StockInQueryWindow::ShowSummary(const ListTotals &totals)
{
    // Runs when the grid reports its totals, not when the query is opened; m_amounts, filled at
    // opening, tells Sum which total to take.
    m_summary->setText(QStringLiteral("共为您找到 ") + Convert::ToText(totals.count) +
                       QStringLiteral("条记录， 入库总价为： ") + totals.Sum(m_amounts).TotalText() +
                       QStringLiteral("元"));
}

void StockInQueryWindow::OnRecordListCursorMoved()
{
    // When the cursor is on no record the last selection is kept. It can therefore name a record
    // that has since left the list, which is why deleting compares it with the cursor row first.
    if (const std::optional<ListRow> row = m_grid->CursorListRow()) {
        m_selectedRecordId = row->Value(药品入库::ID);
        m_selectedId->SetText(m_selectedRecordId);
    }
}

void StockInQueryWindow::OnModifyClicked()
{
    const QString id = m_selectedRecordId;
    if (id.isEmpty())
        return;
    // Must be set before the editor is loaded, because its OnCreated picks its path from this
    // field. With Receipt left there, it would fill its boxes from an empty line instead of
    // reading the record.
    Session().stockInLineCaller = StockInLineCaller::Query;
    StockInLineWindow editor(id);
    // A save reloads through OnShowAllClicked, so a filtered list becomes the full one and stays
    // so until the next search.
    connect(&editor, &StockInLineWindow::recordSaved, this, &StockInQueryWindow::OnShowAllClicked);
    Window::Load(&editor);
}

void StockInQueryWindow::OnDeleteClicked()
{
    // A copy, so that a cursor move while the question is open cannot change which record is
    // deleted.
    const QString id = m_selectedRecordId;
    if (id.isEmpty())
        return;
    // The row under the cursor must still be the chosen record (a refresh may have put another there).
    const std::optional<ListRow> row = m_grid->CursorListRow();
    // With record 41 selected and the cursor on record 57, nothing is deleted and no question is
    // asked. The name in the question is thus that of the record to be deleted.
    if (!row || row->Value(药品入库::ID) != id)
        return;
    const QString question =
        QStringLiteral("您确定要删除") + row->Value(药品入库::商品名) + QStringLiteral("的本次购进记录吗？");
    // Any answer but Ok leaves the record alone.
    if (MessageBox(question, Mb::OkCancel | Mb::Exclamation) != MessageResult::Ok)
        return;
    QString error;
    if (!Tables::DeleteStockInRecord(m_db, id, &error)) {
        MessageBox(QStringLiteral("入库记录未能删除：") + error, Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
        return;
    }
    MessageBox(QStringLiteral("删除成功！"), Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
    // Reads the list again in its current scope, which also renews the count and the total.
    RefreshRecordList();
}

void StockInQueryWindow::OnPrintPreviewClicked()
{
    m_grid->PrintPreview();
}

void StockInQueryWindow::OnPrintClicked()
{
    m_grid->Print();
}
