#include "lines.h"

#include "db/listquery.h"
#include "raw.h"
#include "ui/grid.h"
#include "ui/window.h"

#include <QAbstractTableModel>
#include <QElapsedTimer>
#include <QTableView>

#include <cstdio>
#include <memory>

namespace {

// QST_BENCH_SHOW_READS=1 lists the statements each line replays on its bare side.
void ShowReads(const QString &name, const QList<RecordedRead> &reads)
{
    if (!qEnvironmentVariableIsSet("QST_BENCH_SHOW_READS"))
        return;
    for (const RecordedRead &read : reads)
        std::fprintf(stderr, "%s: %s%s\n", qPrintable(name), qPrintable(read.sql.left(400)),
                     read.columns.empty() ? "" : qPrintable(QStringLiteral(" [%1 columns]").arg(read.columns.size())));
}

// The rows of a bare table view.
class RowsModel : public QAbstractTableModel
{
public:
    void Reset(QList<QStringList> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        m_columns = 0;
        for (const QStringList &row : std::as_const(m_rows))
            m_columns = qMax(m_columns, int(row.size()));
        endResetModel();
    }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_columns;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return m_rows[index.row()].value(index.column());
    }

private:
    QList<QStringList> m_rows;
    int m_columns = 0;
};

// The bare side's frame of a list: a plain QTableView of the list's size showing the rows.
struct BareTable
{
    explicit BareTable(QSize size)
    {
        view.setModel(&model);
        view.resize(size.isValid() ? size : QSize(800, 500));
    }
    // Shows the rows (the view shown first if it is not) and waits for the frame.
    bool Show(QList<QStringList> rows)
    {
        return WaitForFrame(&view, [&] {
            model.Reset(std::move(rows));
            view.show();
        });
    }
    RowsModel model;
    QTableView view;
};

bool ListReady(Window *window)
{
    const Grid *grid = ListOf(window);
    return !grid || grid->ListComplete();
}

// Waits for the frame that shows a list whole (its count read); false when it never became whole.
bool WaitForWholeList(QWidget *window, const Grid *grid)
{
    if (!grid || grid->ListComplete())
        return true;
    return WaitForFrameShowing(window, [grid] { return grid->ListComplete(); });
}

// The ready line's note: its figure against the bare first screen and the totals together, beside the target's
// comparison with the totals alone (a count the engine keeps in its b-tree takes microseconds).
QString AgainstWholeBare(const Timing &ready, const Timing &bareFirst, const Timing &bareTotals)
{
    const double whole = bareFirst.median + bareTotals.median;
    if (!ready.Completed() || !bareFirst.Completed() || !bareTotals.Completed() || whole <= 0)
        return QString();
    return QStringLiteral("; against the bare first screen and totals together (%1 ms): %2x")
        .arg(whole, 0, 'f', 1)
        .arg(ready.median / whole, 0, 'f', 2);
}

// The ready line of a list: the runs' figures to the whole list shown, against the bare count and sums (the reads
// after the first frame) run by `runBare`. `extra` goes into the note.
void PrintReadyLine(const QString &name, const std::vector<double> &whole, const Timing &bareFirst,
                    const QList<RecordedRead> &readyReads,
                    const std::function<bool(const QList<RecordedRead> &)> &runBare,
                    const std::function<QString()> &bareError, int runs, const QString &extra, const QString &tail)
{
    const QList<RecordedRead> &totals = readyReads;
    const QString how = QStringLiteral("count and summary shown; bare: the same count and sums alone") + extra;
    const Timing ready = TimingOfRuns(whole);
    if (totals.isEmpty()) {
        PrintLine(name + QStringLiteral("-ready"), ready, Timing(), Target(),
                  QStringLiteral("whole with its first page: no count read") + extra + tail);
        return;
    }
    ShowReads(name + QStringLiteral("-ready (bare)"), totals);
    const Timing bareTotals = TimeOf([&] { return runBare(totals); }, runs);
    PrintLine(name + QStringLiteral("-ready"), ready, bareTotals, Target::Whole(),
              how + AgainstWholeBare(ready, bareFirst, bareTotals) + tail, 0,
              bareTotals.Completed() ? QString() : bareError());
}

} // namespace

Grid *ListOf(QWidget *window)
{
    return window->findChild<Grid *>(QStringLiteral("高级表格1"));
}

QString ConnectionNote(const BareConnection &bare)
{
    return bare.Kept() ? QStringLiteral("idle connection reused; bare: one kept connection")
                       : QStringLiteral("fresh connection each run on both sides");
}

void WindowLine(const QString &name, const std::function<void()> &open, BareConnection &bare, const Target &target,
                const QString &note, int runs)
{
    QList<RecordedRead> reads;
    {
        StatementRecorder recorder;
        TimeOpen(open);
        reads = recorder.Take();
    }
    ShowReads(name, reads);
    double closeMs = 0;
    const Timing ours = TimingOf(
        [&] {
            const OpenTimes t = TimeOpen(open);
            closeMs = t.close;
            return t.firstFrame;
        },
        runs);
    int rows = 0;
    const Timing raw =
        TimeOf([&] { return bare.Run([&](RawConnection &c) { return (rows = RunReads(c, reads)) >= 0; }); }, runs);
    PrintLine(name, ours, raw, target,
              QStringLiteral("%1 rows read; closing %2 ms; ").arg(rows).arg(closeMs, 0, 'f', 1) + ConnectionNote(bare) +
                  (note.isEmpty() ? QString() : QStringLiteral("; ") + note),
              0, raw.Completed() ? QString() : bare.Error());
}

void ActionLine(const QString &name, QWidget *window, const std::function<void()> &action,
                const std::function<void()> &prepare, RawConnection &raw, const Target &target, const QString &note,
                int runs)
{
    auto settle = [&] {
        if (prepare)
            WaitForFrame(window, prepare, 1000);
    };
    QList<RecordedRead> reads;
    settle();
    {
        StatementRecorder recorder;
        TimeToFrame(window, action);
        reads = recorder.Take();
    }
    ShowReads(name, reads);
    const Timing ours = TimingOf([&] { return TimeToFrame(window, action); }, runs, 1, settle);
    int rows = 0;
    const Timing bare = TimeOf([&] { return (rows = RunReads(raw, reads)) >= 0; }, runs);
    PrintLine(name, ours, bare, target,
              QStringLiteral("action to frame; %1 rows read").arg(rows) +
                  (note.isEmpty() ? QString() : QStringLiteral("; ") + note),
              0, bare.Completed() ? QString() : raw.Error());
}

void ListWindowLines(const QString &name, const std::function<void()> &open, BareConnection &bare, const QString &note,
                     int runs)
{
    QList<RecordedRead> firstReads, readyReads;
    QSize size;
    {
        StatementRecorder recorder;
        TimeOpen(open, ListReady, [&](Window *window) {
            firstReads = recorder.Take();
            if (const Grid *grid = ListOf(window))
                size = grid->size();
        });
        readyReads = recorder.Take();
    }
    ShowReads(name, firstReads);
    ShowReads(name + QStringLiteral("-ready"), readyReads);

    std::vector<double> first, whole;
    double closeMs = 0;
    for (int i = 0; i < runs + 2; ++i) {
        const OpenTimes t = TimeOpen(open, ListReady);
        if (i < 2)
            continue; // warming up
        first.push_back(t.firstFrame);
        whole.push_back(t.ready);
        closeMs = t.close;
    }
    int rows = 0;
    const Timing bareFirst = TimeOf(
        [&] {
            return bare.Run([&](RawConnection &c) {
                QList<QStringList> shown;
                rows = RunReads(c, firstReads, ListQuery::FirstPageRows, &shown);
                return rows >= 0 && BareTable(size).Show(std::move(shown));
            });
        },
        runs);
    const QString tail = (note.isEmpty() ? QString() : QStringLiteral("; ") + note);
    PrintLine(name, TimingOfRuns(first), bareFirst, Target::FirstFrame(),
              QStringLiteral("first frame; bare: the first %1 rows of the same reads (%2) and a plain table view of "
                             "the list's size; closing %3 ms; ")
                      .arg(ListQuery::FirstPageRows)
                      .arg(rows)
                      .arg(closeMs, 0, 'f', 1) +
                  ConnectionNote(bare) + tail,
              0, bareFirst.Completed() ? QString() : bare.Error());

    PrintReadyLine(
        name, whole, bareFirst, readyReads,
        [&](const QList<RecordedRead> &totals) {
            return bare.Run([&](RawConnection &c) { return RunReads(c, totals) >= 0; });
        },
        [&] { return bare.Error(); }, runs, QString(), tail);
}

void ListActionLines(const QString &name, QWidget *window, const std::function<void()> &action,
                     const std::function<void()> &prepare, RawConnection &raw, const QString &note, int runs)
{
    const Grid *grid = ListOf(window);
    auto settle = [&] {
        if (prepare)
            WaitForFrame(window, prepare, 1000);
        WaitForWholeList(window, grid);
    };
    QList<RecordedRead> firstReads, readyReads;
    settle();
    {
        StatementRecorder recorder;
        WaitForFrame(window, action);
        firstReads = recorder.Take();
        WaitForWholeList(window, grid);
        readyReads = recorder.Take();
    }
    ShowReads(name, firstReads);
    ShowReads(name + QStringLiteral("-ready"), readyReads);

    std::vector<double> first, whole;
    qint64 read = 0;
    for (int i = 0; i < runs + 1; ++i) {
        settle();
        const qint64 before = BytesRead();
        QElapsedTimer t;
        t.start();
        const bool painted = WaitForFrame(window, action);
        const double frame = painted ? t.nsecsElapsed() / 1e6 : -1;
        const bool ready = WaitForWholeList(window, grid);
        read = BytesRead() - before;
        if (i == 0)
            continue; // warming up
        first.push_back(frame);
        whole.push_back(ready ? t.nsecsElapsed() / 1e6 : -1);
    }
    int rows = 0;
    BareTable table(grid ? grid->size() : QSize());
    table.Show({});
    const Timing bareFirst = TimeOf(
        [&] {
            QList<QStringList> shown;
            rows = RunReads(raw, firstReads, ListQuery::FirstPageRows, &shown);
            return rows >= 0 && table.Show(std::move(shown));
        },
        runs);
    const QString tail = (note.isEmpty() ? QString() : QStringLiteral("; ") + note);
    PrintLine(name, TimingOfRuns(first), bareFirst, Target::FirstFrame(),
              QStringLiteral("action to frame; bare: the first %1 rows of the same reads (%2) shown in a plain table "
                             "view")
                      .arg(ListQuery::FirstPageRows)
                      .arg(rows) +
                  tail,
              0, bareFirst.Completed() ? QString() : raw.Error());

    PrintReadyLine(
        name, whole, bareFirst, readyReads,
        [&](const QList<RecordedRead> &totals) { return RunReads(raw, totals) >= 0; }, [&] { return raw.Error(); },
        runs, QStringLiteral("; the last run read %1 KB from files").arg(read / 1024), tail);
}

void PrintAllLine(const QString &name, QWidget *window, const std::function<void()> &prepare, RawConnection &raw,
                  int runs)
{
    Grid *grid = ListOf(window);
    auto settle = [&] {
        WaitForFrame(window, prepare, 1000);
        WaitForWholeList(window, grid);
    };
    // Every row as printing reads it: checked, then read a page at a time (painting aside).
    const auto readEveryRow = [grid] {
        if (!grid->List()->ConfirmRows())
            return false;
        for (int row = grid->FixedRows(); row < grid->RowCount(); row += ListModel::PageRows)
            if (!grid->FetchRows(row, row + ListModel::PageRows))
                return false;
        return true;
    };
    settle();
    QList<RecordedRead> reads;
    {
        StatementRecorder recorder;
        readEveryRow();
        reads = recorder.Take();
    }
    ShowReads(name, reads);
    const Timing ours = TimeOf(readEveryRow, runs, 1, settle);
    int rows = 0;
    const Timing bare = TimeOf([&] { return (rows = RunReads(raw, reads)) >= 0; }, runs);
    PrintLine(name, ours, bare, Target::Whole(),
              QStringLiteral("every row handed to printing (%1 rows, %2 after the first page); bare: the same reads; "
                             "painting the pages is print-1000's")
                  .arg(grid->RowCount() - 1)
                  .arg(rows),
              0, bare.Completed() ? QString() : raw.Error());
}
