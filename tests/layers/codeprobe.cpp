// Compiled only by the layer tests, with one QST_PROBE_<name> defined: Right uses the codes as meant and builds;
// every other probe hands a slot or a call a number, a text or another type's code and must not compile.
#include "clinic/pastvisitwindow.h"
#include "clinic/patientpickerwindow.h"
#include "clinic/patientregistrywindow.h"
#include "db/database.h"
#include "db/listquery.h"
#include "pharmacy/stockitemwindow.h"
#include "pharmacy/supplierwindow.h"
#include "session/session.h"
#include "tables/stock.h"
#include "ui/controls.h"
#include "ui/messagebox.h"
#include "ui/window.h"

// The objects come in as parameters so that a probe needs to build none of them. Each probe uses
// only some, and the unused marks keep a warning from being what stops a build that should fail
// for its code alone.
bool Probe([[maybe_unused]] Database &db, [[maybe_unused]] ListQuery *list, [[maybe_unused]] Window &window,
           [[maybe_unused]] ComboBox &combo, [[maybe_unused]] EditBox &box)
{
    [[maybe_unused]] QString error;
#if defined(QST_PROBE_Right)
    // This branch must build: it shows that the refusals below come from the wrong value, not from
    // a missing header or a renamed member.
    Session().drugFormMode = FormMode::Add;
    Session().stockItemCaller = StockItemCaller::LowStock;
    Session().pastVisitCaller = PastVisitCaller::Reception;
    Session().patientPickerCallerWindow = PatientPickerCaller::Picker;
    // Having no caller is said by reset, which is why the probe that assigns 0 must be refused.
    Session().supplierCallerWindow.reset();
    Session().visitQueryShowAll = ListScope::All;
    Session().patientRegistryListMode = PatientRegistryListMode::Search;
    Session().patientFormMode = FormMode::Modify;
    window.SetBorderStyle(WindowBorder::Fixed);
    window.SetStartPosition(WindowPosition::Centred);
    combo.SetType(ComboType::FixedList);
    box.SetBorderStyle(BoxBorder::Entry);
    return Tables::OpenStockList(db, QString(), StockSortOrder::ByTotalIn, list, &error);
#elif defined(QST_PROBE_DrugFormModeFlag)
    Session().drugFormMode = Mb::Ok;
#elif defined(QST_PROBE_StockItemCallerNumber)
    Session().stockItemCaller = 42;
#elif defined(QST_PROBE_StockItemCallerOtherCode)
    // Both sides are caller codes here, but of different types, and one must not pass for the
    // other.
    Session().stockItemCaller = PastVisitCaller::Reception;
#elif defined(QST_PROBE_SupplierCallerNumber)
    Session().supplierCallerWindow = 0;
#elif defined(QST_PROBE_ShowAllNumber)
    Session().visitQueryShowAll = 1;
#elif defined(QST_PROBE_RegistryListModeNumber)
    Session().patientRegistryListMode = 2;
#elif defined(QST_PROBE_FormModeText)
    Session().patientFormMode = QStringLiteral("添加");
#elif defined(QST_PROBE_StockListOrderNumber)
    // The call is the one in Right with only the sort order changed, so the 1 is all the compiler
    // can object to.
    return Tables::OpenStockList(db, QString(), 1, list, &error);
#elif defined(QST_PROBE_BorderStyleNumber)
    window.SetBorderStyle(2);
#elif defined(QST_PROBE_StartPositionNumber)
    window.SetStartPosition(3);
#elif defined(QST_PROBE_ComboTypeNumber)
    combo.SetType(2);
#elif defined(QST_PROBE_BoxBorderNumber)
    box.SetBorderStyle(5);
#else
#error "no probe named"
#endif
    // Reached by the probes that only assign or call a setter; those that open a list return
    // before it.
    return false;
}
