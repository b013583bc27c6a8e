/*
 * Shows the patients that match a search text in a grid, passes the one under the cursor to the
 * window's listeners, and lets patients be added, modified or deleted on the way. OnCreated
 * connects the database, sets up the columns and runs the search; it runs again after a save or a
 * deletion, so both end in a full reload. Which text is searched by depends on the caller pair in
 * the session, which outlives a single search. Choosing, modifying and deleting take their patient
 * from the grid's cursor row at that moment.
 */
#include "clinic/patientpickerwindow.h"

#include "clinic/patientformwindow.h"
#include "session/session.h"
#include "session/windowdb.h"
#include "text/text.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/layout.h"
#include "ui/messagebox.h"

#include <QKeyEvent>
#include <QPushButton>

namespace {

// The values index the ListColumns built below, and their order is the order on screen.
// PatientColumnCount must stay last, since it gives the number of columns.
enum Column {
    SerialColumn,
    NameColumn,
    SexColumn,
    AgeColumn,
    AddressColumn,
    SchemeColumn,
    IdColumn,
    PhoneColumn,
    PatientColumnCount
};
// Up to this many patients fit without a scroll bar, so the name column takes the bar's room.
constexpr int ShortList = 9;

// The visible widths add up to 470 in a grid 481 wide. ID and 电话 have width 0: they take no room,
// yet belong to the list like the fields ChooseCursorRow passes on.
ListColumns PatientColumns()
{
    using namespace 患者资料库;
    ListColumns c(PatientColumnCount);
    c[SerialColumn] = ListColumn::CountUp("序号", 40, Align::Centre);
    c[NameColumn] = ListColumn::Field("姓名", 86, 姓名, Align::Left);
    c[SexColumn] = ListColumn::Field("性别", 40, 性别);
    c[AgeColumn] = ListColumn::Field("年龄", 40, 年龄, Align::Centre);
    c[AddressColumn] = ListColumn::Field("住址", 124, 家庭住址, Align::Left);
    c[SchemeColumn] = ListColumn::Field("参合证号", 140, 参合证号, Align::Left);
    c[IdColumn] = ListColumn::Field("ID", 0, ID);
    c[PhoneColumn] = ListColumn::Field("电话", 0, 电话);
    return c;
}

// Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter, so both are tested.
bool IsEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

// Builds and wires the controls only; nothing is read from the database until OnCreated.
PatientPickerWindow::PatientPickerWindow(const QString &receptionName, QWidget *parent)
    : Window(parent), m_receptionName(receptionName)
{
    resize(481, 328);
    SetCaption(QStringLiteral("双击选择患者"));

    m_list = new Grid(QStringLiteral("高级表格1"), this);
    m_list->setGeometry(0, 0, 481, 290);
    m_searchBox = new EditBox(QStringLiteral("编辑框1"), this);
    m_searchBox->setGeometry(6, 297, 130, 26);
    m_searchButton = new QPushButton(QStringLiteral("查 找"), this);
    NameControl(m_searchButton, QStringLiteral("按钮1"));
    m_searchButton->setGeometry(142, 296, 66, 28);
    m_addButton = new PictureButton(QStringLiteral("超级按钮1"), QStringLiteral("添 加"), QIcon(), this);
    m_addButton->setGeometry(236, 296, 76, 28);
    m_modifyButton = new PictureButton(QStringLiteral("超级按钮2"), QStringLiteral("修 改"), QIcon(), this);
    m_modifyButton->setGeometry(318, 296, 76, 28);
    m_deleteButton = new PictureButton(QStringLiteral("超级按钮3"), QStringLiteral("删 除"), QIcon(), this);
    m_deleteButton->setGeometry(400, 296, 76, 28);
    m_selectedId = new EditBox(QStringLiteral("编辑框2"), this);
    m_selectedId->setVisible(false);

    connect(m_list, &Grid::cursorMoved, this, &PatientPickerWindow::OnPatientListCursorMoved);
    connect(m_list, &Grid::doubleClicked, this, &PatientPickerWindow::OnPatientListDoubleClicked);
    connect(m_list, &Grid::keyPressed, this, &PatientPickerWindow::OnPatientListKeyPressed);
    connect(m_searchButton, &QPushButton::clicked, this, &PatientPickerWindow::OnSearchClicked);
    connect(m_addButton, &PictureButton::clicked, this, &PatientPickerWindow::OnAddClicked);
    connect(m_modifyButton, &PictureButton::clicked, this, &PatientPickerWindow::OnModifyClicked);
    connect(m_deleteButton, &PictureButton::clicked, this, &PatientPickerWindow::OnDeleteClicked);
    // The box receives its own key presses, so the window must filter them to see Enter.
    m_searchBox->installEventFilter(this);
}

PatientPickerWindow::~PatientPickerWindow() = default;

// Enter in the search box starts the search and stops here, so neither the box nor the window
// handles it again. Other keys are passed on, or nothing could be typed.
bool PatientPickerWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_searchBox && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        OnSearchBoxKeyPressed(key);
        if (IsEnter(key))
            return true;
    }
    return Window::eventFilter(watched, event);
}

// Also the slot for patientSaved and the last step of a deletion, so it has to bear being run
// repeatedly on an open window.
void PatientPickerWindow::OnCreated()
{
    ConnectWindowDatabase(m_db);
    SetupPatientListHeader();
    SearchPatients();
    // Requested only on this path: 查 找 calls SearchPatients alone and asks for no cursor position.
    m_list->SetCursorWhenListed(1, 0);
}

void PatientPickerWindow::SetupPatientListHeader()
{
    SetListColumns(m_list, PatientColumns(), IdColumn);
}

// Runs the query, fits the name column to the result and gives the rows to the grid. If the query
// fails, it returns before the grid is touched, so the earlier rows stay.
void PatientPickerWindow::SearchPatients()
{
    ListQuery list;
    QString error;
    // Both halves of the pair must match. With Reception (2) the name given to the constructor is
    // used; once 查 找 has written Picker (3) and unit 0, the picker's own box counts, also for
    // reloads after a save or deletion.
    const bool own = Session().patientPickerCallerWindow == PatientPickerCaller::Picker &&
                     Session().patientPickerCallerUnit == PatientPickerCallerUnit;
    if (!Tables::OpenPatientPickerList(m_db, own ? m_searchBox->Text() : m_receptionName, &list, &error)) {
        MessageBox(QStringLiteral("患者资料读取失败：") + error, Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
        return;
    }
    // Nine patients give FewerThan(10) and width 86; ten give 70, which frees 16 for the scroll
    // bar. It must be asked before the list is moved into ShowList.
    m_list->SetColumnWidth(NameColumn, list.FewerThan(ShortList + 1) ? 86 : 70);
    (void)m_list->ShowList(std::move(list), PatientColumns()); // a failure is told there
    // The rows under a resting cursor may have changed.
    OnPatientListCursorMoved();
}

void PatientPickerWindow::OnPatientListCursorMoved()
{
    // The carrier box follows the cursor; the heading row, or no row, under it leaves it empty.
    m_selectedId->SetText(selectedPatientId());
}

void PatientPickerWindow::ChooseCursorRow()
{
    const std::optional<ListRow> row = m_list->CursorListRow();
    // A double-click or Enter off the patient rows leaves the picker open.
    if (!row)
        return;
    using namespace 患者资料库;
    PatientRecord patient;
    patient.ID = row->Value(ID);
    patient.姓名 = row->Value(姓名);
    patient.性别 = row->Value(性别);
    patient.年龄 = row->Value(年龄);
    patient.家庭住址 = row->Value(家庭住址);
    patient.参合证号 = row->Value(参合证号);
    patient.电话 = row->Value(电话);
    // Emitted before Destroy, so a directly connected listener has taken the patient before the
    // window goes.
    emit patientChosen(patient);
    Destroy();
}

void PatientPickerWindow::OnPatientListDoubleClicked()
{
    ChooseCursorRow();
}

void PatientPickerWindow::OnPatientListKeyPressed(int key)
{
    if (IsEnter(key))
        ChooseCursorRow();
}

// Enter in the search box comes here too. The pair is written first, because SearchPatients reads
// it to pick its text.
void PatientPickerWindow::OnSearchClicked()
{
    Session().patientPickerCallerWindow = PatientPickerCaller::Picker;
    Session().patientPickerCallerUnit = PatientPickerCallerUnit;
    SearchPatients();
}

void PatientPickerWindow::OnSearchBoxKeyPressed(int key)
{
    if (IsEnter(key))
        OnSearchClicked();
}

// The mode goes into the session before the form is built, as the form takes its mode from there.
// The form is a local object and exists only until Load returns.
void PatientPickerWindow::OpenForm(FormMode mode)
{
    Session().pickerPatientFormMode = mode;
    PickerPatientFormWindow form(selectedPatientId());
    connect(&form, &PatientFormBase::patientSaved, this, &PatientPickerWindow::OnCreated);
    Window::Load(&form);
}

void PatientPickerWindow::OnAddClicked()
{
    OpenForm(FormMode::Add);
}

void PatientPickerWindow::OnModifyClicked()
{
    if (selectedPatientId().isEmpty()) {
        MessageBox(QStringLiteral("请先选择您要修改的患者"), Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
        return;
    }
    OpenForm(FormMode::Modify);
}

void PatientPickerWindow::OnDeleteClicked()
{
    const QString id = selectedPatientId();
    if (id.isEmpty()) {
        MessageBox(QStringLiteral("请先选择您要删除的患者。"), Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
        return;
    }
    // A non-empty id means there is a row under the cursor, so the optional can be dereferenced.
    // The check above must therefore stay ahead of this line.
    const QString name = m_list->CursorListRow()->Value(患者资料库::姓名);
    if (MessageBox(QStringLiteral("您确定要删除 ") + name + QStringLiteral(" 吗？"), Mb::YesNo | Mb::Exclamation,
                   QStringLiteral("提示")) != MessageResult::Yes)
        return;
    QString error;
    // On failure the list is not reloaded and the cursor row stays as it was.
    if (!Tables::DeletePatient(m_db, id, PatientValueBlank::None, &error)) {
        MessageBox(QStringLiteral("患者资料未能删除：") + error, Mb::Ok | Mb::Exclamation, QStringLiteral("操作提示"));
        return;
    }
    MessageBox(QStringLiteral("操作成功，患者资料已删除！"), Mb::Ok | Mb::Exclamation, QStringLiteral("操作提示"));
    OnCreated();
}

// Empty means no patient; the handlers test for that. They ask the grid through this method rather
// than reading the hidden box.
QString PatientPickerWindow::selectedPatientId() const
{
    // The patient under the cursor: 修 改 and 删 除 never act on one the cursor has left.
    const std::optional<ListRow> row = m_list->CursorListRow();
    return row ? row->Value(患者资料库::ID) : QString();
}
