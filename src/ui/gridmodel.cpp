/*
 * Keeps a table of texts and formats and serves it to Qt views. Writes go into one
 * separator-joined string per row, while fonts, colours and alignments go into per-kind lists of
 * ranges that are searched from newest to oldest when data() asks. Changes to the number or
 * position of rows and columns run inside a model reset, and text and format changes are gathered
 * into one delayed dataChanged. SetCell remembers the last row it wrote and its cell count, so
 * other code that rewrites or moves rows must drop that memory. GridSection forwards one slice of
 * the rows, shifted by its first row, and repeats the grid's signals.
 */
#include "ui/gridmodel.h"

#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

const QChar CellSeparator(0x1F);

// Start of cell `col` in a row string, or -1 when the row holds fewer cells.
qsizetype CellStart(const QString &row, int col)
{
    // With a, b and c joined by separators, column 2 steps from 0 to 2 to 4. Column 0 gives 0 even
    // for an empty row, and a row ending in a separator gives its own length: an empty cell that
    // exists, unlike -1.
    qsizetype pos = 0;
    for (int i = 0; i < col; ++i) {
        pos = row.indexOf(CellSeparator, pos);
        if (pos < 0)
            return -1;
        ++pos;
    }
    return pos;
}

void MoveDown(CellRange &r, int count)
{
    r.top += count;
    r.bottom += count;
}

} // namespace

Qt::Alignment QtAlignmentOf(Align align)
{
    // Default and Left share the last branch.
    switch (align) {
    case Align::Centre:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case Align::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

GridModel::GridModel(QObject *parent) : QAbstractTableModel(parent) {}

GridModel::~GridModel() = default;

int GridModel::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so a valid parent has none; views that ask about a cell's
    // children rely on this.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row();
    const int col = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return CellText(row, col);
    case Qt::TextAlignmentRole:
        // Sent as a plain int, which Qt's views read back as alignment flags.
        return int(QtAlignment(row, col));
    case Qt::FontRole: {
        int v;
        // A font is handed out only where a size or bold range covers the cell; elsewhere the
        // empty answer leaves the view's own font in force.
        if (FindFormat(FontSizeFormat, row, col, v) || FindFormat(BoldFormat, row, col, v))
            return CellFont(row, col);
        return {};
    }
    case Qt::ForegroundRole: {
        const QColor c = TextColour(row, col);
        return c.isValid() ? QVariant(c) : QVariant();
    }
    case FitTextRole:
        // The size doubles as the flag: a view that gets none draws the text in the usual way.
        return FitText(row, col) ? QVariant(CellSize(row, col)) : QVariant();
    default:
        return {};
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void GridModel::SetRowCount(int rows)
{
    // A negative count empties the grid.
    rows = qMax(0, rows);
    if (rows == int(m_rows.size()))
        return;
    beginResetModel();
    m_rows.resize(size_t(rows));
    m_rows.shrink_to_fit();
    if (m_lastWrittenRow >= rows)
        m_lastWrittenRow = -1;
    // Must follow the resize, because clipping measures against the new row count.
    ClipAllToSize();
    endResetModel();
}

void GridModel::SetColumnCount(int columns)
{
    columns = qMax(0, columns);
    if (columns == m_columns)
        return;
    beginResetModel();
    if (columns < m_columns) {
        // Cut the texts of dropped columns, so that they do not come back when the grid widens again.
        m_lastWrittenRow = -1;
        for (QString &row : m_rows) {
            // With columns = 2 and cells a, b, c the cut is 4, and truncating to 3 also removes
            // the separator before c. A cut of 0 arises only for zero columns, where no separator
            // precedes the cell; -1 means the row is short enough already.
            const qsizetype cut = CellStart(row, columns);
            if (cut > 0)
                row.truncate(cut - 1);
            else if (cut == 0)
                row.clear();
        }
    }
    m_columns = columns;
    // Kept columns keep their widths; only added ones get the default.
    m_columnWidths.resize(size_t(columns), DefaultColumnWidth);
    ClipAllToSize();
    endResetModel();
    emit layoutAltered();
}

void GridModel::SetFixedRows(int rows)
{
    rows = qMax(0, rows);
    if (rows == m_fixedRows)
        return;
    beginResetModel();
    // The number may exceed the row count; GridSection takes the smaller of the two. A reset is
    // needed because rows pass from one section to the other.
    m_fixedRows = rows;
    endResetModel();
    emit layoutAltered();
}

QString GridModel::CellText(int row, int col) const
{
    if (row < 0 || col < 0 || col >= m_columns || row >= int(m_rows.size()))
        return {};
    const QString &s = m_rows[size_t(row)];
    // A row holds only the cells up to the last one written, so a missing cell reads as empty
    // rather than as an error.
    const qsizetype start = CellStart(s, col);
    if (start < 0)
        return {};
    const qsizetype end = s.indexOf(CellSeparator, start);
    // The last cell has no separator after it; a length of -1 takes the rest of the string.
    return s.mid(start, end < 0 ? -1 : end - start);
}

void GridModel::SetCell(int row, int col, const QString &text)
{
    if (row < 0 || col < 0 || col >= m_columns || !HasRow(row))
        return;
    if (row != m_lastWrittenRow) {
        // A fill writes row after row: give back the slack of the row just finished, unless it is small, and
        // give the next row the room the last one took, so that its appends rarely reallocate.
        if (m_lastWrittenRow >= 0) {
            QString &done = m_rows[size_t(m_lastWrittenRow)];
            m_typicalRowLength = done.size();
            // A finished row of 80 characters may keep a capacity of up to 80 + 10 + 8 = 98 before
            // it is squeezed, so small slack does not cost a reallocation.
            if (done.capacity() > done.size() + done.size() / 8 + 8)
                done.squeeze();
        }
        // From here m_lastRowCells describes this row's string. Whatever changes that string's
        // cells outside this method has to set m_lastWrittenRow to -1, or the next append would
        // put its text in the wrong column.
        m_lastWrittenRow = row;
        QString &s = m_rows[size_t(row)];
        // An empty string counts as no cells, though a lone empty cell looks the same; the
        // separator count below depends on this.
        m_lastRowCells = s.isEmpty() ? 0 : int(s.count(CellSeparator)) + 1;
        // After a row of 80 characters an empty one gets room for 80 + 5 + 4 = 89.
        if (s.isEmpty() && m_typicalRowLength > 0)
            s.reserve(m_typicalRowLength + m_typicalRowLength / 16 + 4);
    }
    QString &s = m_rows[size_t(row)];
    const bool clean = !text.contains(CellSeparator);

    // Cells written in order: one append each, no rescan of the row.
    if (col >= m_lastRowCells) {
        // An absent cell already reads as empty, so nothing is stored and the count stays as it
        // was.
        if (text.isEmpty())
            return;
        // Skipped columns become empty cells. Writing column 4 after two cells needs 4 - 2 + 1 = 3
        // separators; in an empty row it needs 4, as no earlier cell has to be closed off.
        for (int n = m_lastRowCells == 0 ? col : col - m_lastRowCells + 1; n > 0; --n)
            s.append(CellSeparator);
        if (clean)
            s.append(text);
        else
            s.append(QString(text).replace(CellSeparator, QLatin1Char(' ')));
        m_lastRowCells = col + 1;
        NoteCellsChanged();
        return;
    }

    // Cannot be -1 here, since col is below the number of cells in the string.
    const qsizetype start = CellStart(s, col);
    const qsizetype end = s.indexOf(CellSeparator, start);
    const qsizetype length = (end < 0 ? s.size() : end) - start;
    // The same text again (a window showing the same record anew) changes nothing on the screen: no repaint.
    if (clean && QStringView(s).mid(start, length) == text)
        return;
    if (clean)
        s.replace(start, length, text);
    else
        s.replace(start, length, QString(text).replace(CellSeparator, QLatin1Char(' ')));
    if (m_lastRowCells == 0)
        m_lastRowCells = 1;
    NoteCellsChanged();
}

void GridModel::SetRow(int row, const QStringList &cells)
{
    if (row < 0 || !HasRow(row))
        return;
    // The row is replaced as a whole: columns past the end of a short list become empty, keeping
    // nothing of their old text.
    const int count = qMin(int(cells.size()), m_columns);
    // One separator between neighbours plus the texts. Swapping a separator inside a text for a
    // space keeps its length, so the reserved room is exact.
    qsizetype length = count > 0 ? count - 1 : 0;
    for (int c = 0; c < count; ++c)
        length += cells[c].size();
    QString s;
    s.reserve(length);
    for (int c = 0; c < count; ++c) {
        if (c > 0)
            s.append(CellSeparator);
        if (cells[c].contains(CellSeparator))
            s.append(QString(cells[c]).replace(CellSeparator, QLatin1Char(' ')));
        else
            s.append(cells[c]);
    }
    m_rows[size_t(row)] = std::move(s);
    // The remembered cell count belonged to the old string; forgetting the row makes SetCell count
    // again.
    if (row == m_lastWrittenRow)
        m_lastWrittenRow = -1;
    NoteCellsChanged();
}

void GridModel::NoteCellsChanged()
{
    // One repaint for a whole fill, not one signal per cell.
    if (m_changeQueued)
        return;
    m_changeQueued = true;
    // Runs once control is back in the event loop, and not at all if the model is destroyed first,
    // as it is the timer's context object.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the signal, so that a change made by a receiver queues a further repaint.
        m_changeQueued = false;
        if (rowCount() > 0 && m_columns > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, m_columns - 1));
    });
}

void GridModel::InsertRows(int at, int count)
{
    // Inserting at the row count itself is allowed and appends.
    if (count <= 0 || at < 0 || at > int(m_rows.size()))
        return;
    beginResetModel();
    m_rows.insert(m_rows.begin() + at, size_t(count), QString());
    m_lastWrittenRow = -1;
    // Inserted rows carry no format: split the ranges that run across the new rows.
    for (auto &list : m_formats) {
        // Pieces are added in the old order, because a later range wins over an earlier one.
        std::vector<FormatSpan> shifted;
        shifted.reserve(list.size());
        for (FormatSpan span : list) {
            CellRange &r = span.range;
            if (r.bottom < at) {
                shifted.push_back(span);
            } else if (r.top >= at) {
                MoveDown(r, count);
                shifted.push_back(span);
            } else {
                // Inserting 3 rows at 4 into a range over rows 2 to 5 leaves 2 to 3 and 7 to 8.
                // The copy is taken before the upper part is cut, as it still needs the old
                // bottom.
                FormatSpan below = span;
                r.bottom = at - 1;
                shifted.push_back(span);
                below.range.top = at + count;
                below.range.bottom += count;
                shifted.push_back(below);
            }
        }
        list.swap(shifted);
    }
    // Unlike a format, a merge is not split: rows 2 to 5 with 3 rows inserted at 4 become 2 to 8.
    // One that starts at the insertion point moves down whole.
    for (CellRange &m : m_merges) {
        if (m.top >= at)
            MoveDown(m, count);
        else if (m.bottom >= at)
            m.bottom += count;
    }
    // Built anew because the keys of a map cannot be changed in place.
    std::map<int, int> heights;
    for (const auto &[row, h] : m_rowHeights)
        heights[row >= at ? row + count : row] = h;
    m_rowHeights.swap(heights);
    endResetModel();
    emit layoutAltered();
}

void GridModel::DeleteRow(int row)
{
    if (row < 0 || row >= int(m_rows.size()))
        return;
    beginResetModel();
    m_rows.erase(m_rows.begin() + row);
    m_lastWrittenRow = -1;
    // Returns true when nothing is left of the range. Deleting row 3 turns rows 2 to 5 into 2 to 4
    // and rows 6 to 7 into 5 to 6, while a range over row 3 alone ends up with its bottom above
    // its top.
    auto shrink = [row](CellRange &r) {
        if (r.top > row) {
            --r.top;
            --r.bottom;
        } else if (r.bottom >= row) {
            --r.bottom;
        }
        return r.bottom < r.top;
    };
    for (auto &list : m_formats)
        list.erase(std::remove_if(list.begin(), list.end(), [&](FormatSpan &s) { return shrink(s.range); }),
                   list.end());
    QList<CellRange> merges;
    for (CellRange m : std::as_const(m_merges)) {
        // A merge worn down to a single cell is no longer a merge and goes too.
        if (!shrink(m) && !(m.top == m.bottom && m.left == m.right))
            merges.append(m);
    }
    m_merges.swap(merges);
    std::map<int, int> heights;
    for (const auto &[r, h] : m_rowHeights) {
        if (r != row)
            heights[r > row ? r - 1 : r] = h;
    }
    m_rowHeights.swap(heights);
    endResetModel();
    emit layoutAltered();
}

bool GridModel::Clip(CellRange &r) const
{
    // Corners may come in either order: rows 8 to 3 in a grid of 6 rows become 3 to 5. The swap
    // has to precede the limits, which assume top above bottom.
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    if (r.left > r.right)
        std::swap(r.left, r.right);
    r.top = qMax(0, r.top);
    r.left = qMax(0, r.left);
    r.bottom = qMin(rowCount() - 1, r.bottom);
    r.right = qMin(m_columns - 1, r.right);
    // False when no cell remains, as for any range in an empty grid; the range must not be stored
    // then.
    return r.top <= r.bottom && r.left <= r.right;
}

void GridModel::ClipAllToSize()
{
    for (auto &list : m_formats)
        list.erase(std::remove_if(list.begin(), list.end(), [this](FormatSpan &s) { return !Clip(s.range); }),
                   list.end());
    QList<CellRange> merges;
    for (CellRange m : std::as_const(m_merges)) {
        if (Clip(m) && !(m.top == m.bottom && m.left == m.right))
            merges.append(m);
    }
    m_merges.swap(merges);
    // The map is sorted by row, so the heights from the first dropped row onwards form its tail.
    m_rowHeights.erase(m_rowHeights.lower_bound(rowCount()), m_rowHeights.end());
}

void GridModel::AddFormat(FormatKind kind, CellRange range, int value)
{
    if (!Clip(range))
        return;
    auto &list = m_formats[kind];
    // The same format over the same cells again, on top already: nothing changes.
    if (!list.empty() && list.back().value == value && list.back().range == range)
        return;
    // Ranges this one covers no longer show: drop them, so that formatting a list again at every fill
    // does not pile up.
    list.erase(std::remove_if(list.begin(), list.end(), [&](const FormatSpan &s) { return range.Covers(s.range); }),
               list.end());
    // A row-by-row loop over one column range grows the last range instead of adding one per row.
    if (!list.empty()) {
        FormatSpan &last = list.back();
        // Bold on row 3 after rows 0 to 2 passes, as 3 <= 2 + 1, and gives one range 0 to 3. With
        // equal columns and no gap, the joined range holds no cell outside the two. Only the
        // newest range may grow, since growing an older one could leave the new format hidden
        // under a later range.
        if (last.value == value && last.range.left == range.left && last.range.right == range.right &&
            range.top <= last.range.bottom + 1 && range.bottom >= last.range.top - 1) {
            last.range.top = qMin(last.range.top, range.top);
            last.range.bottom = qMax(last.range.bottom, range.bottom);
            NoteCellsChanged();
            return;
        }
    }
    list.push_back({range, value});
    NoteCellsChanged();
}

bool GridModel::FindFormat(FormatKind kind, int row, int col, int &value) const
{
    const auto &list = m_formats[kind];
    // Newest first, so the first hit is the format in force. The caller's value is left alone when
    // there is none.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (it->range.Contains(row, col)) {
            value = it->value;
            return true;
        }
    }
    return false;
}

void GridModel::SetFontSize(CellRange range, int points)
{
    // Size 0 is stored like any other and hides earlier ranges: 14 over the whole grid, then 0
    // over column 2, returns that column to the base font.
    AddFormat(FontSizeFormat, range, qMax(0, points));
}

void GridModel::SetBold(CellRange range, bool bold)
{
    AddFormat(BoldFormat, range, bold ? 1 : 0);
}

void GridModel::SetTextColour(CellRange range, const QColor &colour)
{
    // The alpha byte is dropped, and the colour is read back as opaque. Black is stored as 0 yet
    // differs from no colour, because FindFormat reports separately whether a range was found.
    AddFormat(ColourFormat, range, int(colour.rgb() & 0xFFFFFF));
}

void GridModel::SetAlignment(CellRange range, Align align)
{
    AddFormat(AlignFormat, range, int(align));
}

void GridModel::SetFitText(CellRange range, bool fit)
{
    AddFormat(FitFormat, range, fit ? 1 : 0);
}

int GridModel::FormatRanges() const
{
    int n = 0;
    for (const auto &list : m_formats)
        n += int(list.size());
    return n;
}

int GridModel::FontSize(int row, int col) const
{
    int v = 0;
    return FindFormat(FontSizeFormat, row, col, v) ? v : 0;
}

bool GridModel::Bold(int row, int col) const
{
    int v = 0;
    return FindFormat(BoldFormat, row, col, v) && v != 0;
}

QColor GridModel::TextColour(int row, int col) const
{
    int v = 0;
    return FindFormat(ColourFormat, row, col, v) ? QColor(QRgb(v)) : QColor();
}

Align GridModel::Alignment(int row, int col) const
{
    int v = 0;
    return FindFormat(AlignFormat, row, col, v) ? Align(v) : Align::Default;
}

Qt::Alignment GridModel::QtAlignment(int row, int col) const
{
    return QtAlignmentOf(Alignment(row, col));
}

QFont GridModel::CellFont(int row, int col) const
{
    QFont f = m_baseFont;
    if (const int size = FontSize(row, col); size > 0)
        f.setPointSize(size);
    if (Bold(row, col))
        f.setBold(true);
    return f;
}

bool GridModel::FitText(int row, int col) const
{
    int v = 0;
    return FindFormat(FitFormat, row, col, v) && v != 0;
}

QSizeF GridModel::CellSize(int row, int col) const
{
    const CellRange *merge = MergeAt(row, col);
    // A cell outside merges is treated as a block of one, so the same sums serve both cases.
    const CellRange cell = merge ? *merge : CellRange{row, col, row, col};
    double width = 0;
    for (int c = cell.left; c <= cell.right; ++c)
        width += ColumnWidth(c);
    double height = 0;
    for (int r = cell.top; r <= cell.bottom; ++r)
        height += RowHeight(r);
    return {width, height};
}

void GridModel::FitRowsToText()
{
    for (int row = 0; row < rowCount(); ++row) {
        for (int col = 0; col < m_columns; ++col) {
            const CellRange *merge = MergeAt(row, col);
            // A merge is measured once, from its first cell.
            if (merge && (merge->top != row || merge->left != col))
                continue;
            const QString text = CellText(row, col);
            if (text.isEmpty() || IsRuleText(text) || !FitText(row, col))
                continue;
            // Read afresh for each cell, so a row already raised for an earlier column counts at
            // its new height and grows only by what is still lacking. Rows are never lowered here.
            const QSizeF size = CellSize(row, col);
            const double needed = FitCellText(text, CellFont(row, col), size, QtAlignment(row, col)).neededHeight;
            if (needed > size.height()) {
                // A merge over several rows grows by its last row.
                const int last = merge ? merge->bottom : row;
                // Rounded up so that the last line is not cut: 40.5 needed in a height of 24 adds
                // 17 and gives 41.
                SetRowHeight(last, RowHeight(last) + int(std::ceil(needed - size.height())));
            }
        }
    }
}

void GridModel::SetBaseFont(const QFont &font)
{
    m_baseFont = font;
}

void GridModel::SetRowHeight(int row, int px)
{
    if (row < 0 || !HasRow(row))
        return;
    // Only heights that were set are kept; RowHeight gives the default for the rest.
    m_rowHeights[row] = qMax(0, px);
    emit rowHeightChanged(row);
}

int GridModel::RowHeight(int row) const
{
    const auto it = m_rowHeights.find(row);
    return it == m_rowHeights.end() ? DefaultRowHeight : it->second;
}

void GridModel::SetColumnWidth(int col, int px)
{
    if (col < 0 || col >= m_columns)
        return;
    m_columnWidths[size_t(col)] = qMax(0, px);
    emit columnWidthChanged(col);
}

int GridModel::ColumnWidth(int col) const
{
    // A column outside the grid has width 0, so it adds nothing to a sum.
    return col >= 0 && col < m_columns ? m_columnWidths[size_t(col)] : 0;
}

void GridModel::Merge(CellRange range)
{
    // A single cell returns before the removal below, so it does not undo a merge it lies in.
    if (!Clip(range) || (range.top == range.bottom && range.left == range.right))
        return;
    // Cells belong to one merge at most: a new merge replaces those it touches.
    m_merges.removeIf([&](const CellRange &m) {
        return m.left <= range.right && m.right >= range.left && m.top <= range.bottom && m.bottom >= range.top;
    });
    m_merges.append(range);
    emit layoutAltered();
}

const CellRange *GridModel::MergeAt(int row, int col) const
{
    // Merges do not overlap, so the first hit is the only one. The pointer refers to an entry of
    // m_merges and holds only until that list changes.
    for (const CellRange &m : m_merges) {
        if (m.Contains(row, col))
            return &m;
    }
    return nullptr;
}

GridSection::GridSection(GridModel *source, bool headingRows, QObject *parent)
    : QAbstractTableModel(parent), m_source(source), m_heading(headingRows)
{
    // The grid's cells change their rows by resets only.
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(source, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
    connect(source, &QAbstractItemModel::dataChanged, this, [this] {
        // The grid's signal carries its own row numbers, so the section reports its whole range
        // instead of translating them.
        if (rowCount() > 0 && columnCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    });
}

int GridSection::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // With 2 heading rows and 10 rows in all the sections show 2 and 8; with a single row they
    // show 1 and 0, so neither count goes negative.
    const int fixed = qMin(m_source->FixedRows(), m_source->rowCount());
    return m_heading ? fixed : m_source->rowCount() - fixed;
}

int GridSection::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_source->ColumnCount();
}

QVariant GridSection::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // Under 2 heading rows, row 0 of the lower section is row 2 of the grid. The index must be
    // made by the source, as one model's index is not valid in another.
    return m_source->data(m_source->index(index.row() + FirstRow(), index.column()), role);
}

Qt::ItemFlags GridSection::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
