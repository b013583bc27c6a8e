#pragma once

#include "sampling.h"

#include <QSize>
#include <QString>

#include <functional>
#include <vector>

class QWidget;
class Window;

// What a line must reach; an unset limit (0) is not checked.
struct Target
{
    double underMs = 0;      // the program's median
    double withinRatio = 0;  // the program's median over the bare one, or over the reference (`against`)
    double underMb = 0;      // the memory the operation took
    double worstUnderMs = 0; // the program's worst run
    QString against = {};    // what withinRatio compares with when it is not the bare side: the reference

    static Target Window() { return {.underMs = 50, .withinRatio = 3}; }
    // A long list's first frame against the bare engine reading the same first screen and a plain table view
    // showing it.
    static Target FirstFrame() { return {.withinRatio = 2}; }
    // The count and sums ready against the bare aggregates; every row handed to printing against the bare read
    // of those rows.
    static Target Whole() { return {.withinRatio = 3}; }
    // Reaching a list's end against the first frame of that list.
    static Target End() { return {.withinRatio = 2, .against = QStringLiteral("the first frame")}; }
    // The two sizes of the data against each other.
    static Target Years() { return {.withinRatio = 1.2}; }
    // The event loop held up at most this long.
    static Target Answering() { return {.worstUnderMs = 100}; }
    QString Text() const;
};

// One line of the output.
struct Line
{
    QString name;
    Timing ours;
    Timing bare;
    Target target;
    QString note;
    double mb = 0;    // the memory figure underMb checks
    QString failure;  // why a side failed, when one did
    Timing reference; // what target.against names
};

// One tab-separated line: name, median, p95 and max ms, the bare median, ratio (of the medians), target,
// met / not met, note. A side that did not complete fails the line, with `failure` (or a word on which side) in
// the note.
void PrintHeader();
void PrintLine(const Line &line);
void PrintLine(const QString &name, const Timing &ours, const Timing &bare, const Target &target,
               const QString &note = QString(), double mb = 0, const QString &failure = QString());

// Runs the event loop until a widget of `window` has painted, after `trigger` (which may paint at once);
// the frame is then flushed. False when nothing was painted within `timeoutMs`.
bool WaitForFrame(QWidget *window, const std::function<void()> &trigger, int timeoutMs = 15000);
// Runs the event loop until a widget of `window` paints while `shown` holds: the frame that shows it; false
// when none did within `timeoutMs`.
bool WaitForFrameShowing(QWidget *window, const std::function<bool()> &shown, int timeoutMs = 15000);
// Runs the event loop until `done` holds (checked after each batch of events); false after `timeoutMs`.
bool WaitUntil(const std::function<bool()> &done, int timeoutMs = 15000);
// Times an action on a shown window up to the frame that shows its result (ms, negative when none).
double TimeToFrame(QWidget *window, const std::function<void()> &action);

// A window opened through Window::Load, timed from the call.
struct OpenTimes
{
    double firstFrame = -1; // the window shown and its first frame painted
    double ready = -1;      // `ready` held after that, and the frame that shows it painted
    double close = 0;       // from the last frame until `open` returned (closing and destroying the window)
};
// Times `open`, which opens a window through Window::Load. `atFirstFrame` runs (untimed work only) when the
// first frame is painted; `ready`, when given, is then waited for with the event loop running. A window
// the opened one opens in turn is closed at once.
OpenTimes TimeOpen(const std::function<void()> &open, const std::function<bool(Window *)> &ready = {},
                   const std::function<void(Window *)> &atFirstFrame = {});

// Bytes the process has read through read calls (the database file's pages among them).
qint64 BytesRead();

// Memory of the process, in MB: resident now, and the peak resident size since ResetPeakMemory.
double ResidentMb();
double PeakResidentMb();
void ResetPeakMemory();
