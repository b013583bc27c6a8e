#pragma once

#include "db/database.h"
#include "session/session.h"
#include "tables/patients.h"
#include "ui/window.h"

#include <QHash>
#include <QStringList>

class ComboBox;
class EditBox;
class QPushButton;
class TransparentLabel;

// What sets the two patient forms apart. Fields are 患者资料库's field names; each has its box.
struct PatientFormRules
{
    std::optional<FormMode> SessionState::*modeSlot; // the mode the opener writes
    bool titleFollowsMode;         // otherwise the title line keeps "患者资料修改", in add mode too
    bool upperCaseInitials;        // the initials box gets the name's initials upper-cased
    QStringList loadFields;        // modify: fields copied into their boxes, in this order
    QStringList requiredFields;    // boxes that must not be empty, in the order checked
    QString incompleteMessage;     // shown when one of them is
    PatientValueBlank modifyBlank; // spelling of the modify statement of the save
    QStringList writeFields;       // order of the field writes
    QString savedTitle;            // title of "患者资料保存成功！"
    bool closeBeforeRefresh;       // the form closes before its opener reloads (else after)
};

// Adds or modifies one patient: the boxes, the initials from the name, the modify load and the save, shared by
// both forms; each form gives its rules.
class PatientFormBase : public Window
{
    Q_OBJECT

public:
    ~PatientFormBase() override;

    void OnCreated() override;
    void OnNameChanged();
    void OnSaveClicked();
    // The seven fields from the boxes, in the form's order of writes.
    QList<std::pair<QString, QString>> WritePatientFields() const;

    const PatientFormRules &Rules() const { return m_rules; }

signals:
    // Stored: the opener reloads its list.
    void patientSaved();

protected:
    // selectedPatientId: the opener's selected patient, loaded and rewritten in modify mode.
    PatientFormBase(const PatientFormRules &rules, const QString &selectedPatientId, QWidget *parent);

private:
    bool IsModify() const;
    QString BoxText(const QString &field) const;
    void SetBoxText(const QString &field, const QString &text);

    PatientFormRules m_rules;
    QString m_selectedPatientId;
    Database m_db;

    TransparentLabel *m_title = nullptr;     // 透明标签1
    TransparentLabel *m_idLabel = nullptr;   // 透明标签6
    TransparentLabel *m_timeLabel = nullptr; // 透明标签5
    EditBox *m_name = nullptr;               // 编辑框姓名
    EditBox *m_initials = nullptr;           // 编辑框简码
    ComboBox *m_sex = nullptr;               // 组合框1
    EditBox *m_age = nullptr;                // 编辑框年龄
    EditBox *m_phone = nullptr;              // 编辑框电话
    EditBox *m_scheme = nullptr;             // 编辑框参合证号
    EditBox *m_address = nullptr;            // 编辑框住址
    QPushButton *m_save = nullptr;           // 按钮1
    QHash<QString, QWidget *> m_boxOfField;
};

// Opened by the patient picker's 添 加 / 修 改.
class PickerPatientFormWindow : public PatientFormBase
{
    Q_OBJECT

public:
    explicit PickerPatientFormWindow(const QString &selectedPatientId, QWidget *parent = nullptr);
};

// Opened by the patient registry's 添加 / 修改.
class PatientFormWindow : public PatientFormBase
{
    Q_OBJECT

public:
    explicit PatientFormWindow(const QString &selectedPatientId, QWidget *parent = nullptr);
};
