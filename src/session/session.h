#pragma once

#include "text/money.h"

#include <QString>

#include <optional>

// The codes and modes the slots below hold. Each is an enum class with the old numbers as its values, declared
// with its window (caller codes in the opened window's header, the stock list's order with its table); the slot
// takes only its own type, never a number or another window's code.
enum class PastVisitCaller;
enum class PatientPickerCaller;
enum class PatientRegistryListMode;
enum class StockDrugPickerCaller;
enum class StockInLineCaller;
enum class StockItemCaller;
enum class StockSortOrder;
enum class SupplierCaller;

// Whether a form adds a record or modifies one (the drug form's number: 1 add, 0 modify).
enum class FormMode { Modify = 0, Add = 1 };

// Whether a list shows every row or those matching its search boxes (1 all, 0 filtered).
enum class ListScope { Filtered = 0, All = 1 };

// The one process-wide record of the running program: values fixed at start-up, the login, and the
// slots through which a window tells the window it opens who opened it, in which mode, or which row.
// An empty caller or mode slot is one no window has written yet.
struct SessionState
{
    QString databasePassword;
    QString productTitle;
    QString currentRole;
    int loggedIn = 0;
    int screenIs1024x768 = 0;
    int savedSkinNumber = 0;
    QString institutionName;
    QString contactPhone;
    QString currentUserName;
    FormMode drugFormMode = FormMode::Modify;
    std::optional<StockDrugPickerCaller> stockDrugPickerCaller;
    int stockInGridRow = 0;
    ListScope arrearsLedgerShowAll = ListScope::Filtered;
    std::optional<StockInLineCaller> stockInLineCaller;
    ListScope stockInQueryShowAll = ListScope::Filtered;
    std::optional<PatientPickerCaller> patientPickerCallerWindow;
    int patientPickerCallerUnit = 0;
    std::optional<StockItemCaller> stockItemCaller;
    std::optional<PastVisitCaller> pastVisitCaller;
    std::optional<PatientRegistryListMode> patientRegistryListMode;
    StockSortOrder stockSortOrder{}; // StockSortOrder::Start
    std::optional<FormMode> patientFormMode;
    std::optional<FormMode> pickerPatientFormMode;
    ListScope visitQueryShowAll = ListScope::Filtered;
    std::optional<SupplierCaller> supplierCallerWindow;
    int supplierCallerUnit = 0;
    std::optional<StoredMoney> arrearsLedgerSelectedArrears;
    std::optional<FormMode> schemeMemberFormMode;
    QString lastUserNumber;
    QString arrearsLedgerSelectedPatientName;
    QString editedUserStoredPassword;
};

// The session of this process.
SessionState &Session();
// Back to the values of a fresh process (every field 0 or empty); tests start from here.
void ResetSession();

// Roles, compared byte for byte.
inline const QString RoleAdministrator = QStringLiteral("管理员");
inline const QString RoleDoctor = QStringLiteral("医生");
inline const QString RoleLeader = QStringLiteral("领导");

inline bool IsLeader()
{
    return Session().currentRole == RoleLeader;
}

// Settings, fixed at build time.
QString DatabasePassword();
QString InitialPassword();
QString WebSiteAddress();

inline const QString ProgramFileName = QStringLiteral("qst3.0.7.exe");
inline const QString DatabaseFileName = QStringLiteral("tavek.mdb");
inline const QString ProductTitle = QStringLiteral("青穗堂社区门诊管理系统V3.0.7");
constexpr int MaxUserAccounts = 4;
constexpr int MaxPrescriptionLines = 14;
constexpr int PrescriptionCellsPerLine = 10;

// The directory of the running program (tests point it at a temporary directory).
QString RunDirectory();
void SetRunDirectory(const QString &dir);
// The database file in the program's directory.
QString DatabasePath();
