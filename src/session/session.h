#pragma once

#include <QString>

#include <optional>
#include <type_traits>

// The one process-wide record of the running program: values fixed at start-up, the login, and the
// slots through which a window tells the window it opens who opened it, in which mode, or which row.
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
    int drugFormMode = 0;
    int stockDrugPickerCaller = 0;
    int stockInGridRow = 0;
    int arrearsLedgerShowAll = 0;
    int stockInLineCaller = 0;
    int stockInQueryShowAll = 0;
    int patientPickerCallerWindow = 0;
    int patientPickerCallerUnit = 0;
    int stockItemCaller = 0;
    int pastVisitCaller = 0;
    int patientRegistryListMode = 0;
    int stockSortOrder = 0;
    QString patientFormMode;
    QString pickerPatientFormMode;
    int visitQueryShowAll = 0;
    int supplierCallerWindow = 0;
    int supplierCallerUnit = 0;
    QString arrearsLedgerSelectedArrears;
    QString schemeMemberFormMode;
    QString lastUserNumber;
    QString arrearsLedgerSelectedPatientName;
    QString editedUserStoredPassword;
};

// Caller codes and modes are enum classes of the windows' headers; the slots above hold their numbers. One
// conversion each way, at the slot.
template <typename T>
concept CodeEnum = std::is_enum_v<T>;
template <CodeEnum Code> constexpr int SlotValue(Code code)
{
    return static_cast<int>(code);
}
template <CodeEnum Code> constexpr Code FromSlot(int value)
{
    return static_cast<Code>(value);
}

// Whether a form adds a record or modifies one. drugFormMode holds its number (1 add, 0 modify);
// patientFormMode, pickerPatientFormMode and schemeMemberFormMode hold its text, "添加" or "修改".
enum class FormMode { Modify = 0, Add = 1 };
QString FormModeText(FormMode mode);
// Any other text (a slot never written) is no mode.
std::optional<FormMode> FormModeFromText(const QString &text);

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
