/*
 * Shows the drug dictionary as a searchable list and starts the add, modify, delete and print
 * actions on it. Filling the list goes through RefreshDrugList, which connects the database, opens
 * a query for the search text and hands it to the grid; the grid reports the total later through a
 * signal. Add and modify put the mode in the session, open a DrugFormWindow and read the list
 * again when the form says it has saved. Delete works on the cursor row and refreshes in the same
 * way.
 */
#include "pharmacy/drugdictionarywindow.h"

#include "pharmacy/drugformwindow.h"
#include "session/session.h"
#include "session/windowdb.h"
#include "tables/drugs.h"
#include "text/text.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/layout.h"
#include "ui/messagebox.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Grid positions from 0. DrugColumnCount must stay last, as it sizes the column list, and
// DrugColumns has to fill each position before it.
enum Column {
    SerialColumn,
    TradeNameColumn,
    GenericNameColumn,
    SpecificationColumn,
    UnitColumn,
    FormColumn,
    MakerColumn,
    ApprovalColumn,
    InitialsColumn,
    RemarksColumn,
    DrugIdColumn,
    DrugColumnCount
};
// A list this short shows without a scroll bar, so the name column takes the room the bar would.
constexpr int ShortListDrugs = 24;
// The two widths differ by 16, the room counted for the scroll bar.
constexpr int ShortListNameWidth = 168;
constexpr int LongListNameWidth = 152;

ListColumns DrugColumns()
{
    using namespace 药品字典;
    ListColumns c(DrugColumnCount);
    c[SerialColumn] = ListColumn::CountDown("序号", 50);
    // Starts at the width for a long list; RefreshDrugList sets the final width once it knows how
    // long the list is.
    c[TradeNameColumn] = ListColumn::Field("药品商品名", LongListNameWidth, 商品名, Align::Left);
    c[GenericNameColumn] = ListColumn::Field("通用名", 150, 通用名, Align::Left);
    c[SpecificationColumn] = ListColumn::Field("规格", 120, 规格, Align::Left);
    c[UnitColumn] = ListColumn::Field("单位", 50, 单位);
    c[FormColumn] = ListColumn::Field("剂型", 100, 剂型, Align::Left);
    c[MakerColumn] = ListColumn::Field("生产厂家", 175, 生产厂家, Align::Left);
    c[ApprovalColumn] = ListColumn::Field("批准文号", 120, 批准文号, Align::Left);
    c[InitialsColumn] = ListColumn::Field("拼音简码", 80, 商品名简码, Align::Left);
    c[RemarksColumn] = ListColumn::Empty("备注", 0);
    // The id is part of the list but takes no room on screen.
    c[DrugIdColumn] = ListColumn::Field("ID", 0, 药品ID);
    return c;
}

} // namespace

DrugDictionaryWindow::DrugDictionaryWindow(QWidget *parent) : Window(parent)
{
    resize(1024, 738);

    m_heading = new TransparentLabel(QStringLiteral("透明标签1"), QStringLiteral("药品字典维护"), this);
    m_heading->setGeometry(12, 8, 400, 44);
    QFont big = m_heading->font();
    big.setPointSize(20);
    big.setBold(true);
    m_heading->setFont(big);
    m_title = new TransparentLabel(QStringLiteral("透明标签4"), QString(), this);
    m_title->setGeometry(560, 20, 452, 24);
    m_title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_grid = new Grid(QStringLiteral("高级表格1"), this);
    m_grid->setGeometry(4, 58, 1016, 608);

    auto *label = new QLabel(QStringLiteral("药品名称或简码："), this);
    label->setGeometry(10, 682, 120, 24);
    m_search = new EditBox(QStringLiteral("编辑框药品名称"), this);
    m_search->setGeometry(130, 680, 200, 28);
    // The buttons share one row and one size. From 610 on they are 82 apart, which is the width of
    // 76 and a gap of 6.
    auto button = [this](const QString &name, const QString &caption, int x) {
        auto *b = new QPushButton(caption, this);
        NameControl(b, name);
        b->setGeometry(x, 679, 76, 30);
        return b;
    };
    m_find = button(QStringLiteral("按钮查找"), QStringLiteral("查找"), 338);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("透明标签3"));
    m_count->setGeometry(424, 682, 180, 24);
    m_add = button(QStringLiteral("按钮添加"), QStringLiteral("添加"), 610);
    m_modify = button(QStringLiteral("按钮修改"), QStringLiteral("修改"), 692);
    m_delete = button(QStringLiteral("按钮删除"), QStringLiteral("删除"), 774);
    m_printPreview = button(QStringLiteral("按钮打印预览"), QStringLiteral("打印预览"), 856);
    m_print = button(QStringLiteral("按钮打印"), QStringLiteral("打印"), 938);

    // The total comes from the grid by signal, apart from the call that shows the list, so this
    // must be connected before the first refresh.
    connect(m_grid, &Grid::listTotals, this, &DrugDictionaryWindow::ShowCount);
    connect(m_find, &QPushButton::clicked, this, &DrugDictionaryWindow::OnSearchClicked);
    connect(m_add, &QPushButton::clicked, this, &DrugDictionaryWindow::OnAddClicked);
    connect(m_modify, &QPushButton::clicked, this, &DrugDictionaryWindow::OnModifyClicked);
    connect(m_delete, &QPushButton::clicked, this, &DrugDictionaryWindow::OnDeleteClicked);
    connect(m_printPreview, &QPushButton::clicked, this, &DrugDictionaryWindow::OnPrintPreviewClicked);
    connect(m_print, &QPushButton::clicked, this, &DrugDictionaryWindow::OnPrintClicked);
}

void DrugDictionaryWindow::OnCreated()
{
    ApplySizeRule(Session().screenIs1024x768 == 1);
    SetCaption(Session().institutionName + QStringLiteral("业务管理系统"));
    m_title->setText(Session().productTitle);
    // The columns come first, because RefreshDrugList sets the width of one of them.
    SetupDrugListHeader();
    RefreshDrugList();
}

void DrugDictionaryWindow::SetupDrugListHeader()
{
    SetListColumns(m_grid, DrugColumns());
}

void DrugDictionaryWindow::OpenDatabase()
{
    ConnectWindowDatabase(m_db);
}

void DrugDictionaryWindow::RefreshDrugList()
{
    // Connecting here means that callers, OnCreated among them, need no step of their own before a
    // refresh.
    OpenDatabase();
    ListQuery list;
    QString error;
    // The search text is read anew each time, so a refresh after a save or delete keeps to what is
    // in the box. On a failure the old list and its count stay on screen.
    if (!Tables::OpenDrugDictionaryList(m_db, m_search->Text(), &list, &error)) {
        MessageBox(QStringLiteral("无法读取药品字典。\n原因：") + error, Mb::Ok | Mb::Exclamation,
                   QStringLiteral("提示"));
        return;
    }
    // Asks whether there are fewer than 25: a list of 24 drugs gets the width 168, one of 25 gets
    // 152. This has to come before ShowList, which takes the query over by move.
    m_grid->SetColumnWidth(TradeNameColumn,
                           list.FewerThan(ShortListDrugs + 1) ? ShortListNameWidth : LongListNameWidth);
    // The count follows the list's first screen.
    m_count->setText(QString());
    (void)m_grid->ShowList(std::move(list), DrugColumns()); // a failure is told there
}

void DrugDictionaryWindow::ShowCount(const ListTotals &totals)
{
    // A count of 37 reads "共找到 37 个品种".
    m_count->setText(QStringLiteral("共找到 ") + Convert::ToText(totals.count) + QStringLiteral(" 个品种"));
}

void DrugDictionaryWindow::OnSearchClicked()
{
    RefreshDrugList();
}

void DrugDictionaryWindow::OnAddClicked()
{
    // The form reads the mode from the session when it is created and again when it saves, so it
    // must be set before Load.
    Session().drugFormMode = FormMode::Add;
    DrugFormWindow form;
    // Connected before Load, so the list is read again at the moment of saving, while the form is
    // still open. The form is a local and is gone when this method returns.
    connect(&form, &DrugFormWindow::drugSaved, this, &DrugDictionaryWindow::ShowChangedList);
    Window::Load(&form);
}

void DrugDictionaryWindow::OnModifyClicked()
{
    // Without a row under the cursor nothing happens, and the session's mode is left alone.
    const std::optional<ListRow> row = m_grid->CursorListRow();
    if (!row)
        return;
    Session().drugFormMode = FormMode::Modify;
    using namespace 药品字典;
    // The form is filled from the row as the list holds it, without reading the drug again. 药品ID
    // tells the save which record to update. 通用名简码 is not copied, since the form works out both
    // initials fields itself when it saves.
    DrugRecord drug;
    drug.商品名 = row->Value(商品名);
    drug.通用名 = row->Value(通用名);
    drug.规格 = row->Value(规格);
    drug.单位 = row->Value(单位);
    drug.剂型 = row->Value(剂型);
    drug.生产厂家 = row->Value(生产厂家);
    drug.批准文号 = row->Value(批准文号);
    drug.商品名简码 = row->Value(商品名简码);
    drug.药品ID = row->Value(药品ID);
    DrugFormWindow form(drug);
    connect(&form, &DrugFormWindow::drugSaved, this, &DrugDictionaryWindow::ShowChangedList);
    Window::Load(&form);
}

void DrugDictionaryWindow::OnDeleteClicked()
{
    OpenDatabase();
    const std::optional<ListRow> row = m_grid->CursorListRow();
    if (!row)
        return;
    const QString question =
        QStringLiteral("确定要删除 ") + row->Value(药品字典::商品名) + QStringLiteral(" 的信息吗？");
    // An answer other than OK leaves the drug in place.
    if (MessageBox(question, Mb::OkCancel | Mb::Exclamation, QStringLiteral("警告！")) != MessageResult::Ok)
        return;
    QString reason;
    // The name serves only for the question; the delete goes by id, so another drug of the same
    // name is not touched.
    if (!Tables::DeleteDictionaryDrug(m_db, row->Value(药品字典::药品ID), &reason)) {
        MessageBox(QStringLiteral("删除失败：") + reason, Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
        return;
    }
    MessageBox(QStringLiteral("删除成功！"), Mb::Ok);
    ShowChangedList();
}

// After a stored change the list is read again, so the change shows at once.
void DrugDictionaryWindow::ShowChangedList()
{
    // Sets the columns back to those of DrugColumns; the refresh then chooses the name column's
    // width for the new length of the list.
    SetupDrugListHeader();
    RefreshDrugList();
}

void DrugDictionaryWindow::OnPrintPreviewClicked()
{
    // Preview and print pass the same title, so change both together.
    m_grid->PrintPreview(QStringLiteral("药品字典"));
}

void DrugDictionaryWindow::OnPrintClicked()
{
    m_grid->Print(QStringLiteral("药品字典"));
}
