#include "ui/grid.h"

#include <QCache>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>

#include <algorithm>
#include <utility>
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

int PixelsOfPoints(double points)
{
    return qMax(1, qRound(points * ScreenDpi / 72.0));
}

// The text laid out at one size: on one line, or over lines no wider than `width`. Lines are placed from the
// top of the text, at the left.
QList<FittedText::Line> LayLines(const QString &text, const QFont &font, double width, bool wrap)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    QList<FittedText::Line> lines;
    double y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        // The blank a line breaks at is not drawn.
        QString shown = text.mid(line.textStart(), line.textLength());
        while (!shown.isEmpty() && shown.back().isSpace())
            shown.chop(1);
        lines.append({shown, QPointF(0, y + line.ascent()), line.naturalTextWidth(), y, y + line.height()});
        y += line.height();
    }
    layout.endLayout();
    return lines;
}

bool OnOneLine(const QList<FittedText::Line> &lines, double width)
{
    return lines.size() <= 1 && (lines.isEmpty() || lines[0].width <= width);
}

FittedText LayOutCellText(const QString &text, const QFont &font, const QSizeF &size, Qt::Alignment align)
{
    // Line breaks and tabs of a cell show as blanks, as everywhere in the grid.
    QString flat = text;
    for (QChar &c : flat)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    FittedText fitted;
    fitted.font = GridPixelFont(font);
    // Unhinted, a glyph is as wide at every resolution: the lines break alike on the screen and on paper.
    fitted.font.setHintingPreference(QFont::PreferNoHinting);
    const double room = qMax(0.0, size.width() - 2 * CellTextPadding);
    const int cellPixels = fitted.font.pixelSize();
    const int least = qMin(cellPixels, PixelsOfPoints(MinimumFitPoints));
    auto layAt = [&](int pixels, bool wrap) {
        fitted.font.setPixelSize(pixels);
        return LayLines(flat, fitted.font, room, wrap);
    };

    QList<FittedText::Line> lines = layAt(cellPixels, false);
    if (!OnOneLine(lines, room)) {
        // Widths follow the size: start at the size that would just fit and go down until it does.
        int pixels = qMin(cellPixels - 1, int(cellPixels * room / lines[0].width) + 1);
        while (pixels > least && !OnOneLine(lines = layAt(pixels, false), room))
            --pixels;
        if (pixels <= least)
            lines = layAt(least, true);
    }
    if (lines.isEmpty())
        return fitted;

    const double height = lines.last().bottom;
    const bool several = lines.size() > 1;
    if (several)
        fitted.neededHeight = height + 2 * CellTextPadding;
    const double pad = several ? CellTextPadding : 0.0;
    double top = (size.height() - height) / 2;
    if (align & Qt::AlignTop)
        top = pad;
    else if (align & Qt::AlignBottom)
        top = size.height() - pad - height;
    for (FittedText::Line &line : lines) {
        double x = CellTextPadding;
        if (align & Qt::AlignRight)
            x += room - line.width;
        else if (align & Qt::AlignHCenter)
            x += (room - line.width) / 2;
        line.baseline += QPointF(x, top);
        line.top += top;
        line.bottom += top;
    }
    fitted.lines = lines;
    return fitted;
}

// Whether the painter's clip leaves some of the band from top to bottom to be seen.
bool Shows(const QPainter &painter, double top, double bottom)
{
    if (!painter.hasClipping())
        return true;
    const QRectF clip = painter.clipBoundingRect();
    return bottom > clip.top() && top < clip.bottom();
}

// Whether the row is the grid's own, with its cell formats; a long list's rows take none.
bool OwnRow(const Grid &grid, int row)
{
    return row < grid.Model()->rowCount() && (!grid.HasList() || row < grid.FixedRows());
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
    const QColor pen = colour.isValid() ? colour : QColor(Qt::black);
    if (OwnRow(grid, row) && grid.Model()->FitText(row, col)) {
        DrawFittedText(
            painter, rect,
            FitCellText(text, grid.CellFont(row, col), grid.Model()->CellSize(row, col), grid.QtAlignment(row, col)),
            pen);
        return;
    }
    const QFont font = GridPixelFont(grid.CellFont(row, col));
    // A row over several pages: a text clipped away on this page is not written into its text either.
    const double lineHeight = QFontMetricsF(font).height();
    if (!Shows(painter, rect.center().y() - lineHeight / 2, rect.center().y() + lineHeight / 2))
        return;
    painter.setPen(pen);
    painter.setFont(font);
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

// Where a row taller than a page goes on to the next: the lowest point within `limit` below `from` that cuts
// none of its cells' lines of text, or `from` + `limit` where every point does.
double RowBreak(const Grid &grid, const PageLayout &layout, int row, double from, double limit)
{
    const GridModel &model = *grid.Model();
    const double height = model.RowHeight(row);
    const double end = from + limit;
    if (end >= height)
        return height;
    std::vector<std::pair<double, double>> lines;
    for (size_t i = 0; i < layout.columns.size(); ++i) {
        const int c = layout.columns[i];
        const CellRange *merge = model.MergeAt(row, c);
        // A merge is measured once, from its first visible column; one over several rows is drawn from this one.
        if (merge && i > 0 && layout.columns[i - 1] >= merge->left)
            continue;
        const int r = merge ? merge->top : row;
        const int col = merge ? merge->left : c;
        const QString text = grid.CellText(r, col);
        if (text.isEmpty() || IsRuleText(text))
            continue;
        const QFont font = grid.CellFont(r, col);
        if (OwnRow(grid, r) && model.FitText(r, col)) {
            const FittedText fitted = FitCellText(text, font, model.CellSize(r, col), grid.QtAlignment(r, col));
            for (const FittedText::Line &line : fitted.lines)
                lines.emplace_back(line.top, line.bottom);
        } else {
            const double lineHeight = QFontMetricsF(GridPixelFont(font)).height();
            lines.emplace_back((height - lineHeight) / 2, (height + lineHeight) / 2);
        }
    }
    const auto cuts = [&lines](double y) {
        return std::any_of(lines.cbegin(), lines.cend(), [y](const auto &l) { return l.first < y && y < l.second; });
    };
    if (!cuts(end))
        return end;
    double best = from;
    for (const auto &line : lines)
        if (line.first > best && line.first <= end && !cuts(line.first))
            best = line.first;
    return best > from ? best : end;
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

QFont GridPixelFont(const QFont &font)
{
    QFont pixels = font;
    // Point sizes would be taken at the device's resolution: a printer's, then scaled again.
    if (font.pointSizeF() > 0)
        pixels.setPixelSize(PixelsOfPoints(font.pointSizeF()));
    return pixels;
}

FittedText FitCellText(const QString &text, const QFont &font, const QSizeF &size, Qt::Alignment align)
{
    // A cell is laid out again at every paint and on every page a tall row goes over: the last few are kept.
    thread_local QCache<QString, FittedText> laidOut(64);
    const QString key = font.key() + QLatin1Char('|') + QString::number(size.width()) + QLatin1Char('x') +
                        QString::number(size.height()) + QLatin1Char('|') + QString::number(int(align)) +
                        QLatin1Char('|') + text;
    if (const FittedText *known = laidOut.object(key))
        return *known;
    auto *fitted = new FittedText(LayOutCellText(text, font, size, align));
    const FittedText result = *fitted;
    laidOut.insert(key, fitted, 1);
    return result;
}

void DrawFittedText(QPainter &painter, const QRectF &cell, const FittedText &fitted, const QColor &colour)
{
    painter.save();
    painter.setClipRect(cell, Qt::IntersectClip);
    painter.setFont(fitted.font);
    painter.setPen(colour);
    // Only the lines that show: a tall cell on the screen, or a row over several pages, has many that do not.
    for (const FittedText::Line &line : fitted.lines)
        if (Shows(painter, cell.top() + line.top, cell.top() + line.bottom))
            painter.drawText(cell.topLeft() + line.baseline, line.text);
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
    double rowDone = 0; // of row `next`, the height printed on the pages before (a row taller than a page)
    do {
        if (!firstPage && !printer->newPage())
            return false;
        firstPage = false;
        const double y = DrawRows(painter, grid, layout, 0, heading, 0);
        // A row taller than the page (a text that shows whole, on many lines) goes on over the next pages, each
        // taking what it holds of it, broken between lines of text.
        const double room = pageHeight - y;
        if (next < grid.RowCount() && room >= 1 && (rowDone > 0 || model.RowHeight(next) > room)) {
            if (!grid.FetchRows(next, next + 1)) {
                painter.end();
                return false;
            }
            if (next >= grid.RowCount())
                break;
            const double to = RowBreak(grid, layout, next, rowDone, room);
            painter.save();
            painter.setClipRect(QRectF(0, y, layout.x.back(), to - rowDone), Qt::IntersectClip);
            DrawRows(painter, grid, layout, next, next + 1, y - rowDone);
            painter.restore();
            rowDone = to;
            if (rowDone >= model.RowHeight(next)) {
                rowDone = 0;
                ++next;
            }
            continue;
        }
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
