// A long list read a page at a time: the rows and the order of its one statement, whatever the pages and
// whatever other connections do between them; its totals in whole cents.

#include "db/collation.h"
#include "db/jetsql.h"
#include "db/listquery.h"
#include "db/recordset.h"
#include "session/session.h"
#include "support/dbfixture.h"
#include "support/testmain.h"
#include "text/money.h"
#include "text/text.h"

#include <QRandomGenerator>
#include <QSet>

#include <sqlcipher/sqlite3.h>

namespace {

// Names that sort differently by character code and by pinyin, several of them shared.
const QStringList Names = {"张伟", "李娜", "阿依古丽", "刘洋", "王刚", "王伟", "白雪", "陈大海", "欧阳明远", "张秀英"};

// A table of `rows` rows: k a small number shared by many rows (NULL in one row of seven), name a shared
// name (NULL now and then), n a number of mixed storage (whole, real, text), flag 1 in most rows.
void MakeTable(DatabaseFixture &f, int rows)
{
    f.Exec("create table t (id integer primary key, k integer, name text, n numeric, flag integer, amount text)");
    QRandomGenerator random(7);
    f.Exec("begin");
    for (int i = 1; i <= rows; ++i) {
        const int k = int(random.bounded(40));
        const QString name = i % 11 == 0 ? QStringLiteral("NULL") : SqlQuote(Names[int(random.bounded(10))]);
        QString n;
        switch (i % 4) {
        case 0:
            n = QString::number(random.bounded(100));
            break;
        case 1:
            n = QString::number(random.bounded(100)) + QStringLiteral(".5");
            break;
        case 2:
            n = QStringLiteral("'x%1'").arg(random.bounded(5));
            break;
        default:
            n = QStringLiteral("NULL");
        }
        f.Exec(QStringLiteral("insert into t (k, name, n, flag, amount) values (%1, %2, %3, %4, '1.00')")
                   .arg(i % 7 == 0 ? QStringLiteral("NULL") : QString::number(k), name, n,
                        QString::number(i % 5 == 0 ? 0 : 1)));
    }
    f.Exec("commit");
}

// The totals' sums in cents.
QList<qint64> Cents(const ListTotals &totals)
{
    QList<qint64> cents;
    for (const MoneySum &sum : totals.sums)
        cents << sum.Total().Cents();
    return cents;
}

// The ids of a statement's rows, in the order the engine gives them.
QStringList StatementIds(Database &db, const QString &sql)
{
    QStringList ids;
    RecordSet rs(db);
    if (!rs.Open(sql))
        QTest::qFail(qPrintable(rs.LastError()), __FILE__, __LINE__);
    for (; rs.HasRecord(); rs.MoveNext())
        ids << rs.ReadText(QStringLiteral("id"));
    return ids;
}

// The ids of a list read to its end `pageRows` rows at a time (all at once for 0).
QStringList ListIds(ListQuery &list, int pageRows)
{
    QStringList ids;
    QString error;
    while (!list.AtEnd()) {
        QList<QStringList> rows;
        if (!list.ReadMore(pageRows, &rows, &error)) {
            QTest::qFail(qPrintable(error), __FILE__, __LINE__);
            break;
        }
        for (const QStringList &row : std::as_const(rows))
            ids << row[0];
    }
    return ids;
}

ListOrder Order(const QString &key, bool descending, const QString &collation = QString(), bool rowIdDesc = false,
                bool keysFirst = false)
{
    ListOrder order;
    order.key = key;
    order.descending = descending;
    order.collation = collation;
    order.rowIdDescending = rowIdDesc;
    order.keysFirst = keysFirst;
    return order;
}

} // namespace

Q_DECLARE_METATYPE(ListOrder)

class TestListQuery : public QObject
{
    Q_OBJECT

private slots:
    void sameRowsInTheOrderOfTheStatement_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("index");
        QTest::addColumn<ListOrder>("order");
        const QString chinese = QString::fromLatin1(ChineseCollationName);
        QTest::newRow("table order") << "select * from t where flag = 1"
                                     << "" << ListOrder();
        QTest::newRow("a key with ties and NULLs, ascending") << "select * from t where flag = 1 order by k"
                                                              << "" << Order("k", false);
        QTest::newRow("a key with ties and NULLs, descending") << "select * from t where flag = 1 order by k desc"
                                                               << "" << Order("k", true);
        QTest::newRow("names in pinyin order") << "select * from t where flag = 1 order by name collate CHINESE"
                                               << "" << Order("name", false, chinese);
        QTest::newRow("numbers and texts, descending") << "select * from t where flag = 1 order by n desc"
                                                       << "" << Order("n", true);
        // Read through an index backwards, the engine gives equal keys in falling row ids.
        QTest::newRow("through an index, descending")
            << "select * from t where flag = 1 order by k desc"
            << "create index t_k on t (k)" << Order("k", true, QString(), true);
        // A page's keys chosen first, its rows read by row id: the same rows in the same order.
        QTest::newRow("keys first, through an index, descending")
            << "select * from t where flag = 1 order by k desc"
            << "create index t_k on t (k)" << Order("k", true, QString(), true, true);
        QTest::newRow("keys first, names in pinyin order")
            << "select * from t where flag = 1 order by name collate CHINESE"
            << "" << Order("name", false, chinese, false, true);
        QTest::newRow("keys first, row ids downwards") << "select * from t where flag = 1 order by id desc"
                                                       << "" << Order(QString(), false, QString(), true, true);
    }

    void sameRowsInTheOrderOfTheStatement()
    {
        QFETCH(QString, statement);
        QFETCH(QString, index);
        QFETCH(ListOrder, order);
        DatabaseFixture f;
        MakeTable(f, 2000);
        if (!index.isEmpty())
            f.Exec(index);
        const QStringList expected = StatementIds(f.Db(), statement);
        QCOMPARE(expected.size(), 1600);
        for (int pageRows : {1, 7, 200, 0}) {
            ListQuery list(f.Db(), "t", {"id", "k", "name"}, "flag = 1", order);
            QString error;
            QVERIFY2(list.Start(&error), qPrintable(error));
            QCOMPARE(ListIds(list, pageRows), expected);
            QCOMPARE(list.RowsRead(), expected.size());
        }
    }

    // Another window writes between two pages: a row not read yet is read as it stands, the rows read stay.
    void rowsChangedBetweenPages()
    {
        DatabaseFixture f;
        MakeTable(f, 300);
        Database other;
        QVERIFY(other.Connect(f.Path(), DatabasePassword()));
        ListQuery list(f.Db(), "t", {"id", "k"}, "k is not null", Order("k", false));
        QString error;
        QVERIFY(list.Start(&error));
        QList<QStringList> first;
        QVERIFY(list.ReadMore(60, &first, &error));
        const int lastKey = first.last()[1].toInt();
        const QString readId = first[3][0];
        // Deleted: one row read already and one ahead. Added: one behind the rows read, two ahead, one of
        // them with the key of the last row read.
        const QString aheadId =
            StatementIds(f.Db(), QStringLiteral("select id from t where k > %1 order by id desc").arg(lastKey)).first();
        QVERIFY(other.Execute("delete from t where id in (" + readId + "," + aheadId + ")"));
        QVERIFY(other.Execute("insert into t (id, k, flag) values (5001, -1, 1), (5002, " + QString::number(lastKey) +
                              ", 1), (5003, 99, 1)"));
        QList<QStringList> rest;
        QVERIFY(list.ReadMore(0, &rest, &error));
        QStringList ids;
        for (const QStringList &row : first + rest)
            ids << row[0];
        QCOMPARE(ids.count(readId), 1);  // as it was read
        QVERIFY(!ids.contains(aheadId)); // gone before its turn
        QVERIFY(!ids.contains("5001"));  // sorts before the rows read
        QVERIFY(ids.contains("5002") && ids.last() == "5003");
        QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());
        // The rows after the first page are the statement's rows after its last row, now.
        QStringList now = StatementIds(f.Db(), "select * from t where k is not null order by k, id");
        now = now.mid(now.indexOf(first.last()[0]) + 1);
        QCOMPARE(ids.mid(first.size()), now);
    }

    // Between pages no statement is open and no lock is held: another connection can write at once.
    void nothingStaysOpenBetweenPages()
    {
        DatabaseFixture f;
        MakeTable(f, 300);
        const int timeout = Database::BusyTimeout();
        Database::SetBusyTimeout(50);
        Database other;
        QVERIFY(other.Connect(f.Path(), DatabasePassword()));
        ListQuery list(f.Db(), "t", {"id"}, QString(), Order("name", false, QString::fromLatin1(ChineseCollationName)));
        QString error;
        QVERIFY(list.Start(&error));
        QList<QStringList> rows;
        QVERIFY(list.ReadMore(70, &rows, &error));
        QVERIFY(!sqlite3_next_stmt(f.Db().Handle(), nullptr));
        QVERIFY2(other.Execute("begin immediate") && other.Execute("update t set flag = 2 where id = 1") &&
                     other.Execute("commit"),
                 qPrintable(other.LastError()));
        ListTotals totals;
        QVERIFY(list.ReadTotals(&totals, &error));
        QVERIFY(!sqlite3_next_stmt(f.Db().Handle(), nullptr));
        QVERIFY(other.Execute("update t set flag = 3 where id = 1"));
        Database::SetBusyTimeout(timeout);
    }

    // Sums add whole cents: no float drift; NULL and the empty text count nothing.
    void totalsInWholeCents()
    {
        DatabaseFixture f;
        f.Exec("create table m (a text, b numeric, flag integer)");
        f.Exec("insert into m values ('0.10', 0.2, 1), ('0.20', 0.1, 1), ('12.50', 1.15, 1), ('-3.05', NULL, 1),"
               "('', '', 1), ('0', 2.675, 0), (NULL, 99999999999.99, 1)");
        ListQuery list(f.Db(), "m", {"a"}, QString());
        list.AddCentsSum("a");
        list.AddCentsSum("b");
        ListTotals totals;
        QString error;
        QVERIFY2(list.ReadTotals(&totals, &error), qPrintable(error));
        QCOMPARE(totals.count, 7);
        QCOMPARE(Cents(totals), (QList<qint64>{10 + 20 + 1250 - 305, 20 + 10 + 115 + 268 + 9999999999999}));
        ListQuery only(f.Db(), "m", {"a"}, "flag = 1 and a <> ''");
        only.AddCentsSum("a");
        QVERIFY(only.ReadTotals(&totals, &error));
        QCOMPARE(totals.count, 4);
        QCOMPARE(Cents(totals), QList<qint64>{975});
        ListQuery none(f.Db(), "m", {"a"}, "flag = 7");
        none.AddCentsSum("b");
        QVERIFY(none.ReadTotals(&totals, &error));
        QCOMPARE(totals.count, 0);
        QCOMPARE(Cents(totals), QList<qint64>{0});
        QCOMPARE(totals.Sum(0).ShortText(), QString());

        // The values of a cent or more alone, and how many there were: none gives the empty text.
        ListQuery above(f.Db(), "m", {"a"}, QString());
        above.AddCentsSum("a", ListQuery::Adds::AboveZero);
        above.AddCentsSum("b", ListQuery::Adds::AboveZero);
        QVERIFY(above.ReadTotals(&totals, &error));
        QCOMPARE(Cents(totals), (QList<qint64>{10 + 20 + 1250, 20 + 10 + 115 + 268 + 9999999999999}));
        QCOMPARE(totals.Sum(0).Count(), 3);
        QCOMPARE(totals.Sum(1).Count(), 5);
        ListQuery negative(f.Db(), "m", {"a"}, "a like '-%'");
        negative.AddCentsSum("a", ListQuery::Adds::AboveZero);
        QVERIFY(negative.ReadTotals(&totals, &error));
        QCOMPARE(totals.count, 1);
        QCOMPARE(totals.Sum(0).ShortText(), QString());
    }

    void shortListsAreKnownFromTheirFirstPage()
    {
        DatabaseFixture f;
        MakeTable(f, 60);
        QString error;
        ListQuery few(f.Db(), "t", {"id"}, "id <= 24");
        QVERIFY(few.Start(&error));
        QVERIFY(few.FewerThan(25));
        QVERIFY(!few.FewerThan(24));
        // Read, but not handed out yet.
        QCOMPARE(few.RowsWaiting(), 24);
        QVERIFY(!few.AtEnd());
        QList<QStringList> rows;
        QVERIFY(few.ReadMore(0, &rows, &error));
        QCOMPARE(rows.size(), 24);
        QVERIFY(few.AtEnd());
        ListQuery many(f.Db(), "t", {"id"}, QString());
        QVERIFY(many.Start(&error));
        QVERIFY(!many.AtEnd());
        QVERIFY(!many.FewerThan(ListQuery::FirstPageRows));
    }

    // A read that fails says why; the rows it could not hand out come first when reading works again.
    void failuresKeepTheirPlace()
    {
        DatabaseFixture f;
        MakeTable(f, 100);
        QString error;
        ListQuery missing(f.Db(), "no_such_table", {"id"}, QString());
        QVERIFY(!missing.Start(&error));
        QVERIFY2(error.contains("no_such_table"), qPrintable(error));
        ListQuery refused(f.Db(), "t", {"id"}, "id = " + SqlNumber("1 or 1=1"));
        QVERIFY(!refused.Start(&error));
        ListTotals totals;
        QVERIFY(!refused.ReadTotals(&totals, &error));

        ListQuery list(f.Db(), "t", {"id"}, QString());
        QVERIFY(list.Start(&error));
        f.Exec("alter table t rename to t_away");
        QList<QStringList> rows;
        QVERIFY(!list.ReadMore(60, &rows, &error));
        QVERIFY(rows.isEmpty());
        f.Exec("alter table t_away rename to t");
        QVERIFY2(list.ReadMore(60, &rows, &error), qPrintable(error));
        QCOMPARE(rows.first()[0], QStringLiteral("1"));
        QCOMPARE(rows.last()[0], QStringLiteral("60"));

        Database closed;
        ListQuery unconnected(closed, "t", {"id"}, QString());
        QVERIFY(!unconnected.Start(&error));
        QCOMPARE(error, QStringLiteral("数据库未连接"));
    }
};

QST_TEST_MAIN(TestListQuery)
#include "test_listquery.moc"
