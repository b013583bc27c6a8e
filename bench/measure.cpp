#include "measure.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

double MedianMs(const std::function<void()> &work, int runs, int warmUp, const std::function<void()> &prepare)
{
    for (int i = 0; i < warmUp; ++i) {
        if (prepare)
            prepare();
        work();
    }
    std::vector<double> times;
    times.reserve(runs);
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

Measurement Measure(const QString &name, const std::function<void()> &ours, const std::function<void()> &raw, int runs)
{
    Measurement m;
    m.medianMs = MedianMs(ours, runs);
    m.rawMedianMs = raw ? MedianMs(raw, runs) : 0.0;
    PrintLine(name, m.medianMs, m.rawMedianMs);
    return m;
}

void PrintHeader()
{
    std::printf("operation\tmedian_ms\traw_median_ms\tratio\tnote\n");
}

void PrintLine(const QString &name, double ms, double rawMs, const QString &note)
{
    const QString ratio = rawMs > 0 ? QString::number(ms / rawMs, 'f', 2) : QStringLiteral("-");
    std::printf("%s\t%.3f\t%.3f\t%s\t%s\n", qPrintable(name), ms, rawMs, qPrintable(ratio), qPrintable(note));
    std::fflush(stdout);
}
