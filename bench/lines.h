#pragma once

#include "measure.h"

#include <QString>
#include <QStringList>

#include <functional>

class BareConnection;
class Grid;
class QWidget;
class RawConnection;

// A window opened by `open` (through Window::Load) that shows no long list, from the call to its first frame,
// against the reads it ran on the bare side's connection. The reads are recorded in an untimed first run, so
// both sides read the same rows of the same statements.
void WindowLine(const QString &name, const std::function<void()> &open, BareConnection &bare, const Target &target,
                const QString &note = QString(), int runs = 15);

// An action on the shown `window` that shows no long list, to the frame that shows its result, against its
// reads on the kept bare connection `raw`. `prepare` sets the window up before every run and is not timed.
void ActionLine(const QString &name, QWidget *window, const std::function<void()> &action,
                const std::function<void()> &prepare, RawConnection &raw, const Target &target,
                const QString &note = QString(), int runs = 15);

// A window showing a long list (its grid 高级表格1), two lines:
//   `name`: from the call to its first frame, against the bare engine reading the same first screen (the
//     window's reads up to its first frame, a first page of rows of each at most) and a plain QTableView of
//     the list's size showing those rows, shown and painted;
//   `name-ready`: to the whole list ready (its count and summary shown), against the bare count and sums alone
//     (the reads after the first frame).
void ListWindowLines(const QString &name, const std::function<void()> &open, BareConnection &bare,
                     const QString &note = QString(), int runs = 15);
// The same two lines for an action on the shown `window` that fills its list again.
void ListActionLines(const QString &name, QWidget *window, const std::function<void()> &action,
                     const std::function<void()> &prepare, RawConnection &raw, const QString &note = QString(),
                     int runs = 9);
// Every row of the list of the shown `window` handed to printing, against the bare read of those rows.
// `prepare` shows the list afresh (untimed) before every run.
void PrintAllLine(const QString &name, QWidget *window, const std::function<void()> &prepare, RawConnection &raw,
                  int runs = 5);

// The list grid of a window.
Grid *ListOf(QWidget *window);

QString ConnectionNote(const BareConnection &bare);
