#pragma once

#include <QString>
#include <QStringList>

// The data files a run works on: copies, since the operations change them.
struct BenchFiles
{
    QString work;               // the data of the run's size, with every index of the schema
    QString withoutListIndexes; // the same without the indexes the lists search with (indexcost)
    QString twentyYears;        // twenty years, beside the ten of `work` (years)
};

// The groups of lines, in the order they run.
const QStringList &OperationGroups();
// Every timed operation, one line each; `only`, when not empty, names the groups to run.
void RunOperations(const BenchFiles &files, const QString &benchProgram, const QStringList &only = {});

// The child processes of the cold connection: the program's first connection of a process and its first
// query / the engine opening the file with the password and the same query; each prints its ms.
int ConnectChild(const QString &path, bool bare);
// The child processes of the start-up figure: the program's start-up up to the main window painted, and
// the bare work of opening the file with the password, reading the institution's name and phone and
// painting them in a plain main window. Each prints "frame" at its first frame and ends.
int StartupChild(int argc, char **argv);
int StartupRawChild(int argc, char **argv);

// The lines of the pharmacy's windows.
void TimePharmacy(const QString &path);
// The lines of the list windows: the stock and its alerts, the visit query, the arrears ledger, the stock-in
// query, the patients, the scheme roster.
void TimeStock(const QString &path);
void TimeVisits(const QString &path);
void TimeLedger(const QString &path);
void TimeStockIn(const QString &path);
void TimePatients(const QString &path);
void TimeRoster(const QString &path);
// Each list's first frame on twenty years against the same on ten, and 显示全部 and Ctrl+End of the lists that have
// it, the windows working on the files of the two folders in turns.
void TimeYears(const QString &tenYearsFolder, const QString &twentyYearsFolder);
