#pragma once

#include "db/listquery.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QPainter;
class QRectF;

// A cell whose text is a run of em dashes ("—", the prescription sheet's rules) is drawn as a solid line
// through the middle of the cell, on the screen and on paper: the font's dashes leave gaps between them, and
// a row lower than the font (the sheet's second rule is 2 pixels high) would show none of them.
bool IsRuleText(const QString &text);
void DrawRule(QPainter &painter, const QRectF &cell, bool bold, const QColor &colour);

// A block of cells, both corners included.
struct CellRange
{
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;

    bool Contains(int row, int col) const { return row >= top && row <= bottom && col >= left && col <= right; }
    bool Covers(const CellRange &o) const
    {
        return o.top >= top && o.bottom <= bottom && o.left >= left && o.right <= right;
    }
    bool operator==(const CellRange &o) const = default;
};

// Cell alignments, with the old platform's values; Default is the grid's own (left).
enum class Align { Default = 0, Left = 1, Centre = 2, Right = 3 };

// What one column of a list shows (Grid::ShowList), with the alignment and text colour of its rows.
struct ListColumn
{
    enum class Kind { Empty, Field, CountDown, CountUp };
    Kind kind = Kind::Empty;
    QString field;
    Align align = Align::Default;
    QColor colour;                                 // invalid: the grid's own
    std::function<QString(const QString &)> shown; // the text shown for the field's text; unset: as read

    // A field of the list's rows.
    static ListColumn Field(const QString &field, Align align = Align::Default);
    // The row's number counted from the last row: the first row shows the number of rows, the last 1.
    static ListColumn CountDown(Align align = Align::Default);
    // The row's number from the first row: 1, 2, ...
    static ListColumn CountUp(Align align = Align::Default);
    // Nothing.
    static ListColumn Empty(Align align = Align::Default);
    // The same column with its rows' text in a colour (a Windows BGR value) or shown through `shown`.
    ListColumn Coloured(quint32 bgr) const;
    ListColumn Shown(std::function<QString(const QString &)> shown) const;
};

// Receives a list's totals once they are read: the count of its rows and its sums in whole cents.
using ListTotalsHandler = std::function<void(const ListTotals &totals)>;

// Everything a grid holds: cells as text, formats, widths, heights, merges and the number of heading rows.
// Lists reach 200,000 rows, so a row keeps its cells in one string (cells split by U+001F) and formats are
// kept as ranges, never as one object per cell.
//
// A long list is shown without reading it whole (ShowList): its rows are read a page at a time as they are
// needed (shown, read by CellText, printed) and its count and sums come from an aggregate statement, read
// when first needed. RowCount() is then the list's count; the views are told of the rows (rowCount()) as
// they become known.
class GridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int DefaultRowHeight = 24;
    static constexpr int DefaultColumnWidth = 64;

    explicit GridModel(QObject *parent = nullptr);
    ~GridModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Rows including the heading rows. For a list, its count (read now if it has not been).
    int RowCount() const;
    // True when the row is one of the grid's (for a list, without its count unless the row lies past the
    // rows known).
    bool HasRow(int row) const;
    void SetRowCount(int rows);
    int ColumnCount() const { return m_columns; }
    void SetColumnCount(int columns);
    int FixedRows() const { return m_fixedRows; }
    void SetFixedRows(int rows);

    QString CellText(int row, int col) const;
    void SetCell(int row, int col, const QString &text);
    // A whole row at once (cells from column 0; those past the column count are dropped).
    void SetRow(int row, const QStringList &cells);
    void InsertRows(int at, int count);
    void DeleteRow(int row);

    // Shows `list` (its first page read) in the rows from FixedRows() on, replacing them; `columns` gives
    // what each column shows. `onTotals` receives the totals when they are read (CompleteList), and again
    // when the list turns out to have changed once its last row is read.
    void ShowList(ListQuery list, const QList<ListColumn> &columns, ListTotalsHandler onTotals = {});
    bool HasList() const { return m_list != nullptr; }
    // True when the list's totals have been read (or no list is shown).
    bool ListComplete() const;
    // Reads the list's totals, if they are not read yet, and tells the views of every row known.
    void CompleteList();
    // Reads every row of the list (printing, export) and its totals.
    void FetchAll();
    // Tells the views of the rows known (after rows were counted or read in a read that could not tell them).
    void SyncViewRows();
    // The first row under the heading rows whose cell in `col` holds `text`, a list's rows read only as far as
    // that row (its count not read); 0 when no row does.
    int FindRow(int col, const QString &text) const;
    // The reason of the last read of the list that failed; no read is tried again after one.
    QString ListFailure() const;

    // Formats over a range clipped to the present cells; later calls win over earlier ones.
    void SetFontSize(CellRange range, int points);
    void SetBold(CellRange range, bool bold);
    void SetTextColour(CellRange range, const QColor &colour);
    void SetAlignment(CellRange range, Align align);

    int FontSize(int row, int col) const; // 0: the grid's own
    bool Bold(int row, int col) const;
    QColor TextColour(int row, int col) const; // invalid: the grid's own
    Align Alignment(int row, int col) const;
    Qt::Alignment QtAlignment(int row, int col) const;
    QFont CellFont(int row, int col) const;
    QFont BaseFont() const { return m_baseFont; }
    // Number of format ranges kept, over all kinds.
    int FormatRanges() const;
    void SetBaseFont(const QFont &font);

    void SetRowHeight(int row, int px);
    int RowHeight(int row) const;
    const std::map<int, int> &RowHeights() const { return m_rowHeights; }
    void SetColumnWidth(int col, int px);
    int ColumnWidth(int col) const;

    void Merge(CellRange range);
    const QList<CellRange> &Merges() const { return m_merges; }
    const CellRange *MergeAt(int row, int col) const;

signals:
    // Merges or heading rows changed: views lay themselves out again.
    void layoutAltered();
    // A read of the list's rows or totals failed.
    void listReadFailed(const QString &reason);
    void rowHeightChanged(int row);
    void columnWidthChanged(int col);

private:
    enum FormatKind { FontSizeFormat, BoldFormat, ColourFormat, AlignFormat, FormatKinds };
    struct FormatSpan
    {
        CellRange range;
        int value;
    };

    struct List;
    int ListFirstRow() const; // the grid row of the list's first row; past every row without a list
    int KnownRowCount() const;
    int ListRows() const;
    void FetchTo(int row) const;
    bool ReadListRows(int limit) const;
    void ReadTotals() const;
    void ReadFailed(const QString &error) const;
    void ListChanged() const;
    QString StoredCell(int row, int col) const;
    QString ListCellText(int row, int col, bool countNow) const;
    bool ListFormat(FormatKind kind, int row, int col, int &value) const;
    void DetachList();
    void DropList();

    bool Clip(CellRange &range) const;
    void AddFormat(FormatKind kind, CellRange range, int value);
    bool FindFormat(FormatKind kind, int row, int col, int &value) const;
    void ClipAllToSize();
    void NoteCellsChanged();

    // Rows as text; for a list, its heading rows and the rows read so far (read as they are asked for).
    mutable std::vector<QString> m_rows;
    std::unique_ptr<List> m_list;
    int m_viewRows = 0; // rows the views have been told of
    int m_columns = 0;
    int m_fixedRows = 1;
    int m_lastWrittenRow = -1;
    int m_lastRowCells = 0;           // cells held by the string of m_lastWrittenRow (0 for an empty string)
    qsizetype m_typicalRowLength = 0; // the length of the row written before it, room for the next
    bool m_changeQueued = false;
    std::array<std::vector<FormatSpan>, FormatKinds> m_formats;
    std::map<int, int> m_rowHeights;
    std::vector<int> m_columnWidths;
    QList<CellRange> m_merges;
    QFont m_baseFont;
};

// Shows one part of a grid's rows: the heading rows, or the rows under them.
class GridSection : public QAbstractTableModel
{
    Q_OBJECT

public:
    GridSection(GridModel *source, bool headingRows, QObject *parent = nullptr);

    int FirstRow() const { return m_heading ? 0 : qMin(m_source->FixedRows(), m_source->rowCount()); }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    GridModel *m_source;
    bool m_heading;
};
