#pragma once

#include "measure.h"
#include "raw.h"

#include <QString>
#include <QStringList>

#include <functional>

class Grid;
class QWidget;

// The bare connections of a group of lines, each worked as the program works its own: the connection of a
// window opened for each run (one kept, reused), that of a window shown for the whole line, and that of a
// list's own thread. All have the page cache of the program's connections.
struct BareSide
{
    BareSide(const QString &path, const QString &password);
    BareConnection opened;
    RawConnection shown;
    BareConnection list;
};

// Every line below runs the program's side and the bare one in turns, run by run.

// A window opened by `open` (through Window::Load) that shows no long list, from the call to its first frame,
// against the reads it ran on the bare side's connection. The reads are recorded in an untimed first run, so
// both sides read the same rows of the same statements.
void WindowLine(const QString &name, const std::function<void()> &open, BareSide &bare, const Target &target,
                const QString &note = QString(), int runs = 15);

// An action on the shown `window` that shows no long list, to the frame that shows its result, against its
// reads on the bare side's shown connection. `prepare` sets the window up before every run and is not timed.
void ActionLine(const QString &name, QWidget *window, const std::function<void()> &action,
                const std::function<void()> &prepare, BareSide &bare, const Target &target,
                const QString &note = QString(), int runs = 15);

// A window showing a long list (its grid 高级表格1), two lines:
//   `name`: from the call to its first frame, against the bare engine reading the same first screen (the
//     window's reads on its own thread up to its first frame, a first page of rows of each at most) and a plain
//     QTableView of the list's size showing those rows, shown and painted;
//   `name-ready`: to the list's count and sums shown, against the bare aggregates (the list's count and sums in
//     one statement, on a connection of their own as the list's thread has).
void ListWindowLines(const QString &name, const std::function<void()> &open, BareSide &bare,
                     const QString &note = QString(), int runs = 15);
// The same two lines for an action on the shown `window` that shows its list again.
void ListActionLines(const QString &name, QWidget *window, const std::function<void()> &action,
                     const std::function<void()> &prepare, BareSide &bare, const QString &note = QString(),
                     int runs = 9);
// Every row of the list of the shown `window` handed to printing, against the bare read of those rows.
// `prepare` shows the list afresh (untimed) before every run.
void PrintAllLine(const QString &name, QWidget *window, const std::function<void()> &prepare, BareSide &bare,
                  int runs = 5);

// Ctrl+End in the list `showAll` shows on the shown `window`, to the frame that shows its last rows, against the
// bare read of those rows and a plain QTableView of as many rows jumping to its end; the target compares it
// with the first frame of `showAll` (named `shownBy`), timed in the same runs.
void EndLine(const QString &name, QWidget *window, const std::function<void()> &showAll, BareSide &bare,
             const QString &shownBy = QStringLiteral("显示全部"), int runs = 9);

// The longest times the event loop did not answer in each phase of a list's work, one for each run.
struct Stalls
{
    QStringList phases;
    std::vector<std::vector<double>> runs; // ms, for each phase
    void Add(const QString &phase, double ms);
};

// Scrolls the list of the shown `window` from its top to its end a screen at a time, after `filtered` and then
// `showAll`: the resident memory after it against the memory before `showAll` (a line), and the longest stalls
// of `showAll` and of the scrolling (added to `stalls`).
void ScrollMemoryLine(const QString &name, QWidget *window, const std::function<void()> &filtered,
                      const std::function<void()> &showAll, Stalls *stalls);
// The longest stalls of opening the list `runs` times through `open`, to its count and sums shown.
void OpeningStalls(const std::function<void()> &open, Stalls *stalls, int runs = 3);
// The longest stalls of `action` on the shown `window` (to its list whole), after `prepare`, `runs` times.
void ActionStalls(const QString &phase, QWidget *window, const std::function<void()> &action,
                  const std::function<void()> &prepare, Stalls *stalls, int runs = 3);
// The line of the stalls: the worst of every phase.
void StallLine(const QString &name, const Stalls &stalls);

// The list grid of a window.
Grid *ListOf(QWidget *window);
// Ctrl+End and Ctrl+Home in the list, as the keyboard sends them.
void PressControlEnd(Grid *grid);
void PressControlHome(Grid *grid);
// True when the list's last row is read and its scroll bar at its end.
bool AtListEnd(Grid *grid);
// `showAll` on the shown `window`, to its first frame (ms, negative when none); then, untimed, the list whole
// and the cursor on its first row.
double ShowAllThenHome(QWidget *window, const std::function<void()> &showAll);
// Ctrl+End in the list of the shown `window`, to the frame that shows its last rows (ms, negative when none).
double TimeControlEnd(QWidget *window);

QString ConnectionNote(const BareConnection &bare);
