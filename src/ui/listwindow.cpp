#include "ui/listwindow.h"

#include "ui/controls.h"
#include "ui/grid.h"

int CursorDataRow(const Grid *list)
{
    const int row = list->CursorRow();
    return row > 0 && list->HasRow(row) ? row : 0;
}

bool CopyCursorCell(const Grid *list, int column, EditBox *box)
{
    const int row = CursorDataRow(list);
    if (row == 0)
        return false;
    box->SetText(list->CellText(row, column));
    return true;
}
