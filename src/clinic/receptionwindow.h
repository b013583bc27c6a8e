#pragma once

#include "clinic/prescriptionline.h"
#include "db/database.h"
#include "tables/stock.h"
#include "tables/visits.h"
#include "ui/window.h"

#include <QList>

#include <optional>

class ComboBox;
class EditBox;
class Grid;
class MemoBox;
class PictureButton;
class QGroupBox;
class QLabel;
class QPushButton;
class TransparentLabel;
struct PastVisitCopy;
struct PatientRecord;

// Receives one patient at one visit: the patient and past visits, the clinical entries, the prescription
// with its totals, the payment, and the save that stores the visit and lowers the stock. It stays open
// across visits. Its working state (the patient, the visit, the drug being prepared, the lines) is held as values;
// the hidden boxes and labels are written with them for show and never read back. The windows it opens are
// handed what they need and give their results back through their own signals.
class ReceptionWindow : public Window
{
    Q_OBJECT

public:
    explicit ReceptionWindow(QWidget *parent = nullptr);
    ~ReceptionWindow() override;

    // The window and the patient.
    void OnCreated() override;
    void SetupPastVisitGridHeader();
    void LoadDoseUnits();
    void LoadUsages();
    void StartNewVisit();
    void OnNameChanged();
    void OnNameLostFocus();
    void OnFindPatientClicked();
    void OnRegisterPatientClicked();
    void OnPatientIdChanged();
    void OnPastVisitDoubleClicked();
    void OnSexTextChanged();
    void OnSexSelected();
    void OnAgeChanged();
    void OnDiagnosisChanged();
    void SetPatientSummaryTitle();
    void OnSymptomsKeyPressed(int key);
    void OnHelpLinkClicked();
    void OnVisitQueryClicked();
    void OnStockInClicked();
    void OnEditStockClicked();

    // The prescription lines and the totals.
    void SetupPrescriptionGrid();
    void OnFindDrugClicked();
    void OnFindDrugKeyPressed(int key);
    void OnFindDrugGotFocus();
    void OnFindDrugLostFocus();
    void OnSelectedDrugChanged();
    void OnQuantityChanged();
    void OnUsageSelected();
    void OnAddToPrescriptionClicked();
    void OnAddToPrescriptionKeyPressed(int key);
    void OnAddToPrescriptionGotFocus();
    void OnAddToPrescriptionLostFocus();
    void OnDeleteLineClicked();
    void OnClearPrescriptionClicked();
    void RecomputeTotals();
    void OnPaidBoxClicked();
    void OnPaidChanged();

    // Saving and printing.
    void OnSaveVisitClicked();
    void ResetForm();
    void OnPrintPreviewClicked();
    void OnPrintPrescriptionClicked();

    // The state the window holds (编辑框患者ID, 编辑框简码, 编辑框门诊号2, 透明标签门诊号1, shijian,
    // 编辑框药品序号 and 编辑框行数 show it).
    QString patientId() const { return m_patientId; }
    QString nameInitials() const { return m_nameInitials; }
    QString chosenVisitNumber() const { return m_chosenVisitNumber; }
    QString visitNumber() const { return m_visitNumber; }
    QString visitDate() const { return m_visitDate; }
    QString selectedDrugId() const { return m_selectedDrugId; }
    QString prescriptionRowCount() const;
    // The prescription's lines, as the grid shows them.
    const QList<PrescriptionLine> &PrescriptionLines() const { return m_lines; }
    // What the window shows of the money: the totals written from the amounts it holds, the payment and the
    // arrears as typed or worked out.
    QString prescriptionTotal() const;
    QString reformTotal() const;
    QString chargedTotal() const;
    QString paid() const;
    QString arrears() const;

    // The drug chosen in the drug picker: held, shown and loaded (OnSelectedDrugChanged).
    void SetSelectedDrugId(const QString &drugId);
    // The patient found, chosen or registered: held, shown, and the past visits loaded (OnPatientIdChanged).
    void SetPatientId(const QString &id);
    Grid *PrescriptionGrid() const { return m_prescriptionGrid; }

    // The patient chosen in the patient picker, written into the boxes so that their handlers run.
    void OnPatientChosen(const PatientRecord &patient);
    // A past visit taken over: the clinical boxes, and the lines when the prescription is empty.
    void OnPastVisitCopied(const PastVisitCopy &copy);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildTopBar();
    void BuildPatientGroup();
    void BuildClinicalGroup();
    void BuildPastVisitGroup();
    void BuildDrugGroup();
    void BuildPrescribingGroup();
    void BuildButtonRow();
    void BuildBottomBar();
    void ConnectHandlers();
    void ApplyRoleLayout();
    void WriteTitle(const QString &title);
    void SetNameInitials(const QString &initials);
    void SetVisitNumber(const QString &number);
    // The drug being prepared: held and shown in the drug boxes.
    void ShowPreparedDrug(const StockRecord &drug);
    // The past visits of the patient, newest first, shown in 高级表格1.
    void ShowPastVisits(const QList<VisitRecord> &visits);
    // Shows the lines in the prescription grid under its two heading rows, numbered 1..n.
    void ShowPrescription();
    // 编辑框行数: the grid's row count after a change of the lines; nothing after a save.
    void SetPrescriptionRowCount(std::optional<int> rows);
    // The title written when the box that changed is empty.
    QString Greeting() const;
    // The total the role is charged.
    const PrescriptionTotal &ChargedTotal() const;
    // The charged total less what is paid: no amount when there is no charge or it is past the money range.
    MoneyResult ArrearsOf(Money paid) const;
    // A box of the window whose text the database keeps as a number; false (after telling the user) when
    // it holds something else.
    bool CheckNumberBox(EditBox *box, const QString &caption);
    // The same for an amount of money: empty, or whole cents (at most two decimals).
    bool CheckMoneyBox(EditBox *box, const QString &caption);
    // Tells why the visit is not saved, and puts the focus on the box to correct (when there is one).
    void RefuseSave(EditBox *box, const QString &why);
    // `takenNumber` receives the visit number another writer took meanwhile, when the visit went under the next.
    [[nodiscard]] bool StoreVisit(QString *error, QString *takenNumber = nullptr);
    void OpenPatientPicker();

    Database m_db; // 数据库连接1
    // The patients of the typed name that the last look-up found (0 when it failed).
    int m_namesakeCount = 0;

    // The state of the visit.
    QString m_patientId;         // 患者资料库.ID; empty while the patient is not registered or not found
    QString m_nameInitials;      // of the name typed, upper case
    QString m_chosenVisitNumber; // the past visit last opened
    QString m_visitNumber;       // the number the visit is saved under; empty when it could not be read
    QString m_visitDate;         // YYYY-MM-DD
    QString m_selectedDrugId;    // 库存表.药品ID of the drug being prepared
    StockRecord m_drug;          // its stock row as shown ("*" in every box until a drug is chosen)
    QList<VisitRecord> m_pastVisits;
    QList<PrescriptionLine> m_lines; // line k stands in grid row k + 1
    std::optional<int> m_prescriptionRowCount;

    // Top bar and the hidden state boxes.
    QGroupBox *m_topBar = nullptr;
    TransparentLabel *m_titleLabel = nullptr;
    TransparentLabel *m_helpLink = nullptr;
    EditBox *m_patientIdBox = nullptr;
    EditBox *m_initialsBox = nullptr;
    EditBox *m_chosenVisitBox = nullptr;
    EditBox *m_selectedDrugBox = nullptr;
    EditBox *m_rowCountBox = nullptr;

    // The patient.
    TransparentLabel *m_visitNumberLabel = nullptr;
    TransparentLabel *m_idLabel = nullptr;
    TransparentLabel *m_dateLabel = nullptr;
    EditBox *m_nameBox = nullptr;
    ComboBox *m_sexBox = nullptr;
    EditBox *m_ageBox = nullptr;
    EditBox *m_addressBox = nullptr;
    EditBox *m_phoneBox = nullptr;
    EditBox *m_cardBox = nullptr;
    QPushButton *m_findPatientButton = nullptr;
    QPushButton *m_registerButton = nullptr;

    // The clinical entries.
    EditBox *m_temperatureBox = nullptr;
    EditBox *m_heartRateBox = nullptr;
    EditBox *m_systolicBox = nullptr;
    EditBox *m_diastolicBox = nullptr;
    EditBox *m_complaintBox = nullptr;
    MemoBox *m_symptomsBox = nullptr;
    EditBox *m_diagnosisBox = nullptr;

    Grid *m_pastGrid = nullptr;

    // The drug being prepared.
    EditBox *m_drugNameBox = nullptr;
    EditBox *m_makerBox = nullptr;
    EditBox *m_specBox = nullptr;
    EditBox *m_stockBox = nullptr;
    EditBox *m_unitBox = nullptr;
    EditBox *m_prescriptionPriceBox = nullptr;
    EditBox *m_reformPriceBox = nullptr;
    EditBox *m_drugSearchBox = nullptr;
    QPushButton *m_findDrugButton = nullptr;
    EditBox *m_quantityBox = nullptr;
    EditBox *m_unit1Box = nullptr;
    EditBox *m_doseBox = nullptr;
    ComboBox *m_doseUnitBox = nullptr;
    ComboBox *m_usageBox = nullptr;
    ComboBox *m_frequencyBox = nullptr;
    QPushButton *m_editStockButton = nullptr;
    QPushButton *m_addButton = nullptr;

    Grid *m_prescriptionGrid = nullptr;
    PictureButton *m_visitQueryButton = nullptr;
    PictureButton *m_stockInButton = nullptr;
    PictureButton *m_clearButton = nullptr;
    PictureButton *m_deleteLineButton = nullptr;
    PictureButton *m_previewButton = nullptr;
    PictureButton *m_printButton = nullptr;

    // The money. The totals are kept as amounts and shown in the boxes and the label, never read back.
    PrescriptionTotal m_prescriptionTotal;
    PrescriptionTotal m_reformTotal;
    TransparentLabel *m_arrearsLine = nullptr;
    TransparentLabel *m_totalCaption = nullptr;
    TransparentLabel *m_chargedTotalLabel = nullptr;
    TransparentLabel *m_totalUnitLabel = nullptr;
    EditBox *m_prescriptionTotalBox = nullptr;
    EditBox *m_reformTotalBox = nullptr;
    EditBox *m_paidBox = nullptr;
    EditBox *m_arrearsBox = nullptr;
    QPushButton *m_saveButton = nullptr;
};
