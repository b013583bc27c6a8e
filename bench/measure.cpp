#include "measure.h"

#include "ui/window.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

QString Target::Text() const
{
    QStringList parts;
    if (underMs > 0)
        parts << (underMs >= 1000 ? QStringLiteral("under %1 s").arg(underMs / 1000)
                                  : QStringLiteral("under %1 ms").arg(underMs));
    if (withinRatio > 0)
        parts << QStringLiteral("within %1x").arg(withinRatio);
    if (underMb > 0)
        parts << QStringLiteral("under %1 MB").arg(underMb);
    return parts.isEmpty() ? QStringLiteral("-") : parts.join(QStringLiteral(", "));
}

bool Target::MetBy(double ms, double rawMs, double mb) const
{
    if (ms < 0)
        return false;
    if (underMs > 0 && ms >= underMs)
        return false;
    if (withinRatio > 0 && (rawMs <= 0 || ms / rawMs > withinRatio))
        return false;
    return underMb <= 0 || mb < underMb;
}

double MedianOf(const std::function<double()> &sample, int runs, int warmUp, const std::function<void()> &prepare)
{
    for (int i = 0; i < warmUp; ++i) {
        if (prepare)
            prepare();
        sample();
    }
    std::vector<double> times;
    times.reserve(runs);
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        times.push_back(sample());
    }
    std::sort(times.begin(), times.end());
    // A run that did not complete (negative) fails the line rather than hide in the median.
    return times.front() < 0 ? times.front() : times[times.size() / 2];
}

double MedianMs(const std::function<void()> &work, int runs, int warmUp, const std::function<void()> &prepare)
{
    return MedianOf(
        [&] {
            QElapsedTimer t;
            t.start();
            work();
            return t.nsecsElapsed() / 1e6;
        },
        runs, warmUp, prepare);
}

void PrintHeader()
{
    std::printf("operation\tmedian_ms\tbare_median_ms\tratio\ttarget\tstatus\tnote\n");
}

void PrintLine(const QString &name, double ms, double rawMs, const Target &target, const QString &note, double mb)
{
    const QString ratio = rawMs > 0 && ms >= 0 ? QString::number(ms / rawMs, 'f', 2) : QStringLiteral("-");
    const char *status = target.MetBy(ms, rawMs, mb) ? "met" : "not met";
    QString fullNote = note;
    if (ms < 0)
        fullNote = QStringLiteral("did not complete; ") + note;
    std::printf("%s\t%.3f\t%.3f\t%s\t%s\t%s\t%s\n", qPrintable(name), ms, rawMs, qPrintable(ratio),
                qPrintable(target.Text()), status, qPrintable(fullNote));
    std::fflush(stdout);
}

namespace {

// Notes the first paint event of any widget of one window; the frame it starts is painted and flushed
// before the event dispatch that carries it returns.
class FrameWatch : public QObject
{
public:
    explicit FrameWatch(QWidget *window) : m_window(window) { QCoreApplication::instance()->installEventFilter(this); }
    ~FrameWatch() override { QCoreApplication::instance()->removeEventFilter(this); }

    bool painted = false;
    QEventLoop *loop = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!painted && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->window() == m_window) {
            painted = true;
            if (loop)
                loop->quit();
        }
        return false;
    }

private:
    QWidget *m_window;
};

} // namespace

bool WaitForFrame(QWidget *window, const std::function<void()> &trigger, int timeoutMs)
{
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

double TimeToFrame(QWidget *window, const std::function<void()> &action)
{
    QElapsedTimer t;
    t.start();
    return WaitForFrame(window, action) ? t.nsecsElapsed() / 1e6 : -1;
}

double TimeOpen(const std::function<void()> &open, double *closeMs)
{
    QElapsedTimer t;
    double shownMs = -1;
    qint64 frameAt = 0;
    bool first = true;
    const Window::ModalHook previous = Window::SetModalHook([&](Window *window) {
        // Only the window `open` opens is timed; one it opens in turn is closed at once.
        if (!first)
            return;
        first = false;
        if (WaitForFrame(window, [window] { window->show(); }))
            shownMs = t.nsecsElapsed() / 1e6;
        frameAt = t.nsecsElapsed();
    });
    t.start();
    open();
    const qint64 end = t.nsecsElapsed();
    Window::SetModalHook(previous);
    if (closeMs)
        *closeMs = frameAt > 0 ? (end - frameAt) / 1e6 : 0;
    return shownMs;
}
