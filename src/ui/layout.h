#pragma once

#include "ui/controls.h"

#include <QRect>
#include <QString>

#include <span>

class Grid;
class QLabel;

// One column of a list: its heading and width (0 hides it).
struct GridColumn
{
    const char *heading;
    int width;
};

// Writes the headings into row 0, centred, and the widths. The column count is only changed when it
// differs, so rows already in the grid stay.
void SetGridColumns(Grid *grid, std::span<const GridColumn> columns);

// The one look of a labelled box: the caption right-aligned and centred on the box's line, the box with
// its name and input mode.
QLabel *PlaceCaption(QWidget *parent, const QString &text, const QRect &place);
EditBox *PlaceBox(QWidget *parent, const QString &name, const QRect &place, int mode = InputMode::Normal);
// A label that shows a value, a unit or a heading rather than naming a box: left-aligned, with its name.
TransparentLabel *PlaceLabel(QWidget *parent, const QString &name, const QString &text, const QRect &place);
