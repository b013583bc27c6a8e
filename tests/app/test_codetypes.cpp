/*
 * Checks, mostly at compile time, that the program's codes are types of their own and cannot be
 * mixed up with plain numbers or with one another. The static assertions cover the conversions,
 * the functions that take codes and the session's slots, so breaking one of these stops the build
 * before a test runs. Two tests are left for run time: one compares message flags with their
 * numbers in both directions, the other looks at the slots after a session reset. That second test
 * works on the global session, which it first fills with other values.
 */
#include "clinic/pastvisitwindow.h"
#include "clinic/patientpickerwindow.h"
#include "clinic/patientregistrywindow.h"
#include "clinic/stockdrugpickerwindow.h"
#include "db/database.h"
#include "db/listquery.h"
#include "pharmacy/stockinlinewindow.h"
#include "pharmacy/stockinwindow.h"
#include "pharmacy/stockitemwindow.h"
#include "pharmacy/supplierwindow.h"
#include "session/session.h"
#include "support/testmain.h"
#include "tables/stock.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/messagebox.h"
#include "ui/window.h"

#include <QTest>

#include <optional>
#include <type_traits>

// A plain number is no flag, alignment, input mode, caller code, list mode or frame: these must not compile.
static_assert(!std::is_convertible_v<int, MbFlags>);
// A refused call proves little alone, because a wrong argument count would be refused too. The two
// assertions after it pass the same list with Mb and MbFlags in the middle, which shows that the
// int is what gets refused.
static_assert(!std::is_invocable_v<decltype(&MessageBox), const QString &, int, const QString &>);
static_assert(std::is_invocable_v<decltype(&MessageBox), const QString &, Mb, const QString &>);
static_assert(std::is_invocable_v<decltype(&MessageBox), const QString &, MbFlags, const QString &>);
static_assert(!std::is_convertible_v<int, Align>);
static_assert(!std::is_invocable_v<decltype(&Grid::SetAlignment), Grid &, int, int, int, int, int>);
// Differs from the refused call above only in its last argument, so the four leading ints are fine
// and only the alignment must be typed.
static_assert(std::is_invocable_v<decltype(&Grid::SetAlignment), Grid &, int, int, int, int, Align>);
static_assert(!std::is_convertible_v<int, InputMode>);
static_assert(!std::is_invocable_v<decltype(&EditBox::SetInputMode), EditBox &, int>);
static_assert(!std::is_invocable_v<decltype(&SetInputMode), QLineEdit *, int>);
static_assert(!std::is_invocable_v<decltype(&ListColumn::Field), const char *, int, const QString &, int>);
// The accepted twin of the line above: same list, with Align in place of the last int.
static_assert(std::is_invocable_v<decltype(&ListColumn::Field), const char *, int, const QString &, Align>);
static_assert(!std::is_convertible_v<int, StockDrugPickerCaller>);
static_assert(!std::is_convertible_v<int, PatientPickerCaller>);
static_assert(!std::is_convertible_v<int, PastVisitCaller>);
static_assert(!std::is_convertible_v<int, StockItemCaller>);
static_assert(!std::is_convertible_v<int, SupplierCaller>);
static_assert(!std::is_convertible_v<int, StockInLineCaller>);
static_assert(!std::is_convertible_v<int, FormMode>);
static_assert(!std::is_convertible_v<int, ListScope>);
static_assert(!std::is_convertible_v<int, PatientRegistryListMode>);
static_assert(!std::is_convertible_v<int, StockSortOrder>);
static_assert(
    !std::is_invocable_v<decltype(&Tables::OpenStockList), Database &, const QString &, int, ListQuery *, QString *>);
static_assert(!std::is_invocable_v<decltype(&Window::SetBorderStyle), Window &, int>);
static_assert(!std::is_invocable_v<decltype(&Window::SetStartPosition), Window &, int>);
static_assert(!std::is_invocable_v<decltype(&ComboBox::SetType), ComboBox &, int>);
static_assert(!std::is_constructible_v<ComboBox, const QString &, QWidget *, int>);
static_assert(!std::is_invocable_v<decltype(&EditBox::SetBorderStyle), EditBox &, int>);

// A slot takes its own code and nothing else: no number, no text, no other slot's code.
template <auto Slot, typename Value>
constexpr bool SlotTakes = std::is_assignable_v<decltype((std::declval<SessionState &>().*Slot)), Value>;
// The doubled parentheses in SlotTakes make decltype yield an lvalue reference, so assignment to
// the member itself is tested. Here FormMode and PastVisitCaller stand for the other slots' codes,
// and each is let off when it is the slot's own: for drugFormMode the FormMode test is skipped,
// while PastVisitCaller must still be refused.
template <auto Slot, typename Code> constexpr bool SlotTakesOnly()
{
    return SlotTakes<Slot, Code> && !SlotTakes<Slot, int> && !SlotTakes<Slot, bool> && !SlotTakes<Slot, QString> &&
           !SlotTakes<Slot, Mb> &&
           (std::is_same_v<Code, FormMode> || !SlotTakes<Slot, FormMode>)&&(std::is_same_v<Code, PastVisitCaller> ||
                                                                            !SlotTakes<Slot, PastVisitCaller>);
}
static_assert(SlotTakesOnly<&SessionState::drugFormMode, FormMode>());
static_assert(SlotTakesOnly<&SessionState::stockDrugPickerCaller, StockDrugPickerCaller>());
static_assert(SlotTakesOnly<&SessionState::arrearsLedgerShowAll, ListScope>());
static_assert(SlotTakesOnly<&SessionState::stockInLineCaller, StockInLineCaller>());
static_assert(SlotTakesOnly<&SessionState::stockInQueryShowAll, ListScope>());
static_assert(SlotTakesOnly<&SessionState::patientPickerCallerWindow, PatientPickerCaller>());
static_assert(SlotTakesOnly<&SessionState::stockItemCaller, StockItemCaller>());
static_assert(SlotTakesOnly<&SessionState::pastVisitCaller, PastVisitCaller>());
static_assert(SlotTakesOnly<&SessionState::patientRegistryListMode, PatientRegistryListMode>());
static_assert(SlotTakesOnly<&SessionState::stockSortOrder, StockSortOrder>());
static_assert(SlotTakesOnly<&SessionState::patientFormMode, FormMode>());
static_assert(SlotTakesOnly<&SessionState::pickerPatientFormMode, FormMode>());
static_assert(SlotTakesOnly<&SessionState::visitQueryShowAll, ListScope>());
static_assert(SlotTakesOnly<&SessionState::supplierCallerWindow, SupplierCaller>());
static_assert(SlotTakesOnly<&SessionState::schemeMemberFormMode, FormMode>());
// A caller slot may be emptied: no window is its caller then.
static_assert(SlotTakes<&SessionState::supplierCallerWindow, std::nullopt_t>);

// Qt Test keeps table values as meta types, so addColumn and QFETCH need this declaration before
// the class uses them. It has to stand outside any namespace.
Q_DECLARE_METATYPE(MbFlags)

class TestCodeTypes : public QObject
{
    Q_OBJECT

private slots:
    // The named flags add up to the numbers the messages are given with.
    void flagsAddUpToTheOldNumbers_data()
    {
        // The column names must match the names given to QFETCH in the test function.
        QTest::addColumn<MbFlags>("flags");
        QTest::addColumn<int>("number");
        // A single Mb is wrapped because the streamed value must have exactly the column's type;
        // the rows joined with | already have it.
        QTest::newRow("OK") << MbFlags(Mb::Ok) << 0;
        QTest::newRow("OK/Cancel") << MbFlags(Mb::OkCancel) << 1;
        // 33 is 1 for OkCancel plus 32 for Question. The next row has 36 with the same 32, which
        // leaves 4 for YesNo.
        QTest::newRow("OK/Cancel question") << (Mb::OkCancel | Mb::Question) << 33;
        QTest::newRow("Yes/No question") << (Mb::YesNo | Mb::Question) << 36;
        QTest::newRow("exclamation") << (Mb::Ok | Mb::Exclamation) << 48;
        QTest::newRow("OK/Cancel exclamation") << (Mb::OkCancel | Mb::Exclamation) << 49;
        QTest::newRow("Yes/No exclamation") << (Mb::YesNo | Mb::Exclamation) << 52;
        QTest::newRow("information") << (Mb::Ok | Mb::Information) << 64;
        // In hexadecimal, YesNo gives 0x004 and the other two together 0x110.
        QTest::newRow("stop, second default") << (Mb::YesNo | Mb::Stop | Mb::DefaultSecond) << 0x114;
    }
    // Runs once per row of the table above, and goes both ways so that a number turned into flags
    // is equal to the flags built by name.
    void flagsAddUpToTheOldNumbers()
    {
        QFETCH(MbFlags, flags);
        QFETCH(int, number);
        QCOMPARE(flags.toInt(), number);
        QCOMPARE(MbFlags::fromInt(number), flags);
    }

    // A fresh session's slots mean what the old zeros meant: the drug form modifies, the lists are
    // filtered and the stock list has its start order; no window is anyone's caller and no form has a mode.
    void freshSessionSlots()
    {
        // These values differ from the ones expected below, so the checks on these slots pass only
        // if the reset really changes them.
        Session().drugFormMode = FormMode::Add;
        Session().stockItemCaller = StockItemCaller::Reception;
        Session().visitQueryShowAll = ListScope::All;
        Session().stockSortOrder = StockSortOrder::ByTotalOut;
        Session().schemeMemberFormMode = FormMode::Add;
        ResetSession();
        const SessionState &s = Session();
        QCOMPARE(s.drugFormMode, FormMode::Modify);
        QCOMPARE(s.stockSortOrder, StockSortOrder::Start);
        for (const ListScope scope : {s.arrearsLedgerShowAll, s.stockInQueryShowAll, s.visitQueryShowAll})
            QCOMPARE(scope, ListScope::Filtered);
        // Tests for emptiness, not for zero: a slot holding a code numbered 0 would still count as
        // filled and fail.
        QVERIFY(!s.stockDrugPickerCaller && !s.stockInLineCaller && !s.patientPickerCallerWindow &&
                !s.stockItemCaller && !s.pastVisitCaller && !s.supplierCallerWindow);
        // The drug form's mode is missing from this group because it starts as Modify, as checked
        // above.
        QVERIFY(!s.patientRegistryListMode && !s.patientFormMode && !s.pickerPatientFormMode &&
                !s.schemeMemberFormMode);
    }
};

QST_TEST_MAIN(TestCodeTypes)
#include "test_codetypes.moc"
