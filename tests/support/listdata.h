#pragma once

// Long lists on generated data, as the window tests compare them with the statement that defines them.

#include "support/dbfixture.h"

#include <QList>
#include <QStringList>

class Grid;

// Generated rows, written through SQL in one transaction: ties in every list's sort key, names that sort
// one way by pinyin and another by character code, and NULLs.
void GeneratePatients(DatabaseFixture &f, int count);
void GenerateSchemeMembers(DatabaseFixture &f, int count);
void GenerateDrugs(DatabaseFixture &f, int count);
void GenerateStock(DatabaseFixture &f, int count);
// Visits numbered out of row order (one without a number), dated over this year and the last two, with
// money stored as texts of two or three decimals, as reals and as integers, arrears below, at and above zero
// or none, some repaid, and missing sexes.
void GenerateVisits(DatabaseFixture &f, int count);
// Stock-in lines dated over this year and the last, from a few suppliers, amounts of two and three decimals.
void GenerateStockIn(DatabaseFixture &f, int count);

// The rows of a statement, each the texts of the given fields as a record set reads them.
QList<QStringList> StatementRows(Database &db, const QString &sql, const QStringList &fields);
// The data rows of a grid, each the texts of the given columns, a long list's read a page at a time.
QList<QStringList> GridRows(Grid *grid, const QList<int> &columns);
// Scrolls the list to its end and waits for the frame; the text of `column` in the last row shown.
QString LastRowShown(Grid *grid, int column);
