#include "support/testmain.h"
#include "ui/grid.h"
#include "ui/listwindow.h"

#include <QTest>

class TestListWindow : public QObject
{
    Q_OBJECT

private slots:
    // Only a row of the grid under the cursor is a row: the heading and "no cursor" are none.
    void cursorRowSelectsOnlyListRows()
    {
        Grid grid(QStringLiteral("高级表格1"));
        grid.SetColumnCount(2);
        grid.SetRowCount(3);
        QCOMPARE(grid.CursorRow(), -1);
        QCOMPARE(CursorDataRow(&grid), 0);
        grid.SetCursor(0, 0);
        QCOMPARE(CursorDataRow(&grid), 0);
        grid.SetCursor(2, 0);
        QCOMPARE(CursorDataRow(&grid), 2);
        // A refill down to the heading alone leaves no row under the cursor.
        grid.SetRowCount(1);
        QCOMPARE(CursorDataRow(&grid), 0);
    }
};

QST_TEST_MAIN(TestListWindow)
#include "test_listwindow.moc"
