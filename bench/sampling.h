#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <vector>

// The figures of one side of a line over its runs, in ms; a median below 0 marks a side that did not complete
// (no frame painted, no window shown, a read or a connection that failed).
struct Timing
{
    double median = -1;
    double p95 = -1;
    double max = -1;
    bool Completed() const { return median >= 0; }
};

// The figures of a set of runs (ms); a negative run, or none, fails the whole timing.
Timing TimingOfRuns(std::vector<double> runs);

// One run of one side of a comparison: its figures (ms), one for each line it serves. A negative figure, or
// none, is a run that did not complete.
using SideRun = std::function<std::vector<double>()>;

// Runs the sides in turns, one run of each a round, the side that goes first moving on by one every round, so
// that the machine's load, and what one side leaves in the caches, weigh on every side alike. The first
// `warmUp` rounds are not kept. A side whose run did not complete fails, with every figure of it, and is not
// run again; the others go on. The figures of each side, in the order its runs give them.
std::vector<std::vector<Timing>> InTurns(const std::vector<SideRun> &sides, int runs, int warmUp = 2);

// Two sides of one figure each, in turns: the program's and the bare one.
struct TwoSides
{
    Timing ours;
    Timing bare;
};
TwoSides Alternated(const std::function<double()> &ours, const std::function<double()> &bare, int runs, int warmUp = 2);

// How long `work` took (ms); -1 when it returned false.
double Elapsed(const std::function<bool()> &work);

// The longest time the thread's event loop did not answer while watched: a timer due every `intervalMs`,
// and the largest gap between two of its ticks, counting from Start to the first and from the last to Stop.
// A loop that answers at once shows gaps of about the interval; work that holds the loop for 200 ms, a gap of
// 200 ms or more.
class StallWatch : public QObject
{
public:
    explicit StallWatch(int intervalMs = 10, QObject *parent = nullptr);
    void Start();
    // Stops watching; the longest gap (ms).
    double Stop();
    double Longest() const { return m_longest / 1e6; }
    bool Watching() const { return m_timer.isActive(); }

private:
    void Tick();

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};
