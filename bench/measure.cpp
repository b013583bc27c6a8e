/*
 * Times window operations by their paint events, reads the process's memory and read counters from
 * /proc, and prints each result as one tab-separated row judged against its target. The waits
 * share an application-wide event filter that notices a paint in the chosen window and ends a
 * local event loop, with a timer as the way out when no frame comes. TimeOpen puts the same waits
 * inside the modal hook of Window, so they run while the opening call is still on the stack.
 * Failures travel as false or negative values.
 */
#include "measure.h"

#include "ui/window.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <cstdio>

// A limit of zero or less is unset and leaves no text. With underMs 300 and withinRatio 2 the
// result is "under 300 ms, within 2x"; underMs 2000 reads "under 2 s".
QString Target::Text() const
{
    QStringList parts;
    if (underMs > 0)
        parts << (underMs >= 1000 ? QStringLiteral("under %1 s").arg(underMs / 1000)
                                  : QStringLiteral("under %1 ms").arg(underMs));
    if (withinRatio > 0)
        parts << QStringLiteral("within %1x").arg(withinRatio) +
                     (against.isEmpty() ? QString() : QStringLiteral(" of ") + against);
    if (underMb > 0)
        parts << QStringLiteral("under %1 MB").arg(underMb);
    if (worstUnderMs > 0)
        parts << QStringLiteral("worst under %1 ms").arg(worstUnderMs);
    return parts.isEmpty() ? QStringLiteral("-") : parts.join(QStringLiteral(", "));
}

void PrintHeader()
{
    std::printf("operation\tmedian_ms\tp95_ms\tmax_ms\tbare_median_ms\tratio\ttarget\tstatus\tnote\n");
}

// The first problem found wins and makes the row "not met" whatever the numbers are; the limits
// are checked only when both needed sides completed.
void PrintLine(const Line &line)
{
    const Target &target = line.target;
    const Timing &ours = line.ours;
    // What the ratio target compares with: the bare side, or the reference.
    const Timing &base = target.against.isEmpty() ? line.bare : line.reference;
    QString problem = line.failure;
    if (problem.isEmpty() && !ours.Completed())
        problem = QStringLiteral("the program's side did not complete");
    if (problem.isEmpty() && target.withinRatio > 0 && !line.bare.Completed() && target.against.isEmpty())
        problem = QStringLiteral("the bare side did not complete");
    // Reached without a problem only when `against` names a reference, since a missing bare side
    // was caught just above.
    if (problem.isEmpty() && target.withinRatio > 0 && !base.Completed())
        problem = target.against + QStringLiteral(" did not complete");
    bool met = problem.isEmpty();
    // The time and memory limits are strict: a median equal to underMs is not met.
    if (met && target.underMs > 0 && ours.median >= target.underMs)
        met = false;
    // The ratio limit is inclusive: 150 ms against a base of 100 ms meets 1.5. A base of zero
    // fails before the division.
    if (met && target.withinRatio > 0 && (base.median <= 0 || ours.median / base.median > target.withinRatio))
        met = false;
    if (met && target.underMb > 0 && line.mb >= target.underMb)
        met = false;
    if (met && target.worstUnderMs > 0 && ours.max >= target.worstUnderMs)
        met = false;
    QString note = line.note;
    if (!target.against.isEmpty() && ours.Completed() && base.Completed() && base.median > 0)
        note = QStringLiteral("%1x %2 (%3 ms)")
                   .arg(ours.median / base.median, 0, 'f', 2)
                   .arg(target.against)
                   .arg(base.median, 0, 'f', 1) +
               (note.isEmpty() ? QString() : QStringLiteral("; ") + note);
    if (!problem.isEmpty())
        note = QStringLiteral("FAILED: ") + problem + (note.isEmpty() ? QString() : QStringLiteral("; ") + note);
    // This column compares with the bare side even when the target is judged against a reference;
    // that other ratio goes into the note.
    const QString ratio = ours.Completed() && line.bare.median > 0
                              ? QString::number(ours.median / line.bare.median, 'f', 2)
                              : QStringLiteral("-");
    // The order of the fields must stay that of PrintHeader.
    std::printf("%s\t%.3f\t%.3f\t%.3f\t%.3f\t%s\t%s\t%s\t%s\n", qPrintable(line.name), ours.median, ours.p95, ours.max,
                line.bare.median, qPrintable(ratio), qPrintable(target.Text()), met ? "met" : "not met",
                qPrintable(note));
    // Keeps finished rows visible when stdout is a pipe or file, even if a later operation
    // crashes.
    std::fflush(stdout);
}

void PrintLine(const QString &name, const Timing &ours, const Timing &bare, const Target &target, const QString &note,
               double mb, const QString &failure)
{
    Line line;
    line.name = name;
    line.ours = ours;
    line.bare = bare;
    line.target = target;
    line.note = note;
    line.mb = mb;
    line.failure = failure;
    PrintLine(line);
}

namespace {

// Notes the first paint event of any widget of one window; the frame it starts is painted and flushed
// before the event dispatch that carries it returns.
class FrameWatch : public QObject
{
public:
    // An empty `shown` accepts any paint of the window.
    explicit FrameWatch(QWidget *window, std::function<bool()> shown = {}) : m_window(window), m_shown(std::move(shown))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~FrameWatch() override { QCoreApplication::instance()->removeEventFilter(this); }

    bool painted = false;
    QEventLoop *loop = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!painted && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->window() == m_window && (!m_shown || m_shown())) {
            // The filter runs before the widget gets the event, so the frame is not drawn yet
            // here; quit() only lets the loop end once this dispatch has returned.
            painted = true;
            if (loop)
                loop->quit();
        }
        // Passes the event on; returning true would swallow the paint.
        return false;
    }

private:
    QWidget *m_window;
    std::function<bool()> m_shown;
};

} // namespace

bool WaitForFrame(QWidget *window, const std::function<void()> &trigger, int timeoutMs)
{
    // Must be installed before the trigger, which may paint synchronously. In that case no loop is
    // started, as nothing would be left to quit it but the timeout.
    FrameWatch watch(window);
    trigger();
    if (!watch.painted) {
        QEventLoop loop;
        watch.loop = &loop;
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return watch.painted;
}

// Needs a paint that arrives after the call: `shown` being true already does not end the wait, so
// callers test it first.
bool WaitForFrameShowing(QWidget *window, const std::function<bool()> &shown, int timeoutMs)
{
    FrameWatch watch(window, shown);
    QEventLoop loop;
    watch.loop = &loop;
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return watch.painted;
}

// The condition is tested before the clock, so one that already holds succeeds even with a zero
// timeout.
bool WaitUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    return true;
}

// The time includes the action itself, and is -1 when no frame came.
double TimeToFrame(QWidget *window, const std::function<void()> &action)
{
    QElapsedTimer t;
    t.start();
    return WaitForFrame(window, action) ? t.nsecsElapsed() / 1e6 : -1;
}

// `open` must reach the modal hook, which shows the window and waits in its place. For a first
// frame at 80 ms, readiness at 200 and a return at 215, close is 15 ms.
OpenTimes TimeOpen(const std::function<void()> &open, const std::function<bool(Window *)> &ready,
                   const std::function<void(Window *)> &atFirstFrame)
{
    QElapsedTimer t;
    OpenTimes times;
    qint64 lastFrameAt = 0;
    bool first = true;
    const Window::ModalHook previous = Window::SetModalHook([&](Window *window) {
        // Only the window `open` opens is timed; one it opens in turn is closed at once.
        if (!first)
            return;
        // Cleared before the wait, whose event loop could open another window and enter the hook
        // again.
        first = false;
        if (!WaitForFrame(window, [window] { window->show(); }))
            return;
        times.firstFrame = t.nsecsElapsed() / 1e6;
        lastFrameAt = t.nsecsElapsed();
        // Runs on the clock: its time counts towards `ready`, or towards `close` when there is no
        // `ready`.
        if (atFirstFrame)
            atFirstFrame(window);
        if (!ready)
            return;
        // The frame that shows what became ready.
        if (!ready(window) && !WaitForFrameShowing(window, [&] { return ready(window); }))
            return;
        times.ready = t.nsecsElapsed() / 1e6;
        lastFrameAt = t.nsecsElapsed();
    });
    t.start();
    open();
    const qint64 end = t.nsecsElapsed();
    Window::SetModalHook(previous);
    times.close = lastFrameAt > 0 ? (end - lastFrameAt) / 1e6 : 0;
    return times;
}

namespace {

// The kernel gives these fields in kB: "204800 kB" becomes 200 MB. A missing file or field gives
// -1.
double StatusMb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

} // namespace

// rchar is a running total for the process and includes reads served from the page cache, so the
// cost of an operation is the difference of two calls.
qint64 BytesRead()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

double ResidentMb()
{
    return StatusMb("VmRSS:");
}

// The peak covers the whole life of the process unless ResetPeakMemory was called before the
// measured work.
double PeakResidentMb()
{
    return StatusMb("VmHWM:");
}

void ResetPeakMemory()
{
    // Writing 5 to clear_refs sets the peak resident size back to the present one.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    // Where the file cannot be opened the old peak silently stays. The buffered byte reaches the
    // kernel when the QFile closes at the end of the function.
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}
