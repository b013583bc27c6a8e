#include "ui/layout.h"

#include "ui/grid.h"

#include <QLabel>

void SetGridColumns(Grid *grid, std::span<const GridColumn> columns)
{
    const int count = int(columns.size());
    if (grid->ColumnCount() != count)
        grid->SetColumnCount(count);
    for (int c = 0; c < count; ++c) {
        grid->SetCell(0, c, QString::fromUtf8(columns[size_t(c)].heading));
        grid->SetColumnWidth(c, columns[size_t(c)].width);
    }
    grid->SetAlignment(0, 0, 0, count - 1, Align::Centre);
}

QLabel *PlaceCaption(QWidget *parent, const QString &text, const QRect &place)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

EditBox *PlaceBox(QWidget *parent, const QString &name, const QRect &place, int mode)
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
