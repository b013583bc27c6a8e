/*
 * Condenses repeated timings into median, 95th percentile and maximum, and measures how long an
 * event loop was held up. InTurns interleaves the runs of several sides and hands each figure's
 * kept runs to TimingOfRuns; Alternated is its form for two sides. Failure travels as a negative
 * number, from Elapsed's -1 through a run's figures to a Timing that is not Completed.
 */
#include "sampling.h"

#include <algorithm>
#include <cmath>

Timing TimingOfRuns(std::vector<double> times)
{
    if (times.empty() || *std::min_element(times.begin(), times.end()) < 0)
        return {};
    std::sort(times.begin(), times.end());
    const size_t n = times.size();
    // Nearest rank, counted from 0: 30 runs give ceil(28.5) - 1 = 28, the second slowest, while 9
    // runs give 8, the maximum itself. For an even count the median is the upper middle run.
    const size_t p95 = size_t(std::ceil(0.95 * double(n))) - 1;
    return {times[n / 2], times[std::min(p95, n - 1)], times.back()};
}

std::vector<std::vector<Timing>> InTurns(const std::vector<SideRun> &sides, int runs, int warmUp)
{
    const size_t n = sides.size();
    // For each side, for each of its figures, the kept runs.
    std::vector<std::vector<std::vector<double>>> kept(n);
    std::vector<bool> failed(n, false);
    for (int round = 0; round < warmUp + runs; ++round) {
        for (size_t k = 0; k < n; ++k) {
            // With three sides, round 0 runs 0, 1, 2 and round 1 runs 1, 2, 0.
            const size_t side = (size_t(round) + k) % n;
            if (failed[side])
                continue;
            const std::vector<double> figures = sides[side]();
            if (figures.empty() || *std::min_element(figures.begin(), figures.end()) < 0 ||
                (!kept[side].empty() && figures.size() != kept[side].size())) {
                failed[side] = true;
                continue;
            }
            // Sized in the warm-up already, so that a side failing later still has its number of
            // figures known.
            if (kept[side].empty())
                kept[side].resize(figures.size());
            if (round < warmUp)
                continue;
            for (size_t f = 0; f < figures.size(); ++f)
                kept[side][f].push_back(figures[f]);
        }
    }
    std::vector<std::vector<Timing>> timings(n);
    for (size_t side = 0; side < n; ++side) {
        // A failed side keeps as many (failed) figures as it gave, one at least, so that its lines fail.
        timings[side].resize(std::max<size_t>(1, kept[side].size()));
        if (failed[side])
            continue;
        for (size_t f = 0; f < kept[side].size(); ++f)
            timings[side][f] = TimingOfRuns(kept[side][f]);
    }
    return timings;
}

TwoSides Alternated(const std::function<double()> &ours, const std::function<double()> &bare, int runs, int warmUp)
{
    const std::vector<std::vector<Timing>> t = InTurns(
        {[&] { return std::vector<double>{ours()}; }, [&] { return std::vector<double>{bare()}; }}, runs, warmUp);
    return {t[0][0], t[1][0]};
}

double Elapsed(const std::function<bool()> &work)
{
    QElapsedTimer t;
    t.start();
    const bool done = work();
    return done ? t.nsecsElapsed() / 1e6 : -1.0;
}

StallWatch::StallWatch(int intervalMs, QObject *parent) : QObject(parent)
{
    m_timer.setInterval(intervalMs);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &StallWatch::Tick);
}

void StallWatch::Start()
{
    m_longest = 0;
    m_clock.start();
    m_last = 0;
    m_timer.start();
}

// Missed ticks do not pile up: after ticks at 10 and 20 ms, a loop held until 230 ms gives one
// late tick and a gap of 210 ms.
void StallWatch::Tick()
{
    const qint64 now = m_clock.nsecsElapsed();
    m_longest = std::max(m_longest, now - m_last);
    m_last = now;
}

double StallWatch::Stop()
{
    if (m_timer.isActive()) {
        // Work that held the loop up to the end counts too.
        Tick();
        m_timer.stop();
    }
    return Longest();
}
