#include "support/testmain.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/listwindow.h"

#include <QTest>

class TestListWindow : public QObject
{
    Q_OBJECT

private slots:
    // Only a row of the list is a selection: the heading and "no cursor" leave the carrier box as it was.
    void cursorRowSelectsOnlyListRows()
    {
        Grid grid(QStringLiteral("高级表格1"));
        grid.SetColumnCount(2);
        grid.SetRowCount(3);
        grid.SetCell(1, 1, QStringLiteral("id-1"));
        grid.SetCell(2, 1, QStringLiteral("id-2"));
        EditBox box(QStringLiteral("编辑框1"));
        box.SetText(QStringLiteral("before"));

        QCOMPARE(grid.CursorRow(), -1);
        QCOMPARE(CursorDataRow(&grid), 0);
        QVERIFY(!CopyCursorCell(&grid, 1, &box));
        QCOMPARE(box.Text(), QStringLiteral("before"));

        grid.SetCursor(0, 0);
        QCOMPARE(CursorDataRow(&grid), 0);
        QVERIFY(!CopyCursorCell(&grid, 1, &box));
        QCOMPARE(box.Text(), QStringLiteral("before"));

        grid.SetCursor(2, 0);
        QCOMPARE(CursorDataRow(&grid), 2);
        QVERIFY(CopyCursorCell(&grid, 1, &box));
        QCOMPARE(box.Text(), QStringLiteral("id-2"));

        // A refill down to the heading alone leaves no row under the cursor.
        grid.SetRowCount(1);
        QCOMPARE(CursorDataRow(&grid), 0);
        QVERIFY(!CopyCursorCell(&grid, 1, &box));
        QCOMPARE(box.Text(), QStringLiteral("id-2"));
    }
};

QST_TEST_MAIN(TestListWindow)
#include "test_listwindow.moc"
