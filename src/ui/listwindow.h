#pragma once

class Grid;

// The row under a grid's cursor when it is one of its rows (row 0 is the heading); 0 on the heading or where
// there is none.
int CursorDataRow(const Grid *list);
