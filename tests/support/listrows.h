#pragma once

// A window's list as the tests read and work it.

#include "ui/grid.h"

#include <QStringList>
#include <QTableView>
#include <QTest>

// The texts of one column of the data rows, top to bottom.
inline QStringList ColumnTexts(const Grid *grid, int column)
{
    QStringList texts;
    for (int r = 1; r < grid->RowCount(); ++r)
        texts << grid->CellText(r, column);
    return texts;
}

// A double-click on a data row (the grid's row number), as the user does it: a click, then the second press.
inline void DoubleClickRow(Grid *grid, int row)
{
    QTableView *body = grid->BodyView();
    const QPoint at = body->visualRect(body->model()->index(row - grid->FixedRows(), 1)).center();
    QTest::mouseClick(body->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(body->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}
