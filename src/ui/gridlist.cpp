// The grid's long lists: rows read a page at a time as they are needed, the count and the sums read once.
#include "ui/colour.h"
#include "ui/gridmodel.h"

#include <QTimer>

#include <algorithm>
#include <limits>

namespace {

const QChar CellSeparator(0x1F);

QString CleanCell(const QString &text)
{
    return text.contains(CellSeparator) ? QString(text).replace(CellSeparator, QLatin1Char(' ')) : text;
}

} // namespace

struct GridModel::List
{
    ListQuery query;
    QList<ListColumn> columns; // one for each grid column
    std::vector<int> field;    // for each grid column: the position of its field in a row read, or -1
    ListTotalsHandler onTotals;
    int first = 1;       // the grid row of the list's first row
    qint64 counted = -1; // rows by the totals; -1 before they are read
    bool totalsRead = false;
    ListTotals totals; // as last handed to onTotals
    QString failure;   // a read that failed: nothing more is read
    bool syncQueued = false;
};

ListColumn ListColumn::Field(const QString &field, Align align)
{
    ListColumn c;
    c.kind = Kind::Field;
    c.field = field;
    c.align = align;
    return c;
}

ListColumn ListColumn::CountDown(Align align)
{
    ListColumn c;
    c.kind = Kind::CountDown;
    c.align = align;
    return c;
}

ListColumn ListColumn::CountUp(Align align)
{
    ListColumn c;
    c.kind = Kind::CountUp;
    c.align = align;
    return c;
}

ListColumn ListColumn::Empty(Align align)
{
    ListColumn c;
    c.align = align;
    return c;
}

ListColumn ListColumn::Coloured(quint32 bgr) const
{
    ListColumn c = *this;
    c.colour = ColourFromBgr(bgr);
    return c;
}

ListColumn ListColumn::Shown(std::function<QString(const QString &)> shown) const
{
    ListColumn c = *this;
    c.shown = std::move(shown);
    return c;
}

// Here, where a list is a complete type.
GridModel::GridModel(QObject *parent) : QAbstractTableModel(parent) {}

GridModel::~GridModel() = default;

int GridModel::ListFirstRow() const
{
    return m_list ? m_list->first : std::numeric_limits<int>::max();
}

int GridModel::ListRows() const
{
    const int read = int(m_rows.size()) - m_list->first;
    if (m_list->query.AtEnd() || !m_list->failure.isEmpty())
        return read;
    // Until the last row is read, the count says how many there are (more, if more have been read since).
    return m_list->counted >= 0 ? int(qMax<qint64>(m_list->counted, read)) : read;
}

int GridModel::KnownRowCount() const
{
    return m_list ? m_list->first + ListRows() : int(m_rows.size());
}

int GridModel::RowCount() const
{
    if (m_list && !m_list->totalsRead && m_list->failure.isEmpty())
        ReadTotals();
    return KnownRowCount();
}

bool GridModel::HasRow(int row) const
{
    if (row < 0)
        return false;
    if (row < KnownRowCount())
        return true;
    return m_list && RowCount() > row;
}

bool GridModel::ListComplete() const
{
    return !m_list || m_list->totalsRead || !m_list->failure.isEmpty();
}

QString GridModel::ListFailure() const
{
    return m_list ? m_list->failure : QString();
}

void GridModel::ShowList(ListQuery list, const QList<ListColumn> &columns, ListTotalsHandler onTotals)
{
    beginResetModel();
    DropList();
    const int first = m_fixedRows;
    m_rows.resize(size_t(first));
    m_lastWrittenRow = -1;
    // Formats, heights and merges of the rows the list replaces go with them.
    for (auto &formats : m_formats) {
        formats.erase(std::remove_if(formats.begin(), formats.end(),
                                     [first](const FormatSpan &s) { return s.range.top >= first; }),
                      formats.end());
        for (FormatSpan &span : formats)
            span.range.bottom = qMin(span.range.bottom, first - 1);
    }
    m_rowHeights.erase(m_rowHeights.lower_bound(first), m_rowHeights.end());
    const qsizetype merges = m_merges.size();
    m_merges.removeIf([first](const CellRange &m) { return m.bottom >= first; });

    m_list = std::make_unique<List>();
    m_list->query = std::move(list);
    m_list->onTotals = std::move(onTotals);
    m_list->first = first;
    for (int c = 0; c < m_columns; ++c) {
        const ListColumn column = c < columns.size() ? columns[c] : ListColumn();
        m_list->columns << column;
        const int field = column.kind == ListColumn::Kind::Field ? m_list->query.FieldIndex(column.field) : -1;
        Q_ASSERT_X(column.kind != ListColumn::Kind::Field || field >= 0, "GridModel::ShowList",
                   "a column shows a field the list does not read");
        m_list->field.push_back(field);
    }
    // The rows of the first page, read already.
    ReadListRows(ListQuery::FirstPageRows);
    // A list read whole in its first page has its count; its sums still need their statement.
    if (m_list->query.AtEnd() && !m_list->query.HasSums()) {
        m_list->totalsRead = true;
        m_list->counted = ListRows();
        m_list->totals.count = m_list->counted;
    }
    m_viewRows = KnownRowCount();
    endResetModel();
    if (merges != m_merges.size())
        emit layoutAltered();
    if (m_list->totalsRead && m_list->onTotals)
        m_list->onTotals(m_list->totals);
}

void GridModel::DropList()
{
    m_list.reset();
}

bool GridModel::ReadListRows(int limit) const
{
    QList<QStringList> rows;
    QString error;
    if (!m_list->query.ReadMore(limit, &rows, &error)) {
        ReadFailed(error);
        return false;
    }
    m_rows.reserve(m_rows.size() + size_t(rows.size()));
    for (const QStringList &fields : std::as_const(rows)) {
        qsizetype length = m_columns;
        for (const QString &field : fields)
            length += field.size();
        QString row;
        row.reserve(length);
        for (int c = 0; c < m_columns; ++c) {
            if (c > 0)
                row.append(CellSeparator);
            const int field = m_list->field[size_t(c)];
            if (field < 0)
                continue;
            const ListColumn &column = m_list->columns[c];
            row.append(CleanCell(column.shown ? column.shown(fields[field]) : fields[field]));
        }
        m_rows.push_back(std::move(row));
    }
    // The rows read may not be those counted: the table changed since, or the views know fewer rows.
    if (KnownRowCount() != m_viewRows ||
        (m_list->totalsRead && m_list->query.AtEnd() && m_list->totals.count != ListRows()))
        ListChanged();
    return true;
}

void GridModel::FetchTo(int row) const
{
    while (int(m_rows.size()) <= row && !m_list->query.AtEnd() && m_list->failure.isEmpty()) {
        const int missing = row - int(m_rows.size()) + 1;
        if (!ReadListRows(qMax(ListQuery::PageRows, missing + ListQuery::PageRows / 2)))
            return;
    }
}

void GridModel::ReadTotals() const
{
    ListTotals totals;
    QString error;
    if (!m_list->query.ReadTotals(&totals, &error)) {
        ReadFailed(error);
        return;
    }
    m_list->totalsRead = true;
    m_list->counted = totals.count;
    // The count is that of the rows listed, once they have all been read.
    totals.count = ListRows();
    m_list->totals = totals;
    if (KnownRowCount() != m_viewRows)
        ListChanged();
    if (m_list->onTotals)
        m_list->onTotals(totals);
}

// Reads are made while the views paint, so what follows from them is done after the present event.
void GridModel::ReadFailed(const QString &error) const
{
    m_list->failure = error;
    GridModel *self = const_cast<GridModel *>(this);
    QTimer::singleShot(0, self, [self, error] { emit self->listReadFailed(error); });
    ListChanged();
}

// The list is not as the views or the totals have it: both are brought up to date after the present event.
void GridModel::ListChanged() const
{
    if (m_list->syncQueued)
        return;
    m_list->syncQueued = true;
    GridModel *self = const_cast<GridModel *>(this);
    QTimer::singleShot(0, self, [self, list = m_list.get()] {
        if (self->m_list.get() != list)
            return; // another list took its place
        list->syncQueued = false;
        if (list->totalsRead && list->failure.isEmpty() && list->query.AtEnd() &&
            list->totals.count != self->ListRows())
            self->ReadTotals();
        self->SyncViewRows();
    });
}

void GridModel::SyncViewRows()
{
    const int rows = KnownRowCount();
    if (rows > m_viewRows) {
        beginInsertRows(QModelIndex(), m_viewRows, rows - 1);
        m_viewRows = rows;
        endInsertRows();
    } else if (rows < m_viewRows) {
        beginRemoveRows(QModelIndex(), rows, m_viewRows - 1);
        m_viewRows = rows;
        endRemoveRows();
    }
}

void GridModel::CompleteList()
{
    if (!m_list)
        return;
    if (!m_list->totalsRead && m_list->failure.isEmpty())
        ReadTotals();
    SyncViewRows();
}

void GridModel::FetchAll()
{
    if (!m_list)
        return;
    if (!m_list->query.AtEnd() && m_list->failure.isEmpty())
        ReadListRows(0);
    // Every row is read: the count is theirs, and the sums are read again if the table changed meanwhile.
    if (m_list->failure.isEmpty() && (!m_list->totalsRead || m_list->totals.count != ListRows()))
        ReadTotals();
    SyncViewRows();
}

int GridModel::FindRow(int col, const QString &text) const
{
    for (int row = m_fixedRows;; ++row) {
        if (m_list && row >= int(m_rows.size()))
            FetchTo(row);
        if (row >= (m_list ? int(m_rows.size()) : RowCount()))
            return 0;
        if (CellText(row, col) == text)
            return row;
    }
}

QString GridModel::ListCellText(int row, int col, bool countNow) const
{
    if (col < 0 || col >= m_columns)
        return {};
    if (row >= int(m_rows.size())) {
        // Painting reads the rows the views know; a cell asked for by row number is read if the list has it.
        if (!countNow && row >= KnownRowCount())
            return {};
        FetchTo(row);
        if (row >= int(m_rows.size()))
            return {};
    }
    switch (m_list->columns[col].kind) {
    case ListColumn::Kind::CountUp:
        return QString::number(row - m_list->first + 1);
    case ListColumn::Kind::CountDown:
        // The first frame is painted before the count is read; it shows no numbers.
        if (!m_list->totalsRead) {
            if (!countNow || !m_list->failure.isEmpty())
                return {};
            ReadTotals();
        }
        return QString::number(ListRows() - (row - m_list->first));
    case ListColumn::Kind::Field:
        return StoredCell(row, col);
    case ListColumn::Kind::Empty:
        break;
    }
    return {};
}

bool GridModel::ListFormat(FormatKind kind, int row, int col, int &value) const
{
    if (!m_list || row < m_list->first || col < 0 || col >= int(m_list->columns.size()))
        return false;
    const ListColumn &column = m_list->columns[col];
    if (kind == AlignFormat && column.align != Align::Default) {
        value = int(column.align);
        return true;
    }
    if (kind == ColourFormat && column.colour.isValid()) {
        value = int(column.colour.rgb() & 0xFFFFFF);
        return true;
    }
    return false;
}

// The list becomes the grid's own rows: every row read, numbers and formats written as cells and ranges.
void GridModel::DetachList()
{
    if (!m_list)
        return;
    FetchAll();
    const int first = m_list->first;
    const int last = int(m_rows.size()) - 1;
    for (int c = 0; c < m_columns; ++c) {
        const ListColumn &column = m_list->columns[c];
        if (column.kind == ListColumn::Kind::CountUp || column.kind == ListColumn::Kind::CountDown) {
            for (int r = first; r <= last; ++r) {
                QStringList cells = m_rows[size_t(r)].split(CellSeparator);
                while (cells.size() <= c)
                    cells << QString();
                cells[c] = ListCellText(r, c, true);
                m_rows[size_t(r)] = cells.join(CellSeparator);
            }
        }
        // Formats set on the grid win over the list's, as later formats win over earlier ones.
        if (last >= first && column.align != Align::Default)
            m_formats[AlignFormat].insert(m_formats[AlignFormat].begin(), {{first, c, last, c}, int(column.align)});
        if (last >= first && column.colour.isValid())
            m_formats[ColourFormat].insert(m_formats[ColourFormat].begin(),
                                           {{first, c, last, c}, int(column.colour.rgb() & 0xFFFFFF)});
    }
    m_list.reset();
    SyncViewRows();
}
