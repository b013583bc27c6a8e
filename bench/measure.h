#pragma once

#include <QString>

#include <functional>

// Times an operation of the program against the bare SQLite work that yields the same rows, in
// the same run, and prints one tab-separated line: name, median ms, raw median ms, ratio.
struct Measurement
{
    double medianMs = 0;
    double rawMedianMs = 0;
};

// `prepare`, when given, runs before every run and is not timed.
double MedianMs(const std::function<void()> &work, int runs, int warmUp = 2, const std::function<void()> &prepare = {});
Measurement Measure(const QString &name, const std::function<void()> &ours, const std::function<void()> &raw,
                    int runs = 15);
void PrintHeader();
void PrintLine(const QString &name, double ms, double rawMs, const QString &note = QString());
