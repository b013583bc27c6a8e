#pragma once

#include "db/database.h"
#include "ui/window.h"

enum class FormMode;

class EditBox;
class Grid;
class QPushButton;
class TransparentLabel;
struct ListTotals;

// SessionState::patientRegistryListMode: all patients, or those matching the three search boxes.
enum class PatientRegistryListMode { All = 1, Search = 2 };

// The clinic's list of registered patients: all or searched, counted and printed; patients are added and
// modified through PatientFormWindow and deleted here.
class PatientRegistryWindow : public Window
{
    Q_OBJECT

public:
    explicit PatientRegistryWindow(QWidget *parent = nullptr);
    ~PatientRegistryWindow() override;

    void OnCreated() override;
    void SetupPatientListHeader();
    void RefreshPatientList();
    void OnPatientListCursorMoved();
    void OnSearchClicked();
    void OnShowAllClicked();
    void OnAddClicked();
    void OnModifyClicked();
    void OnDeleteClicked();
    void OnPrintPreviewClicked();
    void OnPrintClicked();

    // The carrier box 编辑框1: the ID of the patient under the list cursor.
    QString selectedPatientId() const;

private:
    void ShowCount(const ListTotals &totals);
    void OpenForm(FormMode mode);

    Database m_db;                            // with 记录集1 inside the patient table functions
    EditBox *m_nameBox = nullptr;             // 编辑框姓名
    EditBox *m_sexBox = nullptr;              // 编辑框性别
    EditBox *m_schemeBox = nullptr;           // 编辑框参合证号
    QPushButton *m_searchButton = nullptr;    // 按钮查找
    QPushButton *m_allButton = nullptr;       // 按钮全部
    EditBox *m_selectedId = nullptr;          // 编辑框1, hidden
    Grid *m_list = nullptr;                   // 高级表格1
    TransparentLabel *m_countLabel = nullptr; // 透明标签5
    QPushButton *m_addButton = nullptr;
    QPushButton *m_modifyButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_previewButton = nullptr;
    QPushButton *m_printButton = nullptr;
};
