// What a connection does for the long lists: a file of an earlier build gets the indexes the lists search and
// sum with, without waiting on another program's lock; a connection in use keeps a page cache large enough
// for a list and its count, one kept idle a small one; the idle connection kept last is reused first.

#include "db/database.h"
#include "db/keycache.h"
#include "db/recordset.h"
#include "deliver.h"
#include "session/session.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sqlcipher/sqlite3.h>

namespace {

const QStringList ListIndexes = {"病历资料库_查找金额", "病历资料库_欠费", "药品入库_查找"};

QStringList IndexesOf(Database &db)
{
    QStringList names;
    RecordSet rs(db);
    if (!rs.Open("select name from sqlite_master where type = 'index'"))
        QTest::qFail(qPrintable(rs.LastError()), __FILE__, __LINE__);
    for (; rs.HasRecord(); rs.MoveNext())
        names << rs.ReadText("name");
    return names;
}

QString Value(Database &db, const QString &sql)
{
    RecordSet rs(db);
    if (!rs.Open(sql))
        QTest::qFail(qPrintable(sql + QStringLiteral(": ") + rs.LastError()), __FILE__, __LINE__);
    return rs.ReadText(1);
}

// A file as an earlier build left it: the delivered tables and rows, without the list indexes, written under a
// name of its own once no connection of the process is open on the source.
QString EarlierBuildsFile(const QTemporaryDir &dir, const QString &name)
{
    const QString written = dir.filePath(name + ".new");
    QString error;
    if (!WriteDeliveredDatabase(written, DatabasePassword(), &error))
        QTest::qFail(qPrintable(error), __FILE__, __LINE__);
    {
        Database db;
        bool made = db.Connect(written, DatabasePassword());
        for (const QString &index : ListIndexes)
            made = made && db.Execute("drop index " + index);
        made = made && db.Execute("insert into 病历资料库 (门诊号, 姓名, 欠费) values (1, '张三', 12.5)");
        if (!made)
            QTest::qFail(qPrintable(db.LastError()), __FILE__, __LINE__);
    }
    Database::CloseIdleConnections();
    const QString path = dir.filePath(name);
    QFile::copy(written, path);
    return path;
}

// A pragma's value read straight from an engine connection (one kept idle, out of any Database).
QString RawPragma(sqlite3 *db, const char *sql)
{
    QString value;
    sqlite3_exec(
        db, sql,
        [](void *out, int, char **values, char **) {
            *static_cast<QString *>(out) = QString::fromUtf8(values[0]);
            return 0;
        },
        &value, nullptr);
    return value;
}

} // namespace

class TestConnectLists : public QObject
{
    Q_OBJECT

private slots:
    void earlierFileGetsTheListIndexes()
    {
        QTemporaryDir dir;
        const QString path = EarlierBuildsFile(dir, "old.mdb");
        Database db;
        QVERIFY(db.Connect(path, DatabasePassword()));
        const QStringList indexes = IndexesOf(db);
        for (const QString &index : ListIndexes)
            QVERIFY2(indexes.contains(index), qPrintable(index));
        QCOMPARE(Value(db, "select 姓名 from 病历资料库 where 欠费 > 0"), QStringLiteral("张三"));
        RecordSet plan(db);
        QVERIFY(plan.Open("explain query plan select count(*) from 病历资料库 where 欠费 > 0 or 还款金额 > 0"));
        QStringList steps;
        for (; plan.HasRecord(); plan.MoveNext())
            steps << plan.ReadText(4);
        // The partial index, or (on engines that read fields past the 63rd from an index) the search index
        // that holds the money: either way a list index, not the table.
        QVERIFY2(steps.join(' ').contains(QRegularExpression("病历资料库_(欠费|查找金额)")),
                 qPrintable(steps.join('\n')));

        // Nothing but the engine is needed to write the file: the command-line tool adds a visit.
        if (QStandardPaths::findExecutable("sqlcipher").isEmpty())
            QSKIP("sqlcipher command-line tool not installed");
        db.Connect(dir.filePath("old.mdb.new"), DatabasePassword()); // away from the file the tool writes
        Database::CloseIdleConnections();
        QProcess tool;
        tool.start("sqlcipher", {path});
        tool.write(("PRAGMA key = '" + DatabasePassword() +
                    "';\nPRAGMA cipher_page_size = 4096;\n"
                    "insert into 病历资料库 (门诊号, 姓名, 就诊日期, 欠费) values (2, '李四', '2014-03-07', 1);\n"
                    "insert into 药品入库 (商品名, 入库日期, 合计价格) values ('甘草片', '2014-03-07', '5.00');\n"
                    "select count(*) from 病历资料库 where 欠费 > 0;\n")
                       .toUtf8());
        tool.closeWriteChannel();
        QVERIFY(tool.waitForFinished());
        QCOMPARE(QString::fromUtf8(tool.readAllStandardOutput()).trimmed(), QStringLiteral("2"));
    }

    // Another program writing the file: the connection goes on at once without the indexes and they are
    // made at a later connect.
    void lockedFileConnectsWithoutWaiting()
    {
        QTemporaryDir dir;
        const QString path = EarlierBuildsFile(dir, "locked.mdb");
        sqlite3 *other = nullptr;
        QCOMPARE(sqlite3_open_v2(path.toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        ApplyRawKey(other, RawKeyFor(path, DatabasePassword()));
        QCOMPARE(sqlite3_exec(other, "begin immediate", nullptr, nullptr, nullptr), SQLITE_OK);
        bool waited = false;
        const BusyHook previous = SetDatabaseBusyHook([&](bool waiting) { waited = waited || waiting; });
        {
            Database db;
            QVERIFY2(db.Connect(path, DatabasePassword()), qPrintable(db.LastError()));
            QVERIFY(!waited);
            QVERIFY(!IndexesOf(db).contains("病历资料库_欠费"));
        }
        SetDatabaseBusyHook(previous);
        QCOMPARE(sqlite3_exec(other, "commit", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
        Database::CloseIdleConnections();
        Database db;
        QVERIFY(db.Connect(path, DatabasePassword()));
        QVERIFY(IndexesOf(db).contains("病历资料库_欠费"));
    }

    // The same file (one inode) given an earlier build's contents by another program, or a new file on an inode
    // the system reuses: the next connect looks at the file's own indexes, not at what it saw before.
    void contentsReplacedInPlaceGetTheIndexes()
    {
        QTemporaryDir dir;
        const QString path = EarlierBuildsFile(dir, "live.mdb");
        {
            Database db;
            QVERIFY(db.Connect(path, DatabasePassword()));
            QVERIFY(IndexesOf(db).contains("病历资料库_欠费"));
        }
        Database::CloseIdleConnections();
        const QString earlier = EarlierBuildsFile(dir, "earlier.mdb");
        QFile source(earlier);
        QFile live(path);
        QVERIFY(source.open(QIODevice::ReadOnly) && live.open(QIODevice::ReadWrite | QIODevice::Truncate));
        QVERIFY(live.write(source.readAll()) == source.size());
        live.close();
        Database db;
        QVERIFY2(db.Connect(path, DatabasePassword()), qPrintable(db.LastError()));
        const QStringList indexes = IndexesOf(db);
        for (const QString &index : ListIndexes)
            QVERIFY2(indexes.contains(index), qPrintable(index));
    }

    void pageCacheByUse()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("cache.mdb");
        QVERIFY(WriteDeliveredDatabase(path, DatabasePassword()));
        Database::CloseIdleConnections();
        sqlite3 *first = nullptr;
        sqlite3 *second = nullptr;
        {
            Database a, b;
            QVERIFY(a.Connect(path, DatabasePassword()));
            QVERIFY(b.Connect(path, DatabasePassword()));
            QCOMPARE(Value(a, "PRAGMA cache_size"), QStringLiteral("-32768"));
            first = a.Handle();
            second = b.Handle();
            QVERIFY(a.Execute("PRAGMA cache_size = -100"));
        }
        // Kept idle (b first, a last), each holds a small cache only.
        QCOMPARE(Database::IdleConnectionCount(), 2);
        QCOMPARE(RawPragma(first, "PRAGMA cache_size"), QStringLiteral("-2048"));
        QCOMPARE(RawPragma(second, "PRAGMA cache_size"), QStringLiteral("-2048"));
        Database next;
        QVERIFY(next.Connect(path, DatabasePassword()));
        QCOMPARE(next.Handle(), first);
        QCOMPARE(Value(next, "PRAGMA cache_size"), QStringLiteral("-32768"));
        Database then;
        QVERIFY(then.Connect(path, DatabasePassword()));
        QCOMPARE(then.Handle(), second);
    }
};

QTEST_MAIN(TestConnectLists)
#include "test_connectlists.moc"
