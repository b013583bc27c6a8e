#pragma once

// A window's list as the tests read and work it.

#include "ui/grid.h"

#include <QStringList>
#include <QTableView>
#include <QTest>

#include <functional>

// Hands every data row's number to `row`, a long list's rows read a page at a time as printing reads them.
// Fails the test when a page cannot be read.
inline void ForEachDataRow(Grid *grid, const std::function<void(int row)> &row)
{
    for (int from = 1; from < grid->RowCount(); from += ListModel::PageRows) {
        if (!grid->FetchRows(from, from + ListModel::PageRows)) {
            QTest::qFail("the list's rows could not be read", __FILE__, __LINE__);
            return;
        }
        for (int r = from; r < qMin(from + ListModel::PageRows, grid->RowCount()); ++r)
            row(r);
    }
}

// The texts of one column of the data rows, top to bottom.
inline QStringList ColumnTexts(Grid *grid, int column)
{
    QStringList texts;
    ForEachDataRow(grid, [&](int row) { texts << grid->CellText(row, column); });
    return texts;
}

// Waits until the list's ids, count and sums are read: its count and summary are shown then.
inline bool ListRead(Grid *grid)
{
    return QTest::qWaitFor([grid] { return grid->ListComplete(); }, 10000);
}

// A double-click on a data row (the grid's row number), as the user does it: a click, then the second press.
inline void DoubleClickRow(Grid *grid, int row)
{
    QTableView *body = grid->BodyView();
    const QPoint at = body->visualRect(body->model()->index(row - grid->FixedRows(), 1)).center();
    QTest::mouseClick(body->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(body->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}
