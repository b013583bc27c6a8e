#include "clinic/pastvisitwindow.h"
#include "clinic/patientpickerwindow.h"
#include "clinic/stockdrugpickerwindow.h"
#include "pharmacy/stockinlinewindow.h"
#include "pharmacy/stockinwindow.h"
#include "pharmacy/stockitemwindow.h"
#include "pharmacy/supplierwindow.h"
#include "session/session.h"
#include "support/testmain.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/messagebox.h"

#include <QTest>

#include <optional>
#include <type_traits>

// A plain number is no flag, alignment, input mode, caller code or form mode: these must not compile.
static_assert(!std::is_convertible_v<int, MbFlags>);
static_assert(!std::is_invocable_v<decltype(&MessageBox), const QString &, int, const QString &>);
static_assert(std::is_invocable_v<decltype(&MessageBox), const QString &, Mb, const QString &>);
static_assert(std::is_invocable_v<decltype(&MessageBox), const QString &, MbFlags, const QString &>);
static_assert(!std::is_convertible_v<int, Align>);
static_assert(!std::is_invocable_v<decltype(&Grid::SetAlignment), Grid &, int, int, int, int, int>);
static_assert(std::is_invocable_v<decltype(&Grid::SetAlignment), Grid &, int, int, int, int, Align>);
static_assert(!std::is_convertible_v<int, InputMode>);
static_assert(!std::is_invocable_v<decltype(&EditBox::SetInputMode), EditBox &, int>);
static_assert(!std::is_invocable_v<decltype(&SetInputMode), QLineEdit *, int>);
static_assert(!std::is_invocable_v<decltype(&ListColumn::Field), const char *, int, const QString &, int>);
static_assert(std::is_invocable_v<decltype(&ListColumn::Field), const char *, int, const QString &, Align>);
static_assert(!std::is_convertible_v<int, StockDrugPickerCaller>);
static_assert(!std::is_convertible_v<int, PatientPickerCaller>);
static_assert(!std::is_convertible_v<int, PastVisitCaller>);
static_assert(!std::is_convertible_v<int, StockItemCaller>);
static_assert(!std::is_convertible_v<int, SupplierCaller>);
static_assert(!std::is_convertible_v<int, StockInLineCaller>);
static_assert(!std::is_convertible_v<int, FormMode>);
// The slot conversions take only a code, never a number already.
template <typename T>
concept SlotConvertible = requires(T value)
{
    SlotValue(value);
};
static_assert(!SlotConvertible<int>);
static_assert(SlotConvertible<StockItemCaller>);

Q_DECLARE_METATYPE(MbFlags)
Q_DECLARE_METATYPE(std::optional<FormMode>)

class TestCodeTypes : public QObject
{
    Q_OBJECT

private slots:
    // The named flags add up to the numbers the messages are given with.
    void flagsAddUpToTheOldNumbers_data()
    {
        QTest::addColumn<MbFlags>("flags");
        QTest::addColumn<int>("number");
        QTest::newRow("OK") << MbFlags(Mb::Ok) << 0;
        QTest::newRow("OK/Cancel") << MbFlags(Mb::OkCancel) << 1;
        QTest::newRow("OK/Cancel question") << (Mb::OkCancel | Mb::Question) << 33;
        QTest::newRow("Yes/No question") << (Mb::YesNo | Mb::Question) << 36;
        QTest::newRow("exclamation") << (Mb::Ok | Mb::Exclamation) << 48;
        QTest::newRow("OK/Cancel exclamation") << (Mb::OkCancel | Mb::Exclamation) << 49;
        QTest::newRow("Yes/No exclamation") << (Mb::YesNo | Mb::Exclamation) << 52;
        QTest::newRow("information") << (Mb::Ok | Mb::Information) << 64;
        QTest::newRow("stop, second default") << (Mb::YesNo | Mb::Stop | Mb::DefaultSecond) << 0x114;
    }
    void flagsAddUpToTheOldNumbers()
    {
        QFETCH(MbFlags, flags);
        QFETCH(int, number);
        QCOMPARE(flags.toInt(), number);
        QCOMPARE(MbFlags::fromInt(number), flags);
    }

    // The text slots hold "添加" or "修改"; anything else, the empty slot of a fresh session included, is no
    // mode, and a text that only looks like one is none either.
    void formModeTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<FormMode>>("mode");
        QTest::newRow("add") << QStringLiteral("添加") << std::optional(FormMode::Add);
        QTest::newRow("modify") << QStringLiteral("修改") << std::optional(FormMode::Modify);
        QTest::newRow("empty") << QString() << std::optional<FormMode>();
        QTest::newRow("trailing blank") << QStringLiteral("添加 ") << std::optional<FormMode>();
        QTest::newRow("number") << QStringLiteral("1") << std::optional<FormMode>();
    }
    void formModeTexts()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<FormMode>, mode);
        QVERIFY(FormModeFromText(text) == mode);
        if (mode)
            QCOMPARE(FormModeText(*mode), text);
    }

    // The drug form's slot holds the mode as a number: 1 add, 0 modify, as a fresh session's 0 means modify.
    void drugFormModeNumbers()
    {
        QCOMPARE(SlotValue(FormMode::Add), 1);
        QCOMPARE(SlotValue(FormMode::Modify), 0);
        QCOMPARE(FromSlot<FormMode>(0), FormMode::Modify);
    }
};

QST_TEST_MAIN(TestCodeTypes)
#include "test_codetypes.moc"
