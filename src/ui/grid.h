#pragma once

#include "ui/gridmodel.h"
#include "ui/listmodel.h"

#include <QFrame>
#include <QList>

#include <optional>

class QIdentityProxyModel;
class QKeyEvent;
class QPrinter;
class QTableView;
class GridView;

// The grid control of every list and printout: cells as text, row 0 the heading row. Its heading rows
// (row 0, or more after SetFixedRows) stay in view while the rows under them scroll.
//
// A long list is shown with ShowList under the heading rows: its rows are a ListModel's, read a page at a time
// as they are shown; its count and sums are read on another thread and told by listTotals. The grid keeps the
// cells of the cursor's row at hand, so CellText of that row (and of the rows on the screen) never waits for
// the database; other rows of a long list read as empty until FetchRows reads them. RowCount() counts the rows
// known: the first page's until the list's ids are read.
//
// The cursor is a row and a column; CursorRow() is -1 while there is none. cursorMoved is emitted when the
// user moves the cursor to another row and at every SetCursor call. A cursor that falls off the end is
// pulled back to the last row: silently when the row count is set (a refill keeps the window's carrier
// box as it is), with cursorMoved when DeleteRow removes the rows under it. A click on the row the cursor is
// already on moves nothing: cursorRowClicked tells of it instead.
//
// A long list knows only its first page until its ids are read. A cursor whose row lies beyond them (a list
// shown again with the cursor further down), a row asked for by SelectListedRow, and a key that goes past
// them (Ctrl+End, Page Down, Down on the last row known) wait for the ids: meanwhile the cursor is on no row
// (CursorRow() -1, CursorPending() true) and no window acts on a row, and the cursor goes where it was
// meant to once they are read. Ctrl+End always ends on the last row, with a cursor or without.
class Grid : public QFrame
{
    Q_OBJECT

public:
    explicit Grid(const QString &name = QString(), QWidget *parent = nullptr);
    ~Grid() override;

    // Row count including the heading row: 1 means no data.
    int RowCount() const;
    bool HasRow(int row) const { return row >= 0 && row < RowCount(); }
    void SetRowCount(int rows);
    int ColumnCount() const { return m_model->ColumnCount(); }
    void SetColumnCount(int columns);
    int FixedRows() const { return m_model->FixedRows(); }
    void SetFixedRows(int rows);

    int CursorRow() const { return m_cursorRow; }
    int CursorColumn() const { return m_cursorCol; }
    void SetCursor(int row, int col = 0);
    // SetCursor, or, where a long list does not hold the row yet (its first page left to its thread, or its ids
    // not read), SetCursor once its ids are read and it does.
    void SetCursorWhenListed(int row, int col = 0);
    // True while the cursor waits for a long list's ids to be placed.
    bool CursorPending() const;
    // The long list's row under the cursor, for the window to act on: its id and its fields as stored. Nothing
    // while the cursor is on no row of the list, waits to be placed, or its row could not be read.
    std::optional<ListRow> CursorListRow() const;
    // The long list's row at a grid row, when it is at hand.
    std::optional<ListRow> ListRowAt(int row) const;

    // The grid's own cells: a long list's rows are not written.
    void SetCell(int row, int col, const QString &text) { m_model->SetCell(row, col, text); }
    // A whole row at once, for lists that fill row by row.
    void SetRow(int row, const QStringList &cells) { m_model->SetRow(row, cells); }
    // A long list's row not at hand reads as empty.
    QString CellText(int row, int col) const;

    // The formats of a cell (a long list's rows take them from their columns).
    Align Alignment(int row, int col) const;
    Qt::Alignment QtAlignment(int row, int col) const { return QtAlignmentOf(Alignment(row, col)); }
    QColor TextColour(int row, int col) const;
    QFont CellFont(int row, int col) const;

    // Formats over a block of cells, both corners included.
    void SetFontSize(int rowFrom, int colFrom, int rowTo, int colTo, int points);
    void SetBold(int rowFrom, int colFrom, int rowTo, int colTo, bool bold = true);
    void SetTextColour(int rowFrom, int colFrom, int rowTo, int colTo, quint32 bgr);
    void SetAlignment(int rowFrom, int colFrom, int rowTo, int colTo, Align align);
    void Merge(int rowFrom, int colFrom, int rowTo, int colTo);

    void SetRowHeight(int row, int px) { m_model->SetRowHeight(row, px); }
    int RowHeight(int row) const { return m_model->RowHeight(row); }
    // Width 0 hides the column.
    void SetColumnWidth(int col, int px) { m_model->SetColumnWidth(col, px); }
    int ColumnWidth(int col) const { return m_model->ColumnWidth(col); }

    void DeleteRow(int row);
    void InsertRows(int at, int count = 1);

    // Shows a long list (its first page read) under the heading rows, its rows as `columns` say (the heading
    // row is SetListColumns's). The cursor stays on its row number, pulled back to the last row. False, with
    // the user told, when a column shows a field the list does not read: the grid then shows no rows.
    bool ShowList(ListQuery list, const ListColumns &columns);
    bool HasList() const { return m_list->HasList(); }
    // True once the list's ids, count and sums are read, or reading them failed (or when no list is shown).
    bool ListComplete() const { return m_list->Complete(); }
    // Reads the rows [from, to) of the grid that are not at hand (a long list's; at most a cache's worth), as
    // printing does; false when a read failed (the user is told).
    bool FetchRows(int from, int to);
    // Puts the cursor on the first of a long list's rows whose column `col` (a field shown as read) holds
    // `text`, found by a statement, not by reading the rows before it. Where the list's ids are not read yet
    // and the row is not among those shown, the cursor goes there once they are (Later). Quietly: without
    // cursorMoved.
    enum class Listed { Selected, Later, No };
    Listed SelectListedRow(int col, const QString &text, bool quietly = false);
    ListModel *List() const { return m_list; }

    // The grid as laid out, painted as text: visible columns at their widths, fonts, merges, row heights;
    // pages break between rows and repeat the heading rows. The job is named docName, or after the window's
    // caption when none is given.
    void Print(const QString &docName = QString());
    void PrintPreview(const QString &docName = QString());
    [[nodiscard]] bool PrintToPdf(const QString &path);
    [[nodiscard]] bool PaintPages(QPrinter *printer);

    GridModel *Model() const { return m_model; }
    QTableView *HeadingView() const;
    QTableView *BodyView() const;

signals:
    // A long list's count and sums, when read, and again when read again (rows deleted meanwhile).
    void listTotals(const ListTotals &totals);
    // The long list's totals told before are not those of its rows any more: new ones follow (listTotals).
    void listTotalsStale();
    void cursorMoved(int row);
    // The user clicked the row the cursor was already on.
    void cursorRowClicked(int row);
    void doubleClicked(int row);
    void keyPressed(int key);

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString JobName(const QString &docName) const;
    void ApplyLayout();
    void ApplyColumnWidth(int col);
    void ApplyRowHeight(int row);
    void FitHeadingHeight();
    void ApplySpans();
    void SyncViewsToCursor();
    void MoveCursor(int row, int col, bool tell);
    void CursorFromView(int row, int col);
    void KeepCursorInRows();
    void DropList();
    void PinCursorRow();
    void FollowPinnedRow();
    void FetchShownRows();
    void SelectWhenIdsRead();
    bool InterceptKey(const QKeyEvent *event);
    void CarryOutKey(int key, Qt::KeyboardModifiers modifiers);
    void MoveToEnd();
    void ClearPending();
    int BodyFirstRow() const;

    GridModel *m_model;
    ListModel *m_list;
    GridSection *m_headingRows;
    GridSection *m_bodyRows;
    QIdentityProxyModel *m_body;
    GridView *m_heading;
    GridView *m_bodyView;
    int m_cursorRow = -1;
    int m_cursorCol = -1;
    int m_rowBeforePress = -1;
    bool m_syncing = false;
    bool m_followQueued = false;
    bool m_rowsGoing = false; // a list's rows are being removed
    bool m_showing = false;   // within ShowList: the cursor is settled there, silently
    // A row to put the cursor on once the list's ids are read.
    QList<qint64> m_selectLater;
    bool m_selectQuietly = false;
    // The row number the cursor goes to once the list's ids are read: silently (a list shown again), or told.
    int m_pendingRow = -1;
    bool m_pendingTell = false;
    class QLabel *m_waitNotice = nullptr;
    // Keys to carry out once the list's ids are read, in the order pressed.
    QList<std::pair<int, Qt::KeyboardModifiers>> m_pendingKeys;
};

// Draws the grid's pages on a printer, its rows read a page at a time; false when painting could not start or
// a row could not be read.
[[nodiscard]] bool PaintGrid(Grid &grid, QPrinter *printer);
