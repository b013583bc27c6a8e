#include "ui/grid.h"

#include <QPainter>
#include <QPrinter>

#include <vector>

namespace {

// Widths and heights are screen pixels at 96 per inch; the painter scales them to the printer.
constexpr double ScreenDpi = 96.0;

struct PageLayout
{
    std::vector<int> columns; // visible columns, left to right
    std::vector<double> x;    // left edge of each visible column, one more for the right edge
};

PageLayout VisibleColumns(const Grid &grid)
{
    PageLayout layout;
    double x = 0;
    for (int c = 0; c < grid.ColumnCount(); ++c) {
        const int width = grid.ColumnWidth(c);
        if (width <= 0)
            continue;
        layout.columns.push_back(c);
        layout.x.push_back(x);
        x += width;
    }
    layout.x.push_back(x);
    return layout;
}

QFont PrintFont(const Grid &grid, int row, int col)
{
    QFont font = grid.CellFont(row, col);
    // Point sizes would be taken at the printer's resolution and then scaled again.
    if (font.pointSizeF() > 0)
        font.setPixelSize(qMax(1, qRound(font.pointSizeF() * ScreenDpi / 72.0)));
    return font;
}

void DrawCell(QPainter &painter, const Grid &grid, int row, int col, const QRectF &rect)
{
    painter.setPen(QPen(Qt::black, 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect);
    const QString text = grid.CellText(row, col);
    if (text.isEmpty())
        return;
    const QColor colour = grid.TextColour(row, col);
    if (IsRuleText(text)) {
        DrawRule(painter, rect, grid.CellFont(row, col).bold(), colour.isValid() ? colour : QColor(Qt::black));
        return;
    }
    painter.setPen(colour.isValid() ? colour : QColor(Qt::black));
    painter.setFont(PrintFont(grid, row, col));
    // drawText clips to the cell, as the screen does.
    painter.drawText(rect.adjusted(2, 0, -2, 0), int(grid.QtAlignment(row, col)) | Qt::TextSingleLine, text);
}

// Draws rows [from, to) from the top y; merges are cut to these rows. Returns the bottom.
double DrawRows(QPainter &painter, const Grid &grid, const PageLayout &layout, int from, int to, double y)
{
    const GridModel &model = *grid.Model();
    std::vector<double> top(size_t(to - from + 1));
    top[0] = y;
    for (int r = from; r < to; ++r)
        top[size_t(r - from + 1)] = top[size_t(r - from)] + model.RowHeight(r);

    for (int r = from; r < to; ++r) {
        for (size_t i = 0; i < layout.columns.size(); ++i) {
            const int c = layout.columns[i];
            const CellRange *merge = model.MergeAt(r, c);
            if (!merge) {
                if (model.RowHeight(r) > 0)
                    DrawCell(painter, grid, r, c,
                             QRectF(layout.x[i], top[size_t(r - from)], model.ColumnWidth(c), model.RowHeight(r)));
                continue;
            }
            // A merge is drawn once, from its first row on the page and its first visible column.
            const int firstRow = qMax(merge->top, from);
            const bool firstColumn = i == 0 || layout.columns[i - 1] < merge->left;
            if (r != firstRow || !firstColumn)
                continue;
            size_t last = i;
            while (last + 1 < layout.columns.size() && layout.columns[last + 1] <= merge->right)
                ++last;
            const int lastRow = qMin(merge->bottom, to - 1);
            const QRectF rect(layout.x[i], top[size_t(firstRow - from)], layout.x[last + 1] - layout.x[i],
                              top[size_t(lastRow - from + 1)] - top[size_t(firstRow - from)]);
            if (rect.height() > 0)
                DrawCell(painter, grid, merge->top, merge->left, rect);
        }
    }
    return top.back();
}

} // namespace

bool IsRuleText(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c != QChar(0x2014))
            return false;
    return true;
}

void DrawRule(QPainter &painter, const QRectF &cell, bool bold, const QColor &colour)
{
    // As wide as the text's room in the cell, as thick as the dash's stroke of the grid's font.
    const double thickness = bold ? 2.0 : 1.0;
    const QRectF line(cell.left() + 2, cell.center().y() - thickness / 2, cell.width() - 4, thickness);
    painter.save();
    painter.setClipRect(cell, Qt::IntersectClip);
    painter.fillRect(line, colour);
    painter.restore();
}

bool PaintGrid(Grid &grid, QPrinter *printer)
{
    QPainter painter;
    if (!painter.begin(printer))
        return false;

    const GridModel &model = *grid.Model();
    const PageLayout layout = VisibleColumns(grid);
    const double unit = printer->resolution() / ScreenDpi;
    const QRectF page = printer->pageRect(QPrinter::DevicePixel);
    const double pageWidth = page.width() / unit;
    const double totalWidth = layout.x.back();
    // A grid wider than the paper is scaled down to the paper's width.
    const double scale = totalWidth > pageWidth ? pageWidth / totalWidth : 1.0;
    painter.scale(unit * scale, unit * scale);
    const double pageHeight = page.height() / unit / scale;

    const int heading = qMin(grid.FixedRows(), grid.RowCount());
    int next = heading;
    bool firstPage = true;
    do {
        if (!firstPage && !printer->newPage())
            return false;
        firstPage = false;
        const double y = DrawRows(painter, grid, layout, 0, heading, 0);
        // Pages break between rows; every page takes at least one row, so a very tall row cannot stall it.
        const int from = next;
        double bottom = y;
        while (next < grid.RowCount() && (next == from || bottom + model.RowHeight(next) <= pageHeight)) {
            bottom += model.RowHeight(next);
            ++next;
        }
        // A long list's rows are read for the page they are painted on. A row deleted since its ids were
        // checked is left out there, and the page takes the rows after it.
        if (!grid.FetchRows(from, next)) {
            painter.end();
            return false;
        }
        next = qMin(next, grid.RowCount());
        DrawRows(painter, grid, layout, from, next, y);
    } while (next < grid.RowCount());
    return painter.end();
}
