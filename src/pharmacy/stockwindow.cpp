/*
 * Lists the stock rows that match a search text, in an order kept in the session, and lets the
 * user edit, delete or print them. The search, the sort buttons, a stored edit and a deletion all
 * end in RefreshStockList, which queries again and hands the result to the grid; the grid reports
 * the totals back through a signal. Editing goes through OpenStockItem, which passes the drug id
 * to a StockItemWindow and waits for its stockSaved signal. OnCreated must set the leader flag and
 * connect the database before the first refresh.
 */
#include "pharmacy/stockwindow.h"

#include "pharmacy/stockitemwindow.h"
#include "session/session.h"
#include "session/windowdb.h"
#include "tables/stock.h"
#include "text/text.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/layout.h"
#include "ui/messagebox.h"

#include <QPushButton>
#include <QRadioButton>

namespace {

// The values are the grid's column positions as well as the indexes into the column list, so a new
// entry also needs its definition in StockColumns. StockColumnCount must stay last, because it
// gives the list its size.
enum Column {
    SerialColumn,
    TradeNameColumn,
    GenericNameColumn,
    SpecificationColumn,
    UnitColumn,
    PrescriptionPriceColumn,
    ReformPriceColumn,
    TotalInColumn,
    TotalOutColumn,
    StockColumn,
    AlertColumn,
    ChangedColumn,
    MakerColumn,
    DrugIdColumn,
    StockColumnCount
};
// Fewer rows than this fit without a scroll bar, so the maker column takes the bar's room.
constexpr int ShortListRows = 24;
// The two widths differ by 16, the room left for the scroll bar.
constexpr int ShortListMakerWidth = 171;
constexpr int LongListMakerWidth = 155;

// The leader's widths differ in the trade name and the prescription price.
ListColumns StockColumns(bool leader)
{
    using namespace 库存表;
    ListColumns c(StockColumnCount);
    c[SerialColumn] = ListColumn::CountUp("序号", 40);
    // The leader's 50 extra units here are those taken from the prescription price, 220 + 0
    // against 170 + 50, so the columns fill the same width for both.
    c[TradeNameColumn] = ListColumn::Field("商品名", leader ? 220 : 170, 商品名, Align::Left);
    // Has no width and no field behind it: it only holds its position.
    c[GenericNameColumn] = ListColumn::Empty("通用名", 0, Align::Left);
    c[SpecificationColumn] = ListColumn::Field("规格", 122, 规格, Align::Left);
    c[UnitColumn] = ListColumn::Field("单位", 50, 处方单位);
    c[PrescriptionPriceColumn] = ListColumn::Field("处方价", leader ? 0 : 50, 处方价);
    c[ReformPriceColumn] = ListColumn::Field("医改价", 50, 医改价);
    c[TotalInColumn] = ListColumn::Field("累计入库", 60, 累计入库);
    c[TotalOutColumn] = ListColumn::Field("累计出库", 60, 累计出库);
    c[StockColumn] = ListColumn::Field("最新库存", 60, 最新库存);
    c[AlertColumn] = ListColumn::Field("报警量", 50, 报警量);
    c[ChangedColumn] = ListColumn::Field("最后修改时间", 130, 修改时间);
    c[MakerColumn] = ListColumn::Field("生产厂家", LongListMakerWidth, 生产厂家, Align::Left);
    // Zero width keeps the id out of sight, yet the column must carry it: OpenStockItem finds the
    // saved row again by this value.
    c[DrugIdColumn] = ListColumn::Field("ID", 0, 药品ID);
    return c;
}
constexpr int FormHeight = 738;
constexpr int GridTop = 52;
constexpr int GridBottomMargin = 62; // the row of controls under the list

} // namespace

StockWindow::StockWindow(QWidget *parent) : Window(parent)
{
    SetCaption(QStringLiteral("库存管理"));
    resize(1024, FormHeight);

    m_heading = new TransparentLabel(QStringLiteral("透明标签1"), QStringLiteral("药品库存查询及管理"), this);
    m_heading->setGeometry(12, 6, 400, 42);
    QFont big = m_heading->font();
    big.setPointSize(20);
    big.setBold(true);
    m_heading->setFont(big);
    // This hidden box and the next hold the drug id last opened by a double click and by the
    // modify button; doubleClickDrugId and modifyDrugId read them.
    m_doubleClickBox = new EditBox(QStringLiteral("编辑框1"), this);
    m_doubleClickBox->setGeometry(600, 14, 100, 24);
    m_doubleClickBox->setVisible(false);
    m_modifyBox = new EditBox(QStringLiteral("编辑框2"), this);
    m_modifyBox->setGeometry(710, 14, 100, 24);
    m_modifyBox->setVisible(false);

    m_grid = new Grid(QStringLiteral("高级表格1"), this);
    // The height comes to 738 - 52 - 62 = 624, so the grid ends at 676, ten above the row of
    // controls at 686.
    m_grid->setGeometry(4, GridTop, 1016, FormHeight - GridTop - GridBottomMargin);

    constexpr int y = 686;
    m_searchLabel = new TransparentLabel(QStringLiteral("透明标签2"), QStringLiteral("药品名称："), this);
    m_searchLabel->setGeometry(6, y + 2, 70, 24);
    m_search = new EditBox(QStringLiteral("编辑框药品名称"), this);
    m_search->setGeometry(76, y, 130, 28);
    // The offsets centre controls of different heights on one line: a button covers 685 to 715,
    // the search box 686 to 714 and a radio button 688 to 712, each with its middle at 700.
    auto button = [this](const QString &name, const QString &caption, int x, int w) {
        auto *b = new QPushButton(caption, this);
        NameControl(b, name);
        b->setGeometry(x, y - 1, w, 30);
        return b;
    };
    m_find = button(QStringLiteral("按钮查询"), QStringLiteral("查询"), 210, 54);
    m_count = new TransparentLabel(QStringLiteral("透明标签3"), QString(), this);
    m_count->setGeometry(270, y + 2, 172, 24);
    auto radio = [this](const QString &name, const QString &caption, int x, int w) {
        auto *r = new QRadioButton(caption, this);
        NameControl(r, name);
        r->setGeometry(x, y + 2, w, 24);
        return r;
    };
    m_byTotalIn = radio(QStringLiteral("单选框1"), QStringLiteral("按累计入库排序"), 444, 116);
    m_byTotalOut = radio(QStringLiteral("单选框2"), QStringLiteral("按出库量排序"), 562, 104);
    m_byLastUse = radio(QStringLiteral("单选框3"), QStringLiteral("按最后使用时间排序"), 668, 140);
    m_modify = button(QStringLiteral("按钮修改"), QStringLiteral("修 改"), 812, 64);
    m_delete = button(QStringLiteral("按钮删除"), QStringLiteral("删 除"), 880, 64);
    m_print = button(QStringLiteral("按钮打印"), QStringLiteral("打 印"), 948, 64);

    const QList<QWidget *> bottomRow = {m_searchLabel, m_search,    m_find,   m_count,  m_byTotalIn,
                                        m_byTotalOut,  m_byLastUse, m_modify, m_delete, m_print};
    // Comes after the whole row is built, since the list hands over the pointers of those
    // controls.
    m_fit.Anchor(m_grid, GridBottomMargin, FormHeight, bottomRow);

    connect(m_grid, &Grid::listTotals, this, &StockWindow::ShowCount);
    connect(m_find, &QPushButton::clicked, this, &StockWindow::OnSearchClicked);
    // The clicked signal answers the user's click alone. With toggled, the button losing its mark
    // would report as well and the list would be read twice.
    connect(m_byTotalIn, &QRadioButton::clicked, this, &StockWindow::OnSortByTotalInClicked);
    connect(m_byTotalOut, &QRadioButton::clicked, this, &StockWindow::OnSortByTotalOutClicked);
    connect(m_byLastUse, &QRadioButton::clicked, this, &StockWindow::OnSortByLastUseClicked);
    connect(m_grid, &Grid::doubleClicked, this, &StockWindow::OnStockListDoubleClicked);
    connect(m_modify, &QPushButton::clicked, this, &StockWindow::OnModifyClicked);
    connect(m_delete, &QPushButton::clicked, this, &StockWindow::OnDeleteClicked);
    connect(m_print, &QPushButton::clicked, this, &StockWindow::OnPrintClicked);
}

StockWindow::~StockWindow() = default;

// Maximised on a 1024x768 screen the window is lower than its form (title bar, task bar): the list gives
// up the difference and the controls under it stay in view.
void StockWindow::resizeEvent(QResizeEvent *event)
{
    Window::resizeEvent(event);
    m_fit.Fit(this);
}

// The order matters: the columns depend on m_leader, and the first refresh needs both the heading
// and an open database.
void StockWindow::OnCreated()
{
    ApplySizeRule(Session().screenIs1024x768 == 1);
    m_leader = IsLeader();
    SetupStockListHeader();
    ConnectWindowDatabase(m_db);
    RefreshStockList();
}

void StockWindow::SetupStockListHeader()
{
    SetListColumns(m_grid, StockColumns(m_leader), MakerColumn);
}

void StockWindow::RefreshStockList()
{
    ListQuery list;
    QString error;
    // When the query fails, the method returns before touching the grid, so the former rows and
    // their count stay on show.
    if (!Tables::OpenStockList(m_db, m_search->Text(), Session().stockSortOrder, &list, &error)) {
        MessageBox(QStringLiteral("库存记录读取失败。\n原因：") + error, Mb::Ok | Mb::Exclamation,
                   QStringLiteral("提示"));
        return;
    }
    // The width is chosen while list still holds the query, as it is moved into the grid below. 23
    // rows give the maker 171, 24 rows give 155.
    m_grid->SetColumnWidth(MakerColumn, list.FewerThan(ShortListRows) ? ShortListMakerWidth : LongListMakerWidth);
    // The count follows the list's first screen.
    m_count->setText(QString());
    (void)m_grid->ShowList(std::move(list), StockColumns(m_leader)); // a failure is told there
}

// Called through the grid's listTotals signal, which fills the label that RefreshStockList has
// blanked.
void StockWindow::ShowCount(const ListTotals &totals)
{
    m_count->setText(QStringLiteral("共为您找到 ") + Convert::ToText(totals.count) + QStringLiteral(" 条记录"));
}

void StockWindow::OnSearchClicked()
{
    RefreshStockList();
}

void StockWindow::OnSortByTotalInClicked()
{
    // Stored before the refresh, which reads the order from the session; the choice is not kept in
    // this window.
    Session().stockSortOrder = StockSortOrder::ByTotalIn;
    RefreshStockList();
}

void StockWindow::OnSortByTotalOutClicked()
{
    Session().stockSortOrder = StockSortOrder::ByTotalOut;
    RefreshStockList();
}

void StockWindow::OnSortByLastUseClicked()
{
    Session().stockSortOrder = StockSortOrder::ByLastUse;
    RefreshStockList();
}

// Shared by the double click and the modify button, which differ only in the box that keeps the id
// and the caller value. Without a list row under the cursor nothing is changed or opened.
void StockWindow::OpenStockItem(EditBox *carrier, StockItemCaller caller)
{
    const std::optional<ListRow> row = m_grid->CursorListRow();
    if (!row)
        return;
    const QString drugId = row->Value(库存表::药品ID);
    carrier->SetText(drugId);
    // Must be set before the editor loads, because LoadStockItem picks its locks and the price
    // mask from it. Neither of the two values used here locks a box or masks the price.
    Session().stockItemCaller = caller;
    StockItemWindow editor(drugId);
    // The list shows the stored values with the same search and order, the drug saved under the cursor once
    // its row is found.
    connect(&editor, &StockItemWindow::stockSaved, this, [this, drugId] {
        // The refresh comes first, so that the row is looked up in the new list: the edit may have
        // moved it to another place.
        RefreshStockList();
        (void)m_grid->SelectListedRow(DrugIdColumn, drugId, true);
    });
    Window::Load(&editor);
}

void StockWindow::OnStockListDoubleClicked()
{
    OpenStockItem(m_doubleClickBox, StockItemCaller::StockListDoubleClick);
}

void StockWindow::OnModifyClicked()
{
    OpenStockItem(m_modifyBox, StockItemCaller::StockListModify);
}

void StockWindow::OnDeleteClicked()
{
    const std::optional<ListRow> row = m_grid->CursorListRow();
    if (!row)
        return;
    const QString question =
        QStringLiteral("您确定要删除") + row->Value(库存表::商品名) + QStringLiteral("的库存记录吗？");
    // Any answer other than Yes leaves the record alone.
    if (MessageBox(question, Mb::YesNo | Mb::Question, QStringLiteral("请慎重操作")) != MessageResult::Yes)
        return;
    QString error;
    // The question names the drug by its trade name, but the row is deleted by its drug id.
    if (!Tables::DeleteStockRow(m_db, row->Value(库存表::药品ID), &error)) {
        MessageBox(QStringLiteral("删除失败，库存记录没有改动。\n原因：") + error, Mb::Ok | Mb::Exclamation,
                   QStringLiteral("提示"));
        return;
    }
    MessageBox(QStringLiteral("删除成功！"), Mb::Information);
    // Reads the list again with the same search and order, which also brings the count up to date.
    RefreshStockList();
}

void StockWindow::OnPrintClicked()
{
    m_grid->Print();
}

// Gives the id from the last double click on a listed row; closing the editor does not clear it.
QString StockWindow::doubleClickDrugId() const
{
    return m_doubleClickBox->Text();
}

QString StockWindow::modifyDrugId() const
{
    return m_modifyBox->Text();
}
