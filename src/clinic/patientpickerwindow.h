#pragma once

#include "db/database.h"
#include "tables/patients.h"
#include "ui/window.h"

enum class FormMode;

class EditBox;
class Grid;
class PictureButton;
class QPushButton;

// The caller pair (SessionState::patientPickerCallerWindow / Unit) tells whose text the picker searches by.
// The reception names itself before every opening; 查 找 names the picker, whose own search box is then used
// until the next opening. Each is the one window of its kind: its unit is 0.
enum class PatientPickerCaller { Reception = 2, Picker = 3 };
constexpr int PatientPickerCallerUnit = 0;

// Lists the registered patients matching a name or initials, lets the reception choose one, and adds,
// modifies and deletes patients on the spot.
class PatientPickerWindow : public Window
{
    Q_OBJECT

public:
    // receptionName: the reception's name box as it stands while the picker is open.
    explicit PatientPickerWindow(const QString &receptionName, QWidget *parent = nullptr);
    ~PatientPickerWindow() override;

    void OnCreated() override;
    void SetupPatientListHeader();
    void SearchPatients();
    void OnPatientListCursorMoved();
    void OnPatientListDoubleClicked();
    void OnPatientListKeyPressed(int key);
    void OnSearchClicked();
    void OnSearchBoxKeyPressed(int key);
    void OnAddClicked();
    void OnModifyClicked();
    void OnDeleteClicked();

    // The carrier box 编辑框2: the ID of the patient under the list cursor.
    QString selectedPatientId() const;

signals:
    // The patient of the cursor row, chosen by double-click or Enter; the picker closes right after.
    void patientChosen(const PatientRecord &patient);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ChooseCursorRow();
    void OpenForm(FormMode mode);

    QString m_receptionName;
    Database m_db;                   // with 记录集1 inside the patient table functions
    Grid *m_list = nullptr;          // 高级表格1
    EditBox *m_searchBox = nullptr;  // 编辑框1
    EditBox *m_selectedId = nullptr; // 编辑框2, hidden
    QPushButton *m_searchButton = nullptr;
    PictureButton *m_addButton = nullptr;
    PictureButton *m_modifyButton = nullptr;
    PictureButton *m_deleteButton = nullptr;
};
