// The figures of the list windows: the stock and its alerts, the visit query and the arrears ledger, the
// stock-in query, the patients and the scheme roster.
#include "clinic/arrearsledgerwindow.h"
#include "clinic/patientpickerwindow.h"
#include "clinic/patientregistrywindow.h"
#include "clinic/receptionwindow.h"
#include "clinic/schemerosterwindow.h"
#include "clinic/visitquerywindow.h"
#include "generate.h"
#include "lines.h"
#include "measure.h"
#include "operations.h"
#include "pharmacy/lowstockwindow.h"
#include "pharmacy/stockinquerywindow.h"
#include "pharmacy/stockwindow.h"
#include "raw.h"
#include "session/session.h"
#include "tables/stock.h"
#include "ui/controls.h"
#include "ui/grid.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

namespace {

template <class W> void Show(W &window)
{
    window.OnCreated();
    window.PrepareToShow();
    WaitForFrame(&window, [&] { window.show(); });
}

EditBox *Box(QWidget *window, const char *name)
{
    return window->findChild<EditBox *>(QString::fromUtf8(name));
}

// The peak memory 显示全部 takes: the highest resident size while it runs (and its list is whole) over the
// resident size before.
void PeakMemoryLine(const QString &name, QWidget *window, const std::function<void()> &action,
                    const std::function<void()> &prepare, double underMb)
{
    double peak = 0;
    std::vector<double> times;
    for (int i = 0; i < 3; ++i) {
        WaitForFrame(window, prepare, 1000);
        const double before = ResidentMb();
        ResetPeakMemory();
        QElapsedTimer t;
        t.start();
        WaitForFrame(window, action);
        const Grid *grid = ListOf(window);
        WaitUntil([grid] { return !grid || grid->ListComplete(); });
        times.push_back(t.nsecsElapsed() / 1e6);
        peak = qMax(peak, PeakResidentMb() - before);
    }
    PrintLine(name, TimingOfRuns(times), Timing(), {0, 0, underMb},
              QStringLiteral("peak resident memory above the resident size before the action: %1 MB (the worst of 3)")
                  .arg(peak, 0, 'f', 1),
              peak);
}

// Scrolls the list from its top to its end a few screens at a time, each screen's rows read as it shows, after
// `prepare` (untimed); the resident size after it against the size before.
void ScrollMemoryLine(const QString &name, QWidget *window, const std::function<void()> &prepare, double underMb)
{
    Grid *grid = ListOf(window);
    WaitForFrame(window, prepare, 1000);
    WaitUntil([grid] { return grid->ListComplete(); });
    QScrollBar *bar = grid->BodyView()->verticalScrollBar();
    const double before = ResidentMb();
    QElapsedTimer t;
    t.start();
    for (int value = 0; value <= bar->maximum(); value += 499) {
        bar->setValue(value);
        QCoreApplication::processEvents();
    }
    WaitForFrame(window, [bar] { bar->setValue(bar->maximum()); });
    const double ms = t.nsecsElapsed() / 1e6;
    const double grown = ResidentMb() - before;
    PrintLine(name, TimingOfRuns({ms}), Timing(), {0, 0, underMb},
              QStringLiteral("resident memory after scrolling the whole list to its end, above the size before: "
                             "%1 MB (%2 rows)")
                  .arg(grown, 0, 'f', 1)
                  .arg(grid->RowCount() - 1),
              grown);
}

// Ctrl+End in the list, to the frame that shows its last rows.
void PressControlEnd(Grid *grid)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::sendEvent(grid->BodyView(), &press);
    QCoreApplication::sendEvent(grid->BodyView(), &release);
}

} // namespace

void TimeQueries(const QString &path)
{
    BareConnection bare(path, DatabasePassword());
    RawConnection raw(path, DatabasePassword());

    // The stock list in its default order, a search in it, every row for printing; the alert list.
    Session().stockSortOrder = StockSortOrder::Start;
    ListWindowLines(
        QStringLiteral("stock-list"), [] { Window::Load<StockWindow>(); }, bare, QStringLiteral("default order"), 9);
    {
        StockWindow stock;
        Show(stock);
        EditBox *search = Box(&stock, "编辑框药品名称");
        ListActionLines(
            QStringLiteral("stock-search"), &stock,
            [&] {
                search->SetText(QStringLiteral("阿莫"));
                stock.OnSearchClicked();
            },
            [&] {
                search->SetText(QString());
                stock.OnSearchClicked();
            },
            raw, QStringLiteral("a two-character search over the whole list"));
        PrintAllLine(
            QStringLiteral("stock-print-all"), &stock,
            [&] {
                search->SetText(QString());
                stock.OnSearchClicked();
            },
            raw);
    }
    WindowLine(
        QStringLiteral("low-stock-open"), [] { Window::Load<LowStockWindow>(); }, bare, Target::Window());

    // The visit query on this year's visits, all of them, every visit for printing, a visit selected; the
    // arrears ledger on this year's, all of it, all of it for printing.
    ListWindowLines(
        QStringLiteral("visit-query-open"), [] { Window::Load<VisitQueryWindow>(); }, bare,
        QStringLiteral("this year's visits"), 9);
    {
        VisitQueryWindow query;
        Show(query);
        ListActionLines(
            QStringLiteral("visit-query-show-all"), &query, [&] { query.OnShowAllClicked(); },
            [&] { query.OnSearchClicked(); }, raw, QStringLiteral("显示全部, every visit listed"), 5);
        PeakMemoryLine(
            QStringLiteral("visit-query-show-all-memory"), &query, [&] { query.OnShowAllClicked(); },
            [&] { query.OnSearchClicked(); }, 100);
        PrintAllLine(
            QStringLiteral("visit-query-print-all"), &query, [&] { query.OnShowAllClicked(); }, raw, 3);
        {
            // The last visit at once: the rows of the last screen read, not those before them.
            Grid *list = ListOf(&query);
            ActionLine(
                QStringLiteral("visit-query-end"), &query, [&] { PressControlEnd(list); },
                [&] {
                    query.OnShowAllClicked();
                    WaitUntil([list] { return list->ListComplete(); });
                },
                raw, Target::FirstFrame(),
                QStringLiteral("Ctrl+End after 显示全部; bare: the same reads (compare with visit-query-show-all)"), 5);
            ScrollMemoryLine(
                QStringLiteral("visit-query-scroll-memory"), &query, [&] { query.OnShowAllClicked(); }, 30);
        }
        query.OnSearchClicked();
        Grid *list = ListOf(&query);
        // The list's count and sums are read before, not during, the selection timed.
        WaitUntil([list] { return list->ListComplete(); });
        ActionLine(
            QStringLiteral("visit-select"), &query, [&] { list->SetCursor(2, 0); }, [&] { list->SetCursor(1, 0); }, raw,
            Target::Window(), QStringLiteral("the visit and its prescription shown"));
    }
    Session().arrearsLedgerShowAll = ListScope::Filtered;
    ListWindowLines(
        QStringLiteral("arrears-ledger-open"), [] { Window::Load<ArrearsLedgerWindow>(); }, bare, QString(), 9);
    {
        ArrearsLedgerWindow ledger;
        Show(ledger);
        ListActionLines(
            QStringLiteral("arrears-ledger-show-all"), &ledger, [&] { ledger.OnShowAllClicked(); },
            [&] { ledger.OnSearchClicked(); }, raw, QStringLiteral("显示全部, every visit with arrears or a repayment"),
            5);
        PrintAllLine(
            QStringLiteral("arrears-ledger-print-all"), &ledger, [&] { ledger.OnShowAllClicked(); }, raw);
    }
    Session().arrearsLedgerShowAll = ListScope::Filtered;

    // The stock-in query: its first filtered list, then 显示全部 over every stock-in line.
    Session().stockInQueryShowAll = ListScope::Filtered;
    ListWindowLines(
        QStringLiteral("stockin-query-open"), [] { Window::Load<StockInQueryWindow>(); }, bare,
        QStringLiteral("the first filtered list"), 9);
    {
        StockInQueryWindow query;
        Show(query);
        ListActionLines(
            QStringLiteral("stockin-query-show-all"), &query, [&] { query.OnShowAllClicked(); },
            [&] { query.OnSearchClicked(); }, raw, QStringLiteral("显示全部, every stock-in line listed"), 5);
        PrintAllLine(
            QStringLiteral("stockin-query-print-all"), &query, [&] { query.OnShowAllClicked(); }, raw);
    }

    // The patient registry on every patient, 显示全部 after a search, every patient for printing; the patient
    // picker the reception opens on namesakes.
    ListWindowLines(
        QStringLiteral("registry-open"), [] { Window::Load<PatientRegistryWindow>(); }, bare, QString(), 9);
    {
        PatientRegistryWindow registry;
        Show(registry);
        EditBox *name = Box(&registry, "编辑框姓名");
        auto searchOne = [&] {
            name->SetText(BenchPatientName);
            registry.OnSearchClicked();
        };
        ListActionLines(
            QStringLiteral("registry-show-all"), &registry, [&] { registry.OnShowAllClicked(); }, searchOne, raw,
            QStringLiteral("显示全部 after a search for one patient"));
        PrintAllLine(
            QStringLiteral("registry-print-all"), &registry, [&] { registry.OnShowAllClicked(); }, raw);
    }
    {
        ReceptionWindow reception;
        Show(reception);
        Box(&reception, "编辑框姓名")->SetText(BenchNamesakeName);
        ListWindowLines(
            QStringLiteral("picker-search"), [&] { reception.OnFindPatientClicked(); }, bare,
            QStringLiteral("the reception's 查找患者 on a name of %1 namesakes").arg(BenchNamesakes));
    }

    // The scheme roster, a search in it, every member for printing.
    ListWindowLines(
        QStringLiteral("roster-open"), [] { Window::Load<SchemeRosterWindow>(); }, bare, QString(), 9);
    {
        SchemeRosterWindow roster;
        Show(roster);
        EditBox *search = Box(&roster, "编辑框1");
        auto all = [&] {
            search->SetText(QString());
            roster.OnSearchClicked();
        };
        ListActionLines(
            QStringLiteral("roster-search"), &roster,
            [&] {
                search->SetText(QStringLiteral("王"));
                roster.OnSearchClicked();
            },
            all, raw, QStringLiteral("a one-character search"));
        PrintAllLine(QStringLiteral("roster-print-all"), &roster, all, raw);
    }
}

void TimeYears(const QString &tenYears, const QString &twentyYears)
{
    struct List
    {
        QString name;
        std::function<void()> open;
    };
    const QList<List> lists = {
        {QStringLiteral("registry-open"), [] { Window::Load<PatientRegistryWindow>(); }},
        {QStringLiteral("roster-open"), [] { Window::Load<SchemeRosterWindow>(); }},
        {QStringLiteral("picker-search"),
         [] {
             Session().patientPickerCallerWindow.reset();
             Window::Load<PatientPickerWindow>(BenchNamesakeName);
         }},
        {QStringLiteral("stock-list"), [] { Window::Load<StockWindow>(); }},
        {QStringLiteral("visit-query-open"), [] { Window::Load<VisitQueryWindow>(); }},
        {QStringLiteral("arrears-ledger-open"), [] { Window::Load<ArrearsLedgerWindow>(); }},
        // The ledger opens on the kind of list last chosen: here 显示全部.
        {QStringLiteral("arrears-ledger-show-all"),
         [] {
             Session().arrearsLedgerShowAll = ListScope::All;
             Window::Load<ArrearsLedgerWindow>();
             Session().arrearsLedgerShowAll = ListScope::Filtered;
         }},
        {QStringLiteral("stockin-query-open"), [] { Window::Load<StockInQueryWindow>(); }},
    };
    const QString directories[2] = {tenYears, twentyYears};
    Session().stockSortOrder = StockSortOrder::Start;
    Session().stockInQueryShowAll = ListScope::Filtered;
    for (const List &list : lists) {
        // The two sizes in turns, so that the machine's load weighs on both alike.
        std::vector<double> times[2];
        for (int run = 0; run < 9; ++run) {
            for (int years = 0; years < 2; ++years) {
                SetRunDirectory(directories[years]);
                const double ms = TimeOpen(list.open).firstFrame;
                if (run >= 2)
                    times[years].push_back(ms);
            }
        }
        PrintLine(list.name + QStringLiteral("-20y/10y"), TimingOfRuns(times[1]), TimingOfRuns(times[0]), {0, 1.2, 0},
                  QStringLiteral("first frame on 20 years against the same on 10 years, in turns"));
    }
    SetRunDirectory(tenYears);
}
