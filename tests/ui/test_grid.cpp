/*
 * Exercises the Grid widget through its public calls and compares what comes back from three
 * sides: the cell texts, the model with its formats and merges, and the two table views that show
 * the heading rows and the body. Rows are numbered over the whole grid with the heading as row 0,
 * while each view counts from its own first row, so expected numbers shift by the count of heading
 * rows. Tests that click, type or measure geometry show the grid first and wait for it to be
 * exposed. Each test builds its own Grid, so none depends on another having run.
 */
#include "support/testmain.h"
#include "ui/colour.h"
#include "ui/grid.h"

#include <QFile>
#include <QHeaderView>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

namespace {

// Writes row texts "r<row>c<col>" into every cell.
void FillNumbered(Grid &grid, int rows, int columns)
{
    // The row count includes the heading: 5 rows give the heading r0 and the data rows r1 to r4.
    grid.SetColumnCount(columns);
    grid.SetRowCount(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            grid.SetCell(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
}

// Starts at row 0, so an expected list begins with the heading's text.
QStringList Column(const Grid &grid, int col)
{
    QStringList texts;
    for (int r = 0; r < grid.RowCount(); ++r)
        texts << grid.CellText(r, col);
    return texts;
}

// The row is the view's own: with one heading row, body row 2 is grid row 3. The point is in
// viewport coordinates, so clicks have to be sent to the view's viewport and not to the view
// itself.
QPoint CellCentre(QTableView *view, int row, int col)
{
    return view->visualRect(view->model()->index(row, col)).center();
}

} // namespace

class TestGrid : public QObject
{
    Q_OBJECT

private slots:
    void rowCountCountsTheHeadingRow()
    {
        Grid grid;
        // A new grid already has its heading row. Four rows are therefore 0 to 3, and (3, 2) is
        // the last cell of a grid three columns wide.
        QCOMPARE(grid.RowCount(), 1);
        grid.SetColumnCount(3);
        grid.SetCell(0, 0, QStringLiteral("序号"));
        grid.SetRowCount(4);
        grid.SetCell(3, 2, QStringLiteral("末格"));
        QCOMPARE(grid.CellText(3, 2), QStringLiteral("末格"));
        QCOMPARE(grid.CellText(3, 1), QString());

        // Cutting back to the heading row drops the data; growing again gives empty rows.
        grid.SetRowCount(1);
        QCOMPARE(grid.CellText(0, 0), QStringLiteral("序号"));
        grid.SetRowCount(4);
        QCOMPARE(grid.CellText(3, 2), QString());

        // Writes outside the grid are ignored, reads give empty texts.
        grid.SetCell(4, 0, QStringLiteral("x"));
        grid.SetCell(1, 3, QStringLiteral("x"));
        grid.SetCell(-1, 0, QStringLiteral("x"));
        // Valid rows are 0 to 3 and columns 0 to 2, so each of the three writes misses by one. The
        // count staying at 4 shows that a write past the end does not add a row.
        QCOMPARE(grid.RowCount(), 4);
        QCOMPARE(grid.CellText(1, 3), QString());
        QCOMPARE(grid.CellText(-1, 0), QString());
    }

    void cellsKeepTheirOwnTexts()
    {
        Grid grid;
        grid.SetColumnCount(5);
        grid.SetRowCount(2);
        // Column 3 is written before columns 0 and 1, then replaced by a longer text, and column 0
        // is emptied again. None of this may shift or change a neighbour, nor the untouched column
        // 2.
        grid.SetCell(1, 3, QStringLiteral("三"));
        grid.SetCell(1, 0, QStringLiteral("零"));
        grid.SetCell(1, 1, QStringLiteral("一"));
        grid.SetCell(1, 3, QStringLiteral("三三"));
        grid.SetCell(1, 0, QString());
        grid.SetCell(1, 4, QStringLiteral("a") + QChar(0x1F) + QStringLiteral("b"));
        QCOMPARE(Column(grid, 0), QStringList({QString(), QString()}));
        QCOMPARE(grid.CellText(1, 1), QStringLiteral("一"));
        QCOMPARE(grid.CellText(1, 2), QString());
        QCOMPARE(grid.CellText(1, 3), QStringLiteral("三三"));
        // The cell separator of the storage cannot leak into a text.
        QCOMPARE(grid.CellText(1, 4), QStringLiteral("a b"));

        // Narrowing the grid drops the texts of the columns cut off.
        grid.SetColumnCount(2);
        // Widening again is what makes the check mean something: at two columns, column 3 lies
        // outside the grid and reads as empty whether or not its text was dropped.
        grid.SetColumnCount(5);
        QCOMPARE(grid.CellText(1, 1), QStringLiteral("一"));
        QCOMPARE(grid.CellText(1, 3), QString());
    }

    // Random writes in and out of order, whole rows, inserts, deletes and narrowing, against a plain table:
    // the in-order fast path and the rescans must agree on every cell.
    void cellsMatchAPlainTableUnderRandomWork()
    {
        // The fixed seed makes each run take the same steps, so a failure reported at some step
        // can be reproduced.
        QRandomGenerator random(20261217);
        Grid grid;
        int columns = 6;
        grid.SetColumnCount(columns);
        grid.SetRowCount(8);
        std::vector<std::vector<QString>> plain(8, std::vector<QString>(size_t(columns)));
        for (int step = 0; step < 4000; ++step) {
            const int rows = int(plain.size());
            const int op = random.bounded(100);
            // Of 100 draws, 70 write one cell, 10 a whole row, 8 insert, 8 delete and 4 change the
            // width. A delete drawn when only one row is left falls through to the width change,
            // so the table never becomes empty.
            if (op < 70 && rows > 0) {
                const int r = random.bounded(rows);
                const int c = random.bounded(columns);
                // One write in four is an empty text, so cells are cleared as well as filled.
                const QString text = random.bounded(4) == 0 ? QString() : QString::number(random.bounded(1000));
                grid.SetCell(r, c, text);
                plain[size_t(r)][size_t(c)] = text;
            } else if (op < 80 && rows > 0) {
                const int r = random.bounded(rows);
                QStringList cells;
                for (int c = 0; c < random.bounded(columns + 2); ++c)
                    cells << QStringLiteral("r%1").arg(c);
                grid.SetRow(r, cells);
                // A short list empties the rest of the row, and texts beyond the last column are
                // dropped. With 6 columns, 2 texts leave columns 2 to 5 empty, and 7 texts lose
                // the seventh.
                for (int c = 0; c < columns; ++c)
                    plain[size_t(r)][size_t(c)] = c < cells.size() ? cells[c] : QString();
            } else if (op < 88) {
                // The extra position, equal to the row count, makes an insert at the end possible.
                const int at = random.bounded(rows + 1);
                grid.InsertRows(at, 1);
                plain.insert(plain.begin() + at, std::vector<QString>(size_t(columns)));
            } else if (op < 96 && rows > 1) {
                const int r = random.bounded(rows);
                grid.DeleteRow(r);
                plain.erase(plain.begin() + r);
            } else {
                columns = 2 + random.bounded(5);
                grid.SetColumnCount(columns);
                for (auto &row : plain) {
                    // Cut first, then padded with empty texts. From 6 columns to 3, kept is 3 and
                    // the last three texts are lost for good; from 3 to 5, kept is 3 and two empty
                    // cells are added.
                    const size_t kept = std::min(row.size(), size_t(columns));
                    row.resize(kept);
                    row.resize(size_t(columns));
                }
            }
            // The whole table is compared after every step, so the step named in a failure is the
            // one that broke the grid, not a later one that happened to touch the same cell.
            QCOMPARE(grid.RowCount(), int(plain.size()));
            for (int r = 0; r < grid.RowCount(); ++r)
                for (int c = 0; c < columns; ++c)
                    QVERIFY2(grid.CellText(r, c) == plain[size_t(r)][size_t(c)],
                             qPrintable(QStringLiteral("step %1 cell %2,%3").arg(step).arg(r).arg(c)));
        }
    }

    void insertAndDeleteRowsMoveTextsFormatsAndMerges()
    {
        Grid grid;
        FillNumbered(grid, 5, 3);
        // Ranges are given as first row, first column, last row, last column. Row 3 carries a bit
        // of everything: the end of the bold range, a part of the red one, its own height and a
        // merge over its three columns.
        grid.SetBold(2, 0, 3, 2);
        grid.SetTextColour(1, 0, 4, 0, 255);
        grid.SetRowHeight(3, 40);
        grid.Merge(3, 0, 3, 2);

        // The insert falls inside both the bold rows 2 to 3 and the red rows 1 to 4, so each range
        // has to split around the new rows 3 and 4. Old row 3 becomes 5 and old row 4 becomes 6.
        grid.InsertRows(3, 2);
        QCOMPARE(Column(grid, 0), QStringList({"r0c0", "r1c0", "r2c0", "", "", "r3c0", "r4c0"}));
        // Formats, heights and merges stay with their rows; the new rows have none.
        QVERIFY(grid.Model()->Bold(2, 1));
        QVERIFY(!grid.Model()->Bold(3, 1));
        QVERIFY(!grid.Model()->Bold(4, 1));
        QVERIFY(grid.Model()->Bold(5, 1));
        QVERIFY(!grid.Model()->Bold(6, 1));
        QVERIFY(!grid.Model()->TextColour(3, 0).isValid());
        QCOMPARE(grid.Model()->TextColour(6, 0), QColor(Qt::red));
        QCOMPARE(grid.RowHeight(5), 40);
        QCOMPARE(grid.RowHeight(3), GridModel::DefaultRowHeight);
        QVERIFY(grid.Model()->MergeAt(5, 2));
        QVERIFY(!grid.Model()->MergeAt(3, 1));

        // This removes old row 3, and its merge, height and bold must go with it. Old row 4 moves
        // from 6 to 5 and must arrive with only its red text.
        grid.DeleteRow(5);
        QCOMPARE(Column(grid, 0), QStringList({"r0c0", "r1c0", "r2c0", "", "", "r4c0"}));
        QVERIFY(grid.Model()->Merges().isEmpty());
        QCOMPARE(grid.RowHeight(5), GridModel::DefaultRowHeight);
        QVERIFY(!grid.Model()->Bold(5, 0));
        QCOMPARE(grid.Model()->TextColour(5, 0), QColor(Qt::red));

        // Rows inserted at the end, and out-of-range calls.
        grid.InsertRows(grid.RowCount(), 1);
        QCOMPARE(grid.RowCount(), 7);
        // The rows are now 0 to 6. An insert at 7 would still append, but 9 lies beyond the end,
        // and there is no row 7 to delete; both calls must leave the grid alone.
        grid.InsertRows(9, 1);
        grid.DeleteRow(7);
        QCOMPARE(grid.RowCount(), 7);
    }

    void laterFormatsWinOverEarlierOnes()
    {
        Grid grid;
        FillNumbered(grid, 6, 4);
        grid.SetAlignment(0, 0, 0, 3, Align::Centre);
        grid.SetAlignment(1, 1, 5, 2, Align::Left);
        grid.SetAlignment(3, 0, 3, 3, Align::Right);
        grid.SetFontSize(0, 0, 5, 3, 14);
        grid.SetFontSize(0, 0, 0, 0, 28);
        // Ranges past the grid are cut to it; reversed corners are put right.
        grid.SetBold(99, 3, 4, 3);

        const GridModel *m = grid.Model();
        // Cell (3, 1) lies in the left range and in the later right one, so right wins; (2, 1) is
        // only in the left range. Cell (4, 3) is in no range and shows the default, left and
        // vertically centred.
        QCOMPARE(m->QtAlignment(0, 2), Qt::AlignHCenter | Qt::AlignVCenter);
        QCOMPARE(m->QtAlignment(2, 1), Qt::AlignLeft | Qt::AlignVCenter);
        QCOMPARE(m->QtAlignment(3, 1), Qt::AlignRight | Qt::AlignVCenter);
        QCOMPARE(m->QtAlignment(4, 3), Qt::AlignLeft | Qt::AlignVCenter);
        QCOMPARE(m->CellFont(0, 0).pointSize(), 28);
        QCOMPARE(m->CellFont(0, 1).pointSize(), 14);
        // The bold call named rows 99 to 4 of column 3. Put in order and cut to the last row, that
        // is rows 4 and 5, so row 3 stays plain.
        QVERIFY(m->Bold(5, 3) && m->Bold(4, 3) && !m->Bold(3, 3));
        QCOMPARE(m->data(m->index(0, 0), Qt::FontRole).value<QFont>().pointSize(), 28);
    }

    void formattingAtEveryFillDoesNotPileUp()
    {
        // Windows align "rows 1 to the last" after every added line, and colour row by row.
        Grid grid;
        grid.SetColumnCount(3);
        // After pass n the last row is n. The alignment covers the previous one and grows by a
        // row, while the colour adds a single row below the last. 4000 format calls must end as
        // one alignment range and one colour range.
        for (int n = 1; n <= 2000; ++n) {
            grid.SetRowCount(n + 1);
            grid.SetAlignment(1, 1, n, 2, Align::Left);
            grid.SetTextColour(n, 0, n, 0, 0xFF0000);
        }
        QCOMPARE(grid.Model()->Alignment(2000, 2), Align::Left);
        QCOMPARE(grid.Model()->Alignment(1, 0), Align::Default);
        QCOMPARE(grid.Model()->TextColour(1234, 0), QColor(Qt::blue));
        QVERIFY(!grid.Model()->TextColour(1234, 1).isValid());
        // Every cell lookup walks the ranges, so they must not grow with the fills.
        QCOMPARE(grid.Model()->FormatRanges(), 2);
    }

    // A window that shows the same record again writes the same texts and formats: the grid is not repainted for
    // them. Any cell that does change, by text or by format, is.
    void writingWhatIsShownAlreadyRepaintsNothing()
    {
        Grid grid;
        FillNumbered(grid, 4, 3);
        grid.SetAlignment(1, 1, 3, 2, Align::Centre);
        QSignalSpy changed(grid.Model(), &QAbstractItemModel::dataChanged);
        // Lets the event loop run, so that a change notice held back until then arrives before the
        // spy is cleared. Otherwise one left from the filling could be counted against the
        // rewriting below.
        QTest::qWait(0);
        changed.clear();

        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
                grid.SetCell(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
        grid.SetAlignment(1, 1, 3, 2, Align::Centre);
        QTest::qWait(0);
        QCOMPARE(changed.count(), 0);

        grid.SetCell(2, 1, QStringLiteral("新"));
        QTest::qWait(0);
        // The spy is not cleared again, so the counts in the rest of this test add up: 1 after the
        // text, 2 after the alignment.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(grid.CellText(2, 1), QStringLiteral("新"));
        grid.SetAlignment(1, 1, 3, 2, Align::Right);
        QTest::qWait(0);
        // Six cells changed their alignment, yet they are told as one change.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(grid.Model()->Alignment(3, 2), Align::Right);
        // Emptying a cell is a change too; emptying it again is not.
        grid.SetCell(3, 0, QString());
        QTest::qWait(0);
        QCOMPARE(changed.count(), 3);
        grid.SetCell(3, 0, QString());
        QTest::qWait(0);
        QCOMPARE(changed.count(), 3);
        QCOMPARE(grid.CellText(3, 0), QString());
    }

    void bgrColours_data()
    {
        // The lowest byte is red and the highest blue. 32896 is 0x008080, so red and green are 128
        // and blue is 0; 0xF7F2CC has red 0xCC, green 0xF2 and blue 0xF7.
        QTest::addColumn<quint32>("bgr");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("red") << 255u << QColor(255, 0, 0);
        QTest::newRow("olive") << 32896u << QColor(128, 128, 0);
        QTest::newRow("blue") << 0xFF0000u << QColor(0, 0, 255);
        QTest::newRow("stock-in background") << 0xF7F2CCu << QColor(0xCC, 0xF2, 0xF7);
        QTest::newRow("focus yellow") << 0xC5F3F3u << QColor(0xF3, 0xF3, 0xC5);
    }
    void bgrColours()
    {
        QFETCH(quint32, bgr);
        QFETCH(QColor, colour);
        QCOMPARE(ColourFromBgr(bgr), colour);
        Grid grid;
        // The same number given as a cell's text colour must reach the views through the
        // foreground role as the same colour.
        grid.SetTextColour(0, 0, 0, 0, bgr);
        QCOMPARE(grid.Model()->data(grid.Model()->index(0, 0), Qt::ForegroundRole).value<QColor>(), colour);
    }

    void widthsHideColumnsInBothViews()
    {
        Grid grid;
        FillNumbered(grid, 30, 4);
        grid.SetColumnWidth(0, 40);
        grid.SetColumnWidth(1, 0);
        grid.SetColumnWidth(2, 153);
        // Headings and body are separate views, so a width applied to only one would put the
        // headings out of line with their cells. Width 0 hides a column, and column 3, never set,
        // keeps the default.
        for (QTableView *view : {grid.HeadingView(), grid.BodyView()}) {
            QCOMPARE(view->columnWidth(0), 40);
            QVERIFY(view->isColumnHidden(1));
            QCOMPARE(view->columnWidth(2), 153);
            QCOMPARE(view->columnWidth(3), GridModel::DefaultColumnWidth);
        }
        // A hidden column still carries its key.
        QCOMPARE(grid.CellText(7, 1), QStringLiteral("r7c1"));
        // A width above 0 brings a hidden column back.
        grid.SetColumnWidth(1, 50);
        QVERIFY(!grid.BodyView()->isColumnHidden(1));
        // Widths survive a refill.
        grid.SetRowCount(3);
        QCOMPARE(grid.BodyView()->columnWidth(2), 153);
        QVERIFY(!grid.BodyView()->isColumnHidden(1));
    }

    void headingRowsStayInTheirOwnView()
    {
        Grid grid;
        grid.resize(400, 200);
        FillNumbered(grid, 200, 3);
        // Grid rows 0 and 1 move to the heading view and the body starts at grid row 2. The merge
        // set on grid rows 5 and 6 therefore has to appear in the body at row 3, spanning two
        // rows.
        grid.SetFixedRows(2);
        grid.SetRowHeight(0, 50);
        grid.Merge(0, 0, 0, 2);
        grid.Merge(5, 1, 6, 2);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));

        QTableView *heading = grid.HeadingView();
        QTableView *body = grid.BodyView();
        QCOMPARE(heading->model()->rowCount(), 2);
        QCOMPARE(heading->model()->index(1, 2).data().toString(), QStringLiteral("r1c2"));
        QCOMPARE(body->model()->index(0, 0).data().toString(), QStringLiteral("r2c0"));
        QCOMPARE(heading->height(), 50 + GridModel::DefaultRowHeight);
        QCOMPARE(heading->columnSpan(0, 0), 3);
        QCOMPARE(body->rowSpan(3, 1), 2);

        body->scrollToBottom();
        // The second heading row still sits right below the first, which is 50 high, although the
        // body has been scrolled to its end.
        QCOMPARE(heading->visualRect(heading->model()->index(1, 0)).top(), 50);
        QVERIFY(heading->isVisible());

        // Without heading rows the heading view disappears and body rows count the same as grid
        // rows.
        grid.SetFixedRows(0);
        QVERIFY(!heading->isVisible());
        QCOMPARE(body->model()->index(0, 0).data().toString(), QStringLiteral("r0c0"));
    }

    void cursorFollowsClicksAndCalls()
    {
        Grid grid;
        grid.resize(400, 300);
        FillNumbered(grid, 6, 3);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QSignalSpy moved(&grid, &Grid::cursorMoved);
        QSignalSpy doubled(&grid, &Grid::doubleClicked);
        QSignalSpy again(&grid, &Grid::cursorRowClicked);
        // No row has the cursor until a click or a call puts it there.
        QCOMPARE(grid.CursorRow(), -1);

        // Body row 2 is grid row 3, since there is one heading row.
        QTest::mouseClick(grid.BodyView()->viewport(), Qt::LeftButton, {}, CellCentre(grid.BodyView(), 2, 1));
        QCOMPARE(grid.CursorRow(), 3);
        QCOMPARE(grid.CursorColumn(), 1);
        QCOMPARE(moved.size(), 1);
        QCOMPARE(moved.last().at(0).toInt(), 3);
        // A click that moves the cursor to another row is told by cursorMoved alone.
        QCOMPARE(again.size(), 0);
        // Another column of the same row is no move of the row: a click on the cursor's row, told as such.
        QTest::mouseClick(grid.BodyView()->viewport(), Qt::LeftButton, {}, CellCentre(grid.BodyView(), 2, 2));
        QCOMPARE(moved.size(), 1);
        QCOMPARE(again.size(), 1);
        QCOMPARE(again.last().at(0).toInt(), 3);
        // So is a click on it after SetCursor put the cursor there.
        grid.SetCursor(5);
        QTest::mouseClick(grid.BodyView()->viewport(), Qt::LeftButton, {}, CellCentre(grid.BodyView(), 4, 0));
        QCOMPARE(again.size(), 2);
        QCOMPARE(again.last().at(0).toInt(), 5);
        // Brings the cursor back to a data row, so that the click on the heading is a move; the
        // clear then drops the signal this call itself sends.
        grid.SetCursor(3);
        moved.clear();

        QTest::mouseClick(grid.HeadingView()->viewport(), Qt::LeftButton, {}, CellCentre(grid.HeadingView(), 0, 0));
        QCOMPARE(grid.CursorRow(), 0);
        QCOMPARE(moved.last().at(0).toInt(), 0);
        // The two views select separately, so moving the cursor to the heading has to clear the
        // body's selection or both would show one.
        QVERIFY(!grid.BodyView()->selectionModel()->hasSelection());

        // A double click is a click and then the second press.
        QTest::mouseClick(grid.BodyView()->viewport(), Qt::LeftButton, {}, CellCentre(grid.BodyView(), 0, 0));
        QTest::mouseDClick(grid.BodyView()->viewport(), Qt::LeftButton, {}, CellCentre(grid.BodyView(), 0, 0));
        QCOMPARE(doubled.size(), 1);
        QCOMPARE(doubled.last().at(0).toInt(), 1);
        QCOMPARE(grid.CursorRow(), 1);

        // SetCursor always tells, even on the same row; rows outside the grid are refused.
        const int before = int(moved.size());
        grid.SetCursor(1);
        grid.SetCursor(9);
        // Only SetCursor(1) adds a signal, though the cursor was on row 1 already. Row 9 does not
        // exist in a grid of rows 0 to 5, so that call neither moves nor tells.
        QCOMPARE(moved.size(), before + 1);
        QCOMPARE(grid.CursorRow(), 1);
        QCOMPARE(grid.BodyView()->currentIndex().row(), 0);

        // Deleting the rows under the cursor pulls it back and tells; a refill pulls it back silently.
        grid.SetCursor(5);
        moved.clear();
        // Row 5 is the last one, so the cursor on it falls back to row 4 and one signal is sent.
        // The cut to one row then takes it to 0 while the signal count stays at 1.
        grid.DeleteRow(5);
        QCOMPARE(grid.CursorRow(), 4);
        QCOMPARE(moved.size(), 1);
        grid.SetRowCount(1);
        QCOMPARE(grid.CursorRow(), 0);
        QCOMPARE(moved.size(), 1);
    }

    void keysReachTheWindowThroughTheGrid()
    {
        Grid grid;
        FillNumbered(grid, 4, 2);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Placed before the spies exist, so the signal of this call is not counted.
        grid.SetCursor(1);
        QSignalSpy keys(&grid, &Grid::keyPressed);
        QSignalSpy moved(&grid, &Grid::cursorMoved);
        QTest::keyClick(grid.BodyView(), Qt::Key_Down);
        QTest::keyClick(grid.BodyView(), Qt::Key_Return);
        // Both keys are reported, and reporting Down does not swallow it: the cursor still goes
        // from row 1 to 2. Return moves nothing, so there is only one move.
        QCOMPARE(keys.size(), 2);
        QCOMPARE(keys.at(1).at(0).toInt(), int(Qt::Key_Return));
        QCOMPARE(grid.CursorRow(), 2);
        QCOMPARE(moved.size(), 1);
    }

    void namedForTestsAndScreenReaders()
    {
        // The one name serves twice: as the object name, by which code can find the widget, and as
        // the accessible name, which assistive tools read out.
        Grid grid(QStringLiteral("高级表格1"));
        QCOMPARE(grid.objectName(), QStringLiteral("高级表格1"));
        QCOMPARE(grid.accessibleName(), QStringLiteral("高级表格1"));
    }

    void largeFillKeepsEveryCell()
    {
        // 200,000 visits of ten columns, as the visit query lists them after ten years. (What it costs in
        // memory is a figure of the benchmark.)
        Grid grid;
        grid.SetColumnCount(10);
        // One more than the visits, for the heading row, which stays empty here.
        grid.SetRowCount(200001);
        const QString name = QStringLiteral("欧阳明华");
        const QString date = QStringLiteral("2014-03-07");
        const QString diagnosis = QStringLiteral("上呼吸道感染");
        for (int r = 1; r <= 200000; ++r) {
            grid.SetCell(r, 0, QString::number(r));
            grid.SetCell(r, 1, name);
            grid.SetCell(r, 2, QStringLiteral("男"));
            grid.SetCell(r, 3, QString::number(r % 90));
            grid.SetCell(r, 4, date);
            grid.SetCell(r, 5, diagnosis);
            grid.SetCell(r, 6, QStringLiteral("35.50"));
            grid.SetCell(r, 7, QStringLiteral("0.00"));
            grid.SetCell(r, 8, QStringLiteral("ZS"));
            // The last column holds the row number plus 100000, so a text that slipped to another
            // row would show: row 123456 must read 223456.
            grid.SetCell(r, 9, QString::number(r + 100000));
        }
        // One call covers two million cells after they are filled, and the texts read below must
        // be unaffected by it.
        grid.SetAlignment(1, 0, 200000, 9, Align::Centre);
        QCOMPARE(grid.CellText(123456, 9), QStringLiteral("223456"));
        QCOMPARE(grid.CellText(200000, 5), diagnosis);
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the moc output
// has to be included below, after the class definition.
QST_TEST_MAIN(TestGrid)
#include "test_grid.moc"
