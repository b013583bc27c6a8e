/*
 * Turns a grid's cursor position into a data row number.
 */
#include "ui/listwindow.h"

#include "ui/grid.h"

int CursorDataRow(const Grid *list)
{
    const int row = list->CursorRow();
    return row > 0 && list->HasRow(row) ? row : 0;
}
