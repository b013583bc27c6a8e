// A long list: its first page, its ids in the order of its one statement and its rows read by id, whatever
// other connections write meanwhile; its totals in whole cents; its snapshot read on a thread of its own.

#include "db/collation.h"
#include "db/jetsql.h"
#include "db/listquery.h"
#include "db/listsnapshot.h"
#include "db/recordset.h"
#include "session/session.h"
#include "support/dbfixture.h"
#include "support/listtrace.h"
#include "support/testmain.h"
#include "text/money.h"
#include "text/text.h"

#include <QRandomGenerator>
#include <QSet>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>

#include <sqlcipher/sqlite3.h>

#include <atomic>
#include <mutex>
#include <span>
#include <vector>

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

// The ids of a list as a window reads it: its first page, then its ids in order, its rows read by id
// `pageRows` at a time (every id found, the rows those of the ids).
QStringList ListIds(ListQuery &list, int pageRows)
{
    QString error;
    std::vector<qint64> ids;
    if (!list.ReadIds(*list.Connection(), &ids, &error))
        QTest::qFail(qPrintable(error), __FILE__, __LINE__);
    QStringList texts;
    for (size_t at = 0; at < ids.size(); at += size_t(pageRows)) {
        const std::span<const qint64> page(ids.data() + at, qMin(ids.size() - at, size_t(pageRows)));
        QHash<qint64, QStringList> rows;
        qint64 mark = 0;
        if (!list.ReadRows(page, &rows, &mark, &error))
            QTest::qFail(qPrintable(error), __FILE__, __LINE__);
        for (const qint64 id : page) {
            if (rows.value(id).value(0) != QString::number(id))
                QTest::qFail("a row read is not the row of its id", __FILE__, __LINE__);
            texts << rows.value(id).value(0);
        }
    }
    return texts;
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
Q_DECLARE_METATYPE(ListTotals)
Q_DECLARE_METATYPE(std::vector<qint64>)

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
        for (int pageRows : {1, 7, ListQuery::PageRows}) {
            ListQuery list(f.Db(), "t", {"id", "k", "name"}, "flag = 1", order);
            QString error;
            QVERIFY2(list.Start(&error), qPrintable(error));
            QVERIFY(!list.EndedInFirstPage());
            const ListPage first = list.TakeFirstPage();
            QStringList firstIds;
            for (const QStringList &row : first.rows)
                firstIds << row[0];
            QCOMPARE(firstIds, expected.mid(0, ListQuery::FirstPageRows));
            QCOMPARE(int(first.ids.size()), ListQuery::FirstPageRows);
            QCOMPARE(QString::number(first.ids.back()), firstIds.last());
            QCOMPARE(ListIds(list, pageRows), expected);
        }
    }

    // The ids are read once; a row keeps its place whatever is written after, is read as it stands when its
    // page is read, and a row deleted since is not found.
    void rowsKeepTheirPlace()
    {
        DatabaseFixture f;
        MakeTable(f, 300);
        Database other;
        QVERIFY(other.Connect(f.Path(), DatabasePassword()));
        ListQuery list(f.Db(), "t", {"id", "k"}, "k is not null", Order("k", false));
        QString error;
        QVERIFY(list.Start(&error));
        std::vector<qint64> ids;
        QVERIFY(list.ReadIds(f.Db(), &ids, &error));
        // The last row moves to the top of the order, the first is deleted, a row is added.
        const qint64 moved = ids.back();
        const qint64 deleted = ids.front();
        QVERIFY(other.Execute(QStringLiteral("update t set k = -5 where id = %1").arg(moved)));
        QVERIFY(other.Execute(QStringLiteral("delete from t where id = %1").arg(deleted)));
        QVERIFY(other.Execute("insert into t (id, k, flag) values (5001, -9, 1)"));
        QHash<qint64, QStringList> rows;
        qint64 mark = 0;
        QVERIFY(list.ReadRows(ids, &rows, &mark, &error));
        QCOMPARE(rows.size(), int(ids.size()) - 1);
        QVERIFY(!rows.contains(deleted));
        QVERIFY(!rows.contains(5001));
        QCOMPARE(rows.value(moved), (QStringList{QString::number(moved), "-5"}));
        std::vector<qint64> gone;
        ListTotals totals;
        QVERIFY(list.ReadHeld(f.Db(), ids, &gone, &totals, &mark, &error));
        QCOMPARE(gone, std::vector<qint64>{deleted});
        QCOMPARE(totals.count, qint64(rows.size()));
    }

    // No statement stays open and no lock is held after any read: another connection writes at once.
    void nothingStaysOpenBetweenReads()
    {
        DatabaseFixture f;
        MakeTable(f, 300);
        const int timeout = Database::BusyTimeout();
        Database::SetBusyTimeout(50);
        Database other;
        QVERIFY(other.Connect(f.Path(), DatabasePassword()));
        ListQuery list(f.Db(), "t", {"id"}, QString(), Order("name", false, QString::fromLatin1(ChineseCollationName)));
        QString error;
        const auto writeNow = [&](int flag) {
            QVERIFY(!sqlite3_next_stmt(f.Db().Handle(), nullptr));
            QVERIFY2(other.Execute("begin immediate") &&
                         other.Execute(QStringLiteral("update t set flag = %1 where id = 1").arg(flag)) &&
                         other.Execute("commit"),
                     qPrintable(other.LastError()));
        };
        QVERIFY(list.Start(&error));
        writeNow(2);
        std::vector<qint64> ids;
        QVERIFY(list.ReadIds(f.Db(), &ids, &error));
        writeNow(3);
        QHash<qint64, QStringList> rows;
        qint64 mark = 0;
        QVERIFY(list.ReadRows(std::span<const qint64>(ids).first(70), &rows, &mark, &error));
        writeNow(4);
        ListTotals totals;
        QVERIFY(list.ReadTotals(f.Db(), &totals, &error));
        writeNow(5);
        QList<qint64> found;
        QVERIFY(list.FindIds("id", "7", &found, &error));
        QCOMPARE(found, QList<qint64>{7});
        writeNow(6);
        Database::SetBusyTimeout(timeout);
    }

    // The change mark moves with every write to the file, by this connection or another, and only then.
    void changeMarkFollowsWrites()
    {
        DatabaseFixture f;
        MakeTable(f, 10);
        ListQuery list(f.Db(), "t", {"id"}, QString());
        QString error;
        QVERIFY(list.Start(&error));
        QCOMPARE(list.ChangeMark(), list.StartMark());
        std::vector<qint64> ids;
        QVERIFY(list.ReadIds(f.Db(), &ids, &error));
        QCOMPARE(list.ChangeMark(), list.StartMark());
        f.Exec("update t set flag = 9 where id = 2");
        const ListChangeMark own = list.ChangeMark();
        QVERIFY(own != list.StartMark());
        Database other;
        QVERIFY(other.Connect(f.Path(), DatabasePassword()));
        QVERIFY(other.Execute("update t set flag = 8 where id = 2"));
        QVERIFY(list.ChangeMark() != own);
    }

    // Sums add whole cents: no float drift; NULL and the empty text count nothing.
    void totalsInWholeCents()
    {
        DatabaseFixture f;
        f.Exec("create table m (a text, b numeric, flag integer)");
        f.Exec("insert into m values ('0.10', 0.2, 1), ('0.20', 0.1, 1), ('12.50', 1.15, 1), ('-3.05', NULL, 1),"
               "('', '', 1), ('0', 2.675, 0), (NULL, 99999999999.99, 1)");
        ListQuery list(f.Db(), "m", {"a"}, QString());
        const ListSum a = list.AddCentsSum("a");
        const ListSum b = list.AddCentsSum("b");
        ListTotals totals;
        QString error;
        QVERIFY2(list.ReadTotals(f.Db(), &totals, &error), qPrintable(error));
        QCOMPARE(totals.count, 7);
        QCOMPARE(totals.Sum(a).Total().Cents(), 10 + 20 + 1250 - 305);
        QCOMPARE(totals.Sum(b).Total().Cents(), 20 + 10 + 115 + 268 + 9999999999999);
        ListQuery only(f.Db(), "m", {"a"}, "flag = 1 and a <> ''");
        const ListSum onlyA = only.AddCentsSum("a");
        QVERIFY(only.ReadTotals(f.Db(), &totals, &error));
        QCOMPARE(totals.count, 4);
        QCOMPARE(totals.Sum(onlyA).Total().Cents(), 975);
        ListQuery none(f.Db(), "m", {"a"}, "flag = 7");
        const ListSum noneB = none.AddCentsSum("b");
        QVERIFY(none.ReadTotals(f.Db(), &totals, &error));
        QCOMPARE(totals.count, 0);
        QCOMPARE(totals.Sum(noneB).Total().Cents(), 0);
        QCOMPARE(totals.Sum(noneB).ShortText(), QString());

        // The values of a cent or more alone, and how many there were: none gives the empty text.
        ListQuery above(f.Db(), "m", {"a"}, QString());
        const ListSum aboveA = above.AddCentsSum("a", ListQuery::Adds::AboveZero);
        const ListSum aboveB = above.AddCentsSum("b", ListQuery::Adds::AboveZero);
        QVERIFY(above.ReadTotals(f.Db(), &totals, &error));
        QCOMPARE(totals.Sum(aboveA).Total().Cents(), 10 + 20 + 1250);
        QCOMPARE(totals.Sum(aboveB).Total().Cents(), 20 + 10 + 115 + 268 + 9999999999999);
        QCOMPARE(totals.Sum(aboveA).Count(), 3);
        QCOMPARE(totals.Sum(aboveB).Count(), 5);
        ListQuery negative(f.Db(), "m", {"a"}, "a like '-%'");
        const ListSum negativeA = negative.AddCentsSum("a", ListQuery::Adds::AboveZero);
        QVERIFY(negative.ReadTotals(f.Db(), &totals, &error));
        QCOMPARE(totals.count, 1);
        QCOMPARE(totals.Sum(negativeA).ShortText(), QString());
    }

    // A list that ends within its first page is known whole from it, one of exactly a page too.
    void shortListsAreKnownFromTheirFirstPage_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("ended");
        QTest::newRow("24") << 24 << true;
        QTest::newRow("a page") << ListQuery::FirstPageRows << true;
        QTest::newRow("a page and one") << ListQuery::FirstPageRows + 1 << false;
    }

    void shortListsAreKnownFromTheirFirstPage()
    {
        QFETCH(int, rows);
        QFETCH(bool, ended);
        DatabaseFixture f;
        MakeTable(f, 60);
        QString error;
        ListQuery list(f.Db(), "t", {"id"}, QStringLiteral("id <= %1").arg(rows));
        QVERIFY(list.Start(&error));
        QCOMPARE(list.EndedInFirstPage(), ended);
        QCOMPARE(list.FewerThan(qMin(rows + 1, ListQuery::FirstPageRows)), ended && rows < ListQuery::FirstPageRows);
        QVERIFY(!list.FewerThan(qMin(rows, ListQuery::FirstPageRows)));
        QCOMPARE(int(list.TakeFirstPage().rows.size()), qMin(rows, ListQuery::FirstPageRows));
        // Handed out once.
        QVERIFY(list.TakeFirstPage().rows.isEmpty());
    }

    // A read that fails says why, and is no empty result.
    void failuresSayWhy()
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
        QVERIFY(!refused.ReadTotals(f.Db(), &totals, &error));
        std::vector<qint64> ids;
        QVERIFY(!refused.ReadIds(f.Db(), &ids, &error));

        ListQuery list(f.Db(), "t", {"id"}, QString());
        QVERIFY(list.Start(&error));
        QVERIFY(list.ReadIds(f.Db(), &ids, &error));
        f.Exec("alter table t rename to t_away");
        QHash<qint64, QStringList> rows;
        qint64 mark = 0;
        error.clear();
        QVERIFY(!list.ReadRows(ids, &rows, &mark, &error));
        QVERIFY(rows.isEmpty());
        QVERIFY2(error.contains("t"), qPrintable(error));
        f.Exec("alter table t_away rename to t");
        QVERIFY2(list.ReadRows(std::span<const qint64>(ids).first(60), &rows, &mark, &error), qPrintable(error));
        QCOMPARE(rows.size(), 60);

        Database closed;
        ListQuery unconnected(closed, "t", {"id"}, QString());
        QVERIFY(!unconnected.Start(&error));
        QCOMPARE(error, QStringLiteral("数据库未连接"));
    }

    // The snapshot is read on a thread and a connection of its own, and handed over afterwards: the ids in the
    // list's order, then the count and sums of the same rows.
    void snapshotReadApart()
    {
        DatabaseFixture f;
        MakeTable(f, 2000);
        ListQuery list(f.Db(), "t", {"id"}, "flag = 1", Order("k", true));
        const ListSum amounts = list.AddCentsSum("amount");
        QString error;
        QVERIFY(list.Start(&error));
        const QStringList expected = StatementIds(f.Db(), "select id from t where flag = 1 order by k desc, id");
        ListSnapshotReader reader;
        QSignalSpy ids(&reader, &ListSnapshotReader::idsRead);
        QSignalSpy totals(&reader, &ListSnapshotReader::totalsRead);
        QSignalSpy failed(&reader, &ListSnapshotReader::readFailed);
        const EngineTrace onTheWindowsConnection(f.Db().Handle(), SQLITE_TRACE_STMT);
        reader.Start(list);
        // Handed over on this thread's next events, never inside Start.
        QVERIFY(reader.Reading());
        QCOMPARE(ids.count(), 0);
        QTRY_COMPARE(totals.count(), 1);
        QCOMPARE(ids.count(), 1);
        QVERIFY(failed.isEmpty());
        QVERIFY(!reader.Reading());
        QCOMPARE(onTheWindowsConnection.Count(), 0);
        QCOMPARE(ids[0][0].value<quint64>(), Database::FileGeneration());
        QStringList read;
        for (const qint64 id : ids[0][2].value<std::vector<qint64>>())
            read << QString::number(id);
        QCOMPARE(read, expected);
        const ListTotals sums = totals[0][2].value<ListTotals>();
        QCOMPARE(sums.count, qint64(expected.size()));
        QCOMPARE(sums.Sum(amounts).Total().Cents(), 100 * expected.size());
    }

    // A newer read supersedes an older one: the older is interrupted at once and nothing of it is handed
    // over. While it reads it holds the file's shared lock; a writer gets the file long before the statement
    // could have ended.
    void newerReadSupersedesOlder()
    {
        DatabaseFixture f;
        MakeTable(f, 2000);
        // Some billions of steps: minutes, unless interrupted.
        ListQuery slow(f.Db(), "t", {"id"}, "(select count(*) from t a, t b, t c where a.id < 1000) >= 0");
        ListQuery fast(f.Db(), "t", {"id"}, "flag = 0");
        const int timeout = Database::BusyTimeout();
        Database::SetBusyTimeout(4000);
        Database writer;
        QVERIFY(writer.Connect(f.Path(), DatabasePassword()));
        const auto writerGetsTheFile = [&] { return writer.Execute("begin exclusive") && writer.Execute("commit"); };
        ListSnapshotReader reader;
        QSignalSpy ids(&reader, &ListSnapshotReader::idsRead);
        QSignalSpy failed(&reader, &ListSnapshotReader::readFailed);
        reader.Start(slow);
        QTest::qWait(100);
        reader.Start(fast);
        QTRY_COMPARE(ids.count(), 1);
        QCOMPARE(ids[0][2].value<std::vector<qint64>>().size(), size_t(400));
        QVERIFY2(writerGetsTheFile(), qPrintable(writer.LastError()));

        // Cancelled, or its reader gone: the same.
        reader.Start(slow);
        QTest::qWait(100);
        reader.Cancel();
        QVERIFY(!reader.Reading());
        QVERIFY2(writerGetsTheFile(), qPrintable(writer.LastError()));
        {
            ListSnapshotReader gone;
            gone.Start(slow);
            QTest::qWait(100);
        }
        QVERIFY2(writerGetsTheFile(), qPrintable(writer.LastError()));
        QTest::qWait(50);
        QCOMPARE(ids.count(), 1);
        QVERIFY(failed.isEmpty());
        Database::SetBusyTimeout(timeout);
    }

    // A failed read is told with its reason.
    void failedReadIsTold()
    {
        DatabaseFixture f;
        MakeTable(f, 100);
        ListQuery list(f.Db(), "t", {"id"}, QString());
        QString error;
        QVERIFY(list.Start(&error));
        f.Exec("alter table t rename to t_away");
        ListSnapshotReader reader;
        QSignalSpy ids(&reader, &ListSnapshotReader::idsRead);
        QSignalSpy failed(&reader, &ListSnapshotReader::readFailed);
        reader.Start(list);
        QTRY_COMPARE(failed.count(), 1);
        QVERIFY2(failed[0][0].toString().contains("t"), qPrintable(failed[0][0].toString()));
        QVERIFY(ids.isEmpty());
        QVERIFY(!reader.Reading());
    }

    // A read kept waiting by another program's lock waits, then reads; the busy cursor's hook is told only of
    // the waits of the thread that installed it.
    void waitsOfOtherThreadsGoUntold()
    {
        DatabaseFixture f;
        MakeTable(f, 100);
        std::mutex toldMutex;
        QList<QThread *> told;
        const BusyHook previous = SetDatabaseBusyHook([&](bool) {
            std::lock_guard lock(toldMutex);
            told << QThread::currentThread();
        });
        // Another program holds the file for a moment.
        const auto holdTheFile = [&] {
            std::atomic_bool held = false;
            QThread *holder = QThread::create([&] {
                Database other;
                if (other.Connect(f.Path(), DatabasePassword()) && other.Execute("begin exclusive")) {
                    held = true;
                    QThread::msleep(300);
                    (void)other.Execute("commit");
                }
            });
            QObject::connect(holder, &QThread::finished, holder, &QObject::deleteLater);
            holder->start();
            while (!held)
                QThread::msleep(5);
        };
        ListQuery list(f.Db(), "t", {"id"}, QString());
        ListSnapshotReader reader;
        QSignalSpy ids(&reader, &ListSnapshotReader::idsRead);
        // The first page read here waits too: that wait is told.
        holdTheFile();
        QString error;
        QVERIFY2(list.Start(&error), qPrintable(error));
        QThread::msleep(400);
        holdTheFile();
        reader.Start(list);
        QTRY_COMPARE(ids.count(), 1);
        QCOMPARE(ids[0][2].value<std::vector<qint64>>().size(), size_t(100));
        SetDatabaseBusyHook(previous);
        QVERIFY(!told.isEmpty());
        for (QThread *thread : std::as_const(told))
            QCOMPARE(thread, QThread::currentThread());
    }

    // Connections opened and closed on many threads at once all work: the kept connections and the key cache
    // are shared safely.
    void connectionsOnManyThreads()
    {
        DatabaseFixture f;
        MakeTable(f, 10);
        Database::CloseIdleConnections();
        std::atomic<int> failures = 0;
        QList<QThread *> threads;
        for (int t = 0; t < 8; ++t) {
            threads << QThread::create([&] {
                for (int i = 0; i < 30; ++i) {
                    Database db;
                    if (!db.Connect(f.Path(), DatabasePassword()) || !db.Execute("select count(*) from t"))
                        ++failures;
                }
            });
            threads.last()->start();
        }
        for (int i = 0; i < 30; ++i) {
            Database db;
            QVERIFY(db.Connect(f.Path(), DatabasePassword()));
        }
        for (QThread *thread : std::as_const(threads)) {
            QVERIFY(thread->wait(30000));
            delete thread;
        }
        QCOMPARE(failures.load(), 0);
        QVERIFY(Database::IdleConnectionCount() <= 8);
    }
};

QST_TEST_MAIN(TestListQuery)
#include "test_listquery.moc"
