/*
 * Measures windows, lists and key presses of the program beside a bare replay of the same SQL, and
 * prints the figures as benchmark lines. The usual course is to bring the window to a known state,
 * run the operation once under a StatementRecorder to learn what it reads, then time the program
 * and the bare side in turns and print both. Lists give two lines, one for the first frame and one
 * for the moment the count and sums are there. The bare side also paints a plain QTableView where
 * a list's frame or its jump to the end is timed. The last functions measure memory growth and
 * event-loop stalls instead, gathering the stalls in a Stalls object that StallLine prints.
 */
#include "lines.h"

#include "db/listquery.h"
#include "ui/grid.h"
#include "ui/window.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// QST_BENCH_SHOW_READS=1 lists the statements each line replays on its bare side.
void ShowReads(const QString &name, const QList<RecordedRead> &reads)
{
    if (!qEnvironmentVariableIsSet("QST_BENCH_SHOW_READS"))
        return;
    for (const RecordedRead &read : reads)
        std::fprintf(stderr, "%s%s: %s%s\n", qPrintable(name), read.onGuiThread ? "" : " (list thread)",
                     qPrintable(read.sql.left(400)),
                     read.columns.empty() ? "" : qPrintable(QStringLiteral(" [%1 columns]").arg(read.columns.size())));
}

QString Tail(const QString &note)
{
    return note.isEmpty() ? QString() : QStringLiteral("; ") + note;
}

// The rows of a bare table view: `count` rows, the texts of the last ones (or of the first ones) given.
class RowsModel : public QAbstractTableModel
{
public:
    // Takes as many rows as are given, and as many columns as the longest of them has; shorter
    // rows show empty cells at their end.
    void Reset(QList<QStringList> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        m_count = int(m_rows.size());
        m_columns = ColumnsOf(m_rows);
        endResetModel();
    }
    // As many rows as a long list, the texts of its last rows given.
    void SetCount(int count, int columns)
    {
        beginResetModel();
        m_rows.clear();
        m_count = count;
        m_columns = columns;
        endResetModel();
    }
    // Changes the texts but not the count, so there must be no more rows than SetCount announced.
    // An empty list clears the texts without a signal; the caller must see to the repaint.
    void SetLastRows(QList<QStringList> rows)
    {
        m_rows = std::move(rows);
        if (!m_rows.isEmpty())
            emit dataChanged(index(First(), 0), index(m_count - 1, m_columns - 1));
    }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : m_count; }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_columns;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Rows ahead of the given ones exist but have no text. With 1000 rows and the last three
        // given, First() is 997, so row 998 is m_rows[1] and row 500 answers nothing.
        if (role != Qt::DisplayRole || !index.isValid() || index.row() < First())
            return {};
        return m_rows[index.row() - First()].value(index.column());
    }

private:
    static int ColumnsOf(const QList<QStringList> &rows)
    {
        int columns = 0;
        for (const QStringList &row : rows)
            columns = qMax(columns, int(row.size()));
        return columns;
    }
    int First() const { return m_count - int(m_rows.size()); }

    QList<QStringList> m_rows;
    int m_count = 0;
    int m_columns = 0;
};

// The bare side's frame of a list: a plain QTableView of the list's size showing the rows.
struct BareTable
{
    explicit BareTable(QSize size)
    {
        view.setModel(&model);
        // Without a grid to copy the size from, the caller's QSize is invalid and a fixed size
        // stands in.
        view.resize(size.isValid() ? size : QSize(800, 500));
    }
    // Shows the rows (the view shown first if it is not) and waits for the frame.
    bool Show(QList<QStringList> rows)
    {
        // The rows are replaced inside the awaited action, so the frame waited for is one painted
        // after the change. On a view that is already visible, show() does nothing.
        return WaitForFrame(&view, [&] {
            model.Reset(std::move(rows));
            view.show();
        });
    }
    // Declared before the view so that it is destroyed after it: the view keeps a pointer to its
    // model.
    RowsModel model;
    QTableView view;
};

// A window without a list has nothing more to wait for and counts as ready at once.
bool ListReady(Window *window)
{
    const Grid *grid = ListOf(window);
    return !grid || grid->ListComplete();
}

// Waits for the frame that shows a list whole (its count read); false when it never became whole.
bool WaitForWholeList(QWidget *window, const Grid *grid)
{
    // Returns at once for a list that is already whole, since no further frame need come for it.
    if (!grid || grid->ListComplete())
        return true;
    return WaitForFrameShowing(window, [grid] { return grid->ListComplete(); });
}

// What the ready line compares with: the list's count and sums in one statement, as the engine runs it.
struct Aggregates
{
    QList<RecordedRead> reads; // empty: the list was whole with its first page, nothing more was read
    // Must be called while the list still has the query to be measured, because the statement is
    // built from that query.
    void Take(const Grid *grid)
    {
        reads.clear();
        if (!grid || !grid->HasList())
            return;
        const ListQuery &query = grid->List()->Query();
        // A list that ended within its first page has its count already; only sums would still
        // call for a statement.
        if (query.EndedInFirstPage() && !query.HasSums())
            return;
        reads << RecordedRead{query.TotalsStatement(), {}, false};
    }
};

// The ready line of a list: the runs' figures to the count and sums shown, against the bare aggregates.
void PrintReadyLine(const QString &name, const Timing &ready, const Timing &bareFirst, const Timing &bareTotals,
                    const Aggregates &totals, const QString &failure, const QString &extra, const QString &tail)
{
    // With no statement to compare with, the line is printed without a bare side and with an empty
    // target.
    if (totals.reads.isEmpty()) {
        PrintLine(name + QStringLiteral("-ready"), ready, Timing(), Target(),
                  QStringLiteral("whole with its first page: nothing read after it") + extra + tail);
        return;
    }
    QString together;
    // The bare aggregates leave out the first screen, while the ready time of an action counts
    // from the action itself. The note therefore also gives the ratio to both bare parts together:
    // medians of 4 and 6 ms against a ready time of 15 ms read as 10.0 ms and 1.50x. The test for
    // more than zero guards the division.
    const double whole = bareFirst.median + bareTotals.median;
    if (ready.Completed() && bareFirst.Completed() && bareTotals.Completed() && whole > 0)
        together = QStringLiteral("; against the bare first screen and aggregates together (%1 ms): %2x")
                       .arg(whole, 0, 'f', 1)
                       .arg(ready.median / whole, 0, 'f', 2);
    PrintLine(name + QStringLiteral("-ready"), ready, bareTotals, Target::Whole(),
              QStringLiteral("count and sums shown; bare: the same count and sums in one statement on a connection "
                             "of its own") +
                  extra + together + tail,
              0, failure);
}

// A run's figures, or a failed run.
std::vector<double> Figures(std::initializer_list<double> figures)
{
    return std::vector<double>(figures);
}

} // namespace

// Three separate connections to the same file: opened for replaying the opening of a window, shown
// for actions in a window already open, and list for the count and sums. The last mirrors a list
// that reads its totals apart from its first screen.
BareSide::BareSide(const QString &path, const QString &password)
    : opened(path, password), shown(path, password), list(path, password)
{
}

// Finds the list by its object name, at any depth in the window, and gives null when there is
// none. ShowAllThenHome, TimeControlEnd, PrintAllLine, EndLine and ScrollMemoryLine use the result
// unchecked and so need a window with a list.
Grid *ListOf(QWidget *window)
{
    return window->findChild<Grid *>(QStringLiteral("高级表格1"));
}

void PressControlEnd(Grid *grid)
{
    // sendEvent delivers straight to the view and returns when the key has been handled, so
    // neither keyboard focus nor the event queue plays a part, and the events may live on the
    // stack.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::sendEvent(grid->BodyView(), &press);
    QCoreApplication::sendEvent(grid->BodyView(), &release);
}

void PressControlHome(Grid *grid)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Home, Qt::ControlModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Home, Qt::ControlModifier);
    QCoreApplication::sendEvent(grid->BodyView(), &press);
    QCoreApplication::sendEvent(grid->BodyView(), &release);
}

bool AtListEnd(Grid *grid)
{
    const QScrollBar *bar = grid->BodyView()->verticalScrollBar();
    // The last row counted without the fixed ones: 1001 rows, one of them fixed, give 999.
    const int last = grid->RowCount() - 1 - grid->FixedRows();
    // The scroll bar alone does not prove the end is shown, since it can stand at its maximum
    // before the rows there have been read. A grid without a list is judged by the bar only.
    return bar->value() == bar->maximum() && (!grid->HasList() || grid->List()->AtHand(last));
}

// Returns the time to the first frame only; reading the list whole and going back to the top come
// after it and are not counted. They leave the list ready for a timed Ctrl+End.
double ShowAllThenHome(QWidget *window, const std::function<void()> &showAll)
{
    Grid *grid = ListOf(window);
    const double firstFrame = TimeToFrame(window, showAll);
    WaitForWholeList(window, grid);
    // The result is ignored: a list that already stands at its top may have nothing to repaint.
    WaitForFrame(
        window, [grid] { PressControlHome(grid); }, 1000);
    return firstFrame;
}

// Milliseconds from the key press to the frame with the last rows, or -1 when that frame never
// comes. EndLine brings the list back to its top before each call, so that there is a jump to
// time.
double TimeControlEnd(QWidget *window)
{
    Grid *grid = ListOf(window);
    QElapsedTimer t;
    t.start();
    // The rows are read within the key's handling; the frame that shows them is painted after it.
    PressControlEnd(grid);
    return WaitForFrameShowing(window, [grid] { return AtListEnd(grid); }) ? t.nsecsElapsed() / 1e6 : -1.0;
}

QString ConnectionNote(const BareConnection &bare)
{
    return bare.Kept() ? QStringLiteral("idle connection reused; bare: one kept connection")
                       : QStringLiteral("fresh connection each run on both sides");
}

// Times opening a whole window. The first opening only records the reads and is not part of the
// figures; what it recorded is replayed unchanged in each bare run.
void WindowLine(const QString &name, const std::function<void()> &open, BareSide &bare, const Target &target,
                const QString &note, int runs)
{
    QList<RecordedRead> reads;
    {
        // The recorder lives only in this block, so the timed runs below are not burdened by
        // recording.
        StatementRecorder recorder;
        TimeOpen(open);
        reads = recorder.Take();
    }
    ShowReads(name, reads);
    double closeMs = 0;
    int rows = 0;
    const TwoSides t = Alternated(
        [&] {
            const OpenTimes times = TimeOpen(open);
            closeMs = times.close;
            return times.firstFrame;
        },
        [&] {
            // RunReads gives the number of rows, or a negative number on failure, which makes the
            // bare run a failed one. The count printed is that of the last run, and the same holds
            // for closeMs.
            return Elapsed(
                [&] { return bare.opened.Run([&](RawConnection &c) { return (rows = RunReads(c, reads)) >= 0; }); });
        },
        runs);
    PrintLine(name, t.ours, t.bare, target,
              QStringLiteral("%1 rows read; closing %2 ms; ").arg(rows).arg(closeMs, 0, 'f', 1) +
                  ConnectionNote(bare.opened) + Tail(note),
              0, t.bare.Completed() ? QString() : bare.opened.Error());
}

// Times an action in a window that stays open. prepare undoes what the action did and may be empty
// for an action that can simply be repeated.
void ActionLine(const QString &name, QWidget *window, const std::function<void()> &action,
                const std::function<void()> &prepare, BareSide &bare, const Target &target, const QString &note,
                int runs)
{
    auto settle = [&] {
        if (prepare)
            WaitForFrame(window, prepare, 1000);
    };
    QList<RecordedRead> reads;
    // Settled before the recorder exists, otherwise the reads of prepare would be charged to the
    // bare side.
    settle();
    {
        StatementRecorder recorder;
        TimeToFrame(window, action);
        reads = recorder.Take();
    }
    ShowReads(name, reads);
    int rows = 0;
    const TwoSides t = Alternated(
        [&] {
            // Outside the timing: the clock covers only the action and its frame.
            settle();
            return TimeToFrame(window, action);
        },
        [&] { return Elapsed([&] { return (rows = RunReads(bare.shown, reads)) >= 0; }); }, runs, 1);
    PrintLine(name, t.ours, t.bare, target, QStringLiteral("action to frame; %1 rows read").arg(rows) + Tail(note), 0,
              t.bare.Completed() ? QString() : bare.shown.Error());
}

// Opens the window anew in each run and prints two lines for it, name for the first frame and
// name-ready for the count and sums.
void ListWindowLines(const QString &name, const std::function<void()> &open, BareSide &bare, const QString &note,
                     int runs)
{
    QList<RecordedRead> firstReads, readyReads;
    Aggregates totals;
    QSize size;
    {
        StatementRecorder recorder;
        // The callback runs at the first frame, with the window still open. It splits the
        // recording there, and takes the list's size and aggregate statement while the grid can
        // still be asked.
        TimeOpen(open, ListReady, [&](Window *window) {
            // The list's own thread may have read before the first frame: its reads are not the first screen's.
            firstReads = GuiReads(recorder.Take());
            const Grid *grid = ListOf(window);
            if (grid)
                size = grid->size();
            totals.Take(grid);
        });
        // What was read after the first frame is only listed by ShowReads. The bare side of the
        // ready line runs the single statement in totals instead.
        readyReads = recorder.Take();
    }
    ShowReads(name, firstReads);
    ShowReads(name + QStringLiteral("-ready"), readyReads);

    double closeMs = 0;
    int rows = 0;
    // The sides are known by position: 0 is the program with two figures (first frame, ready), 1
    // the bare first screen, and 2 the bare aggregates, if any. Below, t[side][figure] follows
    // this order, so a new side belongs at the end.
    std::vector<SideRun> sides = {[&] {
                                      const OpenTimes t = TimeOpen(open, ListReady);
                                      closeMs = t.close;
                                      return Figures({t.firstFrame, t.ready});
                                  },
                                  [&] {
                                      return Figures({Elapsed([&] {
                                          return bare.opened.Run([&](RawConnection &c) {
                                              QList<QStringList> shown;
                                              rows = RunReads(c, firstReads, ListQuery::FirstPageRows, &shown);
                                              // A new table view in each run, to match the
                                              // program's side, which also builds its window each
                                              // time.
                                              return rows >= 0 && BareTable(size).Show(std::move(shown));
                                          });
                                      })});
                                  }};
    // Added only when there is a statement to run; t[2] exists under the same condition, which is
    // why each use of it tests totals.reads first.
    if (!totals.reads.isEmpty())
        sides.push_back([&] {
            return Figures({Elapsed(
                [&] { return bare.list.Run([&](RawConnection &c) { return RunReads(c, totals.reads) >= 0; }); })});
        });
    const std::vector<std::vector<Timing>> t = InTurns(sides, runs);
    const Timing bareTotals = totals.reads.isEmpty() ? Timing() : t[2][0];
    PrintLine(name, t[0][0], t[1][0], Target::FirstFrame(),
              QStringLiteral("first frame; bare: the first %1 rows of the same reads (%2) and a plain table view of "
                             "the list's size; closing %3 ms; ")
                      .arg(ListQuery::FirstPageRows)
                      .arg(rows)
                      .arg(closeMs, 0, 'f', 1) +
                  ConnectionNote(bare.opened) + Tail(note),
              0, t[1][0].Completed() ? QString() : bare.opened.Error());
    PrintReadyLine(name, t[0].size() > 1 ? t[0][1] : Timing(), t[1][0], bareTotals, totals,
                   bareTotals.Completed() || totals.reads.isEmpty() ? QString() : bare.list.Error(), QString(),
                   Tail(note));
}

// The counterpart of ListWindowLines for an action in an open window, such as a search: the same
// two lines, but with window and bare table kept across the runs.
void ListActionLines(const QString &name, QWidget *window, const std::function<void()> &action,
                     const std::function<void()> &prepare, BareSide &bare, const QString &note, int runs)
{
    const Grid *grid = ListOf(window);
    auto settle = [&] {
        if (prepare)
            WaitForFrame(window, prepare, 1000);
        // The list must be whole before the next run starts, or reading left over from prepare
        // would run into the timed action or the recording.
        WaitForWholeList(window, grid);
    };
    QList<RecordedRead> firstReads, readyReads;
    Aggregates totals;
    settle();
    {
        StatementRecorder recorder;
        WaitForFrame(window, action);
        // Taken at the first frame and cut down to the reads of the GUI thread, since the list's
        // own thread may already be at work on the rest.
        firstReads = GuiReads(recorder.Take());
        totals.Take(grid);
        WaitForWholeList(window, grid);
        readyReads = recorder.Take();
    }
    ShowReads(name, firstReads);
    ShowReads(name + QStringLiteral("-ready"), readyReads);

    qint64 read = 0;
    int rows = 0;
    // Built and shown once, ahead of the timing: the program's window is open already, so creating
    // a view must not count against the bare side.
    BareTable table(grid ? grid->size() : QSize());
    table.Show({});
    std::vector<SideRun> sides = {[&] {
                                      settle();
                                      const qint64 before = BytesRead();
                                      QElapsedTimer t;
                                      t.start();
                                      // One clock serves both figures, so ready includes the first
                                      // frame: a frame after 12 ms and a whole list 28 ms later
                                      // give 12 and 40. A frame that never came is -1.
                                      const bool painted = WaitForFrame(window, action);
                                      const double frame = painted ? t.nsecsElapsed() / 1e6 : -1;
                                      const bool ready = WaitForWholeList(window, grid);
                                      // Covers the run from the action until the list is whole,
                                      // not just its first frame; the note prints the value of the
                                      // last run.
                                      read = BytesRead() - before;
                                      return Figures({frame, ready ? t.nsecsElapsed() / 1e6 : -1});
                                  },
                                  [&] {
                                      return Figures({Elapsed([&] {
                                          QList<QStringList> shown;
                                          rows = RunReads(bare.shown, firstReads, ListQuery::FirstPageRows, &shown);
                                          return rows >= 0 && table.Show(std::move(shown));
                                      })});
                                  }};
    if (!totals.reads.isEmpty())
        sides.push_back([&] {
            return Figures({Elapsed(
                [&] { return bare.list.Run([&](RawConnection &c) { return RunReads(c, totals.reads) >= 0; }); })});
        });
    const std::vector<std::vector<Timing>> t = InTurns(sides, runs, 1);
    const Timing bareTotals = totals.reads.isEmpty() ? Timing() : t[2][0];
    PrintLine(name, t[0][0], t[1][0], Target::FirstFrame(),
              QStringLiteral("action to frame; bare: the first %1 rows of the same reads (%2) shown in a plain table "
                             "view")
                      .arg(ListQuery::FirstPageRows)
                      .arg(rows) +
                  Tail(note),
              0, t[1][0].Completed() ? QString() : bare.shown.Error());
    PrintReadyLine(name, t[0].size() > 1 ? t[0][1] : Timing(), t[1][0], bareTotals, totals,
                   bareTotals.Completed() || totals.reads.isEmpty() ? QString() : bare.list.Error(),
                   QStringLiteral("; the last run read %1 KB from files").arg(read / 1024), Tail(note));
}

// Times fetching the whole list the way printing does, without painting. prepare is called without
// a test and must be given.
void PrintAllLine(const QString &name, QWidget *window, const std::function<void()> &prepare, BareSide &bare, int runs)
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
        // Begins below the fixed rows and goes on page by page; the first page that cannot be
        // fetched ends the run as a failure.
        for (int row = grid->FixedRows(); row < grid->RowCount(); row += ListModel::PageRows)
            if (!grid->FetchRows(row, row + ListModel::PageRows))
                return false;
        return true;
    };
    // The list is shown and whole before the recording starts, so the bare side replays only what
    // handing over the rows reads in addition.
    settle();
    QList<RecordedRead> reads;
    {
        StatementRecorder recorder;
        readEveryRow();
        reads = recorder.Take();
    }
    ShowReads(name, reads);
    int rows = 0;
    const TwoSides t = Alternated(
        [&] {
            // Shows the list again before each run and outside the clock, so the runs start from
            // the same state instead of from rows the run before had fetched.
            settle();
            return Elapsed(readEveryRow);
        },
        [&] { return Elapsed([&] { return (rows = RunReads(bare.shown, reads)) >= 0; }); }, runs, 1);
    PrintLine(name, t.ours, t.bare, Target::Whole(),
              QStringLiteral("every row handed to printing (%1 rows, %2 after the first page); bare: the same reads; "
                             "painting the pages is print-1000's")
                  .arg(grid->RowCount() - 1)
                  .arg(rows),
              0, t.bare.Completed() ? QString() : bare.shown.Error());
}

// Times Ctrl+End in the full list. Each run also times the first frame of showAll, and that figure
// becomes the reference the target is measured against.
void EndLine(const QString &name, QWidget *window, const std::function<void()> &showAll, BareSide &bare,
             const QString &shownBy, int runs)
{
    Grid *grid = ListOf(window);
    double firstFrame = -1;
    // Leaves its result in firstFrame, which the program's side hands on together with the time of
    // the jump; the two figures of a run thus belong to the same showing of the list.
    auto settle = [&] { firstFrame = ShowAllThenHome(window, showAll); };
    auto end = [&] { return TimeControlEnd(window); };
    settle();
    QList<RecordedRead> reads;
    {
        StatementRecorder recorder;
        end();
        reads = GuiReads(recorder.Take());
    }
    ShowReads(name, reads);

    // The bare side: a plain table view of as many rows, its last rows those the bare reads give.
    RowsModel model;
    QTableView view;
    view.setModel(&model);
    // Sized like the grid's body and not like the whole grid, because the body is what shows the
    // rows.
    view.resize(grid->BodyView()->size());
    // Leaves out the fixed rows, which the plain view does not have as rows.
    const int count = grid->RowCount() - grid->FixedRows();
    model.SetCount(count, grid->ColumnCount());
    WaitForFrame(&view, [&] { view.show(); });
    int rows = 0;
    const std::vector<std::vector<Timing>> t =
        InTurns({[&] {
                     settle();
                     const double ms = end();
                     return Figures({firstFrame, ms});
                 },
                 [&] {
                     // Takes the bare view back to its start: texts cleared, first cell current,
                     // scrolled to the top. Ctrl+End moves from the current cell, so without this
                     // a second run would already be at the end and have nothing to jump to.
                     model.SetLastRows({});
                     view.setCurrentIndex(model.index(0, 0));
                     view.scrollToTop();
                     // Lets the repaint caused by the reset happen now, so that it is not mistaken
                     // for the timed frame.
                     WaitForFrame(
                         &view, [] {}, 100);
                     QElapsedTimer e;
                     e.start();
                     QList<QStringList> shown;
                     rows = RunReads(bare.shown, reads, 0, &shown);
                     if (rows < 0)
                         return Figures({-1});
                     const bool painted = WaitForFrame(&view, [&] {
                         // The rows are in the model before the key is sent, so the frame after
                         // the jump already shows their texts.
                         model.SetLastRows(std::move(shown));
                         QKeyEvent press(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
                         QCoreApplication::sendEvent(&view, &press);
                     });
                     return Figures({painted ? e.nsecsElapsed() / 1e6 : -1});
                 }},
                runs, 1);
    Line line;
    line.name = name;
    line.ours = t[0].size() > 1 ? t[0][1] : Timing();
    line.bare = t[1][0];
    // The reference is the first frame from the same runs, so both sides of that comparison saw
    // the same load on the machine.
    line.reference = t[0][0];
    line.target = Target::End();
    line.target.against = QStringLiteral("the first frame of ") + shownBy;
    line.note = QStringLiteral("Ctrl+End in the list of %1 rows %2 shows, to its last rows painted; bare: the same "
                               "reads (%3 rows) and a plain table view of as many rows jumping to its end")
                    .arg(count)
                    .arg(shownBy)
                    .arg(rows);
    line.failure = t[1][0].Completed() ? QString() : bare.shown.Error();
    PrintLine(line);
}

// phases and runs are parallel lists in the order the phases first appeared. A phase is created
// together with its first figure, so no entry of runs is empty; StallLine takes the largest of
// each and relies on that.
void Stalls::Add(const QString &phase, double ms)
{
    qsizetype at = phases.indexOf(phase);
    if (at < 0) {
        at = phases.size();
        phases << phase;
        runs.emplace_back();
    }
    runs[size_t(at)].push_back(ms);
}

// Measures two things in one pass: how much resident memory grows from a filtered list to the full
// one scrolled through, and the stalls of both steps, which go into stalls for StallLine.
void ScrollMemoryLine(const QString &name, QWidget *window, const std::function<void()> &filtered,
                      const std::function<void()> &showAll, Stalls *stalls)
{
    Grid *grid = ListOf(window);
    QScrollBar *bar = grid->BodyView()->verticalScrollBar();
    WaitForFrame(window, filtered, 1000);
    WaitForWholeList(window, grid);
    WaitUntil([] { return false; }, 200); // what the filtered list left to do
    // The baseline is taken with the filtered list whole and settled, so that its own late work
    // does not count as growth.
    const double before = ResidentMb();

    StallWatch watch;
    watch.Start();
    WaitForFrame(window, showAll);
    WaitForWholeList(window, grid);
    stalls->Add(QStringLiteral("显示全部"), watch.Stop());

    // A page of rows at a time, about two screens, so that every row is read, each step painted.
    watch.Start();
    QElapsedTimer t;
    t.start();
    for (int value = 0; value < bar->maximum(); value += ListModel::PageRows) {
        // Events are handled after each step so that the view paints it; setting the values in one
        // go would let Qt merge the repaints and skip most pages.
        bar->setValue(value);
        QCoreApplication::processEvents();
    }
    // The loop stops short of the maximum: with a maximum of 950 and steps of 100 its last value
    // is 900. This brings the list to its real end and checks that the last rows were read.
    const bool atEnd = WaitForFrame(window, [bar] { bar->setValue(bar->maximum()); }) && AtListEnd(grid);
    const double ms = atEnd ? t.nsecsElapsed() / 1e6 : -1;
    stalls->Add(QStringLiteral("scrolling"), watch.Stop());
    WaitUntil([] { return false; }, 200);
    const double grown = ResidentMb() - before;
    PrintLine(
        name, TimingOfRuns({ms}), Timing(), {.underMb = 30},
        QStringLiteral("resident memory after 显示全部 and scrolling its %1 rows from top to end a page at a time, "
                       "above the size before 显示全部: %2 MB (%3 MB before); the time is the scrolling's")
            .arg(grid->RowCount() - 1)
            .arg(grown, 0, 'f', 1)
            .arg(before, 0, 'f', 1),
        grown);
}

// Measures from before the window is built until its list is whole. The watch stops inside the
// hook, so closing the window is not counted.
void OpeningStalls(const std::function<void()> &open, Stalls *stalls, int runs)
{
    for (int i = 0; i < runs; ++i) {
        StallWatch watch;
        bool seen = false;
        const Window::ModalHook previous = Window::SetModalHook([&](Window *window) {
            // Only the first window reported in a run is measured; any further one passes through
            // untouched.
            if (seen)
                return;
            seen = true;
            WaitForFrame(window, [window] { window->show(); });
            WaitForWholeList(window, ListOf(window));
            stalls->Add(QStringLiteral("opening"), watch.Stop());
        });
        watch.Start();
        open();
        // Puts back the hook that was there before, since this one refers to variables of this run
        // that are about to go.
        Window::SetModalHook(previous);
    }
}

void ActionStalls(const QString &phase, QWidget *window, const std::function<void()> &action,
                  const std::function<void()> &prepare, Stalls *stalls, int runs)
{
    const Grid *grid = ListOf(window);
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            WaitForFrame(window, prepare, 1000);
        // Also without a prepare, the list must be whole first, so that reading still under way
        // does not count as a stall of the action.
        WaitForWholeList(window, grid);
        StallWatch watch;
        watch.Start();
        WaitForFrame(window, action);
        WaitForWholeList(window, grid);
        WaitUntil([] { return false; }, 50); // what is left for after its frame
        stalls->Add(phase, watch.Stop());
    }
}

// Gives the worst stall of each phase in the note and the figures of all phases together as the
// timing. Runs of 12 and 18 ms for opening and 31 ms for scrolling print as opening 18.0 ms (2
// runs), scrolling 31.0 ms (1 runs).
void StallLine(const QString &name, const Stalls &stalls)
{
    std::vector<double> all;
    QStringList parts;
    for (size_t i = 0; i < stalls.runs.size(); ++i) {
        const std::vector<double> &runs = stalls.runs[i];
        all.insert(all.end(), runs.begin(), runs.end());
        parts << QStringLiteral("%1 %2 ms (%3 runs)")
                     .arg(stalls.phases[qsizetype(i)])
                     .arg(*std::max_element(runs.begin(), runs.end()), 0, 'f', 1)
                     .arg(runs.size());
    }
    PrintLine(name, TimingOfRuns(all), Timing(), Target::Answering(),
              QStringLiteral("the longest gap between the ticks of a 10 ms timer on the window's event loop, over "
                             "every run; the worst of each phase: ") +
                  parts.join(QStringLiteral(", ")));
}
