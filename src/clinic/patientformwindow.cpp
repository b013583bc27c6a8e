/*
 * Adds a patient or changes a stored one through a single form that serves two callers.
 * PatientFormBase holds all the behaviour; a PatientFormRules table gives the session slot with
 * the mode, the fields to load, require and write, and the wording. OnCreated fills the boxes when
 * the mode is modify, and a change of name works out the initials. Saving checks the required
 * boxes, writes the fields, then closes the form and emits patientSaved in the order the rules ask
 * for.
 */
#include "clinic/patientformwindow.h"

#include "session/windowdb.h"
#include "text/text.h"
#include "ui/controls.h"
#include "ui/layout.h"
#include "ui/messagebox.h"

#include <QLabel>
#include <QPushButton>

namespace {

namespace P = 患者资料库;
constexpr int BoxHeight = 24;

const QString TitleModify = QStringLiteral("患者资料修改");
const QString TitleAdd = QStringLiteral("患者资料添加");

// The values are matched to the members of PatientFormRules by position, so a change of order
// there must be repeated here. The table is static and outlives the forms that use it. The loaded
// fields leave out 拼音简码, so changing a patient shows initials worked out afresh from the name.
const PatientFormRules &PickerFormRules()
{
    static const PatientFormRules rules{
        &SessionState::pickerPatientFormMode,
        false,
        true,
        {P::姓名, P::性别, P::年龄, P::家庭住址, P::电话, P::参合证号},
        {P::姓名, P::拼音简码, P::年龄, P::性别},
        QStringLiteral("内容不完整，保存失败！"),
        PatientValueBlank::None,
        {P::姓名, P::年龄, P::家庭住址, P::电话, P::性别, P::拼音简码, P::参合证号},
        QStringLiteral("温馨提示"),
        true,
    };
    return rules;
}

// Unlike the picker's rules, these load the stored 拼音简码, and it must stay behind 姓名 in that list,
// or setting the name would overwrite it. They also require 家庭住址.
const PatientFormRules &RegistryFormRules()
{
    static const PatientFormRules rules{
        &SessionState::patientFormMode,
        true,
        false,
        {P::姓名, P::性别, P::年龄, P::家庭住址, P::电话, P::拼音简码, P::参合证号},
        {P::姓名, P::性别, P::年龄, P::拼音简码, P::家庭住址},
        QStringLiteral("资料不完整，不能保存！"),
        PatientValueBlank::One,
        {P::姓名, P::性别, P::年龄, P::家庭住址, P::电话, P::参合证号, P::拼音简码},
        QStringLiteral("提示"),
        false,
    };
    return rules;
}

} // namespace

PatientFormBase::PatientFormBase(const PatientFormRules &rules, const QString &selectedPatientId, QWidget *parent)
    : Window(parent), m_rules(rules), m_selectedPatientId(selectedPatientId)
{
    resize(406, 251);

    // Starts with the modify title, which stays for good in a form whose rules do not let the
    // title follow the mode.
    m_title = new TransparentLabel(QStringLiteral("透明标签1"), TitleModify, this);
    m_title->setGeometry(0, 8, 406, 28);
    m_title->setAlignment(Qt::AlignCenter);
    QFont titleFont = m_title->font();
    titleFont.setPointSize(titleFont.pointSize() + 4);
    titleFont.setBold(true);
    m_title->setFont(titleFont);

    LineCaption(this, QStringLiteral("患者ID："), 14, 42, 60);
    m_idLabel = new TransparentLabel(QStringLiteral("透明标签6"), QString(), this);
    m_idLabel->setGeometry(74, 44, 80, 20);
    LineCaption(this, QStringLiteral("最后修改时间："), 164, 42, 96);
    m_timeLabel = new TransparentLabel(QStringLiteral("透明标签5"), QString(), this);
    m_timeLabel->setGeometry(260, 44, 140, 20);

    LineCaption(this, QStringLiteral("姓 名："), 14, 74, 60);
    m_name = LineBox(this, QStringLiteral("编辑框姓名"), 74, 74, 118, BoxHeight);
    LineCaption(this, QStringLiteral("简 码："), 206, 74, 66);
    m_initials = LineBox(this, QStringLiteral("编辑框简码"), 272, 74, 118, BoxHeight);
    LineCaption(this, QStringLiteral("性 别："), 14, 106, 60);
    m_sex = new ComboBox(QStringLiteral("组合框1"), this);
    m_sex->setGeometry(74, 106, 118, 24);
    m_sex->AddItem(QStringLiteral("男"), 0);
    m_sex->AddItem(QStringLiteral("女"), 1);
    LineCaption(this, QStringLiteral("年 龄："), 206, 106, 66);
    m_age = LineBox(this, QStringLiteral("编辑框年龄"), 272, 106, 118, BoxHeight);
    LineCaption(this, QStringLiteral("电 话："), 14, 138, 60);
    m_phone = LineBox(this, QStringLiteral("编辑框电话"), 74, 138, 118, BoxHeight);
    LineCaption(this, QStringLiteral("参合证号："), 206, 138, 66);
    m_scheme = LineBox(this, QStringLiteral("编辑框参合证号"), 272, 138, 118, BoxHeight);
    LineCaption(this, QStringLiteral("住 址："), 14, 170, 60);
    m_address = LineBox(this, QStringLiteral("编辑框住址"), 74, 170, 316, BoxHeight);

    m_save = new QPushButton(QStringLiteral("确定保存"), this);
    NameControl(m_save, QStringLiteral("按钮1"));
    m_save->setGeometry(148, 208, 110, 30);

    // The rules name fields, and this map leads from a field to its box. A field used in the rules
    // but absent here would read as empty, and as a required one it could never be satisfied.
    m_boxOfField = {{P::姓名, m_name},  {P::拼音简码, m_initials}, {P::性别, m_sex},        {P::年龄, m_age},
                    {P::电话, m_phone}, {P::参合证号, m_scheme},   {P::家庭住址, m_address}};

    connect(m_name, &EditBox::changed, this, &PatientFormBase::OnNameChanged);
    connect(m_save, &QPushButton::clicked, this, &PatientFormBase::OnSaveClicked);
}

PatientFormBase::~PatientFormBase() = default;

// modeSlot is a pointer to a member of the session state, so each form reads its own slot. It is
// read anew at creation and at saving; the slot must not change in between, or a modify could be
// saved as an addition.
bool PatientFormBase::IsModify() const
{
    return Session().*m_rules.modeSlot == FormMode::Modify;
}

// An unknown field gives a null box. Both casts then yield null and the result is an empty text.
QString PatientFormBase::BoxText(const QString &field) const
{
    QWidget *box = m_boxOfField.value(field);
    if (auto *edit = qobject_cast<EditBox *>(box))
        return edit->Text();
    if (auto *combo = qobject_cast<ComboBox *>(box))
        return combo->Text();
    return QString();
}

// The counterpart of BoxText; a field without a box is skipped.
void PatientFormBase::SetBoxText(const QString &field, const QString &text)
{
    QWidget *box = m_boxOfField.value(field);
    if (auto *edit = qobject_cast<EditBox *>(box))
        edit->SetText(text);
    else if (auto *combo = qobject_cast<ComboBox *>(box))
        combo->SetText(text);
}

// In add mode the boxes are left for the user to fill; in modify mode the patient is read by the
// number passed to the constructor.
void PatientFormBase::OnCreated()
{
    ConnectWindowDatabase(m_db);
    m_timeLabel->setText(FormatDateTime(Clock::Now()));
    if (!IsModify()) {
        m_idLabel->setText(QString());
        if (m_rules.titleFollowsMode)
            m_title->setText(TitleAdd);
        // No sex is proposed: the required check asks for one.
        m_sex->SetText(QString());
        return;
    }

    if (m_rules.titleFollowsMode)
        m_title->setText(TitleModify);
    m_idLabel->setText(m_selectedPatientId);
    PatientRecord patient;
    bool found = false;
    QString error;
    // After a failed read the form stays open with its boxes unfilled. Both rule sets require the
    // name, so a save is stopped until one is typed.
    if (!Tables::FindPatientById(m_db, m_idLabel->text(), &patient, &found, &error)) {
        MessageBox(QStringLiteral("患者资料读取失败：") + error, Mb::Ok | Mb::Exclamation, QStringLiteral("温馨提示"));
        return;
    }
    if (!found)
        return;
    // Used just for lookup by field: a hash has no order of its own, and the loop below takes its
    // order from loadFields.
    const QHash<QString, QString> stored = {{P::姓名, patient.姓名},        {P::性别, patient.性别},
                                            {P::年龄, patient.年龄},        {P::家庭住址, patient.家庭住址},
                                            {P::电话, patient.电话},        {P::参合证号, patient.参合证号},
                                            {P::拼音简码, patient.拼音简码}};
    // Writing the name fills the initials first; a form that loads the stored initials then replaces them.
    for (const QString &field : m_rules.loadFields)
        SetBoxText(field, stored.value(field));
}

// Each change of the name replaces the initials, including ones typed by hand, so a correction to
// them has to be made after the name is final.
void PatientFormBase::OnNameChanged()
{
    const QString initials = PinyinInitials(m_name->Text());
    m_initials->SetText(m_rules.upperCaseInitials ? initials.toUpper() : initials);
}

// Pairs each field to be written with the text in its box at this moment, in the order of
// writeFields.
QList<std::pair<QString, QString>> PatientFormBase::WritePatientFields() const
{
    QList<std::pair<QString, QString>> fields;
    for (const QString &field : m_rules.writeFields)
        fields.append({field, BoxText(field)});
    return fields;
}

// Nothing is written until every required box has text. The first empty one ends the save with the
// form's general message, which does not name the box.
void PatientFormBase::OnSaveClicked()
{
    for (const QString &field : m_rules.requiredFields) {
        if (BoxText(field).isEmpty()) {
            MessageBox(m_rules.incompleteMessage, Mb::Ok | Mb::Exclamation, QStringLiteral("温馨提示"));
            return;
        }
    }
    // An empty number marks a new patient; for a change, the number shown in the label picks the
    // record.
    const QString id = IsModify() ? m_idLabel->text() : QString();
    QString error;
    if (!Tables::WritePatient(m_db, id, m_rules.modifyBlank, WritePatientFields(), &error)) {
        // Nothing stored: say why and keep what was typed.
        MessageBox(QStringLiteral("患者资料未能保存：") + error, Mb::Ok | Mb::Exclamation, QStringLiteral("温馨提示"));
        return;
    }
    MessageBox(QStringLiteral("患者资料保存成功！"), Mb::Ok | Mb::Exclamation, m_rules.savedTitle);
    // The two forms differ in whether the listener refreshes before or after the form closes. In
    // the first branch the signal is sent after Destroy, so Destroy must leave this object alive
    // until the function returns.
    if (m_rules.closeBeforeRefresh) {
        Destroy();
        emit patientSaved();
    } else {
        emit patientSaved();
        Destroy();
    }
}

// Adds no behaviour of its own: the rules passed to the base make the difference, here with the
// mode taken from pickerPatientFormMode.
PickerPatientFormWindow::PickerPatientFormWindow(const QString &selectedPatientId, QWidget *parent)
    : PatientFormBase(PickerFormRules(), selectedPatientId, parent)
{
}

// The same form under RegistryFormRules, with the mode taken from patientFormMode.
PatientFormWindow::PatientFormWindow(const QString &selectedPatientId, QWidget *parent)
    : PatientFormBase(RegistryFormRules(), selectedPatientId, parent)
{
}
