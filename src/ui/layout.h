#pragma once

#include "ui/controls.h"
#include "ui/listmodel.h"

#include <QList>
#include <QPair>
#include <QRect>
#include <QString>

#include <span>

class Grid;
class QLabel;
class QPushButton;

// One column of a list: its heading and width (0 hides it).
struct GridColumn
{
    const char *heading;
    int width;
};

// Writes the headings into row 0, centred (up to lastCentred where given: the hidden key columns after it
// keep their alignment), and the widths. The column count is only changed when it differs, so rows already
// in the grid stay.
void SetGridColumns(Grid *grid, std::span<const GridColumn> columns, int lastCentred = -1);
// The same from a long list's column table: its headings and widths.
void SetListColumns(Grid *grid, const ListColumns &columns, int lastCentred = -1);

// The one look of a labelled box: the caption right-aligned and centred on the box's line, the box with
// its name and input mode.
QLabel *PlaceCaption(QWidget *parent, const QString &text, const QRect &place);
EditBox *PlaceBox(QWidget *parent, const QString &name, const QRect &place, InputMode mode = InputMode::Normal);
// A label that shows a value, a unit or a heading rather than naming a box: left-aligned, with its name.
TransparentLabel *PlaceLabel(QWidget *parent, const QString &name, const QString &text, const QRect &place);

// The same placed by line, for forms laid out line by line: a caption on a line of boxes that starts at y
// (a PlaceLabel 20 high, two below the line's top so its text sits on the boxes' baseline; the name is
// given where a handler or a test reads it).
TransparentLabel *LineCaption(QWidget *parent, const QString &text, int x, int y, int width,
                              const QString &name = QString());
// A box on a line that starts at y (a PlaceBox).
EditBox *LineBox(QWidget *parent, const QString &name, int x, int y, int width, int height);
// A push button with its objectName.
QPushButton *NamedButton(QWidget *parent, const QString &name, const QString &caption, const QRect &geometry);

// A list that takes the height the window has, the row of controls under it kept at the window's bottom:
// maximised on a 1024x768 screen a large list window is lower than its form (title bar, task bar), and
// the list gives up the difference so the controls stay in view.
class ListHeightFit
{
public:
    // The list as placed on the form (its left margin is kept on the right too), the room under it, the
    // form's height and the controls under it.
    void Anchor(QWidget *list, int bottomMargin, int formHeight, const QList<QWidget *> &bottomRow);
    // From the window's resizeEvent; does nothing before Anchor.
    void Fit(const QWidget *window) const;

private:
    QWidget *m_list = nullptr;
    int m_bottomMargin = 0;
    QList<QPair<QWidget *, int>> m_bottomRow; // each control with its distance from the form's bottom
};
