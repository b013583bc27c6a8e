#pragma once

#include "clinic/repaymentpanel.h"
#include "db/database.h"
#include "db/recordset.h"
#include "tables/visits.h"
#include "ui/window.h"

class CheckBox;
class DateBox;
class EditBox;
class Grid;
class QPushButton;
class TransparentLabel;

// The clinic's book of debts: the visits that carry arrears or were repaid, filtered, summed and printed,
// and the repayment of the selected visit's arrears.
class ArrearsLedgerWindow : public Window
{
    Q_OBJECT

public:
    explicit ArrearsLedgerWindow(QWidget *parent = nullptr);
    ~ArrearsLedgerWindow() override;

    void OnCreated() override;
    void SetupArrearsListHeader();
    void RefreshArrearsList();
    void OnArrearsListCursorMoved();
    void OnSelectedVisitChanged();
    void OnSearchClicked();
    void OnShowAllClicked();
    void HideRepayControls();
    void OnWithArrearsFilterClicked();
    void OnRepaidFilterClicked();
    void OnRepayCheckBoxClicked();
    void OnRepayAmountChanged();
    void OnConfirmRepaymentClicked();
    void OnPrintListClicked();

    // The visit selected (its number, as the list named it) and its arrears as stored (nothing once repaid here
    // or when it could not be read); the hidden boxes 编辑框门诊号 and 编辑框欠款金额1 are written with them, never
    // read.
    QString selectedVisitNumber() const { return m_selectedVisitNumber; }
    std::optional<StoredMoney> selectedArrears() const;

private:
    void SelectVisit(const QString &visitNumber);
    void BuildControls();
    void ConnectHandlers();
    void ShowSummary(const ListTotals &totals);

    Database m_db;   // 数据库连接1
    RecordSet m_rs1; // 记录集1
    ArrearsLedgerSums m_sums;
    QString m_selectedVisitNumber;

    TransparentLabel *m_productTitle = nullptr;
    EditBox *m_visitNumberBox = nullptr; // 编辑框门诊号
    EditBox *m_arrearsBox = nullptr;     // 编辑框欠款金额1

    EditBox *m_nameBox = nullptr;
    DateBox *m_fromDate = nullptr;
    DateBox *m_toDate = nullptr;
    CheckBox *m_arrearsFilter = nullptr;
    CheckBox *m_repaidFilter = nullptr;
    QPushButton *m_searchButton = nullptr;
    QPushButton *m_showAllButton = nullptr;
    QPushButton *m_printButton = nullptr;

    Grid *m_list = nullptr;

    TransparentLabel *m_summary = nullptr;
    TransparentLabel *m_arrearsLine = nullptr;
    CheckBox *m_repayBox = nullptr;
    TransparentLabel *m_amountCaption = nullptr;
    EditBox *m_amountBox = nullptr;
    QPushButton *m_confirmButton = nullptr;
    std::optional<RepaymentPanel> m_repayment;
};
