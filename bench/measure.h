#pragma once

#include <QString>

#include <functional>

class QWidget;

// What a line must reach; an unset limit (0) is not checked.
struct Target
{
    double underMs = 0;     // the program's median
    double withinRatio = 0; // the program's median over the bare one
    double underMb = 0;     // the peak memory the operation took

    static Target Window() { return {50, 3, 0}; }
    QString Text() const;
    bool MetBy(double ms, double rawMs, double mb) const;
};

// The median of `sample`'s own figures (ms) over `runs` runs after `warmUp` unreported ones. `prepare`,
// when given, runs before every run and is not timed.
double MedianOf(const std::function<double()> &sample, int runs, int warmUp = 2,
                const std::function<void()> &prepare = {});
// The median time of `work`.
double MedianMs(const std::function<void()> &work, int runs, int warmUp = 2, const std::function<void()> &prepare = {});

// One tab-separated line: name, median ms, bare median ms, ratio, target, met / not met, note. A
// negative median marks an operation that did not complete (no frame painted, no window shown).
void PrintHeader();
void PrintLine(const QString &name, double ms, double rawMs, const Target &target, const QString &note = QString(),
               double mb = 0);

// Runs the event loop until a widget of `window` has painted, after `trigger` (which may paint at once);
// the frame is then flushed. False when nothing was painted within `timeoutMs`.
bool WaitForFrame(QWidget *window, const std::function<void()> &trigger, int timeoutMs = 5000);
// Times an action on a shown window up to the frame that shows its result (ms, negative when none).
double TimeToFrame(QWidget *window, const std::function<void()> &action);
// Times `open`, which opens a window through Window::Load: from the call to the opened window shown and
// its first frame painted (ms, negative when no window was shown). The window is then closed; `closeMs`
// receives the time from its first frame until `open` returned (closing and destroying it).
double TimeOpen(const std::function<void()> &open, double *closeMs = nullptr);
