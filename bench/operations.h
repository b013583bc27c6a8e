#pragma once

#include <QString>

// Every timed operation, one line each.
void RunOperations(const QString &path, const QString &benchProgram);

// The child processes of the start-up figure: the program's start-up up to the main window shown, and
// the bare work of opening the file and reading the institution's name and phone.
int StartupChild(int argc, char **argv);
int StartupRawChild(const QString &directory);
void TimePharmacy(const QString &path);
