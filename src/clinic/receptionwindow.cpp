/*
 * Runs the reception form: wires its controls to handlers, finds or registers the patient, lists
 * that patient's past visits and starts a visit with its number and date. A change of the name
 * looks the patient up and passes the id to SetPatientId, which loads the past visits and the sum
 * owed; a double-click on a past visit can copy its findings and lines into the current one. Drugs
 * travel a similar way, from a chosen id through SetSelectedDrugId to the prepared-drug boxes.
 * Setters store a value in a member and show it in a box, and the save reads visit number, patient
 * id and initials from the members. The database is connected in OnCreated, so nothing may read it
 * earlier.
 */
#include "clinic/receptionwindow.h"

#include "clinic/pastvisitwindow.h"
#include "clinic/patientpickerwindow.h"
#include "clinic/prescriptionline.h"
#include "clinic/visitquerywindow.h"
#include "pharmacy/stockinwindow.h"
#include "pharmacy/stockitemwindow.h"
#include "session/helpwindow.h"
#include "session/session.h"
#include "session/windowdb.h"
#include "tables/patients.h"
#include "tables/picklists.h"
#include "tables/visits.h"
#include "text/money.h"
#include "text/text.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/messagebox.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// Qt reports the main Return key and the keypad's Enter as two different keys; both count here.
bool IsEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

// ConnectHandlers uses the control pointers, so it has to follow the Build calls. Reading the
// database is not possible yet: OnCreated connects it.
ReceptionWindow::ReceptionWindow(QWidget *parent) : Window(parent)
{
    resize(1024, 738);
    BuildTopBar();
    BuildPatientGroup();
    BuildClinicalGroup();
    BuildPastVisitGroup();
    BuildDrugGroup();
    BuildPrescribingGroup();
    BuildButtonRow();
    BuildBottomBar();
    ConnectHandlers();
    // Until a drug is chosen its boxes show "*": a name that passes the add's check, a stock that counts 0.
    StockRecord none;
    for (QString *field :
         {&none.商品名, &none.规格, &none.处方单位, &none.处方价, &none.医改价, &none.生产厂家, &none.最新库存})
        *field = QStringLiteral("*");
    // Goes through ShowPreparedDrug so that m_drug holds the same "*" as the boxes, because the
    // add and the stock check read m_drug. A quantity of 1 typed now is above a stock of 0, so
    // OnQuantityChanged refuses it and empties the box.
    ShowPreparedDrug(none);
}

ReceptionWindow::~ReceptionWindow() = default;

// A changed signal also answers text written by code, not just typing. One handler's writes can
// therefore start others: OnNameChanged empties the diagnosis, which runs OnDiagnosisChanged and
// rewrites the grid's title. Keep this in mind when reordering writes in any handler.
void ReceptionWindow::ConnectHandlers()
{
    connect(m_nameBox, &EditBox::changed, this, &ReceptionWindow::OnNameChanged);
    connect(m_sexBox, &ComboBox::changed, this, &ReceptionWindow::OnSexTextChanged);
    connect(m_sexBox, &ComboBox::selected, this, &ReceptionWindow::OnSexSelected);
    connect(m_ageBox, &EditBox::changed, this, &ReceptionWindow::OnAgeChanged);
    connect(m_diagnosisBox, &EditBox::changed, this, &ReceptionWindow::OnDiagnosisChanged);
    connect(m_findPatientButton, &QPushButton::clicked, this, &ReceptionWindow::OnFindPatientClicked);
    connect(m_registerButton, &QPushButton::clicked, this, &ReceptionWindow::OnRegisterPatientClicked);
    connect(m_pastGrid, &Grid::doubleClicked, this, &ReceptionWindow::OnPastVisitDoubleClicked);
    connect(m_helpLink, &TransparentLabel::leftPressed, this, &ReceptionWindow::OnHelpLinkClicked);
    connect(m_visitQueryButton, &PictureButton::clicked, this, &ReceptionWindow::OnVisitQueryClicked);
    connect(m_stockInButton, &PictureButton::clicked, this, &ReceptionWindow::OnStockInClicked);
    connect(m_editStockButton, &QPushButton::clicked, this, &ReceptionWindow::OnEditStockClicked);

    connect(m_findDrugButton, &QPushButton::clicked, this, &ReceptionWindow::OnFindDrugClicked);
    connect(m_quantityBox, &EditBox::changed, this, &ReceptionWindow::OnQuantityChanged);
    connect(m_usageBox, &ComboBox::selected, this, &ReceptionWindow::OnUsageSelected);
    connect(m_addButton, &QPushButton::clicked, this, &ReceptionWindow::OnAddToPrescriptionClicked);
    connect(m_deleteLineButton, &PictureButton::clicked, this, &ReceptionWindow::OnDeleteLineClicked);
    connect(m_clearButton, &PictureButton::clicked, this, &ReceptionWindow::OnClearPrescriptionClicked);
    connect(m_paidBox, &EditBox::leftPressed, this, &ReceptionWindow::OnPaidBoxClicked);
    connect(m_paidBox, &EditBox::changed, this, &ReceptionWindow::OnPaidChanged);

    connect(m_saveButton, &QPushButton::clicked, this, &ReceptionWindow::OnSaveVisitClicked);
    connect(m_previewButton, &PictureButton::clicked, this, &ReceptionWindow::OnPrintPreviewClicked);
    connect(m_printButton, &PictureButton::clicked, this, &ReceptionWindow::OnPrintPrescriptionClicked);

    // Loss of focus and key presses are taken from these four controls as raw events; eventFilter
    // tells them apart by pointer, so a control added here also needs a branch there.
    for (QObject *watched : {static_cast<QObject *>(m_nameBox), static_cast<QObject *>(m_symptomsBox),
                             static_cast<QObject *>(m_findDrugButton), static_cast<QObject *>(m_addButton)})
        watched->installEventFilter(this);
}

// Sees the events of the watched controls before they do. Returning true keeps an event from its
// control; what is not stopped goes on to the base class, so normal focus and key handling still
// take place.
bool ReceptionWindow::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_nameBox && type == QEvent::FocusOut) {
        // Leaving the box for another control of this window, not the window losing the input to a message.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // A popup reason comes, for example, from the box's own context menu. Without this test,
        // opening that menu would run the look-up again and could bring up the namesake question.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            OnNameLostFocus();
    } else if (watched == m_symptomsBox && type == QEvent::KeyPress) {
        // Enter moves the focus to the diagnosis and is then swallowed, so the symptoms box does
        // not also process it. Other keys reach the box as usual.
        const int key = static_cast<QKeyEvent *>(event)->key();
        OnSymptomsKeyPressed(key);
        if (IsEnter(key))
            return true;
    } else if (watched == m_findDrugButton || watched == m_addButton) {
        const bool find = watched == m_findDrugButton;
        // The find and add buttons are the default button just while they hold the focus, so the
        // two do not compete for Enter.
        if (type == QEvent::FocusIn)
            find ? OnFindDrugGotFocus() : OnAddToPrescriptionGotFocus();
        else if (type == QEvent::FocusOut)
            find ? OnFindDrugLostFocus() : OnAddToPrescriptionLostFocus();
        else if (type == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            find ? OnFindDrugKeyPressed(key) : OnAddToPrescriptionKeyPressed(key);
            // Enter is handled here alone, so the default button does not press itself a second time.
            if (IsEnter(key))
                return true;
        }
    }
    return Window::eventFilter(watched, event);
}

// The order matters: the database must be connected before StartNewVisit, LoadDoseUnits and
// LoadUsages read from it, the prescription grid must be set up before anything writes its title,
// and the lists must be loaded before a position in them is selected.
void ReceptionWindow::OnCreated()
{
    ApplySizeRule(Session().screenIs1024x768 == 1);
    ConnectWindowDatabase(m_db);
    SetFocus(m_nameBox);
    SetCaption(Session().institutionName + QStringLiteral("患者接诊"));
    m_titleLabel->setText(Session().institutionName + QStringLiteral("门诊登记"));
    SetupPastVisitGridHeader();
    SetupPrescriptionGrid();
    {
        // The greeting written with the grid stays until the patient's own data come in.
        const QSignalBlocker quiet(m_sexBox);
        m_sexBox->setCurrentIndex(0);
    }
    StartNewVisit();
    LoadDoseUnits();
    LoadUsages();
    // The first usage proposes frequency position 2 in OnUsageSelected, and the next line sets the
    // same position outright. The two agree, whether or not this selection raises the signal.
    m_usageBox->SetSelectedIndex(0);
    m_frequencyBox->SetSelectedIndex(2);
    m_doseUnitBox->SetSelectedIndex(1);
    ApplyRoleLayout();
}

// Shows the price the role is charged: the reform price for a leader, the prescription price
// otherwise. ChargedTotal and the column widths in SetupPrescriptionGrid make the same choice
// through IsLeader, so a change to the rule has to reach all three.
void ReceptionWindow::ApplyRoleLayout()
{
    const bool leader = IsLeader();
    if (leader) {
        // The total stands where the arrears line would be.
        m_totalCaption->move(8, m_totalCaption->y());
        // Positions across are absolute and the height is kept, so running this twice would not
        // shift the labels further.
        m_chargedTotalLabel->move(116, m_chargedTotalLabel->y());
        m_totalUnitLabel->move(200, m_totalUnitLabel->y());
        m_arrearsLine->setVisible(false);
    }
    m_prescriptionPriceBox->setVisible(!leader);
    m_reformPriceBox->setVisible(leader);
}

// Row 0 is the heading, so visit rows start at 1. ShowPastVisits and OnPastVisitDoubleClicked
// count on that offset.
void ReceptionWindow::SetupPastVisitGridHeader()
{
    Grid *g = m_pastGrid;
    g->SetColumnCount(4);
    g->SetRowCount(1);
    const QStringList headings = {QStringLiteral("门诊号"), QStringLiteral("姓名"), QStringLiteral("就诊时间"),
                                  QStringLiteral("临床诊断")};
    for (int c = 0; c < headings.size(); ++c)
        g->SetCell(0, c, headings[c]);
    g->SetAlignment(0, 0, 0, 3, Align::Centre);
    g->SetColumnWidth(0, 50);
    g->SetColumnWidth(1, 65);
    g->SetColumnWidth(2, 85);
    g->SetColumnWidth(3, 156);
}

// Adds to the box without emptying it first: a second call would list the units twice. After a
// failed read the box is left as it was.
void ReceptionWindow::LoadDoseUnits()
{
    QStringList units;
    QString error;
    if (!Tables::ListDoseUnits(m_db, &units, &error)) {
        ReportReadFailure(QStringLiteral("剂量单位"), error);
        return;
    }
    for (int i = 0; i < units.size(); ++i)
        m_doseUnitBox->AddItem(units[i], i);
}

// The order of the list carries meaning: OnUsageSelected turns the position of a usage into a
// frequency, so the third usage (position 2) proposes frequency position 0. Sorting or filtering
// the list here would attach the wrong frequencies.
void ReceptionWindow::LoadUsages()
{
    m_usageBox->Clear();
    QStringList usages;
    QString error;
    if (!Tables::ListUsages(m_db, &usages, &error)) {
        ReportReadFailure(QStringLiteral("用法"), error);
        return;
    }
    for (int i = 0; i < usages.size(); ++i)
        m_usageBox->AddItem(usages[i], i);
}

// Runs when the window opens and again after a successful save, once ResetForm has emptied the
// boxes. The number is a proposal and reserves nothing: another user may store it first, in which
// case StoreVisit takes the next free one.
void ReceptionWindow::StartNewVisit()
{
    qint64 next = 0;
    QString error;
    if (Tables::NextVisitNumber(m_db, &next, &error)) {
        SetVisitNumber(Convert::ToText(next));
    } else {
        // No made-up number: none is shown and the save numbers the visit itself.
        SetVisitNumber(QString());
        ReportReadFailure(QStringLiteral("门诊号"), error);
    }
    // The date is fixed when the visit starts, not when it is saved. A visit begun at 23:50 and
    // saved at 00:10 is stored under the earlier day, the one shown on the label and in the
    // prescription title.
    m_visitDate = FormatDate(Clock::Now());
    m_dateLabel->setText(m_visitDate);
}

// An empty number is a valid state meaning that none could be read; StoreVisit then fetches one
// itself. StoreVisit calls this after its commit, so a save that fails leaves the shown number
// unchanged.
void ReceptionWindow::SetVisitNumber(const QString &number)
{
    m_visitNumber = number;
    m_visitNumberLabel->setText(number);
}

void ReceptionWindow::SetNameInitials(const QString &initials)
{
    m_nameInitials = initials;
    m_initialsBox->SetText(initials);
}

// An empty id means no patient, and the save refuses it. The past visits are read again even when
// the id is the same as before, which refreshes the list and the sum owed.
void ReceptionWindow::SetPatientId(const QString &id)
{
    m_patientId = id;
    m_patientIdBox->SetText(id);
    OnPatientIdChanged();
}

// Runs for every change of the name, so while a name is being typed each partial name is looked up
// too. The clinical boxes are emptied first, because their content belongs to the name before. One
// match fills in the patient, none clears the patient, and several leave the choice to
// OnNameLostFocus.
void ReceptionWindow::OnNameChanged()
{
    m_heartRateBox->SetText(QString());
    m_complaintBox->SetText(QString());
    m_temperatureBox->SetText(QString());
    m_diagnosisBox->SetText(QString());
    m_systolicBox->SetText(QString());
    m_diastolicBox->SetText(QString());
    m_symptomsBox->SetText(QString());

    const QString name = m_nameBox->Text();
    SetNameInitials(PinyinInitials(name).toUpper());
    // Zeroed before the look-up, so that an empty name or a failed read leaves no old count behind
    // to make OnNameLostFocus open the picker.
    m_namesakeCount = 0;

    // The empty id also blanks the past visits, through OnPatientIdChanged.
    auto clearPatient = [this] {
        SetPatientId(QString());
        m_ageBox->SetText(QString());
        m_addressBox->SetText(QString());
        m_phoneBox->SetText(QString());
        m_cardBox->SetText(QString());
        m_sexBox->SetText(QString());
    };
    // ResetForm depends on this branch: it empties the name but does not itself touch the patient
    // id, phone or sex, which are dropped here. Without it the next visit would start with the
    // last patient's id.
    if (name.isEmpty()) {
        clearPatient();
        return;
    }

    QList<PatientRecord> patients;
    QString error;
    if (!Tables::FindPatientsByName(m_db, name, &patients, &error)) {
        // The boxes held the patient of the name before: they go, and the user learns that the look-up failed,
        // not that there is no such patient.
        clearPatient();
        ReportReadFailure(QStringLiteral("患者资料"), error);
        return;
    }
    m_namesakeCount = int(patients.size());
    if (patients.isEmpty()) {
        clearPatient();
    } else if (patients.size() == 1) {
        const PatientRecord &patient = patients.first();
        m_sexBox->SetText(patient.性别);
        m_ageBox->SetText(patient.年龄);
        m_addressBox->SetText(patient.家庭住址);
        m_cardBox->SetText(patient.参合证号);
        SetPatientId(patient.ID);
    }
    // Namesakes: the choice is made when the box is left.
}

// Takes the spaces out of the name, so "张 三" is looked up as "张三". With one match OnNameChanged
// has already filled in the patient, and with none there is nothing to choose, so the picker opens
// from two matches on.
void ReceptionWindow::OnNameLostFocus()
{
    // The write runs OnNameChanged, whose look-up of the name counts the namesakes (or reports its failure).
    m_nameBox->SetText(Text::RemoveAllSpaces(m_nameBox->Text()));
    const int count = m_namesakeCount;
    if (count > 1) {
        MessageBox(QStringLiteral("患者资料库中有 ") + Convert::ToText(count) +
                       QStringLiteral(" 位同名患者资料，请选择"),
                   Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
        Session().patientPickerCallerWindow = PatientPickerCaller::Reception;
        Session().patientPickerCallerUnit = PatientPickerCallerUnit;
        OpenPatientPicker();
    }
}

// Opens the picker on request with whatever the name box holds, even nothing, and without the
// namesake message.
void ReceptionWindow::OnFindPatientClicked()
{
    Session().patientPickerCallerWindow = PatientPickerCaller::Reception;
    Session().patientPickerCallerUnit = PatientPickerCallerUnit;
    OpenPatientPicker();
}

// The picker is a local object, gone when this method returns. The choice therefore has to arrive
// by signal while Load runs, and the connection must be made before Load.
void ReceptionWindow::OpenPatientPicker()
{
    PatientPickerWindow picker(m_nameBox->Text());
    connect(&picker, &PatientPickerWindow::patientChosen, this, &ReceptionWindow::OnPatientChosen);
    Window::Load(&picker);
}

// The name goes in before the sex, age, address, card and phone because writing it runs
// OnNameChanged, which empties or refills those boxes. Written earlier, they could be lost again.
// With several namesakes OnNameChanged leaves the id alone, so the patient chosen here stands.
void ReceptionWindow::OnPatientChosen(const PatientRecord &patient)
{
    SetPatientId(patient.ID);
    m_nameBox->SetText(patient.姓名);
    m_sexBox->SetText(patient.性别);
    m_ageBox->SetText(patient.年龄);
    m_addressBox->SetText(patient.家庭住址);
    m_cardBox->SetText(patient.参合证号);
    m_phoneBox->SetText(patient.电话);
}

void ReceptionWindow::OnRegisterPatientClicked()
{
    const QString name = m_nameBox->Text();
    const QString age = m_ageBox->Text();
    const QString sex = m_sexBox->Text();
    if (name.isEmpty() || age.isEmpty() || sex.isEmpty()) {
        MessageBox(QStringLiteral("姓名、性别、年龄、农合证号必填项"), Mb::Ok | Mb::Exclamation,
                   QStringLiteral("信息不完整"));
        return;
    }

    // Only patients of this name can match all three; the name index finds them in table order.
    QList<PatientRecord> namesakes;
    QString error;
    if (!Tables::FindPatientsByName(m_db, name, &namesakes, &error)) {
        // Without the namesakes the question about a double entry cannot be asked: nothing is added.
        ReportReadFailure(QStringLiteral("患者资料"), error);
        return;
    }
    for (const PatientRecord &namesake : namesakes) {
        // Sex and age are compared as plain text, so ages "5" and "05" do not match. The question
        // comes once per matching patient: with two matches, Yes to the first leads to the second,
        // and No at either one ends the registration with nothing stored.
        if (namesake.姓名 == name && namesake.性别 == sex && namesake.年龄 == age) {
            if (MessageBox(QStringLiteral("患者信息库中已存在相同姓名、性别、年龄的患者，您确定要继续添加吗？"),
                           Mb::YesNo | Mb::Question, QStringLiteral("提示!")) == MessageResult::No)
                return;
        }
    }

    // The record's ID is left unset, as the database assigns it; it is read back after the insert.
    PatientRecord patient;
    patient.姓名 = name;
    patient.年龄 = age;
    patient.参合证号 = m_cardBox->Text();
    patient.性别 = sex;
    patient.家庭住址 = m_addressBox->Text();
    patient.拼音简码 = m_nameInitials;
    patient.电话 = m_phoneBox->Text();
    if (!Tables::AppendPatient(m_db, patient, &error)) {
        MessageBox(QStringLiteral("患者资料未能保存：") + error, Mb::Ok | Mb::Exclamation, QStringLiteral("患者资料"));
        return;
    }
    MessageBox(QStringLiteral("患者") + name + QStringLiteral("的资料添加成功!"), Mb::Ok | Mb::Exclamation,
               QStringLiteral("患者资料"));

    // The number the database gave the new patient is the largest one.
    QString id;
    if (!Tables::LargestPatientId(m_db, &id, &error)) {
        // The patient is stored; without its number the visit cannot be saved until the name finds it again.
        ReportReadFailure(QStringLiteral("新患者的编号"), error);
        return;
    }
    m_idLabel->setText(id);
    // From here on the visit can be saved, since OnSaveVisitClicked refuses an empty patient id.
    SetPatientId(id);
}

// Loads what hangs on the patient: the past visits and what they still owe. Called through
// SetPatientId, so the member already holds the new id.
void ReceptionWindow::OnPatientIdChanged()
{
    const QString id = m_patientId;
    m_idLabel->setText(id);
    if (id.isEmpty()) {
        ShowPastVisits({});
        return;
    }
    QList<VisitRecord> visits;
    QString error;
    if (!Tables::ListPatientVisits(m_db, id, &visits, &error)) {
        // Neither "no past visits" nor "owes nothing": the list and the sum stay blank.
        ShowPastVisits({});
        m_arrearsLine->setText(QStringLiteral("此患者历史累计欠费未能读取"));
        ReportReadFailure(QStringLiteral("既往就诊记录"), error);
        return;
    }
    ShowPastVisits(visits);
    const int count = int(visits.size());
    m_pastGrid->SetColumnWidth(3, count < 10 ? 157 : 140);
    // With no visits the range would run from row 1 to row 0, and row 1 would not exist.
    if (count > 0)
        m_pastGrid->SetAlignment(1, 1, count, 3, Align::Left);
    // Adds up the arrears stored with past visits. What the current visit owes is not part of it;
    // that stands in m_arrearsBox until the save.
    MoneySum owed;
    for (const VisitRecord &visit : visits)
        owed.Add(ReadStoredMoney(QStringView(visit.欠费)));
    // A sum past the money range is no figure, as a list's total shows it.
    const QString figure = owed.IsFigure() && !owed.Total().Fits() ? MoneySum::BeyondRangeText : owed.Format();
    m_arrearsLine->setText(QStringLiteral("此患者历史累计欠费：") + figure + QStringLiteral("元"));
}

// Keeps the records beside the grid, so that a double-click can find its visit by row: row i shows
// m_pastVisits[i - 1]. Both must be replaced together, which is why clearing the list also goes
// through here, with an empty list that leaves just the heading row.
void ReceptionWindow::ShowPastVisits(const QList<VisitRecord> &visits)
{
    m_pastVisits = visits;
    const int count = int(visits.size());
    m_pastGrid->SetRowCount(count + 1);
    for (int i = 1; i <= count; ++i) {
        const VisitRecord &visit = visits[i - 1];
        m_pastGrid->SetCell(i, 0, visit.门诊号);
        m_pastGrid->SetCell(i, 1, visit.姓名);
        m_pastGrid->SetCell(i, 2, FormatDate(Convert::ToDate(visit.就诊日期)));
        m_pastGrid->SetCell(i, 3, visit.临床诊断);
    }
}

void ReceptionWindow::OnPastVisitDoubleClicked()
{
    // The visit of the row, as read: row i of the list is visit i.
    const int row = m_pastGrid->CursorRow();
    // Row 0 is the heading and names no visit; with three visits, rows 1 to 3 are accepted.
    if (row <= 0 || row > m_pastVisits.size())
        return;
    // A reference into m_pastVisits, valid until the list is replaced. It is last used before
    // Load, during which signals may run other handlers.
    const VisitRecord &visit = m_pastVisits[row - 1];
    Session().pastVisitCaller = PastVisitCaller::Reception;
    m_chosenVisitNumber = visit.门诊号;
    m_chosenVisitBox->SetText(m_chosenVisitNumber);
    // The last argument is the prescription's current row count, headings included: two heading
    // rows and three lines give 5, and an empty prescription gives 2.
    PastVisitWindow past(m_chosenVisitNumber, m_nameBox->Text(), FormatDate(Convert::ToDate(visit.就诊日期)),
                         int(m_lines.size()) + PrescriptionHeadingRows);
    connect(&past, &PastVisitWindow::copyToReception, this, &ReceptionWindow::OnPastVisitCopied);
    Window::Load(&past);
}

// The findings overwrite what the boxes hold. The lines are taken over just when the copy brings
// them and the prescription is still empty, so copied lines are not mixed with lines already
// entered.
void ReceptionWindow::OnPastVisitCopied(const PastVisitCopy &copy)
{
    m_temperatureBox->SetText(copy.temperature);
    m_heartRateBox->SetText(copy.heartRate);
    m_systolicBox->SetText(copy.systolic);
    m_diastolicBox->SetText(copy.diastolic);
    m_complaintBox->SetText(copy.complaint);
    m_symptomsBox->SetText(copy.symptoms);
    m_diagnosisBox->SetText(copy.diagnosis);

    if (!copy.withLines || !m_lines.isEmpty())
        return;
    // Lines past the maximum are dropped without a message. Copied lines skip the checks of
    // OnAddToPrescriptionClicked, so the save has to test their quantities and prices itself.
    m_lines = copy.lines.mid(0, MaxPrescriptionLines);
    // Comes first because it creates the grid rows: the row count is read from them, and
    // RecomputeTotals writes the amounts into their cells.
    ShowPrescription();
    SetPrescriptionRowCount(m_prescriptionGrid->RowCount());
    RecomputeTotals();
}

QString ReceptionWindow::Greeting() const
{
    return Session().institutionName + QStringLiteral("祝你早日康复！");
}

void ReceptionWindow::WriteTitle(const QString &title)
{
    m_prescriptionGrid->SetCell(0, 0, title);
}

// This handler and those for age and diagnosis each test their own box alone, so the latest change
// decides the title. Emptying the age brings the greeting back even while a sex is filled in.
void ReceptionWindow::OnSexTextChanged()
{
    m_sexBox->Text().isEmpty() ? WriteTitle(Greeting()) : SetPatientSummaryTitle();
}

void ReceptionWindow::OnSexSelected()
{
    m_sexBox->Text().isEmpty() ? WriteTitle(Greeting()) : SetPatientSummaryTitle();
}

void ReceptionWindow::OnAgeChanged()
{
    m_ageBox->Text().isEmpty() ? WriteTitle(Greeting()) : SetPatientSummaryTitle();
}

void ReceptionWindow::OnDiagnosisChanged()
{
    m_diagnosisBox->Text().isEmpty() ? WriteTitle(Greeting()) : SetPatientSummaryTitle();
}

// Writes the merged top row of the prescription grid, which is part of what gets printed. The name
// has no title update of its own: a new name shows up here with the next change of sex, age or
// diagnosis.
void ReceptionWindow::SetPatientSummaryTitle()
{
    WriteTitle(QStringLiteral("姓名：") + m_nameBox->Text() + QStringLiteral("   性别：") + m_sexBox->Text() +
               QStringLiteral("   ") + m_ageBox->Text() + QStringLiteral("岁  诊断：") + m_diagnosisBox->Text() +
               QStringLiteral("   ") + m_visitDate);
}

void ReceptionWindow::OnSymptomsKeyPressed(int key)
{
    if (IsEnter(key))
        SetFocus(m_diagnosisBox);
}

void ReceptionWindow::OnHelpLinkClicked()
{
    Window::Load<HelpWindow>();
}

void ReceptionWindow::OnVisitQueryClicked()
{
    Window::Load<VisitQueryWindow>();
}

void ReceptionWindow::OnStockInClicked()
{
    Window::Load<StockInWindow>();
}

// Needs a drug that is still chosen. Adding a line empties the id, so after an add the drug has to
// be looked up again before its stock can be edited.
void ReceptionWindow::OnEditStockClicked()
{
    if (m_selectedDrugId.isEmpty()) {
        MessageBox(QStringLiteral("请先查找选择药品后再修改"), Mb::Ok, QStringLiteral("错误提示"));
        return;
    }
    Session().stockItemCaller = StockItemCaller::Reception;
    StockItemWindow editor(m_selectedDrugId);
    // The drug being prepared takes the saved stock and prices; lines already added keep theirs.
    connect(&editor, &StockItemWindow::stockSaved, this, [this](const StockRecord &row) {
        // Changes the three saved fields in a copy and shows it whole, so m_drug and the boxes
        // stay equal. The next quantity typed is then checked against the new stock.
        StockRecord drug = m_drug;
        drug.最新库存 = row.最新库存;
        drug.医改价 = row.医改价;
        drug.处方价 = row.处方价;
        ShowPreparedDrug(drug);
    });
    Window::Load(&editor);
}

// No count and a count of 0 are different: no count, as after ResetForm, gives an empty text.
QString ReceptionWindow::prescriptionRowCount() const
{
    return m_prescriptionRowCount ? Convert::ToText(*m_prescriptionRowCount) : QString();
}

// The count includes the heading rows, so three lines show as 5. It is for display: StoreVisit
// works out its own count from m_lines.
void ReceptionWindow::SetPrescriptionRowCount(std::optional<int> rows)
{
    m_prescriptionRowCount = rows;
    m_rowCountBox->SetText(prescriptionRowCount());
}
// This and the four getters below return the text on show, which is empty after ResetForm.
// Calculations use m_prescriptionTotal and m_reformTotal instead.
QString ReceptionWindow::prescriptionTotal() const
{
    return m_prescriptionTotalBox->Text();
}
QString ReceptionWindow::reformTotal() const
{
    return m_reformTotalBox->Text();
}
QString ReceptionWindow::chargedTotal() const
{
    return m_chargedTotalLabel->text();
}
QString ReceptionWindow::paid() const
{
    return m_paidBox->Text();
}
QString ReceptionWindow::arrears() const
{
    return m_arrearsBox->Text();
}

// Receives the picker's choice and is also called with an empty id after an add. An empty id finds
// no stock row and blanks the drug boxes, so the add must copy the drug and its id into the line
// before calling this.
void ReceptionWindow::SetSelectedDrugId(const QString &drugId)
{
    m_selectedDrugId = drugId;
    m_selectedDrugBox->SetText(drugId);
    OnSelectedDrugChanged();
}
