#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <array>
#include <map>
#include <vector>

class QPainter;
class QRectF;

// A cell whose text is a run of em dashes ("—", the prescription sheet's rules) is drawn as a solid line
// through the middle of the cell, on the screen and on paper: the font's dashes leave gaps between them, and
// a row lower than the font (the sheet's second rule is 2 pixels high) would show none of them.
bool IsRuleText(const QString &text);
void DrawRule(QPainter &painter, const QRectF &cell, bool bold, const QColor &colour);

// A cell whose text is to show whole (GridModel::SetFitText) is laid out by one rule on the screen and on paper:
// on one line at the cell's font size when it fits the cell's width; otherwise on one line at the largest
// smaller size that fits, down to MinimumFitPoints; otherwise at that size over as many lines as the width
// needs, the row growing to hold them (GridModel::FitRowsToText). Sizes are taken at the grid's 96 pixels per
// inch on every device, so the window and the printout break their lines alike.
inline constexpr int MinimumFitPoints = 9;
// Room left between a cell's text and its sides, and above and below the lines of a text on several lines.
inline constexpr double CellTextPadding = 2.0;

struct FittedText
{
    struct Line
    {
        QString text;
        QPointF baseline; // where the line starts, from the cell's top left corner
        double width = 0;
        double top = 0; // the line's box, from the cell's top
        double bottom = 0;
    };
    QFont font; // pixel-sized
    QList<Line> lines;
    // The height the lines need, their padding included; 0 for one line, which the row holds as laid out.
    double neededHeight = 0;
};

// The font a cell is painted with: its points taken at 96 pixels per inch whatever the device.
QFont GridPixelFont(const QFont &font);
// Lays a cell's text out by the rule above in a cell of `size` grid pixels, placed as `align` says.
FittedText FitCellText(const QString &text, const QFont &font, const QSizeF &size, Qt::Alignment align);
// Draws the lines within the cell, clipped to it.
void DrawFittedText(QPainter &painter, const QRectF &cell, const FittedText &fitted, const QColor &colour);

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
// The alignment as Qt's views and painters take it, vertically centred.
Qt::Alignment QtAlignmentOf(Align align);

// The cells a grid holds itself: texts, formats, widths, heights, merges and the number of heading rows, for
// forms, sheets and the heading rows of a long list (whose rows are a ListModel's). A sheet may have thousands
// of rows, so a row keeps its cells in one string (cells split by U+001F) and formats are kept as ranges,
// never as one object per cell.
class GridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int DefaultRowHeight = 24;
    static constexpr int DefaultColumnWidth = 64;
    // The size of a cell whose text is to show whole (its merge's, in grid pixels); none for other cells.
    static constexpr int FitTextRole = Qt::UserRole + 1;

    explicit GridModel(QObject *parent = nullptr);
    ~GridModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    bool HasRow(int row) const { return row >= 0 && row < rowCount(); }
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

    // Formats over a range clipped to the present cells; later calls win over earlier ones.
    void SetFontSize(CellRange range, int points);
    void SetBold(CellRange range, bool bold);
    void SetTextColour(CellRange range, const QColor &colour);
    void SetAlignment(CellRange range, Align align);
    // The cells' texts show whole, made smaller or put on more lines where they do not fit (FitCellText).
    void SetFitText(CellRange range, bool fit);

    int FontSize(int row, int col) const; // 0: the grid's own
    bool Bold(int row, int col) const;
    QColor TextColour(int row, int col) const; // invalid: the grid's own
    Align Alignment(int row, int col) const;
    Qt::Alignment QtAlignment(int row, int col) const;
    QFont CellFont(int row, int col) const;
    bool FitText(int row, int col) const;
    // A cell's width and height, those of its merge for a merged cell.
    QSizeF CellSize(int row, int col) const;
    // Rows whose texts that show whole need more lines than their height holds grow to hold them.
    void FitRowsToText();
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
    void rowHeightChanged(int row);
    void columnWidthChanged(int col);

private:
    enum FormatKind { FontSizeFormat, BoldFormat, ColourFormat, AlignFormat, FitFormat, FormatKinds };
    struct FormatSpan
    {
        CellRange range;
        int value;
    };

    bool Clip(CellRange &range) const;
    void AddFormat(FormatKind kind, CellRange range, int value);
    bool FindFormat(FormatKind kind, int row, int col, int &value) const;
    void ClipAllToSize();
    void NoteCellsChanged();

    std::vector<QString> m_rows;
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
