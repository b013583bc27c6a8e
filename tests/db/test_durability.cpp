// The file alone holds every saved write, across processes and kills; the process's connections are reused
// without mixing windows' transactions; failures of the engine come with their reason.
#include "db/database.h"
#include "db/keycache.h"
#include "db/reason.h"
#include "db/recordset.h"
#include "deliver.h"
#include "session/session.h"
#include "support/dbfixture.h"
#include "text/text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sqlcipher/sqlite3.h>

#include <csignal>
#include <cstdio>
#include <limits>

namespace {

// Child processes of this test, started as "test_durability --child <role> <file>".
int RunChild(const QString &role, const QString &path)
{
    // Every role starts from this connection. Each step that can fail has its own exit code, from
    // 1 to 6, and a role that matches no branch just connects and sleeps.
    Database db;
    if (!db.Connect(path, DatabasePassword())) {
        std::fprintf(stderr, "child: %s\n", qPrintable(db.LastError()));
        return 1;
    }
    // Declared outside the branches so that in the "hold" role it stays open until the process
    // ends, together with the lock held by the first connection.
    Database second;
    if (role == QLatin1String("save")) {
        // Saves, lets another window connect (and close), then waits to be killed.
        RecordSet rs(db);
        // The row reaches the file at Update, so "saved" must not be printed before this whole
        // chain has succeeded. The parent kills the process soon after reading that word.
        if (!rs.Open("select * from 供货商") || !rs.AddNew() || !rs.WriteText("供货商全称", "保存后被强行结束") ||
            !rs.Update())
            return 2;
        {
            Database window;
            if (!window.Connect(path, DatabasePassword()))
                return 3;
        }
        std::printf("saved\n");
    } else if (role == QLatin1String("hold")) {
        // Holds a write lock while a second connection of the process opens the file afresh.
        if (!db.Execute("begin immediate") || !db.Execute("delete from 用法"))
            return 4;
        // POSIX file locks belong to the process, and closing any descriptor of the file drops
        // them all. If opening this second connection opened and closed the file on the side, the
        // lock taken above would vanish although the transaction goes on.
        if (!second.Connect(path, DatabasePassword()))
            return 5;
        std::printf("holding\n");
    } else if (role == QLatin1String("lockout")) {
        // Keeps every other program out.
        if (!db.Execute("begin exclusive"))
            return 6;
        std::printf("holding\n");
    }
    // Standard output is a pipe here and therefore fully buffered. Without the flush the word
    // would stay in the buffer during the sleep, and the parent's WaitFor would time out.
    std::fflush(stdout);
    // Keeps the connections and any open transaction alive while the parent tests against them.
    // The limit also ends a child whose parent died without killing it.
    QThread::sleep(60);
    return 0;
}

// Runs this same executable again in one of RunChild's roles, because locks between programs and
// death by a signal can be tested only with a real second process. A test constructs it, calls
// WaitFor until the child has reached its state, then usually calls Kill.
class Child
{
public:
    Child(const QString &role, const QString &path)
    {
        // With the program's own name these arguments make argc 4, which is the count main checks
        // before it takes the child's path.
        m_process.start(QCoreApplication::applicationFilePath(), {"--child", role, path});
    }
    ~Child()
    {
        // A failed check returns from the test early, so the child may still be running here. It
        // is ended and waited for, so that it does not keep its locks on the file into the next
        // test. After Kill the state is NotRunning and nothing is left to do.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    bool WaitFor(const QByteArray &word)
    {
        // Output is gathered across reads because the word may arrive in pieces. The 10 seconds
        // apply to each wait, not to the whole call. A child that exits early also ends the loop,
        // and its error output then shows why.
        QByteArray out;
        while (m_process.waitForReadyRead(10000)) {
            out += m_process.readAllStandardOutput();
            if (out.contains(word))
                return true;
        }
        qWarning("child said: %s %s", out.constData(), m_process.readAllStandardError().constData());
        return false;
    }
    // SIGKILL cannot be caught, so the child neither rolls back nor closes its connections.
    // Waiting for the end matters as much as the signal: the system has released the child's locks
    // once the process is gone, so callers can use the file right after this returns.
    void Kill()
    {
        ::kill(pid_t(m_process.processId()), SIGKILL);
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
};

// Runs the script in the sqlcipher command-line tool. The key script has to come first, because
// the engine needs the key before it reads the first page of the file.
QString Engine(const QString &path, const QString &script)
{
    return RunSqlcipherTool(path, SqlcipherToolKeyScript(DatabasePassword()) + script);
}

// Reads the first column of the first row; columns count from 1. If the query cannot be opened,
// the reason is returned in place of the value, so a failing QCOMPARE prints it.
QString FirstValue(Database &db, const QString &sql)
{
    RecordSet rs(db);
    if (!rs.Open(sql))
        return QStringLiteral("(cannot read: %1)").arg(rs.LastError());
    return rs.ReadText(1);
}

// Overwrites the middle of a table's first page: the page no longer decrypts.
void DamageTable(DatabaseFixture &fx, const QString &table)
{
    const qint64 page = fx.Value("select rootpage from sqlite_master where name ='" + table + "'").toLongLong();
    // Page 1 holds the file header and the schema, and damage there would stop the file from
    // opening at all. A table that was not found converts to 0 and is stopped here too.
    QVERIFY(page > 1);
    Database::CloseIdleConnections();
    QFile file(fx.Path());
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Pages count from 1, so page 5 starts at 4 * 4096 = 16384 and the write begins at 17384. The
    // 100 bytes stay well inside that page. SQLCipher keeps an authentication code for each page,
    // so changed bytes make the whole page unreadable rather than yielding wrong rows.
    QVERIFY(file.seek((page - 1) * DatabasePageSize + 1000));
    file.write(QByteArray(100, '\x5a'));
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills a table, and the
// slot of the same name without the ending then runs once for each row. Most tests build their own
// DatabaseFixture, but the idle connections, the busy timeout and the busy hook are shared by the
// whole process, so tests reset them where it matters.
class TestDurability : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test. The timeout is process-wide and two tests lower it to 200 or 300 ms,
    // which would otherwise carry over into the tests after them.
    void init() { Database::SetBusyTimeout(5000); }

    void deliveredFileSettings()
    {
        DatabaseFixture fx;
        // In "delete" mode a commit writes into the database file itself and then removes the
        // journal, so no committed data stays in a side file.
        QCOMPARE(fx.Value("PRAGMA journal_mode").toLower(), QString("delete"));
        QCOMPARE(fx.Value("PRAGMA page_size"), QString("4096"));
        QCOMPARE(fx.Value("PRAGMA synchronous"), QString("2")); // FULL
        QCOMPARE(QFileInfo(fx.Path()).size() % DatabasePageSize, 0);
    }

    // The order is the point: the child reports the save, another program opens and closes the
    // file, and then the child is killed without closing. The save has to be in the main file by
    // then, since nothing runs afterwards that could move it there.
    void saveSurvivesKillAndAnotherProgramOpeningTheFile()
    {
        if (QStandardPaths::findExecutable("sqlcipher").isEmpty())
            QSKIP("sqlcipher command-line tool not installed");
        DatabaseFixture fx;
        Child writer("save", fx.Path());
        QVERIFY(writer.WaitFor("saved"));
        // Another program opens and closes the file while the writer lives.
        QCOMPARE(Engine(fx.Path(), "select count(*) from 供货商;\n"), QString("1"));
        writer.Kill();

        // A leftover -wal file could hold saved rows that the main file lacks, and a leftover
        // -journal would make the next opening undo a write. With neither present, the main file
        // is complete by itself.
        QVERIFY(!QFile::exists(fx.Path() + "-wal"));
        QVERIFY(!QFile::exists(fx.Path() + "-shm"));
        QVERIFY(!QFile::exists(fx.Path() + "-journal"));
        // A copy of the file alone holds the save.
        QTemporaryDir copyDir;
        const QString copy = copyDir.filePath(DatabaseFileName);
        QVERIFY(QFile::copy(fx.Path(), copy));
        Database db;
        QVERIFY2(db.Connect(copy, DatabasePassword()), qPrintable(db.LastError()));
        QCOMPARE(FirstValue(db, "select 供货商全称 from 供货商"), QString("保存后被强行结束"));
    }

    void aConnectionNeverDropsTheProcessLocks()
    {
        // A second connection opened afresh while the first holds the write lock: the lock stays, so another
        // process can neither write nor read.
        DatabaseFixture fx;
        Child holder("hold", fx.Path());
        QVERIFY(holder.WaitFor("holding"));
        // The child keeps its lock until it is killed, so a longer wait could not succeed and
        // would only slow the test.
        Database::SetBusyTimeout(300);
        QVERIFY(!fx.Db().Execute("begin immediate"));
        QVERIFY2(fx.Db().LastError().startsWith("数据库正被其他程序使用"), qPrintable(fx.Db().LastError()));
        // The program's own reason comes first, and the engine's text, "database is locked", is
        // kept in the same message.
        QVERIFY(fx.Db().LastError().contains("locked"));
        holder.Kill();
        // The lock ended with the child's process, so the statement refused above now succeeds on
        // the same connection. Its unfinished delete was never committed.
        QVERIFY2(fx.Db().Execute("begin immediate"), qPrintable(fx.Db().LastError()));
        QVERIFY(fx.Db().Execute("rollback"));
    }

    void waitingForAnotherProgramShowsAndGivesUp()
    {
        DatabaseFixture fx;
        QList<bool> calls;
        // The lambda refers to the local list, so the previous hook is kept and put back at the
        // end, before the list goes out of scope.
        const BusyHook previous = SetDatabaseBusyHook([&](bool waiting) { calls << waiting; });
        Child holder("lockout", fx.Path());
        QVERIFY(holder.WaitFor("holding"));
        Database::SetBusyTimeout(200);
        RecordSet rs(fx.Db());
        // The open or the read of the rows meets the lock; either way the rows read as a failure.
        (void)rs.Open("select * from admin");
        // A count of 0 alone would look like an empty table. ReadFailed is what tells a caller
        // that the rows could not be read.
        QCOMPARE(rs.RecordCount(), 0);
        QVERIFY(rs.ReadFailed());
        QVERIFY2(rs.LastError().startsWith("数据库正被其他程序使用"), qPrintable(rs.LastError()));
        // The hook is told once that waiting begins and once that it ends, even when the wait ends
        // in giving up. A window that shows a notice on true can therefore rely on a false to
        // remove it.
        QCOMPARE(calls, (QList<bool>{true, false}));
        // A connection in use elsewhere: start-up is told so.
        Database::CloseIdleConnections();
        Database other;
        QVERIFY(!other.Connect(fx.Path(), DatabasePassword()));
        QCOMPARE(other.Problem(), OpenProblem::InUse);
        holder.Kill();
        // The same RecordSet is opened again once the lock is gone: the earlier failure must not
        // stick, and with nothing to wait for the hook must stay silent.
        calls.clear();
        QVERIFY(rs.Open("select * from admin"));
        QCOMPARE(rs.RecordCount(), 3);
        QVERIFY(!rs.ReadFailed());
        QVERIFY(calls.isEmpty());
        SetDatabaseBusyHook(previous);
    }

    void idleConnectionsAreReused()
    {
        DatabaseFixture fx;
        // Connections left idle by earlier work would spoil the exact counts checked below.
        Database::CloseIdleConnections();
        sqlite3 *handle = nullptr;
        {
            Database window;
            QVERIFY(window.Connect(fx.Path(), DatabasePassword()));
            handle = window.Handle();
            RecordSet rs(window);
            QVERIFY(rs.Open("select * from admin"));
            QCOMPARE(rs.RecordCount(), 3);
        }
        // Closing the window did not close its engine connection but put it among the idle ones.
        // The next Connect with the same file and password takes it out again, which is why the
        // count falls back to 0.
        QCOMPARE(Database::IdleConnectionCount(), 1);
        Database next;
        QVERIFY(next.Connect(fx.Path(), DatabasePassword()));
        QCOMPARE(next.Handle(), handle);
        QCOMPARE(Database::IdleConnectionCount(), 0);
        // Another password is not served by it.
        Database wrong;
        QVERIFY(!wrong.Connect(fx.Path(), "not-the-password"));
        QCOMPARE(wrong.Problem(), OpenProblem::WrongPassword);
        // Two windows open at once never share one.
        Database second;
        QVERIFY(second.Connect(fx.Path(), DatabasePassword()));
        QVERIFY(second.Handle() != next.Handle());
        // Each sees what the other committed.
        QVERIFY(next.Execute("insert into 供货商 (供货商全称) values ('甲')"));
        QCOMPARE(FirstValue(second, "select 供货商全称 from 供货商"), QString("甲"));
        QVERIFY(second.Execute("update 供货商 set 供货商全称 ='乙'"));
        QCOMPARE(FirstValue(next, "select 供货商全称 from 供货商"), QString("乙"));
    }

    void aClosedWindowsTransactionAndStatementsDoNotTravel()
    {
        DatabaseFixture fx;
        Database::CloseIdleConnections();
        sqlite3 *handle = nullptr;
        // Declared outside the block so that it is still there after the Database it is attached
        // to has been destroyed. Opening it then has to fail cleanly instead of using a connection
        // that may already serve another window.
        RecordSet outliving;
        {
            Database window;
            QVERIFY(window.Connect(fx.Path(), DatabasePassword()));
            handle = window.Handle();
            outliving.Attach(window);
            QVERIFY(outliving.Open("select * from admin"));
            QCOMPARE(outliving.RecordCount(), 3);
            QVERIFY(window.Execute("begin immediate"));
            QVERIFY(window.Execute("delete from 用法"));
            // While the transaction is open, nobody else gets this connection.
            Database other;
            QVERIFY(other.Connect(fx.Path(), DatabasePassword()));
            QVERIFY(other.Handle() != handle);
        } // closed with the transaction open
        QVERIFY(!outliving.Open("select * from admin"));
        QCOMPARE(outliving.RecordCount(), 0);

        Database next;
        QVERIFY(next.Connect(fx.Path(), DatabasePassword()));
        // The block destroys "other" before "window", so two connections may be idle and either
        // can be handed out. The test therefore accepts the old handle, or a different one as long
        // as another is still idle.
        QVERIFY(next.Handle() == handle || Database::IdleConnectionCount() > 0);
        // A nonzero result means that no transaction is open on the connection.
        QVERIFY(sqlite3_get_autocommit(next.Handle()));
        // Asked with a null statement, the engine returns the connection's first prepared
        // statement. Null in return means none is left, including the one "outliving" had opened.
        QVERIFY(!sqlite3_next_stmt(next.Handle(), nullptr));
        QVERIFY(FirstValue(next, "select count(*) from 用法").toInt() > 0);
        // The writing lock went with the rollback.
        QVERIFY(fx.Db().Execute("delete from 剂量单位"));
    }

    // Connect on a Database that is already connected gives up the old connection, and its open
    // transaction is rolled back. The Transaction object still exists, but its Commit has to
    // report failure, or the caller would believe the delete was saved.
    void reconnectingMidTransactionRollsItBack()
    {
        DatabaseFixture fx;
        Database window;
        QVERIFY(window.Connect(fx.Path(), DatabasePassword()));
        Transaction t(window);
        QVERIFY(window.Execute("delete from 用法"));
        QVERIFY(window.Connect(fx.Path(), DatabasePassword()));
        QVERIFY(!t.Commit());
        QVERIFY(fx.Count("用法") > 0);
    }

    // The first block leaves an idle connection that still has the old file open. After the rename
    // that file has no name any more but stays readable through the open descriptor, so the path
    // and password alone cannot tell whether the connection still fits.
    void aReplacedFileIsNotServedFromTheOldConnection()
    {
        DatabaseFixture fx;
        {
            Database window;
            QVERIFY(window.Connect(fx.Path(), DatabasePassword()));
            QVERIFY(window.Execute("insert into 供货商 (供货商全称) values ('旧文件')"));
        }
        // A restore puts another file in its place.
        const QString fresh = fx.Directory() + "/fresh.mdb";
        QVERIFY(WriteDeliveredDatabase(fresh, DatabasePassword()));
        // The C function replaces an existing target in one step, whereas QFile::rename refuses
        // when the target exists. The new file lies in the same folder because a rename cannot
        // cross file systems.
        QVERIFY(::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(fx.Path()).constData()) == 0);
        Database window;
        QVERIFY(window.Connect(fx.Path(), DatabasePassword()));
        // The old file has one row in this table and the new one has none, so "1" would mean the
        // old connection was reused.
        QCOMPARE(FirstValue(window, "select count(*) from 供货商"), QString("0"));
    }

    void fileOfAnEarlierBuildOpensAndKeepsItsWritesInItself_data()
    {
        QTest::addColumn<QByteArray>("journal");
        QTest::newRow("write-ahead log") << QByteArray("WAL");
        QTest::newRow("rollback journal") << QByteArray("DELETE");
    }
    void fileOfAnEarlierBuildOpensAndKeepsItsWritesInItself()
    {
        QFETCH(QByteArray, journal);
        QTemporaryDir dir;
        const QString path = dir.filePath(DatabaseFileName);
        QString error;
        QVERIFY2(WriteDeliveredDatabase(path, DatabasePassword(), &error, EarlierBuildFormat(journal)),
                 qPrintable(error));

        Database db;
        QVERIFY2(db.Connect(path, DatabasePassword()), qPrintable(db.LastError()));
        // The smaller page size is kept, so opening does not rewrite the file. The journal mode is
        // changed, though: even the row that starts with a write-ahead log reads "delete" after
        // Connect.
        QCOMPARE(FirstValue(db, "PRAGMA page_size"), QString::number(LegacyDatabasePageSize));
        QCOMPARE(FirstValue(db, "PRAGMA journal_mode").toLower(), QString("delete"));
        QVERIFY(db.Execute("insert into 病历资料库 (门诊号) values (7)"));
        QVERIFY(!QFile::exists(path + "-wal"));
        QVERIFY2(CheckDatabaseIntact(db, &error), qPrintable(error));
    }

    void damagedPageIsReportedAsDamage()
    {
        DatabaseFixture fx;
        fx.Exec("insert into 供货商 (供货商全称) values ('某药业')");
        DamageTable(fx, "供货商");
        Database window;
        // Connecting succeeds because the damage lies in a table's page and not in the schema. It
        // shows only when the rows are read.
        QVERIFY(window.Connect(fx.Path(), DatabasePassword()));
        RecordSet rs(window);
        // The open or the read of the rows meets the damage; either way the rows read as a failure.
        (void)rs.Open("select * from 供货商");
        QCOMPARE(rs.RecordCount(), 0);
        QVERIFY(rs.ReadFailed());
        QVERIFY2(rs.LastError().startsWith("数据库文件已损坏，请用备份恢复数据"), qPrintable(rs.LastError()));
        // A write into a row that could not be read says the same, not "no record".
        QVERIFY(!rs.WriteText("供货商全称", "x"));
        QVERIFY(rs.LastError().startsWith("数据库文件已损坏"));
        QString reason;
        QVERIFY(!CheckDatabaseIntact(window, &reason));
        QVERIFY2(reason.startsWith("数据库文件已损坏"), qPrintable(reason));
    }

    void truncatedFileIsFound()
    {
        // The insert below adds 300 rows with a 200-character address each, some 60,000 bytes or
        // about 15 pages of 4,096, so that the page cut off later belongs to this table.
        DatabaseFixture fx;
        // The file's last pages hold rows, not the schema.
        fx.Exec("with recursive n(i) as (select 1 union all select i+1 from n where i<300) "
                "insert into 参合 (姓名, 家庭住址) select '某人' || i, printf('%.200c', 'x') from n");
        Database window;
        QVERIFY(window.Connect(fx.Path(), DatabasePassword()));
        QString reason;
        QVERIFY2(CheckDatabaseIntact(window, &reason), qPrintable(reason));
        Database::CloseIdleConnections();
        // Cuts exactly one page, so the size is still a whole number of pages and only the page
        // count recorded in the file reveals the loss.
        QVERIFY(QFile::resize(fx.Path(), QFileInfo(fx.Path()).size() - DatabasePageSize));
        // The engine refuses a file shorter than its first page says: called truncated, not damaged.
        Database after;
        QVERIFY(!after.Connect(fx.Path(), DatabasePassword()));
        QCOMPARE(after.Problem(), OpenProblem::Truncated);
        QCOMPARE(after.LastError(), QStringLiteral("数据库文件不完整（已被截断）：") + fx.Path());
        // A connection open before the cut meets it at its next read.
        RecordSet rs(window);
        (void)rs.Open("select * from 参合");
        QCOMPARE(rs.RecordCount(), 0);
        QVERIFY(rs.ReadFailed());
        QCOMPARE(rs.LastError(), QStringLiteral("数据库文件不完整（已被截断）：") + fx.Path());
        QVERIFY(!CheckDatabaseIntact(window, &reason));
        QCOMPARE(reason, QStringLiteral("数据库文件不完整（已被截断）：") + fx.Path());
    }

    void failedWritesSayWhy()
    {
        DatabaseFixture fx;
        // The trigger makes the engine refuse the insert with a chosen text, so the message can be
        // checked without really filling a disk.
        fx.Exec("CREATE TRIGGER full BEFORE INSERT ON 供货商 BEGIN SELECT RAISE(ABORT,'disk is full'); END;");
        RecordSet rs(fx.Db());
        QVERIFY(rs.Open("select * from 供货商"));
        QVERIFY(rs.AddNew());
        QVERIFY(rs.WriteText("供货商全称", "x"));
        // AddNew and WriteText succeed because they only prepare the row. The engine first sees
        // the insert here, so this is where its refusal appears.
        QVERIFY(!rs.Update());
        QVERIFY2(rs.LastError().endsWith("（disk is full）"), qPrintable(rs.LastError()));
        // A visit number taken meanwhile.
        fx.Exec("insert into 病历资料库 (门诊号) values (5)");
        QVERIFY(!fx.Db().Execute("insert into 病历资料库 (门诊号) values (5)"));
        QVERIFY(IsUniqueConflictCode(fx.Db().LastErrorCode()));
        QVERIFY2(fx.Db().LastError().startsWith("编号已被其他用户占用"), qPrintable(fx.Db().LastError()));
    }

    void reasons_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("reason");
        QTest::newRow("read-only") << int(SQLITE_READONLY) << "数据库文件或所在文件夹只读";
        QTest::newRow("read-only folder") << int(SQLITE_CANTOPEN) << "无法打开数据库文件";
        QTest::newRow("full") << int(SQLITE_FULL) << "磁盘已满";
        QTest::newRow("io") << int(SQLITE_IOERR_WRITE) << "读写数据库文件出错";
        QTest::newRow("busy") << int(SQLITE_BUSY) << "数据库正被其他程序使用";
        QTest::newRow("locked") << int(SQLITE_LOCKED) << "数据库正被其他程序使用";
        // This code and the next share the primary code 19 in their low byte: 2067 is 19 + 8 * 256
        // and 275 is 19 + 1 * 256. The extended code must therefore reach EngineFailureReason, or
        // a number already taken could not be told from other refused data.
        QTest::newRow("unique") << int(SQLITE_CONSTRAINT_UNIQUE) << "编号已被其他用户占用";
        QTest::newRow("check") << int(SQLITE_CONSTRAINT_CHECK) << "数据不符合数据库的要求";
        QTest::newRow("corrupt") << int(SQLITE_CORRUPT) << "数据库文件已损坏，请用备份恢复数据";
        QTest::newRow("not a database") << int(SQLITE_NOTADB) << "数据库文件已损坏，请用备份恢复数据";
        QTest::newRow("other") << int(SQLITE_ERROR) << "数据库操作失败";
    }
    void reasons()
    {
        QFETCH(int, code);
        QFETCH(QString, reason);
        const QString text = EngineFailureReason(code, "engine text");
        QVERIFY2(text.startsWith(reason), qPrintable(text));
        QVERIFY(text.endsWith("（engine text）"));
    }

    // These failures share the code SQLITE_ERROR, so the cause has to be taken from the engine's
    // text. The whole result is compared, which means the engine's text is not appended except for
    // a syntax error.
    void namedCauses_data()
    {
        QTest::addColumn<QString>("engineText");
        QTest::addColumn<QString>("reason");
        QTest::newRow("table") << "no such table: 病历资料库"
                               << "数据表“病历资料库”不存在";
        // The prefix "main." names the database and is dropped, while for a column, as in the row
        // "field of a table", the part before the dot is the table and is reported.
        QTest::newRow("table of the main file") << "no such table: main.参合"
                                                << "数据表“参合”不存在";
        QTest::newRow("field") << "no such column: 欠费"
                               << "字段“欠费”不存在";
        QTest::newRow("field of a table") << "no such column: 病历资料库.欠费"
                                          << "数据表“病历资料库”中没有字段“欠费”";
        QTest::newRow("field written") << "table 供货商 has no column named 地址"
                                       << "数据表“供货商”中没有字段“地址”";
        QTest::newRow("function") << "no such function: CENTS"
                                  << "数据库函数“CENTS”不存在";
        QTest::newRow("statement") << "near \"form\": syntax error"
                                   << "数据库语句有误（near \"form\": syntax error）";
    }
    void namedCauses()
    {
        QFETCH(QString, engineText);
        QFETCH(QString, reason);
        QCOMPARE(EngineFailureReason(SQLITE_ERROR, engineText), reason);
    }

    void numbersThatCannotBeRightAreNotStored_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("value");
        QTest::newRow("18 digits") << "999999999999999999" << true << "999999999999999999";
        // The largest signed 64-bit integer has 19 digits, so this value cannot be held exactly.
        // The length of the text alone does not decide: the row with leading zeros has 22
        // characters and is stored as 12.
        QTest::newRow("20 digits") << "99999999999999999999" << false << "";
        QTest::newRow("20 negative digits") << "-99999999999999999999" << false << "";
        QTest::newRow("leading zeros") << "0000000000000000000012" << true << "12";
        QTest::newRow("full-width") << "１２" << true << "12";
        QTest::newRow("full-width decimal") << "－３．５" << true << "-3.5";
        // This and the NaN and inf rows are texts that a plain conversion to double would accept,
        // so they need refusing on their own.
        QTest::newRow("exponent") << "1e3" << false << "";
        QTest::newRow("comma") << "1,5" << false << "";
        QTest::newRow("NaN") << "NaN" << false << "";
        QTest::newRow("inf") << "inf" << false << "";
    }
    void numbersThatCannotBeRightAreNotStored()
    {
        QFETCH(QString, typed);
        QFETCH(bool, stored);
        QFETCH(QString, value);
        DatabaseFixture fx;
        fx.Exec("insert into 库存表 (药品ID, 最新库存) values ('1', 5)");
        RecordSet rs(fx.Db());
        QVERIFY(rs.Open("select * from 库存表 where 药品ID ='1'"));
        // The result is not checked here because the outcome is judged at Update, which has to
        // fail for a refused text.
        rs.WriteText("最新库存", typed);
        QCOMPARE(rs.Update(), stored);
        if (!stored)
            QVERIFY2(rs.LastError().contains("最新库存"), qPrintable(rs.LastError()));
        // A refused number leaves the stored 5 untouched, rather than replacing it with 0 or an
        // empty value.
        QCOMPARE(fx.Value("select 最新库存 from 库存表"), stored ? value : QString("5"));
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Has to come before qExec, which would treat "--child" as an argument of its own.
    if (argc == 4 && QByteArray(argv[1]) == "--child") {
        // The child is a new process and inherits nothing from the parent's Session, so the
        // password is set before RunChild connects.
        Session().databasePassword = DatabasePassword();
        return RunChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    TestDurability test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_durability.moc"
