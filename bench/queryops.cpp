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

#include <memory>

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

// A list window with 显示全部: its lines besides its opening. `filtered` shows the window's narrower list,
// `showAll` every row; `open` opens another of the same window, for the stalls of its opening.
void ShowAllLines(const QString &name, QWidget *window, const std::function<void()> &open,
                  const std::function<void()> &filtered, const std::function<void()> &showAll, BareSide &bare,
                  const QString &note, int printRuns = 5)
{
    Grid *list = ListOf(window);
    ListActionLines(name + QStringLiteral("-show-all"), window, showAll, filtered, bare, note, 11);
    EndLine(name + QStringLiteral("-end"), window, showAll, bare);
    PrintAllLine(name + QStringLiteral("-print-all"), window, showAll, bare, printRuns);
    Stalls stalls;
    OpeningStalls(open, &stalls);
    ActionStalls(QStringLiteral("显示全部"), window, showAll, filtered, &stalls);
    ActionStalls(
        QStringLiteral("Ctrl+End"), window, [list] { PressControlEnd(list); },
        [&] {
            WaitForFrame(window, showAll, 1000);
            WaitUntil([list] { return list->ListComplete(); });
            PressControlHome(list);
        },
        &stalls);
    ScrollMemoryLine(name + QStringLiteral("-scroll-memory"), window, filtered, showAll, &stalls);
    StallLine(name + QStringLiteral("-stall"), stalls);
}

} // namespace

void TimeStock(const QString &path)
{
    BareSide bare(path, DatabasePassword());

    // The stock list in its default order (every stocked drug), a search in it, every row for printing; the
    // alert list.
    Session().stockSortOrder = StockSortOrder::Start;
    const auto open = [] { Window::Load<StockWindow>(); };
    ListWindowLines(QStringLiteral("stock-list"), open, bare, QStringLiteral("default order"), 9);
    {
        StockWindow stock;
        Show(stock);
        EditBox *search = Box(&stock, "编辑框药品名称");
        const auto all = [&] {
            search->SetText(QString());
            stock.OnSearchClicked();
        };
        ListActionLines(
            QStringLiteral("stock-search"), &stock,
            [&] {
                search->SetText(QStringLiteral("阿莫"));
                stock.OnSearchClicked();
            },
            all, bare, QStringLiteral("a two-character search over the whole list"));
        EndLine(QStringLiteral("stock-list-end"), &stock, all, bare, QStringLiteral("查询 with no name"));
        PrintAllLine(QStringLiteral("stock-print-all"), &stock, all, bare);
        Stalls stalls;
        OpeningStalls(open, &stalls);
        Grid *list = ListOf(&stock);
        ActionStalls(
            QStringLiteral("Ctrl+End"), &stock, [list] { PressControlEnd(list); },
            [&] {
                all();
                WaitUntil([list] { return list->ListComplete(); });
                PressControlHome(list);
            },
            &stalls);
        StallLine(QStringLiteral("stock-list-stall"), stalls);
    }
    WindowLine(
        QStringLiteral("low-stock-open"), [] { Window::Load<LowStockWindow>(); }, bare, Target::Window());
}

void TimeVisits(const QString &path)
{
    BareSide bare(path, DatabasePassword());
    // The visit query on this year's visits, all of them, every visit for printing, a visit selected.
    const auto open = [] { Window::Load<VisitQueryWindow>(); };
    ListWindowLines(QStringLiteral("visit-query-open"), open, bare, QStringLiteral("this year's visits"), 9);
    VisitQueryWindow query;
    Show(query);
    ShowAllLines(
        QStringLiteral("visit-query"), &query, open, [&] { query.OnSearchClicked(); },
        [&] { query.OnShowAllClicked(); }, bare, QStringLiteral("显示全部, every visit listed"), 3);
    query.OnSearchClicked();
    Grid *list = ListOf(&query);
    // The list's count and sums are read before, not during, the selection timed.
    WaitUntil([list] { return list->ListComplete(); });
    ActionLine(
        QStringLiteral("visit-select"), &query, [&] { list->SetCursor(2, 0); }, [&] { list->SetCursor(1, 0); }, bare,
        Target::Window(), QStringLiteral("the visit and its prescription shown"));
}

void TimeLedger(const QString &path)
{
    BareSide bare(path, DatabasePassword());
    // The arrears ledger on this year's visits with arrears or a repayment, all of them, all of them for printing.
    Session().arrearsLedgerShowAll = ListScope::Filtered;
    const auto open = [] { Window::Load<ArrearsLedgerWindow>(); };
    ListWindowLines(QStringLiteral("arrears-ledger-open"), open, bare, QString(), 9);
    {
        ArrearsLedgerWindow ledger;
        Show(ledger);
        ShowAllLines(
            QStringLiteral("arrears-ledger"), &ledger, open, [&] { ledger.OnSearchClicked(); },
            [&] { ledger.OnShowAllClicked(); }, bare,
            QStringLiteral("显示全部, every visit with arrears or a repayment"));
    }
    Session().arrearsLedgerShowAll = ListScope::Filtered;
}

void TimeStockIn(const QString &path)
{
    BareSide bare(path, DatabasePassword());
    // The stock-in query: its first filtered list, then 显示全部 over every stock-in line.
    Session().stockInQueryShowAll = ListScope::Filtered;
    const auto open = [] { Window::Load<StockInQueryWindow>(); };
    ListWindowLines(QStringLiteral("stockin-query-open"), open, bare, QStringLiteral("the first filtered list"), 9);
    {
        StockInQueryWindow query;
        Show(query);
        ShowAllLines(
            QStringLiteral("stockin-query"), &query, open, [&] { query.OnSearchClicked(); },
            [&] { query.OnShowAllClicked(); }, bare, QStringLiteral("显示全部, every stock-in line listed"));
    }
    Session().stockInQueryShowAll = ListScope::Filtered;
}

void TimePatients(const QString &path)
{
    BareSide bare(path, DatabasePassword());
    // The patient registry on every patient, 显示全部 after a search, every patient for printing; the patient
    // picker the reception opens on namesakes.
    const auto open = [] { Window::Load<PatientRegistryWindow>(); };
    ListWindowLines(QStringLiteral("registry-open"), open, bare, QString(), 9);
    {
        PatientRegistryWindow registry;
        Show(registry);
        EditBox *name = Box(&registry, "编辑框姓名");
        ShowAllLines(
            QStringLiteral("registry"), &registry, open,
            [&] {
                name->SetText(BenchPatientName);
                registry.OnSearchClicked();
            },
            [&] {
                name->SetText(QString());
                registry.OnShowAllClicked();
            },
            bare, QStringLiteral("显示全部 after a search for one patient"));
    }
    {
        ReceptionWindow reception;
        Show(reception);
        Box(&reception, "编辑框姓名")->SetText(BenchNamesakeName);
        ListWindowLines(
            QStringLiteral("picker-search"), [&] { reception.OnFindPatientClicked(); }, bare,
            QStringLiteral("the reception's 查找患者 on a name of %1 namesakes").arg(BenchNamesakes));
    }
}

void TimeRoster(const QString &path)
{
    BareSide bare(path, DatabasePassword());
    // The scheme roster, a search in it, every member for printing.
    const auto open = [] { Window::Load<SchemeRosterWindow>(); };
    ListWindowLines(QStringLiteral("roster-open"), open, bare, QString(), 9);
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
        all, bare, QStringLiteral("a one-character search"));
    PrintAllLine(QStringLiteral("roster-print-all"), &roster, all, bare);
    Stalls stalls;
    OpeningStalls(open, &stalls);
    StallLine(QStringLiteral("roster-stall"), stalls);
}

namespace {

// 显示全部 and Ctrl+End after it on twenty years against the same on ten: a window shown on each file, worked in
// turns, each with its file as the run's folder (the windows connect again as they read).
template <class W>
void EndYearsLines(const QString &name, const QString directories[2], const std::function<void(W &)> &showAll)
{
    std::unique_ptr<W> windows[2];
    for (int years = 0; years < 2; ++years) {
        SetRunDirectory(directories[years]);
        windows[years] = std::make_unique<W>();
        Show(*windows[years]);
    }
    std::vector<SideRun> sides;
    for (int years = 0; years < 2; ++years)
        sides.push_back([&, years] {
            SetRunDirectory(directories[years]);
            W &window = *windows[years];
            const double firstFrame = ShowAllThenHome(&window, [&] { showAll(window); });
            return std::vector<double>{firstFrame, TimeControlEnd(&window)};
        });
    // Times of a few ms: more runs, so that the medians hold still.
    const std::vector<std::vector<Timing>> t = InTurns(sides, 15);
    auto part = [&](size_t figure) { return t[1].size() > figure ? t[1][figure] : Timing(); };
    auto tenPart = [&](size_t figure) { return t[0].size() > figure ? t[0][figure] : Timing(); };
    PrintLine(name + QStringLiteral("-show-all-20y/10y"), part(0), tenPart(0), Target::Years(),
              QStringLiteral("显示全部's first frame on 20 years against the same on 10 years, in turns"));
    PrintLine(name + QStringLiteral("-end-20y/10y"), part(1), tenPart(1), Target::Years(),
              QStringLiteral("Ctrl+End after 显示全部 on 20 years against the same on 10 years, in turns"));
    SetRunDirectory(directories[0]);
}

} // namespace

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
        {QStringLiteral("arrears-ledger-open-all"),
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
        std::vector<SideRun> sides;
        for (int years = 0; years < 2; ++years)
            sides.push_back([&, years] {
                SetRunDirectory(directories[years]);
                return std::vector<double>{TimeOpen(list.open).firstFrame};
            });
        const std::vector<std::vector<Timing>> t = InTurns(sides, 7);
        PrintLine(list.name + QStringLiteral("-20y/10y"), t[1][0], t[0][0], Target::Years(),
                  QStringLiteral("first frame on 20 years against the same on 10 years, in turns"));
    }
    SetRunDirectory(tenYears);

    EndYearsLines<VisitQueryWindow>(QStringLiteral("visit-query"), directories,
                                    [](VisitQueryWindow &w) { w.OnShowAllClicked(); });
    EndYearsLines<ArrearsLedgerWindow>(QStringLiteral("arrears-ledger"), directories,
                                       [](ArrearsLedgerWindow &w) { w.OnShowAllClicked(); });
    Session().arrearsLedgerShowAll = ListScope::Filtered;
    EndYearsLines<StockInQueryWindow>(QStringLiteral("stockin-query"), directories,
                                      [](StockInQueryWindow &w) { w.OnShowAllClicked(); });
    Session().stockInQueryShowAll = ListScope::Filtered;
    EndYearsLines<PatientRegistryWindow>(QStringLiteral("registry"), directories,
                                         [](PatientRegistryWindow &w) { w.OnShowAllClicked(); });
}
