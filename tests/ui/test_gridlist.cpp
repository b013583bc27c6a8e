// The grid showing a long list: its first screen at once, its ids, count and sums from another thread, any row
// without the rows before it, a bounded number of rows at hand, the rows it had when it opened whatever others
// write, a restore that ends it, printing that streams its rows, and its failures told.

#include "db/backup.h"
#include "db/listquery.h"
#include "session/session.h"
#include "support/answerer.h"
#include "support/dbfixture.h"
#include "support/listtrace.h"
#include "support/printcapture.h"
#include "support/testmain.h"
#include "ui/grid.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>

#include <sqlcipher/sqlite3.h>

namespace {

constexpr int Rows = 500;

enum Column { CountDownColumn, NameColumn, PlaceColumn, CountUpColumn, KeyColumn, IdColumn };

// Table t: row i has name "<prefix>i", place "村<i mod 7>", key k = i (the list's order, largest first) and an
// amount of 1.00.
void MakeTable(DatabaseFixture &f, int rows = Rows, const QString &prefix = QStringLiteral("名"))
{
    f.Exec("create table t (id integer primary key, name text, place text, k integer, amount text)");
    f.Exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                          "insert into t select i, '%2' || i, '村' || (i % 7), i, '1.00' from n")
               .arg(rows)
               .arg(prefix));
}

ListColumns Columns()
{
    ListColumns c(6);
    c[CountDownColumn] = ListColumn::CountDown("序号", 40, Align::Centre);
    c[NameColumn] = ListColumn::Field("名", 80, "name", Align::Left).Coloured(255);
    c[PlaceColumn] = ListColumn::Field("地", 60, "place").Shown([](const QString &place) { return "在" + place; });
    c[CountUpColumn] = ListColumn::CountUp("行", 40);
    c[KeyColumn] = ListColumn::Field("键", 40, "k");
    c[IdColumn] = ListColumn::Field("ID", 0, "id");
    return c;
}

ListOrder ByKeyDescending()
{
    ListOrder order;
    order.key = QStringLiteral("k");
    order.descending = true;
    return order;
}

// A grid as a list window sets it: the heading row from the columns, the list shown under it; the totals it
// told.
struct ListGrid
{
    explicit ListGrid(DatabaseFixture &f, const QString &condition = QString())
    {
        grid.resize(400, 300);
        SetHeadings();
        QObject::connect(&grid, &Grid::listTotals, [this](const ListTotals &totals) { counts << totals.count; });
        Show(f, condition);
    }

    void SetHeadings()
    {
        const ListColumns columns = Columns();
        grid.SetColumnCount(int(columns.size()));
        for (int c = 0; c < columns.size(); ++c) {
            grid.SetCell(0, c, columns[c].heading);
            grid.SetColumnWidth(c, columns[c].width);
        }
    }

    bool Show(DatabaseFixture &f, const QString &condition = QString(), const QString &sum = QString())
    {
        ListQuery list(f.Db(), "t", {"name", "place", "k", "id"}, condition, ByKeyDescending());
        if (!sum.isEmpty())
            amounts = list.AddCentsSum(sum);
        QString error;
        if (!list.Start(&error))
            QTest::qFail(qPrintable(error), __FILE__, __LINE__);
        return grid.ShowList(std::move(list), Columns());
    }

    // Every row's text in a column, read a page at a time as printing reads them.
    QStringList Column(int col)
    {
        QStringList texts;
        for (int row = 1; row < grid.RowCount(); row += ListModel::PageRows) {
            if (!grid.FetchRows(row, row + ListModel::PageRows))
                QTest::qFail("a page could not be read", __FILE__, __LINE__);
            for (int r = row; r < qMin(row + ListModel::PageRows, grid.RowCount()); ++r)
                texts << grid.CellText(r, col);
        }
        return texts;
    }

    Grid grid;
    QList<qint64> counts;
    ListSum amounts;
};

QStringList Numbers(int from, int to)
{
    QStringList numbers;
    for (int i = from; from <= to ? i <= to : i >= to; from <= to ? ++i : --i)
        numbers << QString::number(i);
    return numbers;
}

// SLOW(x): x, after a few milliseconds. Registered on every connection opened while it is installed.
void SlowFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    QThread::msleep(3);
    sqlite3_result_value(context, argv[0]);
}

int RegisterSlow(sqlite3 *db, char **, const sqlite3_api_routines *)
{
    return sqlite3_create_function_v2(db, "SLOW", 1, SQLITE_UTF8, nullptr, SlowFunction, nullptr, nullptr, nullptr);
}

// Counts the paint events of a widget.
class PaintCounter : public QObject
{
public:
    PaintCounter(QWidget *widget, int *count) : m_count(count) { widget->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++*m_count;
        return QObject::eventFilter(watched, event);
    }

private:
    int *m_count;
};

} // namespace

class TestGridList : public QObject
{
    Q_OBJECT

private slots:
    // The first page is shown at once; the ids and the count come from another thread, then the views know every
    // row and the numbers that count down.
    void firstPageThenEveryRow()
    {
        DatabaseFixture f;
        MakeTable(f);
        ListGrid list(f, "id <= 20");
        list.Show(f);
        QVERIFY(!list.grid.ListComplete());
        QCOMPARE(list.counts, QList<qint64>{20});
        QCOMPARE(list.grid.RowCount(), 1 + ListQuery::FirstPageRows);
        QCOMPARE(list.grid.CellText(1, NameColumn), QStringLiteral("名500"));
        // The numbers that count down wait for the count.
        QCOMPARE(list.grid.CellText(1, CountDownColumn), QString());
        QCOMPARE(list.grid.CellText(2, CountUpColumn), QStringLiteral("2"));
        list.grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list.grid));
        QTRY_VERIFY(list.grid.ListComplete());
        QCOMPARE(list.counts, (QList<qint64>{20, Rows}));
        QCOMPARE(list.grid.RowCount(), Rows + 1);
        QCOMPARE(list.grid.BodyView()->model()->rowCount(), Rows);
        for (int c = 0; c < 4; ++c)
            QCOMPARE(list.grid.HeadingView()->model()->index(0, c).data().toString(), Columns()[c].heading);
        QCOMPARE(list.grid.BodyView()->model()->index(0, CountDownColumn).data().toString(), QString::number(Rows));
        QCOMPARE(list.grid.Alignment(400, NameColumn), Align::Left);
        QCOMPARE(list.grid.Alignment(400, CountDownColumn), Align::Centre);
        QCOMPARE(list.grid.TextColour(400, NameColumn), QColor(Qt::red));
        QVERIFY(!list.grid.TextColour(400, PlaceColumn).isValid());
        QCOMPARE(list.grid.Alignment(0, NameColumn), Align::Default);

        // Every row once, in the list's order, numbered both ways.
        QCOMPARE(list.Column(KeyColumn), Numbers(Rows, 1));
        QCOMPARE(list.Column(CountDownColumn), Numbers(Rows, 1));
        QCOMPARE(list.Column(CountUpColumn), Numbers(1, Rows));
        QCOMPARE(list.Column(PlaceColumn).first(), QStringLiteral("在村3"));

        // A list that fits its first page and has no sums is whole at once.
        ListGrid few(f, "id <= 30");
        QVERIFY(few.grid.ListComplete());
        QCOMPARE(few.counts, QList<qint64>{30});
        QCOMPARE(few.grid.CellText(1, CountDownColumn), QStringLiteral("30"));
    }

    // The model as Qt's views expect it, through its whole life: shown, its ids read (rows added), rows deleted
    // meanwhile left out, read again after a restore, shown again, cleared.
    void modelAsQtViewsExpectIt()
    {
        DatabaseFixture f;
        MakeTable(f);
        DatabaseFixture backup;
        MakeTable(backup, 70, QStringLiteral("乙"));
        ListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        ListColumns columns(3);
        columns[0] = ListColumn::Field("ID", 40, "id");
        columns[1] = ListColumn::CountUp("行", 40);
        columns[2] = ListColumn::Field("名", 80, "name");
        const auto show = [&](const QString &condition) {
            ListQuery query(f.Db(), "t", {"name", "id"}, condition, ByKeyDescending());
            QString error;
            QVERIFY(query.Start(&error));
            QVERIFY(model.Show(std::move(query), columns, &error));
        };
        show(QString());
        QCOMPARE(model.rowCount(), ListQuery::FirstPageRows);
        QTRY_VERIFY(model.Complete());
        QCOMPARE(model.rowCount(), Rows);
        Database other;
        QVERIFY(other.Connect(f.Path(), DatabasePassword()));
        QVERIFY(other.Execute("delete from t where id in (300, 301, 5)"));
        QVERIFY(model.Fetch(0, Rows));
        QCOMPARE(model.rowCount(), Rows - 3);
        QCOMPARE(model.Text(198, 0), QStringLiteral("302"));
        QCOMPARE(model.Text(199, 0), QStringLiteral("299"));
        QCOMPARE(model.Totals().count, Rows - 3);
        QString error;
        Database live;
        QVERIFY(live.Connect(f.Path(), DatabasePassword()));
        QVERIFY(CopyDatabaseInto(backup.Db(), live, &error));
        QTRY_COMPARE(model.rowCount(), ListQuery::FirstPageRows);
        QTRY_COMPARE(model.rowCount(), 70);
        QCOMPARE(model.Text(0, 2), QStringLiteral("乙70"));
        show("id <= 10");
        QCOMPARE(model.rowCount(), 10);
        model.Clear();
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.columnCount(), 0);
    }

    // Written between the first page and the ids: the rows shown first give way to those the ids hold, the
    // cursor staying with its row.
    void firstPageGivesWayToTheIds()
    {
        DatabaseFixture f;
        MakeTable(f);
        Database other;
        QVERIFY(other.Connect(f.Path(), DatabasePassword()));
        Grid grid;
        QAbstractItemModelTester tester(grid.List(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        ListQuery query(f.Db(), "t", {"name", "place", "k", "id"}, QString(), ByKeyDescending());
        QString error;
        QVERIFY(query.Start(&error));
        QVERIFY(other.Execute("delete from t where id = 499"));
        QVERIFY(other.Execute("insert into t values (900, '新', '村', 900, '1.00'), (901, '新', '村', 901, '1.00')"));
        QVERIFY(grid.ShowList(std::move(query), Columns()));
        grid.SetCursor(4);
        QCOMPARE(grid.CellText(4, IdColumn), QStringLiteral("497"));
        QSignalSpy moved(&grid, &Grid::cursorMoved);
        QCOMPARE(grid.CellText(2, IdColumn), QStringLiteral("499"));
        QTRY_VERIFY(grid.ListComplete());
        QCOMPARE(grid.CellText(1, IdColumn), QStringLiteral("901"));
        QCOMPARE(grid.CellText(3, IdColumn), QStringLiteral("500"));
        QCOMPARE(grid.CellText(4, IdColumn), QStringLiteral("498"));
        QCOMPARE(grid.RowCount(), Rows + 2);
        // The row under the cursor is where it went, silently.
        QTRY_COMPARE(grid.CursorRow(), 5);
        QCOMPARE(grid.CellText(5, IdColumn), QStringLiteral("497"));
        QCOMPARE(moved.count(), 0);
    }

    // Any row at once: the end of the list, a drag of the scroll bar, a row far down read without the rows
    // before it; data() of a row not at hand asks for its page and shows it once read.
    void anyRowWithoutTheRowsBefore()
    {
        DatabaseFixture f;
        MakeTable(f, 5000);
        ListGrid list(f);
        list.grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list.grid));
        QTRY_VERIFY(list.grid.ListComplete());
        QTableView *body = list.grid.BodyView();
        list.grid.SetCursor(1);
        {
            const EngineTrace stepped(f.Db().Handle(), SQLITE_TRACE_ROW);
            QTest::keyClick(body, Qt::Key_End, Qt::ControlModifier);
            QCOMPARE(list.grid.CursorRow(), 5000);
            QCOMPARE(list.grid.CellText(5000, NameColumn), QStringLiteral("名1"));
            QVERIFY2(stepped.Count() <= 3 * ListModel::PageRows, qPrintable(QString::number(stepped.Count())));
        }
        {
            // The rows a drag shows are read before they are painted.
            const EngineTrace stepped(f.Db().Handle(), SQLITE_TRACE_ROW);
            body->verticalScrollBar()->setValue(2500);
            QCOMPARE(body->model()->index(2500, NameColumn).data().toString(), QStringLiteral("名2500"));
            QVERIFY2(stepped.Count() <= 2 * ListModel::PageRows, qPrintable(QString::number(stepped.Count())));
        }
        {
            const EngineTrace stepped(f.Db().Handle(), SQLITE_TRACE_ROW);
            list.grid.SetCursor(4321, NameColumn);
            QCOMPARE(list.grid.CellText(4321, NameColumn), QStringLiteral("名680"));
            QVERIFY2(stepped.Count() <= ListModel::PageRows + 1, qPrintable(QString::number(stepped.Count())));
        }
        // Not at hand: nothing now, its page read after this event.
        const QModelIndex far = list.grid.List()->index(1234, NameColumn);
        QVERIFY(!list.grid.List()->AtHand(1234));
        QVERIFY(far.data().toString().isEmpty());
        QVERIFY(!list.grid.List()->AtHand(1234));
        QSignalSpy changed(list.grid.List(), &QAbstractItemModel::dataChanged);
        QTRY_COMPARE(far.data().toString(), QStringLiteral("名3766"));
        QVERIFY(!changed.isEmpty());
    }

    // Scrolled end to end and printed, a long list keeps a bounded number of rows at hand.
    void rowsAtHandAreBounded()
    {
        DatabaseFixture f;
        MakeTable(f, 5000);
        ListGrid list(f);
        list.grid.SetColumnWidth(CountDownColumn, 60);
        list.grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list.grid));
        QTRY_VERIFY(list.grid.ListComplete());
        const int most = ListModel::MostPages * ListModel::PageRows;
        QScrollBar *bar = list.grid.BodyView()->verticalScrollBar();
        for (int value = 0; value <= bar->maximum(); value += 97) {
            bar->setValue(value);
            QVERIFY(list.grid.List()->RowsAtHand() <= most);
        }
        QCOMPARE(list.Column(IdColumn).size(), 5000);
        QVERIFY(list.grid.List()->RowsAtHand() <= most);
        QTemporaryDir dir;
        QVERIFY(list.grid.PrintToPdf(dir.filePath("list.pdf")));
        QVERIFY(list.grid.List()->RowsAtHand() <= most);
    }

    // The list holds the rows it had when it opened, in their order then, each once, whatever another
    // connection writes while it is open and scrolled: a row whose key changed stays where it was, shown as it
    // is now; a row added is not listed; a row deleted is left out, and the count and the numbers follow.
    void rowsAsWhenOpened()
    {
        DatabaseFixture f;
        MakeTable(f);
        ListGrid list(f);
        QTRY_VERIFY(list.grid.ListComplete());
        list.grid.FetchRows(1, 51);
        Database other;
        QVERIFY(other.Connect(f.Path(), DatabasePassword()));
        // Row 300 (key 201) to the top of the order, row 1 (key 500, shown) to the bottom.
        QVERIFY(other.Execute("update t set k = 9999, name = '改名' where id = 201"));
        QVERIFY(other.Execute("update t set k = -1 where id = 500"));
        QVERIFY(other.Execute("insert into t values (600, '新', '村', 700, '1.00')"));
        QVERIFY(other.Execute("delete from t where id in (150, 151, 10)"));
        QStringList ids = list.Column(IdColumn);
        QCOMPARE(ids.size(), Rows - 3);
        QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());
        QStringList expected = Numbers(Rows, 1);
        expected.removeAll("150");
        expected.removeAll("151");
        expected.removeAll("10");
        QCOMPARE(ids, expected);
        // A row shown already stays as it was read; one read after the write is read as it stands.
        QCOMPARE(list.grid.CellText(1, KeyColumn), QStringLiteral("500"));
        QCOMPARE(list.grid.CellText(300, NameColumn), QStringLiteral("改名"));
        QCOMPARE(list.grid.CellText(300, KeyColumn), QStringLiteral("9999"));
        QCOMPARE(list.grid.RowCount(), Rows - 2);
        QCOMPARE(list.counts.last(), Rows - 3);
        QCOMPARE(list.Column(CountDownColumn), Numbers(Rows - 3, 1));
        QCOMPARE(list.Column(CountUpColumn), Numbers(1, Rows - 3));
    }

    // The cursor stays with its row when rows before it are left out, silently; when its own row goes, it
    // stays on its row number, on the row now there, and says so.
    void cursorFollowsItsRow()
    {
        DatabaseFixture f;
        MakeTable(f);
        ListGrid list(f);
        QTRY_VERIFY(list.grid.ListComplete());
        list.grid.SetCursor(400, NameColumn);
        QCOMPARE(list.grid.CellText(400, IdColumn), QStringLiteral("101"));
        QSignalSpy moved(&list.grid, &Grid::cursorMoved);
        Database other;
        QVERIFY(other.Connect(f.Path(), DatabasePassword()));
        QVERIFY(other.Execute("delete from t where id in (300, 299)"));
        QVERIFY(list.grid.FetchRows(190, 215));
        QTRY_COMPARE(list.grid.CursorRow(), 398);
        QCOMPARE(list.grid.CellText(398, IdColumn), QStringLiteral("101"));
        QCOMPARE(list.grid.BodyView()->currentIndex().row(), 397);
        QCOMPARE(moved.count(), 0);
        // Its page is at hand: the row is found gone when the rows are checked (before printing).
        QVERIFY(other.Execute("delete from t where id = 101"));
        QVERIFY(list.grid.List()->ConfirmRows());
        QTRY_COMPARE(moved.count(), 1);
        QCOMPARE(list.grid.CursorRow(), 398);
        QCOMPARE(list.grid.CellText(398, IdColumn), QStringLiteral("100"));
    }

    // A restore replaces the file under the list: the list is read again from the restored file, never mixed.
    void aRestoreEndsTheList()
    {
        DatabaseFixture f;
        MakeTable(f);
        DatabaseFixture backup;
        MakeTable(backup, 120, QStringLiteral("乙"));
        ListGrid list(f);
        list.grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list.grid));
        QTRY_VERIFY(list.grid.ListComplete());
        QSignalSpy moved(&list.grid, &Grid::cursorMoved);
        list.grid.SetCursor(3);
        Database live;
        QVERIFY(live.Connect(f.Path(), DatabasePassword()));
        QString error;
        QVERIFY2(CopyDatabaseInto(backup.Db(), live, &error), qPrintable(error));
        QTRY_COMPARE(list.grid.RowCount(), 121);
        QTRY_VERIFY(list.grid.ListComplete());
        const QStringList names = list.Column(NameColumn);
        QCOMPARE(names.size(), 120);
        for (const QString &name : names)
            QVERIFY2(name.startsWith(QStringLiteral("乙")), qPrintable(name));
        QCOMPARE(list.counts.last(), 120);
        // The row under the cursor is another: the window hears of it.
        QCOMPARE(list.grid.CursorRow(), 3);
        QCOMPARE(moved.count(), 2);
        QCOMPARE(list.grid.CellText(3, NameColumn), QStringLiteral("乙118"));
    }

    // Printing hands every row the list holds to the printer, read a page at a time: those deleted since it
    // opened are left out before the first page, and the numbers have no gap.
    void printsTheRowsItHolds()
    {
        DatabaseFixture f;
        MakeTable(f);
        ListGrid list(f);
        list.grid.SetColumnWidth(CountDownColumn, 60);
        list.grid.SetColumnWidth(NameColumn, 100);
        QTRY_VERIFY(list.grid.ListComplete());
        Database other;
        QVERIFY(other.Connect(f.Path(), DatabasePassword()));
        QVERIFY(other.Execute("delete from t where id between 100 and 109"));
        QTemporaryDir dir;
        const QString pdf = dir.filePath("list.pdf");
        QVERIFY(list.grid.PrintToPdf(pdf));
        const QString text = PrintCapture::PdfText(pdf);
        QVERIFY(PrintCapture::PdfPages(pdf) > 5);
        QVERIFY2(text.contains(QStringLiteral("名500")), qPrintable(text.left(200)));
        QVERIFY(text.contains(QStringLiteral("名110")) && text.contains(QStringLiteral("名99")));
        QVERIFY(!text.contains(QStringLiteral("名105")));
        QVERIFY(text.contains(QStringLiteral("在村3")));
        QCOMPARE(list.grid.RowCount(), Rows - 9);
        QCOMPARE(list.counts.last(), Rows - 10);
        QCOMPARE(list.grid.CellText(1, CountDownColumn), QString::number(Rows - 10));

        // Printed before its ids are read, the list waits for them.
        list.Show(f);
        QVERIFY(!list.grid.ListComplete());
        QVERIFY(list.grid.PrintToPdf(pdf));
        QCOMPARE(list.grid.RowCount(), Rows - 9);
        QVERIFY(PrintCapture::PdfText(pdf).contains(QStringLiteral("名1")));
    }

    // Finding a row by a key reads the key's row id, not the rows before it; where the ids are not read yet the
    // cursor goes there once they are.
    void selectsAListedRowByItsKey()
    {
        DatabaseFixture f;
        MakeTable(f, 5000);
        ListGrid list(f);
        QSignalSpy moved(&list.grid, &Grid::cursorMoved);
        const EngineTrace stepped(f.Db().Handle(), SQLITE_TRACE_ROW);
        QCOMPARE(list.grid.SelectListedRow(IdColumn, "4990"), Grid::Listed::Selected);
        QCOMPARE(list.grid.CursorRow(), 11);
        QCOMPARE(moved.count(), 1);
        QCOMPARE(list.grid.SelectListedRow(IdColumn, "450", true), Grid::Listed::Later);
        QTRY_COMPARE(list.grid.CursorRow(), 4551);
        QCOMPARE(list.grid.CellText(4551, IdColumn), QStringLiteral("450"));
        QCOMPARE(moved.count(), 1);
        // Each page read reads the file's contents mark with it.
        QVERIFY2(stepped.Count() <= 2 + (ListModel::PageRows + 1) + (ListQuery::FirstPageRows + 1),
                 qPrintable(QString::number(stepped.Count())));
        QCOMPARE(list.grid.SelectListedRow(IdColumn, "9999"), Grid::Listed::No);
        QCOMPARE(list.grid.CursorRow(), 4551);
        // A key the list does not hold.
        ListGrid some(f, "id > 100");
        QTRY_VERIFY(some.grid.ListComplete());
        QCOMPARE(some.grid.SelectListedRow(IdColumn, "7"), Grid::Listed::No);
        QCOMPARE(some.grid.SelectListedRow(IdColumn, "101"), Grid::Listed::Selected);
        QCOMPARE(some.grid.CursorRow(), 4900);
    }

    // The window answers while the ids and sums are read: keys move the cursor over the first page meanwhile.
    void answersWhileTheSumsAreRead()
    {
        DatabaseFixture f;
        MakeTable(f);
        Database::CloseIdleConnections();
        QVERIFY(sqlite3_auto_extension(reinterpret_cast<void (*)()>(RegisterSlow)) == SQLITE_OK);
        ListGrid list(f, QString());
        list.Show(f, QString(), "SLOW(amount)");
        list.grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list.grid));
        QTableView *body = list.grid.BodyView();
        body->setFocus();
        list.grid.SetCursor(1);
        QTest::keyClick(body, Qt::Key_Down);
        QTest::keyClick(body, Qt::Key_Down);
        QCOMPARE(list.grid.CursorRow(), 3);
        QVERIFY(!list.grid.ListComplete());
        QTRY_VERIFY_WITH_TIMEOUT(list.grid.ListComplete(), 10000);
        QCOMPARE(list.counts.last(), Rows);
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(RegisterSlow));
        Database::CloseIdleConnections();
    }

    // Until a long list's ids are read the cursor acts on no row it was not put on: a key that goes past the
    // rows known waits for them and is carried out then; a list shown again with the cursor further down puts it
    // back on its row number then, silently. The row acted on is the row's id and stored fields, from the list.
    void keysAndRowsWaitForTheIds_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("expected");
        QTest::newRow("Ctrl+End") << int(Qt::Key_End) << int(Qt::ControlModifier) << 3 << Rows;
        QTest::newRow("Page Down at the first page's end") << int(Qt::Key_PageDown) << 0 << 45 << -1;
        QTest::newRow("Down on the last row known") << int(Qt::Key_Down) << 0 << 50 << 51;
    }
    void keysAndRowsWaitForTheIds()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, from);
        QFETCH(int, expected);
        DatabaseFixture f;
        MakeTable(f);
        Database::CloseIdleConnections();
        QVERIFY(sqlite3_auto_extension(reinterpret_cast<void (*)()>(RegisterSlow)) == SQLITE_OK);
        QCOMPARE(RegisterSlow(f.Db().Handle(), nullptr, nullptr), SQLITE_OK);
        ListGrid list(f, "SLOW(id) > 0");
        list.grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list.grid));
        QTableView *body = list.grid.BodyView();
        body->setFocus();
        list.grid.SetCursor(from);
        QSignalSpy moved(&list.grid, &Grid::cursorMoved);
        QVERIFY(!list.grid.List()->IdsKnown());
        QTest::keyClick(body, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(list.grid.CursorPending());
        QVERIFY(!list.grid.CursorListRow());
        QTRY_VERIFY_WITH_TIMEOUT(list.grid.List()->IdsKnown(), 20000);
        QVERIFY(!list.grid.CursorPending());
        if (expected < 0) // a page further, whatever the screen holds
            QVERIFY2(list.grid.CursorRow() > from, qPrintable(QString::number(list.grid.CursorRow())));
        else
            QCOMPARE(list.grid.CursorRow(), expected);
        QCOMPARE(moved.count(), 1);
        const std::optional<ListRow> row = list.grid.CursorListRow();
        QVERIFY(row);
        QCOMPARE(row->Value("k"), list.grid.CellText(list.grid.CursorRow(), KeyColumn));
        QCOMPARE(QString::number(row->Id()), row->Value("id"));

        // Shown again with the cursor beyond the first page: on no row until the ids are read, then on its row
        // number again, silently.
        list.grid.SetCursor(420);
        moved.clear();
        list.Show(f, "SLOW(id) > 0");
        QCOMPARE(list.grid.CursorRow(), -1);
        QVERIFY(list.grid.CursorPending());
        QVERIFY(!list.grid.CursorListRow());
        QTRY_VERIFY_WITH_TIMEOUT(list.grid.List()->IdsKnown(), 20000);
        QTRY_COMPARE(list.grid.CursorRow(), 420);
        QCOMPARE(moved.count(), 0);
        QCOMPARE(list.grid.CursorListRow()->Value("id"), QStringLiteral("81"));
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(RegisterSlow));
        Database::CloseIdleConnections();
    }

    // Ctrl+End ends on the last row also where no row was chosen (the view's own key would go to the first);
    // a row's stored fields are those read, not the texts shown.
    void ctrlEndWithoutACursor()
    {
        DatabaseFixture f;
        MakeTable(f, 3000);
        ListGrid list(f);
        list.grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list.grid));
        QTRY_VERIFY(list.grid.ListComplete());
        QCOMPARE(list.grid.CursorRow(), -1);
        QTest::keyClick(list.grid.BodyView(), Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(list.grid.CursorRow(), 3000);
        QCOMPARE(list.grid.CursorListRow()->Value("name"), QStringLiteral("名1"));
        QCOMPARE(list.grid.CursorListRow()->Value("place"), QStringLiteral("村1"));
        QCOMPARE(list.grid.CellText(3000, PlaceColumn), QStringLiteral("在村1"));
        QVERIFY(!list.grid.ListRowAt(0));
    }

    // Rows another connection deletes are left out, and the count and the sums are those of the rows still listed:
    // the sums told before are stale until they are read again.
    void sumsFollowTheRowsLeftOut()
    {
        DatabaseFixture f;
        MakeTable(f);
        ListGrid list(f, QString());
        list.Show(f, QString(), "amount");
        QList<MoneySum> sums;
        int stale = 0;
        QObject::connect(&list.grid, &Grid::listTotals,
                         [&](const ListTotals &totals) { sums << totals.Sum(list.amounts); });
        QObject::connect(&list.grid, &Grid::listTotalsStale, [&] { ++stale; });
        QTRY_VERIFY(list.grid.ListComplete());
        QCOMPARE(sums.last().TotalText(), QStringLiteral("500"));
        Database other;
        QVERIFY(other.Connect(f.Path(), DatabasePassword()));
        QVERIFY(other.Execute("delete from t where id in (300, 301, 5)"));
        // Changed meanwhile: a row still listed is summed as it stands.
        QVERIFY(other.Execute("update t set amount = '2.50' where id = 7"));
        QVERIFY(list.grid.FetchRows(190, 215));
        QCOMPARE(stale, 1);
        QVERIFY(!list.grid.ListComplete());
        QTRY_VERIFY(list.grid.ListComplete());
        QCOMPARE(list.counts.last(), Rows - 3);
        QCOMPARE(sums.last().TotalText(), QStringLiteral("498.5"));
        // Before printing every row is looked over: the rows gone since are left out, the sums follow at once.
        QVERIFY(other.Execute("delete from t where id in (9, 10)"));
        QVERIFY(list.grid.List()->ConfirmRows());
        QCOMPARE(list.counts.last(), Rows - 5);
        QCOMPARE(sums.last().TotalText(), QStringLiteral("496.5"));
    }

    // Another program restores the file (its contents replaced, with a new contents mark, in one transaction):
    // the list notices at its next read and reads again from the restored file, never mixing the two.
    void aRestoreElsewhereIsNoticed()
    {
        DatabaseFixture f;
        MakeTable(f);
        ListGrid list(f);
        QTRY_VERIFY(list.grid.ListComplete());
        const quint64 generation = Database::FileGeneration();
        Database other;
        QVERIFY(other.Connect(f.Path(), DatabasePassword()));
        QVERIFY(other.Execute("begin immediate"));
        QVERIFY(other.Execute("delete from t"));
        QVERIFY(other.Execute("with recursive n(i) as (select 1 union all select i + 1 from n where i < 320) "
                              "insert into t select i, '乙' || i, '村', i, '1.00' from n"));
        QVERIFY(other.Execute("PRAGMA user_version = 4242"));
        QVERIFY(other.Execute("commit"));
        QCOMPARE(Database::FileGeneration(), generation);
        QVERIFY(!list.grid.FetchRows(300, 310));
        QTRY_VERIFY(list.grid.ListComplete());
        QCOMPARE(list.grid.RowCount(), 321);
        const QStringList names = list.Column(NameColumn);
        QCOMPARE(names.size(), 320);
        for (const QString &name : names)
            QVERIFY2(name.startsWith(QStringLiteral("乙")), qPrintable(name));
        QCOMPARE(list.counts.last(), 320);
    }

    // A list shown again before its ids were read: the earlier read is given up, its count never told.
    void aNewerListSupersedes()
    {
        DatabaseFixture f;
        MakeTable(f, 20000);
        ListGrid list(f);
        list.Show(f, "id <= 300");
        QTRY_VERIFY(list.grid.ListComplete());
        QTest::qWait(50);
        QCOMPARE(list.counts, QList<qint64>{300});
    }

    // A column that shows a field the list does not read is a failure told, in every build; the grid shows no
    // rows.
    void aColumnOfAFieldNotReadIsTold()
    {
        DatabaseFixture f;
        MakeTable(f);
        MessageAnswerer answers;
        answers.Answer(MessageResult::Ok);
        Grid grid;
        ListColumns columns = Columns();
        columns[PlaceColumn] = ListColumn::Field("地", 60, "street");
        ListQuery query(f.Db(), "t", {"name", "place", "k", "id"}, QString());
        QString error;
        QVERIFY(query.Start(&error));
        QVERIFY(!grid.ShowList(std::move(query), columns));
        QCOMPARE(answers.Count(), 1);
        QVERIFY2(answers.Last().text.startsWith(QStringLiteral("列表未能显示：")) &&
                     answers.Last().text.contains(QStringLiteral("street")),
                 qPrintable(answers.Last().text));
        QVERIFY(!grid.HasList());
        QCOMPARE(grid.RowCount(), 1);
    }

    // A read that fails is told once; the list keeps the rows it has.
    void aFailedReadIsTold()
    {
        DatabaseFixture f;
        MakeTable(f);
        ListGrid list(f);
        QTRY_VERIFY(list.grid.ListComplete());
        f.Exec("alter table t rename to t_gone");
        MessageAnswerer answers;
        answers.Answer(MessageResult::Ok).Answer(MessageResult::Ok);
        QVERIFY(!list.grid.FetchRows(300, 310));
        QVERIFY(!list.grid.FetchRows(400, 410));
        QTRY_COMPARE(answers.Count(), 1);
        QVERIFY2(answers.Last().text.startsWith(QStringLiteral("列表未能读完：")), qPrintable(answers.Last().text));
        QCOMPARE(list.grid.RowCount(), Rows + 1);
        QCOMPARE(list.grid.CellText(50, NameColumn), QStringLiteral("名451"));
        QCOMPARE(list.grid.CellText(300, NameColumn), QString());
        QTest::qWait(50);
        QCOMPARE(answers.Count(), 1);
        // Once the cause is gone the rows that failed are read again by themselves, and a new failure is told
        // again.
        f.Exec("alter table t_gone rename to t");
        QTRY_COMPARE_WITH_TIMEOUT(list.grid.CellText(300, NameColumn), QStringLiteral("名201"), 20000);
        QTRY_COMPARE(list.grid.CellText(400, NameColumn), QStringLiteral("名101"));
        QVERIFY(list.grid.List()->Failure().isEmpty());
        f.Exec("alter table t rename to t_gone");
        QVERIFY(!list.grid.FetchRows(200, 210));
        QTRY_COMPARE(answers.Count(), 2);
    }

    // The ids and totals of a list whose file could not be read are read again, without a word from the user.
    void failedIdsAreReadAgain()
    {
        DatabaseFixture f;
        MakeTable(f);
        MessageAnswerer answers;
        answers.Answer(MessageResult::Ok);
        // The window's connection knows SLOW, the list's thread's connections do not: the first page is shown,
        // the ids fail.
        Database::CloseIdleConnections();
        QCOMPARE(RegisterSlow(f.Db().Handle(), nullptr, nullptr), SQLITE_OK);
        ListGrid list(f, "SLOW(id) > 0");
        QTRY_COMPARE(answers.Count(), 1);
        QVERIFY2(answers.Last().text.contains(QStringLiteral("SLOW")), qPrintable(answers.Last().text));
        QVERIFY(!list.grid.List()->IdsKnown());
        QCOMPARE(list.grid.RowCount(), 1 + ListQuery::FirstPageRows);
        QVERIFY(sqlite3_auto_extension(reinterpret_cast<void (*)()>(RegisterSlow)) == SQLITE_OK);
        Database::CloseIdleConnections();
        QTRY_VERIFY_WITH_TIMEOUT(list.grid.List()->IdsKnown(), 20000);
        QTRY_COMPARE(list.counts.last(), Rows);
        QCOMPARE(list.grid.RowCount(), Rows + 1);
        QCOMPARE(answers.Count(), 1);
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(RegisterSlow));
        Database::CloseIdleConnections();
    }

    // A first page that takes more than its share of the engine's work is read on the list's thread: the grid
    // shows no rows until the ids are read, then the rows by id; a cursor asked for meanwhile goes there then.
    void aLongFirstPageGoesToTheListsThread()
    {
        DatabaseFixture f;
        MakeTable(f);
        ListQuery::SetFirstPageWork(1);
        ListGrid list(f);
        ListQuery::SetFirstPageWork(ListQuery::DefaultFirstPageWork);
        QCOMPARE(list.grid.RowCount(), 1);
        QVERIFY(!list.grid.List()->WaitingForFile());
        QSignalSpy moved(&list.grid, &Grid::cursorMoved);
        list.grid.SetCursorWhenListed(1);
        QVERIFY(list.grid.CursorPending());
        QTRY_COMPARE(list.grid.RowCount(), Rows + 1);
        QTRY_COMPARE(moved.count(), 1);
        QCOMPARE(list.grid.CursorRow(), 1);
        QCOMPARE(list.grid.CursorListRow()->Value("name"), QStringLiteral("名500"));
        QCOMPARE(list.Column(KeyColumn), Numbers(Rows, 1));
    }

    // Another program holds the file: the window's reads give up at once and the list says it waits, reading again
    // by itself; once the file is free the rows are shown. Nothing is told as a failure.
    void aLockedFileIsWaitedForAside()
    {
        DatabaseFixture f;
        MakeTable(f);
        MessageAnswerer answers;
        ListGrid list(f);
        list.grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list.grid));
        QTRY_VERIFY(list.grid.ListComplete());
        // Were the window's reads to wait as long as the list's thread, this test would not end.
        Database::SetBusyTimeout(120000);
        Database other;
        QVERIFY(other.Connect(f.Path(), DatabasePassword()));
        QVERIFY(other.Execute("begin exclusive"));
        QVERIFY(!list.grid.FetchRows(300, 310));
        QVERIFY(list.grid.List()->WaitingForFile());
        QLabel *notice = list.grid.findChild<QLabel *>(QStringLiteral("等待提示"));
        QVERIFY(notice && notice->isVisible());
        QCOMPARE(notice->text(), QStringLiteral("数据库正被其他程序使用，正在重试…"));
        // Shown again meanwhile: its first page is left to the list's thread, which waits for the file.
        list.Show(f);
        QCOMPARE(list.grid.RowCount(), 1);
        QVERIFY(list.grid.List()->WaitingForFile());
        QVERIFY(other.Execute("commit"));
        QTRY_COMPARE_WITH_TIMEOUT(list.grid.RowCount(), Rows + 1, 20000);
        QVERIFY(list.grid.FetchRows(300, 310));
        QCOMPARE(list.grid.CellText(300, NameColumn), QStringLiteral("名201"));
        QTRY_VERIFY(!notice->isVisible());
        QCOMPARE(answers.Count(), 0);
        Database::SetBusyTimeout(5000);
    }

    // A click paints its highlight before the window hears of the row (and reads what it stands for).
    void aClickPaintsItsHighlightFirst()
    {
        DatabaseFixture f;
        MakeTable(f);
        ListGrid list(f);
        list.grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list.grid));
        QTRY_VERIFY(list.grid.ListComplete());
        QTableView *body = list.grid.BodyView();
        int paints = 0;
        PaintCounter counter(body->viewport(), &paints);
        int paintsBefore = -1;
        int highlighted = -1;
        QObject::connect(&list.grid, &Grid::cursorMoved, [&](int) {
            paintsBefore = paints;
            const QModelIndexList rows = body->selectionModel()->selectedRows();
            highlighted = rows.size() == 1 ? rows.first().row() : -1;
        });
        const int painted = paints;
        const QModelIndex fourth = body->model()->index(3, NameColumn);
        QTest::mouseClick(body->viewport(), Qt::LeftButton, Qt::NoModifier, body->visualRect(fourth).center());
        QCOMPARE(list.grid.CursorRow(), 4);
        QCOMPARE(highlighted, 3);
        QVERIFY2(paintsBefore > painted, qPrintable(QStringLiteral("%1 %2").arg(paintsBefore).arg(painted)));
    }

    // Rows edited into the grid replace the list; cut back to the heading row, the list goes unread.
    void editingTheRowsEndsTheList()
    {
        DatabaseFixture f;
        MakeTable(f);
        ListGrid list(f);
        QTRY_VERIFY(list.grid.ListComplete());
        list.grid.SetCursor(450);
        QSignalSpy moved(&list.grid, &Grid::cursorMoved);
        list.Show(f, "id <= 40");
        // The cursor falls back onto the last row, silently.
        QCOMPARE(list.grid.CursorRow(), 40);
        QCOMPARE(moved.count(), 0);
        list.grid.SetRowCount(1);
        QVERIFY(!list.grid.HasList());
        QCOMPARE(list.grid.CellText(0, PlaceColumn), QStringLiteral("地"));
        list.Show(f);
        list.grid.InsertRows(1, 2);
        QVERIFY(!list.grid.HasList());
        QCOMPARE(list.grid.RowCount(), 3);
        QCOMPARE(list.grid.CellText(1, NameColumn), QString());
    }
};

QST_TEST_MAIN(TestGridList)
#include "test_gridlist.moc"
