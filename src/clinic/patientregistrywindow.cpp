/*
 * Lists the registered patients, all of them or those matching three search boxes, and offers
 * adding, modifying, deleting and printing. The list mode is kept in the session: the handlers set
 * it and then call RefreshPatientList, which reads it together with the boxes. The grid reports
 * its totals through a signal, and the count label is filled from that rather than from the query.
 * A saved form brings the window back to the full list through OnCreated, while a deletion reloads
 * through the search.
 */
#include "clinic/patientregistrywindow.h"

#include "clinic/patientformwindow.h"
#include "session/session.h"
#include "session/windowdb.h"
#include "tables/patients.h"
#include "text/text.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/layout.h"
#include "ui/messagebox.h"

#include <QPushButton>

namespace {

// Index into the column set and screen order in one. IdColumn stands behind the visible columns,
// and PatientColumnCount must remain the last entry because it sizes the set.
enum Column {
    SerialColumn,
    NameColumn,
    SexColumn,
    AgeColumn,
    AddressColumn,
    SchemeColumn,
    PhoneColumn,
    IdCardColumn,
    InitialsColumn,
    RemarksColumn,
    IdColumn,
    PatientColumnCount
};
// Up to this many patients fit without a scroll bar, so the last column takes the bar's room.
constexpr int ShortList = 19;

// The visible widths add up to 789 in a grid 792 wide, so widening one column means narrowing
// another. The serial number counts down here, while the picker's counts up. ID has width 0 and is
// there for the handlers, which identify the patient by it.
ListColumns PatientColumns()
{
    using namespace 患者资料库;
    ListColumns c(PatientColumnCount);
    c[SerialColumn] = ListColumn::CountDown("序号", 40, Align::Left);
    c[NameColumn] = ListColumn::Field("姓名", 80, 姓名, Align::Left);
    c[SexColumn] = ListColumn::Field("性别", 40, 性别, Align::Centre);
    c[AgeColumn] = ListColumn::Field("年龄", 40, 年龄, Align::Centre);
    c[AddressColumn] = ListColumn::Field("家庭住址", 100, 家庭住址, Align::Left);
    c[SchemeColumn] = ListColumn::Field("参合证号", 90, 参合证号, Align::Left);
    c[PhoneColumn] = ListColumn::Field("电话", 92, 电话, Align::Left);
    c[IdCardColumn] = ListColumn::Field("身份证号码", 130, 身份证号, Align::Left);
    c[InitialsColumn] = ListColumn::Field("简码", 50, 拼音简码, Align::Left);
    c[RemarksColumn] = ListColumn::Field("备注", 127, 备注, Align::Left);
    c[IdColumn] = ListColumn::Field("ID", 0, ID);
    return c;
}

} // namespace

// The search boxes have no connections: typing alone changes nothing, and their text is read at
// the next refresh.
PatientRegistryWindow::PatientRegistryWindow(QWidget *parent) : Window(parent)
{
    resize(800, 604);

    LineCaption(this, QStringLiteral("患者姓名或简码："), 8, 10, 112);
    m_nameBox = new EditBox(QStringLiteral("编辑框姓名"), this);
    m_nameBox->setGeometry(120, 10, 110, 24);
    LineCaption(this, QStringLiteral("性别："), 240, 10, 42);
    m_sexBox = new EditBox(QStringLiteral("编辑框性别"), this);
    m_sexBox->setGeometry(282, 10, 50, 24);
    LineCaption(this, QStringLiteral("参合证号："), 342, 10, 70);
    m_schemeBox = new EditBox(QStringLiteral("编辑框参合证号"), this);
    m_schemeBox->setGeometry(412, 10, 130, 24);
    m_searchButton = NamedButton(this, QStringLiteral("按钮查找"), QStringLiteral("查 找"), QRect(556, 8, 72, 28));
    m_allButton = NamedButton(this, QStringLiteral("按钮全部"), QStringLiteral("显示全部"), QRect(636, 8, 84, 28));
    m_selectedId = new EditBox(QStringLiteral("编辑框1"), this);
    m_selectedId->setVisible(false);

    m_list = new Grid(QStringLiteral("高级表格1"), this);
    m_list->setGeometry(4, 44, 792, 514);

    m_countLabel = new TransparentLabel(QStringLiteral("透明标签5"), QString(), this);
    m_countLabel->setGeometry(10, 570, 300, 22);
    m_addButton = NamedButton(this, QStringLiteral("按钮添加"), QStringLiteral("添加"), QRect(396, 566, 70, 28));
    m_modifyButton = NamedButton(this, QStringLiteral("按钮修改"), QStringLiteral("修改"), QRect(474, 566, 70, 28));
    m_deleteButton = NamedButton(this, QStringLiteral("按钮删除"), QStringLiteral("删除"), QRect(552, 566, 70, 28));
    m_previewButton = NamedButton(this, QStringLiteral("按钮5"), QStringLiteral("打印预览"), QRect(630, 566, 84, 28));
    m_printButton = NamedButton(this, QStringLiteral("按钮4"), QStringLiteral("打印"), QRect(722, 566, 70, 28));

    connect(m_list, &Grid::cursorMoved, this, &PatientRegistryWindow::OnPatientListCursorMoved);
    // The label is written when the grid reports its totals, which need not be known when ShowList
    // is called.
    connect(m_list, &Grid::listTotals, this, &PatientRegistryWindow::ShowCount);
    connect(m_searchButton, &QPushButton::clicked, this, &PatientRegistryWindow::OnSearchClicked);
    connect(m_allButton, &QPushButton::clicked, this, &PatientRegistryWindow::OnShowAllClicked);
    connect(m_addButton, &QPushButton::clicked, this, &PatientRegistryWindow::OnAddClicked);
    connect(m_modifyButton, &QPushButton::clicked, this, &PatientRegistryWindow::OnModifyClicked);
    connect(m_deleteButton, &QPushButton::clicked, this, &PatientRegistryWindow::OnDeleteClicked);
    connect(m_previewButton, &QPushButton::clicked, this, &PatientRegistryWindow::OnPrintPreviewClicked);
    connect(m_printButton, &QPushButton::clicked, this, &PatientRegistryWindow::OnPrintClicked);
}

PatientRegistryWindow::~PatientRegistryWindow() = default;

// Runs on opening and again whenever the form reports a stored patient. A search shown before the
// save is therefore replaced by the full list, though the boxes keep their text.
void PatientRegistryWindow::OnCreated()
{
    SetCaption(Session().institutionName + QStringLiteral("患者资料库查询及管理"));
    // Set before the refresh below, which reads it; otherwise a mode left in the session by an
    // earlier search would still apply.
    Session().patientRegistryListMode = PatientRegistryListMode::All;
    ConnectWindowDatabase(m_db);
    SetupPatientListHeader();
    RefreshPatientList();
}

void PatientRegistryWindow::SetupPatientListHeader()
{
    SetListColumns(m_list, PatientColumns(), RemarksColumn);
}

// Reloads by the mode now in the session, so a caller that wants another mode must set it first. A
// failed query leaves the grid, its column width and the count as they were.
void PatientRegistryWindow::RefreshPatientList()
{
    ListQuery list;
    QString error;
    // The three texts are passed in either mode; the flag before them says whether this is a
    // search.
    if (!Tables::OpenPatientRegistryList(m_db, Session().patientRegistryListMode == PatientRegistryListMode::Search,
                                         m_nameBox->Text(), m_sexBox->Text(), m_schemeBox->Text(), &list, &error)) {
        MessageBox(QStringLiteral("患者资料读取失败：") + error, Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
        return;
    }
    // 19 patients keep the remarks at 127; 20 need the scroll bar and get 111, 16 less. Asked here
    // because the list is moved away further down.
    m_list->SetColumnWidth(RemarksColumn, list.FewerThan(ShortList + 1) ? 127 : 111);
    // The count follows the list's first screen.
    m_countLabel->setText(QString());
    (void)m_list->ShowList(std::move(list), PatientColumns()); // a failure is told there
    // The rows under a resting cursor may have changed.
    OnPatientListCursorMoved();
}

// A total of 12 reads "共为您找到 12 条记录". RefreshPatientList empties the label first, so an old count
// does not stand beside new rows.
void PatientRegistryWindow::ShowCount(const ListTotals &totals)
{
    m_countLabel->setText(QStringLiteral("共为您找到 ") + Convert::ToText(totals.count) + QStringLiteral(" 条记录"));
}

void PatientRegistryWindow::OnPatientListCursorMoved()
{
    // The carrier box follows the cursor; the heading row, or no row, under it leaves it empty.
    m_selectedId->SetText(selectedPatientId());
}

// The mode stays at Search after this, so later refreshes keep to the boxes until 显示全部 or
// OnCreated sets it back.
void PatientRegistryWindow::OnSearchClicked()
{
    Session().patientRegistryListMode = PatientRegistryListMode::Search;
    RefreshPatientList();
}

// Leaves the boxes filled, so 查 找 can repeat the same search afterwards.
void PatientRegistryWindow::OnShowAllClicked()
{
    Session().patientRegistryListMode = PatientRegistryListMode::All;
    RefreshPatientList();
}

// The form's mode must be in the session before the form is constructed. This uses
// patientFormMode, a slot separate from the picker's, so the two openers do not overwrite each
// other's mode. The form is gone once Load returns, and its connection with it.
void PatientRegistryWindow::OpenForm(FormMode mode)
{
    Session().patientFormMode = mode;
    PatientFormWindow form(selectedPatientId());
    connect(&form, &PatientFormBase::patientSaved, this, &PatientRegistryWindow::OnCreated);
    Window::Load(&form);
}

void PatientRegistryWindow::OnAddClicked()
{
    OpenForm(FormMode::Add);
}

// Without a patient under the cursor the click does nothing; the picker shows a message in the
// same case.
void PatientRegistryWindow::OnModifyClicked()
{
    if (!selectedPatientId().isEmpty())
        OpenForm(FormMode::Modify);
}

void PatientRegistryWindow::OnDeleteClicked()
{
    // Taken once and kept, so the name in the question and the ID deleted afterwards belong to the
    // same row, even if the cursor moves meanwhile.
    const std::optional<ListRow> row = m_list->CursorListRow();
    if (!row)
        return;
    const QString id = row->Value(患者资料库::ID);
    if (MessageBox(QStringLiteral("您确定要删除 ") + row->Value(患者资料库::姓名) +
                       QStringLiteral("吗？\r\n\r\n删除后该患者的既往就诊史将不再显示"),
                   Mb::YesNo | Mb::Question, QStringLiteral("请谨慎操作")) != MessageResult::Yes)
        return;
    QString error;
    // A failure is told and ends here: no success message, no reload.
    if (!Tables::DeletePatient(m_db, id, PatientValueBlank::One, &error)) {
        MessageBox(QStringLiteral("患者资料未能删除：") + error, Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
        return;
    }
    MessageBox(QStringLiteral("操作成功，患者资料已删除！"), Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
    // Reloads in search mode, even if all patients were listed before: what the boxes hold now
    // decides which rows appear.
    OnSearchClicked();
}

// Preview and print are left to the grid, so they need no query of their own.
void PatientRegistryWindow::OnPrintPreviewClicked()
{
    m_list->PrintPreview();
}

void PatientRegistryWindow::OnPrintClicked()
{
    m_list->Print();
}

// Returns an empty string when the cursor is on no patient row, which OnModifyClicked takes as
// nothing to do.
QString PatientRegistryWindow::selectedPatientId() const
{
    // The patient under the cursor: 修改 and 删除 never act on one the cursor has left.
    const std::optional<ListRow> row = m_list->CursorListRow();
    return row ? row->Value(患者资料库::ID) : QString();
}
