#pragma once

class EditBox;
class Grid;
class QString;

// The steps the list windows share about the row under a list's cursor (row 0 is the heading).

// The row under the cursor when it is one of the list's rows; 0 on the heading or where there is none.
int CursorDataRow(const Grid *list);

// Selection follows the cursor: the cell of the cursor's row in that column goes into the box. Where the
// cursor is on no row the box keeps its text and the answer is false.
bool CopyCursorCell(const Grid *list, int column, EditBox *box);
