// The figures of the list windows: the stock and its alerts, the visit query and the arrears ledger, the
// scheme roster.
#include "operations.h"

#include "lines.h"
#include "measure.h"
#include "raw.h"

#include "clinic/arrearsledgerwindow.h"
#include "clinic/patientregistrywindow.h"
#include "clinic/receptionwindow.h"
#include "clinic/schemerosterwindow.h"
#include "clinic/visitquerywindow.h"
#include "generate.h"
#include "pharmacy/lowstockwindow.h"
#include "pharmacy/stockinquerywindow.h"
#include "pharmacy/stockwindow.h"
#include "session/session.h"
#include "ui/controls.h"
#include "ui/grid.h"

#include <QPushButton>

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

Grid *List(QWidget *window)
{
    return window->findChild<Grid *>(QStringLiteral("高级表格1"));
}

} // namespace

void TimeQueries(const QString &path)
{
    BareConnection bare(path, DatabasePassword());
    RawConnection raw(path, DatabasePassword());

    // The stock list in its default order, a search in it, the alert list.
    Session().stockSortOrder = 0;
    WindowLine(
        QStringLiteral("stock-list"), [] { Window::Load<StockWindow>(); }, bare, Target::Window(),
        QStringLiteral("default order"), 9);
    {
        StockWindow stock;
        Show(stock);
        EditBox *search = Box(&stock, "编辑框药品名称");
        ActionLine(
            QStringLiteral("stock-search"), &stock,
            [&] {
                search->SetText(QStringLiteral("阿莫"));
                stock.OnSearchClicked();
            },
            [&] {
                search->SetText(QString());
                stock.OnSearchClicked();
            },
            raw, Target::Window(), QStringLiteral("a two-character search over the whole list"), 9);
    }
    WindowLine(
        QStringLiteral("low-stock-open"), [] { Window::Load<LowStockWindow>(); }, bare, Target::Window());

    // The visit query on this year's visits, all of them, a visit selected; the arrears ledger.
    WindowLine(
        QStringLiteral("visit-query-open"), [] { Window::Load<VisitQueryWindow>(); }, bare, Target::Window(),
        QStringLiteral("this year's visits"), 9);
    {
        VisitQueryWindow query;
        Show(query);
        ActionLine(
            QStringLiteral("visit-query-show-all"), &query, [&] { query.OnShowAllClicked(); },
            [&] { query.OnSearchClicked(); }, raw, {2000, 3, 0}, QStringLiteral("显示全部, every visit listed"), 5);
        query.OnSearchClicked();
        Grid *list = List(&query);
        ActionLine(
            QStringLiteral("visit-select"), &query, [&] { list->SetCursor(2, 0); }, [&] { list->SetCursor(1, 0); }, raw,
            Target::Window(), QStringLiteral("the visit and its prescription shown"));
    }
    WindowLine(
        QStringLiteral("arrears-ledger-open"), [] { Window::Load<ArrearsLedgerWindow>(); }, bare, Target::Window(),
        QString(), 9);

    // The stock-in query: its first filtered list, then 显示全部 over every stock-in line.
    Session().stockInQueryShowAll = 0;
    WindowLine(
        QStringLiteral("stockin-query-open"), [] { Window::Load<StockInQueryWindow>(); }, bare, Target::Window(),
        QStringLiteral("the first filtered list"), 9);
    {
        StockInQueryWindow query;
        Show(query);
        ActionLine(
            QStringLiteral("stockin-query-show-all"), &query, [&] { query.OnShowAllClicked(); },
            [&] { query.OnSearchClicked(); }, raw, {0, 3, 0}, QStringLiteral("显示全部, every stock-in line listed"),
            5);
    }

    // The patient registry on every patient; the patient picker the reception opens on namesakes.
    WindowLine(
        QStringLiteral("registry-open"), [] { Window::Load<PatientRegistryWindow>(); }, bare, Target::Window(),
        QString(), 9);
    {
        ReceptionWindow reception;
        Show(reception);
        Box(&reception, "编辑框姓名")->SetText(BenchNamesakeName);
        WindowLine(
            QStringLiteral("picker-search"), [&] { reception.OnFindPatientClicked(); }, bare, Target::Window(),
            QStringLiteral("the reception's 查找患者 on a name of %1 namesakes").arg(BenchNamesakes));
    }

    // The scheme roster and a search in it.
    WindowLine(
        QStringLiteral("roster-open"), [] { Window::Load<SchemeRosterWindow>(); }, bare, Target::Window(), QString(),
        9);
    {
        SchemeRosterWindow roster;
        Show(roster);
        EditBox *search = Box(&roster, "编辑框1");
        ActionLine(
            QStringLiteral("roster-search"), &roster,
            [&] {
                search->SetText(QStringLiteral("王"));
                roster.OnSearchClicked();
            },
            [&] {
                search->SetText(QString());
                roster.OnSearchClicked();
            },
            raw, Target::Window(), QStringLiteral("a one-character search"), 9);
    }
}
