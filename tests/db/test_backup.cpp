/*
 * Exercises whole-database copying: a backup into a new file, a copy over a live database, and an
 * export that changes the page size. It also covers the temporary names new files are written
 * under and the checks that accept or refuse a database. The tests build their own fixture
 * databases or folders, so none depends on another's data or on the order of running. Results are
 * mostly read back through a second connection or from the folder itself, because the connection
 * that did the work could hide what really reached the disk.
 */
#include "db/backup.h"
#include "db/database.h"
#include "db/newfile.h"
#include "db/recordset.h"
#include "session/session.h"
#include "support/dbfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sqlcipher/sqlite3.h>
#include <sys/resource.h>

#include <csignal>

namespace {

// Returns the first field of the first row; fields count from 1. A failed open comes back as text,
// so a comparison that fails prints the engine's reason instead of an empty value.
QString Value(Database &db, const QString &sql)
{
    RecordSet rs(db);
    if (!rs.Open(sql, RecordSet::Kind::Sql))
        return QStringLiteral("(cannot read: %1)").arg(rs.LastError());
    return rs.ReadText(1);
}

// Limits the size of every file the process writes while it lives.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, SIG_IGN); // a write beyond the limit fails instead of ending the process
        // Starts from the previous limits so that only the soft one changes. The hard limit stays
        // as it was, which is what allows an ordinary process to raise the soft limit again in the
        // destructor.
        rlimit limit = m_previous;
        limit.rlim_cur = rlim_t(bytes);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_previous); }

private:
    rlimit m_previous{};
};

int PageSize(Database &db)
{
    // A failed read gives a text that is no number, and toInt() turns that into 0, which matches
    // no real page size.
    return Value(db, "PRAGMA page_size").toInt();
}

} // namespace

// Copies through the engine's online backup, without any window.
class TestBackup : public QObject
{
    Q_OBJECT

private slots:
    void aBackupIsANewEncryptedCopyOfEveryCommittedRow_data()
    {
        QTest::addColumn<int>("pageSize");
        // The same test runs for both page sizes, because a backup has to keep the page size of
        // its source and not switch to the current one.
        QTest::newRow("this program's file") << DatabasePageSize;
        QTest::newRow("an earlier build's file") << LegacyDatabasePageSize;
    }
    void aBackupIsANewEncryptedCopyOfEveryCommittedRow()
    {
        QFETCH(int, pageSize);
        DatabaseFixture db({pageSize, "DELETE"});
        db.Exec("insert into 供货商 (供货商全称) values ('备份前的供货商')");
        // A write still open on another connection is not part of the copy.
        Database writer;
        QVERIFY(writer.Connect(db.Path(), DatabasePassword()));
        QVERIFY(writer.Execute("begin"));
        // In SQLite a plain begin takes no lock; this insert does. Its write lock still lets other
        // connections read, so the backup can run beside it.
        QVERIFY(writer.Execute("insert into 供货商 (供货商全称) values ('未提交')"));

        const QString copy = db.Directory() + "/copy.mdb";
        QString error;
        QVERIFY2(BackupToNewFile(db.Db(), copy, DatabasePassword(), &error), qPrintable(error));
        // Rolled back only after the backup has returned, so the write stayed open during the
        // entire copy.
        QVERIFY(writer.Execute("rollback"));

        Database copied;
        QVERIFY2(copied.Connect(copy, DatabasePassword()), qPrintable(copied.LastError()));
        QCOMPARE(Value(copied, "select count(*) from 供货商 where 供货商全称 = '备份前的供货商'"), QStringLiteral("1"));
        QCOMPARE(Value(copied, "select count(*) from 供货商 where 供货商全称 = '未提交'"), QStringLiteral("0"));
        QCOMPARE(PageSize(copied), pageSize);
        QVERIFY(QuickCheckDatabase(copied, &error));
        // Written under another name first: nothing else is left in the folder.
        QCOMPARE(QDir(db.Directory()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{"copy.mdb", DatabaseFileName}));
        // Encrypted: the wrong password does not open it.
        Database wrong;
        QVERIFY(!wrong.Connect(copy, DatabasePassword() + "x"));
    }

    void anExistingFileIsNeverReplaced()
    {
        DatabaseFixture db;
        const QString path = db.Directory() + "/taken.mdb";
        QFile taken(path);
        QVERIFY(taken.open(QIODevice::WriteOnly));
        taken.write("keep me");
        taken.close();
        QString error;
        QVERIFY(!BackupToNewFile(db.Db(), path, DatabasePassword(), &error));
        // The message has to name the file in the way, so the user knows which name to change.
        QVERIFY(error.contains(path));
        // The content is read back because a file emptied and left in place would still exist.
        QVERIFY(taken.open(QIODevice::ReadOnly));
        QCOMPARE(taken.readAll(), QByteArray("keep me"));
    }

    void aBackupThatCannotBeWrittenLeavesNoFile()
    {
        DatabaseFixture db;
        QString error;
        const QString path = db.Directory() + "/missing folder/copy.mdb";
        // The parent folder does not exist, so the copy fails before it has a file to write to.
        QVERIFY(!BackupToNewFile(db.Db(), path, DatabasePassword(), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(path));
    }

    void copyingIntoALiveDatabaseShowsOnItsOtherConnections()
    {
        DatabaseFixture db;
        const QString copy = db.Directory() + "/before.mdb";
        QVERIFY(BackupToNewFile(db.Db(), copy, DatabasePassword(), nullptr));
        // Changed after the backup was taken: the copy holds the old name and the live file the
        // new one, so the two can be told apart below.
        db.Exec("update 机构名称 set 机构名称 = '改过的名称'");

        // Another connection of the process keeps the live file open throughout.
        Database other;
        QVERIFY(other.Connect(db.Path(), DatabasePassword()));
        // Reading here first gives this connection the new name to remember. Reading the old name
        // after the copy then proves it noticed that the file's pages were replaced.
        QCOMPARE(Value(other, "select 机构名称 from 机构名称"), QStringLiteral("改过的名称"));

        Database from;
        QVERIFY(from.Connect(copy, DatabasePassword()));
        QString error;
        QVERIFY2(CopyDatabaseInto(from, db.Db(), &error), qPrintable(error));
        QCOMPARE(Value(other, "select 机构名称 from 机构名称"), QStringLiteral("青穗堂社区门诊"));
        // A write shows more than a read: the copy must have released its locks and left this
        // connection able to change the file.
        QVERIFY(other.Execute("insert into 供货商 (供货商全称) values ('之后写入')"));
        QVERIFY(QuickCheckDatabase(db.Db(), &error));
    }

    void aCopyThatFailsHalfWayChangesNothing()
    {
        DatabaseFixture db;
        DatabaseFixture big;
        big.Exec("insert into 供货商 (供货商全称) values ('大数据库')");
        // Each round doubles the rows: 1 becomes 2, then 4, and 4096 after twelve. 400 random
        // bytes make 800 hex digits, so the 4095 added names hold about 3.2 million characters,
        // and random text leaves no two rows alike.
        for (int i = 0; i < 12; ++i)
            big.Exec("insert into 供货商 (供货商全称) select hex(randomblob(400)) from 供货商");
        const qint64 liveSize = QFileInfo(db.Path()).size();
        // Guards the setup: if the source were not clearly larger than the limit set below, the
        // copy would succeed and the test would prove nothing.
        QVERIFY(QFileInfo(big.Path()).size() > liveSize + 1024 * 1024);

        QString error;
        {
            // The disk fills up while the pages are written.
            FileSizeLimit limit(liveSize + 64 * 1024);
            // The limit is 64 KiB above the live file's size while the source is over 1 MiB
            // larger, so writing must hit it partway. The limit ends with this block, before the
            // file is opened again.
            QVERIFY(!CopyDatabaseInto(big.Db(), db.Db(), &error));
        }
        QVERIFY(!error.isEmpty());
        Database reopened;
        QVERIFY(reopened.Connect(db.Path(), DatabasePassword()));
        // No suppliers and three users are the fixture's starting contents; any row from the big
        // database would mean that part of the copy had stayed.
        QCOMPARE(Value(reopened, "select count(*) from 供货商"), QStringLiteral("0"));
        QCOMPARE(Value(reopened, "select count(*) from admin"), QStringLiteral("3"));
        QVERIFY2(QuickCheckDatabase(reopened, &error), qPrintable(error));
    }

    void filesOfTwoPageSizesAreNotCopiedPageByPage_data()
    {
        QTest::addColumn<int>("fromPages");
        QTest::addColumn<int>("toPages");
        QTest::newRow("earlier build's into this program's") << LegacyDatabasePageSize << DatabasePageSize;
        QTest::newRow("this program's into an earlier build's") << DatabasePageSize << LegacyDatabasePageSize;
    }
    void filesOfTwoPageSizesAreNotCopiedPageByPage()
    {
        QFETCH(int, fromPages);
        QFETCH(int, toPages);
        DatabaseFixture from({fromPages, "DELETE"});
        DatabaseFixture to({toPages, "DELETE"});
        from.Exec("insert into 供货商 (供货商全称) values ('来源')");
        // A number given out once is never given again: the numbering is part of the data.
        from.Exec("insert into 供货商 (供货商全称) values ('删去')");
        // The two inserts used numbers 1 and 2, and now only 1 is left in the table. The highest
        // number given out can therefore no longer be worked out from the rows.
        from.Exec("delete from 供货商 where 供货商全称 = '删去'");
        to.Exec("insert into 供货商 (供货商全称) values ('原有')");
        QString error;
        QVERIFY(!CopyDatabaseInto(from.Db(), to.Db(), &error));
        // Both sizes must appear in the message, whichever direction the copy goes.
        QVERIFY2(error.contains(QString::number(fromPages)) && error.contains(QString::number(toPages)),
                 qPrintable(error));
        QCOMPARE(to.Value("select 供货商全称 from 供货商"), QStringLiteral("原有"));

        // Written out with the other page size first, it copies.
        const QString converted = from.Directory() + "/converted.mdb";
        // The temporary QFile creates an empty file and closes it at the end of the statement. The
        // export is thus given a file that already exists, where BackupToNewFile would refuse one.
        QVERIFY(QFile(converted).open(QIODevice::WriteOnly));
        QVERIFY2(ExportDatabase(from.Db(), converted, DatabasePassword(), toPages, &error), qPrintable(error));
        Database again;
        QVERIFY2(again.Connect(converted, DatabasePassword()), qPrintable(again.LastError()));
        QCOMPARE(PageSize(again), toPages);
        QVERIFY2(CopyDatabaseInto(again, to.Db(), &error), qPrintable(error));
        QCOMPARE(to.Value("select 供货商全称 from 供货商"), QStringLiteral("来源"));
        QVERIFY2(QuickCheckDatabase(to.Db(), &error), qPrintable(error));
        // Tables, indexes and triggers, all of them.
        const QString schema = "select group_concat(type || ' ' || name, ', ') from (select * from sqlite_master "
                               "order by name)";
        // The inner query sorts by name, so the two lists can be compared as plain text even if
        // the objects were created in a different order.
        QCOMPARE(to.Value(schema), from.Value(schema));
        to.Exec("insert into 供货商 (供货商全称) values ('下一个')");
        // Numbers 1 and 2 were used in the source, so the next is 3. Had only the rows been
        // copied, counting on from the highest remaining number would give 2.
        QCOMPARE(to.Value("select ID from 供货商 where 供货商全称 = '下一个'"), QStringLiteral("3"));
    }

    void aNewFileGetsItsNameOnlyWholeAndNeverOverAnother()
    {
        QTemporaryDir dir;
        const QString taken = dir.filePath("taken");
        QFile other(taken);
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("keep me");
        other.close();
        QString error;
        {
            NewFile file(dir.path());
            QVERIFY2(file.IsCreated(), qPrintable(file.Error()));
            QVERIFY(IsTemporaryFileName(QFileInfo(file.TemporaryPath()).fileName()));
            QFile written(file.TemporaryPath());
            QVERIFY(written.open(QIODevice::WriteOnly));
            written.write("new");
            written.close();
            // A taken name is reported as its own result and does not use up the object: the
            // temporary file stays, and the second PublishAs below gives the same content a free
            // name.
            QCOMPARE(file.PublishAs(taken, &error), NewFile::Publish::Taken);
            // A file being written is not a leftover.
            RemoveTemporaryLeftovers(dir.path());
            QVERIFY(QFile::exists(file.TemporaryPath()));
            QCOMPARE(file.PublishAs(dir.filePath("free"), &error), NewFile::Publish::Done);
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{"free", "taken"}));
        QVERIFY(other.open(QIODevice::ReadOnly));
        QCOMPARE(other.readAll(), QByteArray("keep me"));
        // Given up on: the temporary name goes.
        {
            NewFile abandoned(dir.path());
            // Never published, so leaving the block is what must remove the file.
            QVERIFY(abandoned.IsCreated());
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{"free", "taken"}));
    }

    void theTablesOfThisProgramAreChecked()
    {
        DatabaseFixture db;
        DatabaseFixture other;
        QString error;
        // The first database is the one examined and the second the model; only the first loses a
        // table below.
        QVERIFY2(HoldsTablesOf(other.Db(), db.Db(), &error), qPrintable(error));
        other.Exec("drop table 参合");
        QVERIFY(!HoldsTablesOf(other.Db(), db.Db(), &error));
        QVERIFY2(error.contains("参合"), qPrintable(error));
    }

    void aDamagedPageFailsTheQuickCheck()
    {
        DatabaseFixture db;
        // The last pages hold rows, not the schema: the file still opens.
        db.Exec("insert into 供货商 (供货商全称) values ('x')");
        // Eight doublings turn 1 row into 256, with 200 hex digits in each added name. That is
        // about 51,000 characters, enough to fill the end of the file with rows.
        for (int i = 0; i < 8; ++i)
            db.Exec("insert into 供货商 (供货商全称) select hex(randomblob(100)) from 供货商");
        const QString copy = db.Directory() + "/cut.mdb";
        QVERIFY(BackupToNewFile(db.Db(), copy, DatabasePassword(), nullptr));
        // The header's page count then no longer fits the file: refused at once.
        QFile file(copy);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const qint64 size = file.size();
        // Cuts off exactly one page, so what remains is still a whole number of pages and only the
        // count gives the loss away.
        QVERIFY(file.resize(size - PageSize(db.Db())));
        QVERIFY(!Database().Connect(copy, DatabasePassword()));
        // The page back, but garbled.
        QVERIFY(file.seek(size - PageSize(db.Db())));
        // Writing one page from the cut end brings the file back to its former length, so the page
        // count fits again and connecting succeeds.
        file.write(QByteArray(PageSize(db.Db()), 'z'));
        // Closing flushes what QFile has buffered; the connection below must find the garbled page
        // on disk.
        file.close();
        Database cut;
        QVERIFY2(cut.Connect(copy, DatabasePassword()), qPrintable(cut.LastError()));
        QString error;
        // Connecting worked although a page is ruined, so a successful connect alone does not show
        // that a copy is whole.
        QVERIFY(!QuickCheckDatabase(cut, &error));
        QVERIFY(!error.isEmpty());
    }
};

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestBackup)
#include "test_backup.moc"
