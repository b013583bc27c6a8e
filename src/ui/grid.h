#pragma once

#include "ui/gridmodel.h"

#include <QFrame>
#include <QTimer>

class QPrinter;

class QTableView;
class GridView;

// The grid control of every list and printout: cells as text, row 0 the heading row. Its heading rows
// (row 0, or more after SetFixedRows) stay in view while the rows under them scroll.
//
// A long list is shown with ShowList: its first screen without reading the rest, its count and sums read
// after the first frame (or at once when something needs them: RowCount, a CountDown cell, printing).
//
// The cursor is a row and a column; CursorRow() is -1 while there is none. cursorMoved is emitted when the
// user moves the cursor to another row and at every SetCursor call. A cursor that falls off the end is
// pulled back to the last row: silently when the row count is set (a refill keeps the window's carrier
// box as it is), with cursorMoved when DeleteRow removes the rows under it. A click on the row the cursor is
// already on moves nothing: cursorRowClicked tells of it instead.
class Grid : public QFrame
{
    Q_OBJECT

public:
    explicit Grid(const QString &name = QString(), QWidget *parent = nullptr);
    ~Grid() override;

    // Row count including the heading row: 1 means no data.
    int RowCount() const { return m_model->RowCount(); }
    // True when the row is one of the grid's; a list is not counted for it unless the row lies past the
    // rows known.
    bool HasRow(int row) const { return m_model->HasRow(row); }
    void SetRowCount(int rows);
    int ColumnCount() const { return m_model->ColumnCount(); }
    void SetColumnCount(int columns);
    int FixedRows() const { return m_model->FixedRows(); }
    void SetFixedRows(int rows);

    int CursorRow() const { return m_cursorRow; }
    int CursorColumn() const { return m_cursorCol; }
    void SetCursor(int row, int col = 0);

    void SetCell(int row, int col, const QString &text) { m_model->SetCell(row, col, text); }
    // A whole row at once, for lists that fill row by row.
    void SetRow(int row, const QStringList &cells) { m_model->SetRow(row, cells); }
    QString CellText(int row, int col) const { return m_model->CellText(row, col); }
    // The first data row whose cell in `col` holds `text`, a list read only as far as that row; 0 when none.
    int FindRow(int col, const QString &text) const { return m_model->FindRow(col, text); }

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

    // Shows a long list in the rows under the heading rows (see GridModel::ShowList). Its totals are read
    // after the grid's next frame; `onTotals` receives them.
    void ShowList(ListQuery list, const QList<ListColumn> &columns, ListTotalsHandler onTotals = {});
    // True once the list's totals are read (or when no list is shown).
    bool ListComplete() const { return m_model->ListComplete(); }
    // Reads the list's totals now, if they are not read yet.
    void CompleteList();

    // The grid as laid out, painted as text: visible columns at their widths, fonts, merges, row heights;
    // pages break between rows and repeat the heading rows. The job is named docName, or after the window's
    // caption when none is given.
    void Print(const QString &docName = QString());
    void PrintPreview(const QString &docName = QString());
    [[nodiscard]] bool PrintToPdf(const QString &path);
    [[nodiscard]] bool PaintPages(QPrinter *printer) const;

    GridModel *Model() const { return m_model; }
    QTableView *HeadingView() const;
    QTableView *BodyView() const;

signals:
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
    void CursorFromView(int row, int col);
    void KeepCursorInRows();

    GridModel *m_model;
    GridSection *m_headingRows;
    GridSection *m_bodyRows;
    GridView *m_heading;
    GridView *m_body;
    int m_cursorRow = -1;
    int m_cursorCol = -1;
    int m_rowBeforePress = -1;
    bool m_syncing = false;
    // The list's totals are read once the rows are painted, or after this timer when nothing paints.
    bool m_totalsAfterPaint = false;
    QTimer m_totalsTimer;
};

// Draws the grid's pages on a printer; false when painting could not start.
[[nodiscard]] bool PaintGrid(const GridModel &model, QPrinter *printer);
