/*
 * Lists the scheme members, searches and prints them, and opens the member form to add or modify
 * one. A cursor move or double click goes through SelectMember, which keeps the ID that modifying
 * and deleting later use. The handlers set the mode in the shared session before the form opens,
 * since the form reads it from there. A save in the form runs OnCreated again and a deletion runs
 * RefreshMemberList, so both changes reach the grid by a fresh query.
 */
#include "clinic/schemerosterwindow.h"

#include "clinic/schemememberformwindow.h"
#include "session/session.h"
#include "session/windowdb.h"
#include "tables/scheme.h"
#include "text/text.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/layout.h"
#include "ui/messagebox.h"

#include <QLabel>
#include <QPushButton>

namespace {

// The values are grid column positions, and MemberColumnCount must stay last because it sizes the
// column list. A new column needs a value here and an entry in MemberColumns.
enum Column {
    SerialColumn,
    NameColumn,
    SexColumn,
    AgeColumn,
    SchemeColumn,
    AddressColumn,
    EntryTimeColumn,
    IdCardColumn,
    InitialsColumn,
    IdColumn,
    MemberColumnCount
};
// Up to this many members show without a scroll bar, so the entry-time column takes the bar's room.
constexpr int ShortListMembers = 15;
// The 16 between the two widths is the room a long list gives up to the scroll bar.
constexpr int ShortListEntryTimeWidth = 159;
constexpr int LongListEntryTimeWidth = 143;

ListColumns MemberColumns()
{
    using namespace 参合;
    ListColumns c(MemberColumnCount);
    c[SerialColumn] = ListColumn::CountDown("序号", 40);
    c[NameColumn] = ListColumn::Field("姓名", 60, 姓名, Align::Left);
    c[SexColumn] = ListColumn::Field("性别", 40, 性别);
    c[AgeColumn] = ListColumn::Field("年龄", 40, 年龄);
    c[SchemeColumn] = ListColumn::Field("参合证号", 90, 参合证号, Align::Left);
    c[AddressColumn] = ListColumn::Field("住址", 70, 家庭住址, Align::Left);
    c[EntryTimeColumn] = ListColumn::Field("添加时间", ShortListEntryTimeWidth, 添加时间, Align::Left);
    c[IdCardColumn] = ListColumn::Field("身份证号", 135, 身份证号, Align::Left);
    c[InitialsColumn] = ListColumn::Field("简码", 50, 拼音简码);
    // Width 0 keeps the ID out of sight while it still has a column of its own.
    c[IdColumn] = ListColumn::Field("ID", 0, ID);
    return c;
}

} // namespace

SchemeRosterWindow::SchemeRosterWindow(QWidget *parent) : Window(parent)
{
    resize(720, 520);

    auto *heading = new QLabel(QStringLiteral("新型农村合作医疗信息"), this);
    heading->setGeometry(12, 8, 400, 34);
    QFont big = heading->font();
    big.setPointSize(16);
    big.setBold(true);
    heading->setFont(big);
    m_selectedId = new EditBox(QStringLiteral("编辑框id"), this);
    m_selectedId->setGeometry(600, 12, 100, 24);
    m_selectedId->setVisible(false);

    m_grid = new Grid(QStringLiteral("高级表格1"), this);
    m_grid->setGeometry(4, 48, 712, 420);

    auto *label = new QLabel(QStringLiteral("姓名、简码或证号"), this);
    label->setGeometry(6, 482, 112, 24);
    m_search = new EditBox(QStringLiteral("编辑框1"), this);
    m_search->setGeometry(118, 480, 128, 28);
    auto button = [this](const QString &name, const QString &caption, int x) {
        auto *b = new QPushButton(caption, this);
        NameControl(b, name);
        b->setGeometry(x, 479, 74, 30);
        return b;
    };
    m_find = button(QStringLiteral("按钮查找"), QStringLiteral("查找"), 252);
    m_add = button(QStringLiteral("按钮添加"), QStringLiteral("添 加"), 330);
    m_modify = button(QStringLiteral("按钮修改"), QStringLiteral("修 改"), 408);
    m_delete = button(QStringLiteral("按钮删除"), QStringLiteral("删 除"), 486);
    m_preview = button(QStringLiteral("按钮打印预览"), QStringLiteral("打印预览"), 564);
    m_print = button(QStringLiteral("按钮打印"), QStringLiteral("打 印"), 642);

    connect(m_grid, &Grid::cursorMoved, this, &SchemeRosterWindow::OnMemberListCursorMoved);
    connect(m_grid, &Grid::doubleClicked, this, &SchemeRosterWindow::OnMemberListDoubleClicked);
    connect(m_find, &QPushButton::clicked, this, &SchemeRosterWindow::OnSearchClicked);
    connect(m_add, &QPushButton::clicked, this, &SchemeRosterWindow::OnAddClicked);
    connect(m_modify, &QPushButton::clicked, this, &SchemeRosterWindow::OnModifyClicked);
    connect(m_delete, &QPushButton::clicked, this, &SchemeRosterWindow::OnDeleteClicked);
    connect(m_preview, &QPushButton::clicked, this, &SchemeRosterWindow::OnPrintPreviewClicked);
    connect(m_print, &QPushButton::clicked, this, &SchemeRosterWindow::OnPrintClicked);
}

void SchemeRosterWindow::SelectMember(const ListRow &row)
{
    m_selectedMemberId = row.Value(参合::ID);
    m_selectedId->SetText(m_selectedMemberId);
}

// Also the slot for memberSaved, so every step has to bear being repeated while the window is
// open. The search box is left alone, so the reloaded list keeps the current search.
void SchemeRosterWindow::OnCreated()
{
    SetCaption(Session().institutionName + QStringLiteral("参合信息查询"));
    SetupMemberListHeader();
    // Afresh every time: the form runs this after each save.
    ConnectWindowDatabase(m_db);
    RefreshMemberList();
}

void SchemeRosterWindow::SetupMemberListHeader()
{
    SetListColumns(m_grid, MemberColumns(), InitialsColumn);
}

void SchemeRosterWindow::RefreshMemberList()
{
    ListQuery list;
    QString error;
    // On failure the grid is left as it was, with its earlier rows.
    if (!Tables::OpenSchemeRosterList(m_db, m_search->Text(), &list, &error)) {
        MessageBox(QStringLiteral("参合信息读取失败：") + error, Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
        return;
    }
    // Has to come before ShowList, which is handed the list by std::move. With 15 members
    // FewerThan(16) holds and the column is 159 wide; with 16 it does not and the column is 143.
    m_grid->SetColumnWidth(EntryTimeColumn,
                           list.FewerThan(ShortListMembers + 1) ? ShortListEntryTimeWidth : LongListEntryTimeWidth);
    (void)m_grid->ShowList(std::move(list), MemberColumns()); // a failure is told there
}

void SchemeRosterWindow::OnSearchClicked()
{
    RefreshMemberList();
}

void SchemeRosterWindow::OnMemberListCursorMoved(int)
{
    // Where the cursor stands on no member, the earlier selection stays in force.
    if (const std::optional<ListRow> row = m_grid->CursorListRow())
        SelectMember(*row);
}

void SchemeRosterWindow::OnMemberListDoubleClicked(int)
{
    const std::optional<ListRow> row = m_grid->CursorListRow();
    if (!row)
        return;
    // Selected again here, so that the form gets the row under the cursor even if no cursor move
    // came before the double click.
    SelectMember(*row);
    Session().schemeMemberFormMode = FormMode::Modify;
    OpenMemberForm();
}

void SchemeRosterWindow::OnAddClicked()
{
    Session().schemeMemberFormMode = FormMode::Add;
    OpenMemberForm();
}

void SchemeRosterWindow::OnModifyClicked()
{
    if (selectedMemberId().isEmpty())
        return;
    Session().schemeMemberFormMode = FormMode::Modify;
    OpenMemberForm();
}

void SchemeRosterWindow::OnDeleteClicked()
{
    // One row or fewer means that no member is listed below the heading, so nothing is deleted
    // even if an ID is still held from before.
    if (selectedMemberId().isEmpty() || m_grid->RowCount() <= 1)
        return;
    QString error;
    if (!Tables::DeleteSchemeMember(m_db, selectedMemberId(), &error)) {
        MessageBox(QStringLiteral("删除失败：") + error, Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
        return;
    }
    MessageBox(QStringLiteral("删除成功!"), Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
    RefreshMemberList();
}

void SchemeRosterWindow::OnPrintPreviewClicked()
{
    m_grid->PrintPreview();
}

void SchemeRosterWindow::OnPrintClicked()
{
    m_grid->Print();
}

// The form rebuilds this roster after every save, so the change shows behind it at once.
void SchemeRosterWindow::OpenMemberForm()
{
    // The form copies the ID when it is built, so a later change of selection does not alter which
    // member it modifies; when adding, it ignores the ID. The form is a local, destroyed when this
    // method returns.
    SchemeMemberFormWindow form(selectedMemberId());
    // Connected before Load, so that no save made in the form is missed.
    connect(&form, &SchemeMemberFormWindow::memberSaved, this, &SchemeRosterWindow::OnCreated);
    Window::Load(&form);
}
