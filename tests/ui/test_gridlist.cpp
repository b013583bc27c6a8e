// The grid showing a long list: its first screen without the rest, rows read as they are needed, the
// count after the first frame, every row for printing, and another window's writes between two pages.

#include "db/listquery.h"
#include "session/session.h"
#include "support/answerer.h"
#include "support/dbfixture.h"
#include "support/printcapture.h"
#include "support/testmain.h"
#include "ui/grid.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>

namespace {

constexpr int Rows = 500;

// Table t: row i has name "名i" and place "村<i mod 7>".
void MakeTable(DatabaseFixture &f)
{
    f.Exec("create table t (id integer primary key, name text, place text)");
    f.Exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                          "insert into t select i, '名' || i, '村' || (i % 7) from n")
               .arg(Rows));
}

// A grid of three columns under a heading row: the number counted down, the name (left-aligned, red), the
// place counted up... as a list window sets it.
struct ListGrid
{
    explicit ListGrid(DatabaseFixture &f, const QString &condition = QString())
    {
        grid.resize(400, 300);
        grid.SetColumnCount(4);
        for (int c = 0; c < 4; ++c)
            grid.SetCell(0, c, QStringLiteral("列%1").arg(c));
        Show(f, condition);
    }

    void Show(DatabaseFixture &f, const QString &condition = QString())
    {
        ListQuery list(f.Db(), "t", {"name", "place", "id"}, condition);
        QString error;
        if (!list.Start(&error))
            QTest::qFail(qPrintable(error), __FILE__, __LINE__);
        grid.ShowList(std::move(list),
                      {ListColumn::CountDown(Align::Centre), ListColumn::Field("name", Align::Left).Coloured(255),
                       ListColumn::Field("place").Shown([](const QString &place) { return "在" + place; }),
                       ListColumn::CountUp()},
                      [this](const ListTotals &totals) { counts << totals.count; });
    }

    Grid grid;
    QList<qint64> counts;
};

} // namespace

class TestGridList : public QObject
{
    Q_OBJECT

private slots:
    // The first frame shows the first page; the count is read after it is painted, then the views know
    // every row.
    void countAfterTheFirstFrame()
    {
        DatabaseFixture f;
        MakeTable(f);
        ListGrid list(f);
        QVERIFY(!list.grid.ListComplete());
        QVERIFY(list.counts.isEmpty());
        QCOMPARE(list.grid.Model()->rowCount(), 1 + ListQuery::FirstPageRows);
        bool paintedFirst = false;
        QObject::connect(list.grid.Model(), &QAbstractItemModel::rowsInserted, &list.grid,
                         [&] { paintedFirst = list.grid.BodyView()->viewport()->property("painted").toBool(); });
        struct PaintWatch : QObject
        {
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                if (event->type() == QEvent::Paint)
                    watched->setProperty("painted", true);
                return false;
            }
        } watch;
        list.grid.BodyView()->viewport()->installEventFilter(&watch);
        list.grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list.grid));
        QTRY_VERIFY(list.grid.ListComplete());
        QVERIFY(paintedFirst);
        QCOMPARE(list.counts, QList<qint64>{Rows});
        QCOMPARE(list.grid.Model()->rowCount(), Rows + 1);
        QCOMPARE(list.grid.BodyView()->model()->rowCount(), Rows);
        // The heading row shows its headings, as painted, not numbers of the list.
        for (int c = 0; c < 4; ++c)
            QCOMPARE(list.grid.HeadingView()->model()->index(0, c).data().toString(), QStringLiteral("列%1").arg(c));
        // Numbers count down from the count, the other column up from 1.
        QCOMPARE(list.grid.BodyView()->model()->index(0, 0).data().toString(), QString::number(Rows));
        QCOMPARE(list.grid.CellText(Rows, 0), QStringLiteral("1"));
        QCOMPARE(list.grid.CellText(Rows, 3), QString::number(Rows));

        // Scrolled to the end, the last rows are there to show.
        QTableView *body = list.grid.BodyView();
        body->scrollToBottom();
        QTRY_COMPARE(body->rowAt(body->viewport()->height() - 1), Rows - 1);
        QCOMPARE(body->model()->index(Rows - 1, 1).data().toString(), QStringLiteral("名500"));
        QCOMPARE(list.counts.size(), 1);
    }

    // A cell of any row is read on demand; formats come with the columns; the count is read when needed.
    void anyRowOnDemand()
    {
        DatabaseFixture f;
        MakeTable(f);
        ListGrid list(f);
        QCOMPARE(list.grid.CellText(0, 1), QStringLiteral("列1"));
        QCOMPARE(list.grid.CellText(321, 1), QStringLiteral("名321"));
        QCOMPARE(list.grid.CellText(321, 2), QStringLiteral("在村6"));
        QCOMPARE(list.grid.CellText(321, 3), QStringLiteral("321"));
        QVERIFY(list.counts.isEmpty());
        QCOMPARE(list.grid.CellText(321, 0), QString::number(Rows - 320));
        QCOMPARE(list.counts, QList<qint64>{Rows});
        QCOMPARE(list.grid.RowCount(), Rows + 1);
        QCOMPARE(list.grid.CellText(Rows + 1, 1), QString());
        QCOMPARE(list.grid.Model()->Alignment(400, 1), Align::Left);
        QCOMPARE(list.grid.Model()->Alignment(400, 0), Align::Centre);
        QCOMPARE(list.grid.Model()->TextColour(400, 1), QColor(Qt::red));
        QVERIFY(!list.grid.Model()->TextColour(400, 2).isValid());
        QCOMPARE(list.grid.Model()->Alignment(0, 1), Align::Default);

        // A list that fits its first page is whole at once.
        ListGrid few(f, "id <= 30");
        QVERIFY(few.grid.ListComplete());
        QCOMPARE(few.counts, QList<qint64>{30});
        QCOMPARE(few.grid.Model()->rowCount(), 31);
        QCOMPARE(few.grid.CellText(1, 0), QStringLiteral("30"));
    }

    void cursorOnARowNotReadYet()
    {
        DatabaseFixture f;
        MakeTable(f);
        ListGrid list(f);
        QSignalSpy moved(&list.grid, &Grid::cursorMoved);
        list.grid.SetCursor(450, 1);
        QCOMPARE(moved.count(), 1);
        QCOMPARE(list.grid.CursorRow(), 450);
        QCOMPARE(list.grid.BodyView()->currentIndex().row(), 449);
        QCOMPARE(list.grid.CellText(list.grid.CursorRow(), 1), QStringLiteral("名450"));
        QVERIFY(!list.grid.HasRow(Rows + 1));
        list.grid.SetCursor(Rows + 1);
        QCOMPARE(list.grid.CursorRow(), 450);

        // Shown again with fewer rows, the cursor falls back onto the last one, silently.
        list.Show(f, "id <= 40");
        QCOMPARE(list.grid.CursorRow(), 40);
        QCOMPARE(moved.count(), 1);
    }

    // Printing reads every row, and numbers them from the count.
    void printsEveryRow()
    {
        DatabaseFixture f;
        MakeTable(f);
        ListGrid list(f);
        list.grid.SetColumnWidth(0, 60);
        list.grid.SetColumnWidth(1, 100);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("list.pdf");
        QVERIFY(list.grid.PrintToPdf(pdf));
        const QString text = PrintCapture::PdfText(pdf);
        QVERIFY(PrintCapture::PdfPages(pdf) > 5);
        QVERIFY2(text.contains(QStringLiteral("名500")), qPrintable(text.right(200)));
        QVERIFY(text.contains(QStringLiteral("在村3")));
        QCOMPARE(list.counts, QList<qint64>{Rows});
        QCOMPARE(list.grid.Model()->rowCount(), Rows + 1);
    }

    // Another window deletes and adds rows between two pages: the list reads the rows as they stand when
    // it reaches them, then counts again; a cursor on a row that went away moves up.
    void rowsChangedBeforeTheyAreRead()
    {
        DatabaseFixture f;
        MakeTable(f);
        ListGrid list(f);
        list.grid.CompleteList();
        QCOMPARE(list.counts, QList<qint64>{Rows});
        list.grid.SetCursor(Rows);
        Database other;
        QVERIFY(other.Connect(f.Path(), DatabasePassword()));
        QVERIFY(other.Execute("delete from t where id > 497"));
        QSignalSpy moved(&list.grid, &Grid::cursorMoved);
        // Read to the end: two rows fewer than counted.
        QCOMPARE(list.grid.CellText(497, 1), QStringLiteral("名497"));
        QCOMPARE(list.grid.CellText(Rows, 1), QString());
        QTRY_COMPARE(list.grid.Model()->rowCount(), 498);
        QCOMPARE(list.counts, (QList<qint64>{Rows, 497}));
        QCOMPARE(list.grid.CursorRow(), 497);
        QCOMPARE(moved.count(), 1);
        QCOMPARE(list.grid.CellText(1, 0), QStringLiteral("497"));

        // Rows added after the count are listed when the list reads that far.
        list.Show(f);
        list.grid.CompleteList();
        QVERIFY(other.Execute("insert into t values (600, '名600', '村'), (601, '名601', '村')"));
        QCOMPARE(list.grid.CellText(497, 1), QStringLiteral("名497"));
        QTRY_COMPARE(list.grid.Model()->rowCount(), 500);
        QCOMPARE(list.grid.CellText(499, 1), QStringLiteral("名601"));
        QCOMPARE(list.counts.last(), 499);
        QCOMPARE(list.grid.CellText(499, 0), QStringLiteral("1"));
    }

    // A read that fails is told once; the list keeps the rows it has.
    void aFailedReadIsTold()
    {
        DatabaseFixture f;
        MakeTable(f);
        ListGrid list(f);
        f.Exec("alter table t rename to t_gone");
        MessageAnswerer answers;
        answers.Answer(MessageResult::Ok);
        QCOMPARE(list.grid.CellText(300, 1), QString());
        QCOMPARE(list.grid.CellText(400, 1), QString());
        QTRY_COMPARE(answers.Count(), 1);
        QVERIFY2(answers.Last().text.startsWith(QStringLiteral("列表未能读完：")), qPrintable(answers.Last().text));
        QCOMPARE(list.grid.RowCount(), 1 + ListQuery::FirstPageRows);
        QCOMPARE(list.grid.CellText(50, 1), QStringLiteral("名50"));
        QTRY_COMPARE(list.grid.Model()->rowCount(), 1 + ListQuery::FirstPageRows);
    }

    // Editing rows of a list makes them the grid's own: every row read, numbers and formats kept.
    void editedListBecomesTheGridsRows()
    {
        DatabaseFixture f;
        MakeTable(f);
        ListGrid list(f);
        list.grid.DeleteRow(2);
        QVERIFY(!list.grid.Model()->HasList());
        QCOMPARE(list.grid.RowCount(), Rows);
        QCOMPARE(list.grid.CellText(1, 0), QString::number(Rows));
        QCOMPARE(list.grid.CellText(2, 0), QString::number(Rows - 2));
        QCOMPARE(list.grid.CellText(Rows - 1, 1), QStringLiteral("名500"));
        QCOMPARE(list.grid.Model()->TextColour(Rows - 1, 1), QColor(Qt::red));
        list.grid.SetAlignment(3, 1, 3, 1, Align::Right);
        QCOMPARE(list.grid.Model()->Alignment(3, 1), Align::Right);
        QCOMPARE(list.grid.Model()->Alignment(4, 1), Align::Left);

        // Cut back to the heading row, a list goes without being read.
        list.Show(f);
        list.grid.SetRowCount(1);
        QVERIFY(!list.grid.Model()->HasList());
        QVERIFY(list.counts.size() == 1);
        QCOMPARE(list.grid.CellText(0, 2), QStringLiteral("列2"));
        QCOMPARE(list.grid.Model()->Alignment(2, 1), Align::Default);
    }
};

QST_TEST_MAIN(TestGridList)
#include "test_gridlist.moc"
