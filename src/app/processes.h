#pragma once

#include <QStringList>

#include <functional>

// The executable file names of the processes running on this machine, one entry per process.
QStringList RunningProcesses();

// Where RunningProcesses takes its list from: /proc by default; tests give a list of their own.
// An empty source restores /proc.
using ProcessListSource = std::function<QStringList()>;
void SetProcessListSource(ProcessListSource source);

// The list read from /proc.
QStringList ProcessesFromProc(const QString &procRoot = QStringLiteral("/proc"));
