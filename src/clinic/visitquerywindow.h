#pragma once

#include "clinic/prescriptionline.h"
#include "clinic/repaymentpanel.h"
#include "db/database.h"
#include "db/recordset.h"
#include "tables/visits.h"
#include "ui/window.h"

#include <QList>

#include <optional>

class CheckBox;
class DateBox;
class EditBox;
class Grid;
class QPushButton;
class TransparentLabel;

// The register of stored visits: lists them newest first, by filters or all, sums their fees and arrears,
// shows the selected visit with its prescription, takes repayments of its arrears, deletes a visit and
// opens its prescription sheet.
class VisitQueryWindow : public Window
{
    Q_OBJECT

public:
    explicit VisitQueryWindow(QWidget *parent = nullptr);
    ~VisitQueryWindow() override;

    // The list.
    void OnCreated() override;
    void SetDefaultStartDate();
    void SetupVisitListHeader();
    void RefreshVisitList();
    void SelectNewestVisit();
    void OnVisitListCursorMoved();
    void OnSearchClicked();
    void OnShowAllClicked();
    void OnDeleteVisitClicked();

    // The shown visit and its repayment.
    void SetupDetailPanel();
    void SetupPrescriptionGridHeader();
    void OnSelectedVisitChanged();
    void OnSelectedArrearsChanged();
    void OnRepayCheckBoxClicked();
    void OnRepayAmountChanged();
    void OnConfirmRepaymentClicked();
    void OnPrintPrescriptionClicked();

    // The visit selected (its number, as the list or a repayment named it) and the arrears of the visit shown,
    // as stored; the hidden boxes 编辑框门诊号 and 编辑框欠款 are written with them, never read.
    QString selectedVisitNumber() const { return m_selectedVisitNumber; }
    std::optional<StoredMoney> selectedArrears() const;
    // The 14 lines of the visit shown.
    QList<PrescriptionLine> ShownPrescription() const { return m_shownLines; }

private:
    // Selects the visit: its number is written, and the visit read and shown.
    void SelectVisit(const QString &visitNumber);
    // Shows the visit, its row highlighted where the list holds it.
    void ShowListedVisit(const QString &visitNumber);
    void ShowSummary(const ListTotals &totals);
    void BuildFilterBar();
    void BuildBottomBar();
    void ConnectHandlers();
    void OpenDatabase();

    Database m_db;  // 数据库连接1
    RecordSet m_rs; // 记录集1
    VisitQuerySums m_sums;
    QString m_selectedVisitNumber;
    std::optional<RepayableVisit> m_shown; // read when selected; nothing while none could be
    QList<PrescriptionLine> m_shownLines;

    EditBox *m_nameBox = nullptr;
    EditBox *m_sexBox = nullptr;
    DateBox *m_fromDate = nullptr;
    DateBox *m_toDate = nullptr;
    CheckBox *m_arrearsFilter = nullptr;
    CheckBox *m_bloodPressureFilter = nullptr;
    QPushButton *m_searchButton = nullptr;
    QPushButton *m_showAllButton = nullptr;
    QPushButton *m_printButton = nullptr;
    EditBox *m_visitNumberBox = nullptr; // 编辑框门诊号
    EditBox *m_arrearsBox = nullptr;     // 编辑框欠款

    Grid *m_list = nullptr;         // 高级表格1
    Grid *m_detail = nullptr;       // 高级表格2
    Grid *m_prescription = nullptr; // 高级表格3
    QPushButton *m_deleteButton = nullptr;

    TransparentLabel *m_summary = nullptr;
    TransparentLabel *m_feeCaption = nullptr;
    TransparentLabel *m_fee = nullptr;
    TransparentLabel *m_feeUnit = nullptr;
    TransparentLabel *m_arrearsCaption = nullptr;
    TransparentLabel *m_arrears = nullptr;
    TransparentLabel *m_arrearsUnit = nullptr;
    CheckBox *m_repayBox = nullptr;
    EditBox *m_amountBox = nullptr;
    TransparentLabel *m_amountUnit = nullptr;
    QPushButton *m_confirmButton = nullptr;
    std::optional<RepaymentPanel> m_repayment;
};
