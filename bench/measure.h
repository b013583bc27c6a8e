#pragma once

#include <QSize>
#include <QString>

#include <functional>
#include <vector>

class QWidget;
class Window;

// The figures of one side of a line over its runs, in ms; a median below 0 marks a side that did not complete
// (no frame painted, no window shown, a read or a connection that failed).
struct Timing
{
    double median = -1;
    double p95 = -1;
    double max = -1;
    bool Completed() const { return median >= 0; }
};

// What a line must reach; an unset limit (0) is not checked.
struct Target
{
    double underMs = 0;     // the program's median
    double withinRatio = 0; // the program's median over the bare one
    double underMb = 0;     // the peak memory the operation took

    static Target Window() { return {50, 3, 0}; }
    // A long list's first frame against the bare engine reading the same first screen and a plain table view
    // showing it.
    static Target FirstFrame() { return {0, 2, 0}; }
    // The whole list ready (count and summary shown) against the bare count and sums; every row handed to
    // printing against the bare read of those rows.
    static Target Whole() { return {0, 3, 0}; }
    QString Text() const;
};

// The figures of a set of runs (ms); a negative run fails the whole timing.
Timing TimingOfRuns(std::vector<double> runs);
// The figures of `sample`'s own results (ms) over `runs` runs after `warmUp` unreported ones. `prepare`,
// when given, runs before every run and is not timed. A run that did not complete (negative) fails the
// whole timing.
Timing TimingOf(const std::function<double()> &sample, int runs, int warmUp = 2,
                const std::function<void()> &prepare = {});
// The figures of `work`'s time; `work` returns false when it failed.
Timing TimeOf(const std::function<bool()> &work, int runs, int warmUp = 2, const std::function<void()> &prepare = {});

// One tab-separated line: name, median, p95 and max ms, the bare median, ratio, target, met / not met, note.
// A side that did not complete fails the line, with `failure` (or a word on which side) in the note.
void PrintHeader();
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
