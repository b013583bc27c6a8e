/*
 * Fills a grid's heading row and column widths, creates captions, boxes, labels and buttons at
 * given places, and refits a list to its window's height. Both column functions hand one shared
 * helper callbacks that read their own kind of table. The line-based placers only work out a
 * rectangle and pass it on. Anchor must record the form's positions before Fit can derive new ones
 * from them.
 */
#include "ui/layout.h"

#include "ui/grid.h"

#include <QLabel>
#include <QPushButton>

#include <functional>

namespace {

void SetHeadings(Grid *grid, int count, const std::function<QString(int)> &heading,
                 const std::function<int(int)> &width, int lastCentred)
{
    if (grid->ColumnCount() != count)
        grid->SetColumnCount(count);
    for (int c = 0; c < count; ++c) {
        grid->SetCell(0, c, heading(c));
        grid->SetColumnWidth(c, width(c));
    }
    // A negative lastCentred means the last column: with 5 columns, -1 centres 0 to 4 and 2
    // centres 0 to 2.
    grid->SetAlignment(0, 0, 0, lastCentred < 0 ? count - 1 : lastCentred, Align::Centre);
}

} // namespace

void SetGridColumns(Grid *grid, std::span<const GridColumn> columns, int lastCentred)
{
    // The callbacks may capture by reference because they are called only before SetHeadings
    // returns.
    SetHeadings(
        grid, int(columns.size()), [&](int c) { return QString::fromUtf8(columns[size_t(c)].heading); },
        [&](int c) { return columns[size_t(c)].width; }, lastCentred);
}

void SetListColumns(Grid *grid, const ListColumns &columns, int lastCentred)
{
    SetHeadings(
        grid, int(columns.size()), [&](int c) { return columns[c].heading; }, [&](int c) { return columns[c].width; },
        lastCentred);
}

QLabel *PlaceCaption(QWidget *parent, const QString &text, const QRect &place)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

EditBox *PlaceBox(QWidget *parent, const QString &name, const QRect &place, InputMode mode)
{
    auto *box = new EditBox(name, parent);
    box->setGeometry(place);
    box->SetInputMode(mode);
    return box;
}

TransparentLabel *PlaceLabel(QWidget *parent, const QString &name, const QString &text, const QRect &place)
{
    auto *label = new TransparentLabel(name, text, parent);
    label->setGeometry(place);
    return label;
}

TransparentLabel *LineCaption(QWidget *parent, const QString &text, int x, int y, int width, const QString &name)
{
    return PlaceLabel(parent, name, text, QRect(x, y + 2, width, 20));
}

EditBox *LineBox(QWidget *parent, const QString &name, int x, int y, int width, int height)
{
    return PlaceBox(parent, name, QRect(x, y, width, height));
}

QPushButton *NamedButton(QWidget *parent, const QString &name, const QString &caption, const QRect &geometry)
{
    auto *button = new QPushButton(caption, parent);
    NameControl(button, name);
    button->setGeometry(geometry);
    return button;
}

void ListHeightFit::Anchor(QWidget *list, int bottomMargin, int formHeight, const QList<QWidget *> &bottomRow)
{
    m_list = list;
    m_bottomMargin = bottomMargin;
    m_bottomRow.clear();
    // Positions are read now, so the controls must still stand where formHeight applies: y 560 on
    // a form 600 high stores 40.
    for (QWidget *control : bottomRow)
        m_bottomRow.append({control, formHeight - control->y()});
}

void ListHeightFit::Fit(const QWidget *window) const
{
    if (!m_list)
        return;
    const int left = m_list->x();
    const int top = m_list->y();
    // Left and top stay unchanged, so repeated calls do not drift. With top 50, margin 60 and a
    // window 500 high, the list gets 390.
    m_list->setGeometry(left, top, window->width() - 2 * left, window->height() - top - m_bottomMargin);
    for (const auto &[control, fromBottom] : m_bottomRow)
        control->move(control->x(), window->height() - fromBottom);
}
