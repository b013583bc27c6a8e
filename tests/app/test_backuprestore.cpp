/*
 * Checks backing up and restoring the database, both through the menu and windows and by calling
 * the functions beneath them. A typical test makes a live database, prepares a chosen file that is
 * good or spoilt in one way, restores it, and then compares the live data, the chosen file and the
 * backup folder with what they were. Message answers and window steps are queued before the action
 * that needs them, because that action runs to its end before the test goes on. The same program
 * also serves as a child process that makes backups until it is killed.
 */
#include "app/databasebackup.h"
#include "app/institutionnamewindow.h"
#include "app/restorewindow.h"
#include "app/startup.h"
#include "app/userlistwindow.h"
#include "appfixture.h"
#include "db/backup.h"
#include "db/keycache.h"
#include "db/newfile.h"
#include "db/reason.h"
#include "db/recordset.h"
#include "db/schemaindexes.h"
#include "deliver.h"
#include "session/session.h"
#include "support/answerer.h"
#include "support/dbfixture.h"
#include "support/modalrunner.h"
#include "support/typing.h"
#include "text/text.h"
#include "ui/app.h"
#include "ui/filedialog.h"
#include "ui/grid.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <sqlcipher/sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>

namespace {

// The folder and one space follow this text in the full message.
const QString BackupDone = QStringLiteral("数据库备份成功，路径");
// A refusal continues with its reason, so tests compare this as a prefix or append the expected
// reason to it.
const QString RestoreFailed = QStringLiteral("数据库文件恢复失败！");

// The path of today's backup numbered n, counted from 0. The date comes from Clock::Now() at each
// call, so the expected name follows the clock.
QString BackupFile(int n)
{
    return QDir(BackupFolder()).filePath(QStringLiteral("门诊_%1_%2_备份.mdb").arg(FormatDate(Clock::Now())).arg(n));
}

// Reads the first column of the first row over a connection of its own, closed on return. A
// failure comes back as text in brackets, so that the caller's comparison fails and prints the
// reason instead of an empty value.
QString ValueIn(const QString &path, const QString &sql)
{
    Database db;
    if (!db.Connect(path, DatabasePassword()))
        return QStringLiteral("(cannot open: %1)").arg(db.LastError());
    RecordSet rs(db);
    if (!rs.Open(sql, RecordSet::Kind::Sql))
        return QStringLiteral("(cannot read: %1)").arg(rs.LastError());
    return rs.ReadText(1);
}

// Replaces whatever the file held. A failed QVERIFY records the failure and leaves this helper
// only; the calling test goes on.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Gives an empty array when the file cannot be opened, so two failed reads would compare equal. A
// caller that relies on the comparison should first check that the sum is not empty.
QByteArray Checksum(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// The names of the schema's indexes, unique ones too.
QStringList SchemaIndexNames()
{
    QStringList names;
    for (const SchemaIndex &index : SchemaIndexes())
        names << index.name;
    return names;
}

// The schema's indexes that the connection's file lacks.
QStringList MissingIndexes(Database &db)
{
    RecordSet rs(db);
    // An empty result counts as a failure too. The text returned then makes a comparison with an
    // empty list fail, where an unread file might otherwise pass as complete.
    if (!rs.Open("select name from sqlite_master where type = 'index'", RecordSet::Kind::Sql) || rs.RecordCount() == 0)
        return {QStringLiteral("(cannot read: %1)").arg(rs.LastError())};
    // Starts from the full list and strikes out each index found, so what remains is lacking.
    // Indexes outside the schema have no effect.
    QStringList missing = SchemaIndexNames();
    for (; rs.HasRecord(); rs.MoveNext())
        missing.removeAll(rs.ReadText(1));
    return missing;
}

// The entries of a folder, hidden ones too.
QStringList Entries(const QString &folder)
{
    // Hidden entries matter because temporary names begin with a dot, such as .qst-new-killed.tmp,
    // and would otherwise go unnoticed beside the chosen file.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The entries of the backup folder, hidden ones too.
QStringList FolderEntries()
{
    return QDir(BackupFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A child of this test backing the file up again and again until it is killed: "--backup-child <file>".
int BackupChild(const QString &path)
{
    // The child is a new process with an empty session and no fixture to fill it, so the password
    // is set by hand before the first backup.
    Session().databasePassword = DatabasePassword();
    Database live;
    if (!live.Connect(path, DatabasePassword())) {
        std::fprintf(stderr, "child: %s\n", qPrintable(live.LastError()));
        return 1;
    }
    std::printf("backing up\n");
    // Standard output is a pipe here and is buffered in blocks. Without the flush the parent would
    // wait in vain for this line.
    std::fflush(stdout);
    // Ends by a kill or by a failed backup. Exit code 1 means that the file did not open, 2 that a
    // backup failed.
    for (;;) {
        QString error;
        if (!BackUpDatabase(live, nullptr, &error)) {
            std::fprintf(stderr, "child: %s\n", qPrintable(error));
            return 2;
        }
    }
}

// Logs in through the menu, as a user would. The runner lives only in this function, so a test
// sets up its own for the windows it opens later.
void LogInAsAdministrator(StartedMainWindow &started)
{
    ModalRunner runner;
    // Queued before the menu item is chosen, because Choose does not return until the login window
    // has been dealt with.
    runner.Then(LoginStep(RoleAdministrator, InitialPassword()));
    started.Choose(QStringLiteral("更改用户"));
}

// Types the path into the restore window and presses 恢复数据; *closed tells whether the window closed.
ModalRunner::Step Restore(const QString &path, bool *closed)
{
    // The lambda copies the pointer and not the flag, so the caller's variable must outlive the
    // step.
    return [=](Window *window) {
        auto *box = FindControl<EditBox>(window, "编辑框1");
        box->SetText(path);
        QTest::mouseClick(FindControl<QPushButton>(window, "按钮恢复数据"), Qt::LeftButton);
        *closed = !window->isVisible();
        // A refused restore leaves the window open with the path still in the box, so that the
        // user can correct it.
        if (!*closed)
            QCOMPARE(box->Text(), path);
    };
}

// A fresh live database, and a folder of its own for the file the test chooses.
struct LiveAndChosen
{
    // Members are built in the order of their declaration, not of this list: files must stand
    // before path, which is made from it.
    explicit LiveAndChosen(const QString &name) : path(files.filePath(name)) {}
    DatabaseFixture live;
    QTemporaryDir files;
    const QString path;
};

// Restores the file through the restore window, which says it did.
void RestoreThroughTheWindow(const QString &chosen)
{
    // The step is called directly on a window that Load does not run. The outcome is therefore
    // judged by the message, and the value of closed is not looked at.
    MessageAnswerer answers;
    answers.Answer(MessageResult::Ok);
    RestoreWindow window;
    bool closed = false;
    Restore(chosen, &closed)(&window);
    QCOMPARE(answers.Texts(), QStringList{"数据库文件恢复成功！"});
}

} // namespace

// Each test, and each data row of a test, runs with HOME set to a fresh temporary folder. The
// backup folder lies below HOME, so numbering starts from an empty state and the user's own
// backups are not touched.
class TestBackupRestore : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_home = nullptr;
    QByteArray m_previousHome;

private slots:
    void init()
    {
        // Kept so that cleanup can put the variable back; child processes started by a test
        // inherit the temporary value.
        m_previousHome = qgetenv("HOME");
        m_home = new QTemporaryDir;
        qputenv("HOME", m_home->path().toUtf8());
    }
    void cleanup()
    {
        // HOME is put back before the folder is removed, so it does not name a deleted folder in
        // between.
        qputenv("HOME", m_previousHome);
        delete m_home;
    }

    // Makes two backups in a row without logging in and expects the numbers 0 and 1. The folder
    // does not exist beforehand, so the first backup must also create it.
    void backupsOfOneDayAreNumberedOnAndTheMessageNamesTheFolder()
    {
        MessageAnswerer answers;
        StartedMainWindow started;
        QVERIFY(!QFileInfo::exists(BackupFolder()));
        // One answer for each of the two success messages, queued before the menu item is chosen.
        answers.Answer(MessageResult::Ok).Answer(MessageResult::Ok);
        started.Choose("数据备份"); // no gate
        started.Choose("数据备份");
        QCOMPARE(BackupFolder(), m_home->path() + "/青穗堂数据备份(重要资料)");
        const QString message = BackupDone + BackupFolder() + " ";
        QCOMPARE(answers.Texts(), (QStringList{message, message}));
        QCOMPARE(answers.Last().flags, 0);
        QVERIFY(QFileInfo::exists(BackupFile(0)));
        QVERIFY(QFileInfo::exists(BackupFile(1)));
        // Opening the second copy with the program's password and counting its three accounts
        // shows that it is a usable database and not just a file of the right name.
        QCOMPARE(ValueIn(BackupFile(1), "select count(*) from admin"), QStringLiteral("3"));
    }

    // The next number is the count of entries in the folder, whatever they are, and moves on while
    // the name is taken.
    void theNumberCountsWhatTheFolderHoldsAndNeverOverwrites()
    {
        MessageAnswerer answers;
        StartedMainWindow started;
        QVERIFY(QDir().mkpath(BackupFolder()));
        WriteFile(BackupFolder() + "/a.txt", "a");
        WriteFile(BackupFolder() + "/b", "b");
        // The hidden file counts as well: a.txt, b and .c make three entries, so the first backup
        // is numbered 3 and not 0 or 2.
        WriteFile(BackupFolder() + "/.c", "c");
        answers.Answer(MessageResult::Ok);
        started.Choose("数据备份");
        QVERIFY(QFileInfo::exists(BackupFile(3)));
        QVERIFY(!QFileInfo::exists(BackupFile(0)));

        // Four entries now; a file already named with 4 is kept and the copy takes 5.
        WriteFile(BackupFile(4), "keep");
        answers.Answer(MessageResult::Ok);
        started.Choose("数据备份");
        QFile kept(BackupFile(4));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("keep"));
        QVERIFY(QFileInfo::exists(BackupFile(5)));
    }

    // Saves a name through its window and backs up at once, with no pause or reconnection between.
    // A copy that missed recent writes would still hold the old name.
    void aBackupRightAfterASaveHoldsIt()
    {
        MessageAnswerer answers;
        StartedMainWindow started;
        LogInAsAdministrator(started);
        ModalRunner runner;
        // The first answer goes to the message after saving, the second to the one after the
        // backup.
        answers.Answer(MessageResult::Ok).Answer(MessageResult::Ok);
        runner.ThenAs<InstitutionNameWindow>([](InstitutionNameWindow *window) {
            Type(FindControl<EditBox>(window, "编辑框1"), "刚保存的名称");
            QTest::mouseClick(FindControl<QPushButton>(window, "按钮确定"), Qt::LeftButton);
        });
        started.Choose("设置机构名称");
        started.Choose("数据备份");
        QCOMPARE(ValueIn(BackupFile(0), "select 机构名称 from 机构名称"), QStringLiteral("刚保存的名称"));
    }

    // A failed backup must say so and give a reason.
    void aBackupThatCannotBeWrittenIsReported()
    {
        MessageAnswerer answers;
        StartedMainWindow started;
        // A plain file at the folder's path keeps the folder from being created. Unlike withdrawn
        // permissions, this also stops a user with full rights.
        WriteFile(BackupFolder(), "a file where the folder should be");
        answers.Answer(MessageResult::Ok);
        started.Choose("数据备份");
        QVERIFY(answers.Last().text.startsWith("数据库备份失败！ "));
        // Being longer than the fixed opening shows that a reason follows it; the wording of the
        // reason is left open.
        QVERIFY(answers.Last().text.size() > QStringLiteral("数据库备份失败！ ").size());
        QCOMPARE(answers.Last().flags, 0);
    }

    // Passes the two gates in turn: without a login the program offers one, and with a login of
    // too low a role it refuses. The restore window opens in neither case.
    void restoringNeedsALoggedInAdministrator()
    {
        MessageAnswerer answers;
        StartedMainWindow started;
        // Declines the offer to log in, so the second attempt starts from an explicit login as
        // leader.
        answers.Answer(MessageResult::No);
        started.Choose("恢复数据");
        ModalRunner runner;
        runner.Then(LoginStep(RoleLeader, InitialPassword()));
        started.Choose("更改用户");
        answers.Answer(MessageResult::Ok);
        started.Choose("恢复数据");
        QCOMPARE(answers.Texts(),
                 (QStringList{"您尚未登录不能进行此项操作，现在就登录吗？", "您无此操作权限，请以管理员身份登录"}));
    }

    // Replaces the file dialog with a hook that records the folder and filter it is given and
    // returns a made-up path, which must then appear in the box.
    void theChooserStartsInTheBackupFolder()
    {
        MessageAnswerer answers;
        StartedMainWindow started;
        LogInAsAdministrator(started);
        QString directory, filter;
        const auto previous = FileDialog::SetOpenHook([&](const QString &f, const QString &d) {
            filter = f;
            directory = d;
            return QStringLiteral("/x/y.mdb");
        });
        ModalRunner runner;
        runner.ThenAs<RestoreWindow>([](RestoreWindow *window) {
            QTest::mouseClick(FindControl<QPushButton>(window, "按钮1"), Qt::LeftButton);
            QCOMPARE(FindControl<EditBox>(window, "编辑框1")->Text(), QStringLiteral("/x/y.mdb"));
        });
        started.Choose("恢复数据");
        // The hook is shared by the whole program and refers to local variables of this test, so
        // the former one goes back before they end.
        FileDialog::SetOpenHook(previous);
        QCOMPARE(directory, BackupFolder());
        QVERIFY(filter.contains("*.mdb"));
    }

    // Each row spoils the chosen file in one way; the test body turns the kind into a file.
    void aFileThatIsNotAGoodDatabaseIsRefusedAndNothingChanges_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("empty path") << "empty";
        // No branch below handles this kind: the path simply names a file that was never made.
        QTest::newRow("missing file") << "missing";
        QTest::newRow("foreign file") << "foreign";
        QTest::newRow("wrong password") << "password";
        QTest::newRow("truncated") << "truncated";
        QTest::newRow("damaged page") << "damaged";
        QTest::newRow("other tables") << "tables";
        QTest::newRow("the live file itself") << "live";
        // A hard link has another path but is the same file on disk, so comparing paths alone
        // would not recognise it.
        QTest::newRow("the live file through a hard link") << "hard link";
    }
    // Whatever is wrong with the file, the outcome is the same: one message with a reason, the
    // window left open, the live data unchanged and no backup made.
    void aFileThatIsNotAGoodDatabaseIsRefusedAndNothingChanges()
    {
        QFETCH(QString, kind);
        MessageAnswerer answers;
        StartedMainWindow started;
        LogInAsAdministrator(started);
        QTemporaryDir files;
        QString path = files.filePath("chosen.mdb");
        if (kind == "empty")
            path.clear();
        else if (kind == "foreign")
            WriteFile(path, QByteArray(8192, 'x'));
        else if (kind == "password")
            QVERIFY(WriteDeliveredDatabase(path, DatabasePassword() + "2"));
        else if (kind == "live")
            path = started.db.Path();
        else if (kind == "hard link")
            QCOMPARE(::link(QFile::encodeName(started.db.Path()).constData(), QFile::encodeName(path).constData()), 0);
        else if (kind == "truncated" || kind == "tables" || kind == "damaged") {
            QVERIFY(WriteDeliveredDatabase(path, DatabasePassword()));
            qint64 page = 0;
            {
                // The inner block closes this connection before the bytes of the file are changed
                // from outside.
                Database other;
                QVERIFY(other.Connect(path, DatabasePassword()));
                if (kind == "tables")
                    QVERIFY(other.Execute("drop table 药品入库"));
                if (kind == "damaged") {
                    // Rows fill the last pages: the file still opens and only the quick check finds the damage.
                    QVERIFY(other.Execute("insert into 供货商 (供货商全称) values ('x')"));
                    // Each pass adds as many rows as the table has, so eight passes make one row
                    // into 256. The 255 new ones hold 200 characters each, at least 51,000 bytes
                    // in all.
                    for (int i = 0; i < 8; ++i)
                        QVERIFY(
                            other.Execute("insert into 供货商 (供货商全称) select hex(randomblob(100)) from 供货商"));
                }
                // Brings whatever a write-ahead log holds into the main file and empties the log,
                // so that the cut or the overwriting below meets the current contents.
                QVERIFY(other.Execute("PRAGMA wal_checkpoint(TRUNCATE)"));
                RecordSet rs(other);
                QVERIFY(rs.Open("PRAGMA page_size", RecordSet::Kind::Sql));
                // Read from the file itself, so the damage below covers exactly one page. It stays
                // 0 if the read fails, which the check after the block catches.
                page = rs.ReadText(1).toLongLong();
            }
            QVERIFY(page > 0);
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            if (kind == "damaged") {
                // Only the last page is overwritten and the length stays the same, so this kind
                // differs from a truncated file.
                QVERIFY(file.seek(file.size() - page));
                file.write(QByteArray(page, 'z'));
            }
            if (kind == "truncated")
                QVERIFY(file.resize(file.size() / 2));
        }
        // A mark in the live data that the chosen files lack, or that a wrongly accepted restore
        // would replace.
        started.db.Exec("update 机构名称 set 机构名称 = '恢复前'");

        ModalRunner runner;
        answers.Answer(MessageResult::Ok);
        // Starts as true, so the check for an open window also fails if the step never ran.
        bool closed = true;
        runner.Then(Restore(path, &closed));
        started.Choose("恢复数据");
        QVERIFY(!closed);
        QCOMPARE(answers.Count(), 1);
        QVERIFY2(answers.Last().text.startsWith(RestoreFailed), qPrintable(answers.Last().text));
        // One character separates the fixed text from the reason, so more than one extra character
        // means that a reason is there.
        QVERIFY(answers.Last().text.size() > RestoreFailed.size() + 1);
        QCOMPARE(answers.Last().flags, 0);
        QCOMPARE(answers.Last().title, QStringLiteral("提示！"));
        QCOMPARE(started.db.Value("select 机构名称 from 机构名称"), QStringLiteral("恢复前"));
        // The copy of the former data is made only once the chosen file has been accepted.
        QVERIFY(!QFileInfo::exists(BackupFile(0))); // nothing to undo
        if (kind == "live" || kind == "hard link")
            QVERIFY2(answers.Last().text.contains("所选文件就是正在使用的数据库文件"), qPrintable(answers.Last().text));
    }

    // Pairs the page size and journal of the live file with those of the chosen one. The live file
    // keeps its own page size in all cases.
    void eitherPageSizeRestoresIntoEither_data()
    {
        QTest::addColumn<int>("livePages");
        QTest::addColumn<QByteArray>("liveJournal");
        QTest::addColumn<int>("chosenPages");
        QTest::addColumn<QByteArray>("chosenJournal");
        // Files of earlier builds have 1,024-byte pages and were kept with a write-ahead log or a rollback journal.
        QTest::newRow("this program's into this program's")
            << DatabasePageSize << QByteArray("DELETE") << DatabasePageSize << QByteArray("DELETE");
        QTest::newRow("earlier build's (log) into this program's")
            << DatabasePageSize << QByteArray("DELETE") << LegacyDatabasePageSize << QByteArray("WAL");
        QTest::newRow("earlier build's (journal) into this program's")
            << DatabasePageSize << QByteArray("DELETE") << LegacyDatabasePageSize << QByteArray("DELETE");
        QTest::newRow("this program's into an earlier build's")
            << LegacyDatabasePageSize << QByteArray("WAL") << DatabasePageSize << QByteArray("DELETE");
        QTest::newRow("earlier build's into an earlier build's")
            << LegacyDatabasePageSize << QByteArray("WAL") << LegacyDatabasePageSize << QByteArray("WAL");
    }
    // Restores between files of equal and of different page size while a connection to the live
    // file stays open, and then checks contents, page size and soundness through old and new
    // connections.
    void eitherPageSizeRestoresIntoEither()
    {
        QFETCH(int, livePages);
        QFETCH(QByteArray, liveJournal);
        QFETCH(int, chosenPages);
        QFETCH(QByteArray, chosenJournal);
        // The live file is made with the page size and journal of the row, in place of the
        // fixture's defaults.
        DatabaseFixture live({livePages, liveJournal});
        QVERIFY(live.IsValid());
        live.Exec("update 机构名称 set 机构名称 = '恢复前'");
        QTemporaryDir files;
        const QString chosen = files.filePath("chosen.mdb");
        QVERIFY(WriteDeliveredDatabase(chosen, DatabasePassword(), nullptr, {chosenPages, chosenJournal}));
        QString error;
        // Adds 500 members with addresses of 300 characters, about 150,000 bytes. That is more
        // than 146 pages of 1,024 bytes, so the restore has to move many pages and not just the
        // few of a nearly empty file.
        QVERIFY2(
            RunOnDatabaseFile(chosen, DatabasePassword(), chosenPages,
                              "update 机构名称 set 机构名称 = '备份中的名称';"
                              "with recursive n(i) as (select 1 union all select i + 1 from n where i < 500) "
                              "insert into 参合 (姓名, 家庭住址) select '成员' || i, printf('%.300c', 'x') from n;",
                              &error),
            qPrintable(error));

        RestoreThroughTheWindow(chosen);

        // The connection held throughout reads the chosen data, in a whole file of the live file's page size.
        QCOMPARE(live.Value("select 机构名称 from 机构名称"), QStringLiteral("备份中的名称"));
        QCOMPARE(live.Count("参合"), 500);
        QCOMPARE(live.Value("PRAGMA page_size"), QString::number(livePages));
        QVERIFY2(QuickCheckDatabase(live.Db(), &error), qPrintable(error));
        // A second connection shows that the file can also be opened anew, and not only read
        // through the one that was open during the restore.
        Database reopened;
        QVERIFY2(reopened.Connect(live.Path(), DatabasePassword()), qPrintable(reopened.LastError()));
        QVERIFY2(CheckDatabaseIntact(reopened, &error), qPrintable(error));
        // The former data went to the backup folder, and nothing else is left there.
        QCOMPARE(FolderEntries(), QStringList{QFileInfo(BackupFile(0)).fileName()});
        QCOMPARE(ValueIn(BackupFile(0), "select 机构名称 from 机构名称"), QStringLiteral("恢复前"));
    }

    // The kind selects how the file is made, and for two rows it is also the name of the journal
    // mode. The second column is the institution name expected after the restore.
    void aRestoreLeavesTheChosenFileAsItWas_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::newRow("an earlier build's file, as kept in the tests") << "kept"
                                                                       << "河湾村卫生室";
        // Backups of earlier builds have 1,024-byte pages, a log or a journal, and none of the indexes.
        QTest::newRow("an earlier build's file without indexes, with a log") << "WAL"
                                                                             << "备份中的名称";
        QTest::newRow("an earlier build's file without indexes, with a journal") << "DELETE"
                                                                                 << "备份中的名称";
        // With such permissions a restore that tried to write to its source, or to upgrade it in
        // place, would fail.
        QTest::newRow("a read-only file (0444) without indexes") << "read-only"
                                                                 << "备份中的名称";
    }
    // Compares the chosen file before and after a successful restore, and then checks that the
    // indexes it lacked were added to the live file instead.
    void aRestoreLeavesTheChosenFileAsItWas()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        LiveAndChosen f("chosen.mdb");
        QVERIFY(f.live.IsValid());
        const QString &chosen = f.path;
        if (kind == "kept") {
            // Written with the default password.
            if (DatabasePassword() != QStringLiteral("mqxtb"))
                QSKIP("the kept file has the default database password");
            // A file stored with the tests. The test works on a copy, so the stored one is not at
            // risk.
            const QString kept = QFINDTESTDATA("../db/files/sqlcipher3-earlier-build.mdb");
            QVERIFY(!kept.isEmpty());
            QVERIFY(QFile::copy(kept, chosen));
            // QFile::copy carries the permissions over, and the stored file may be read-only, so
            // they are set to a known state.
            QVERIFY(QFile::setPermissions(chosen, QFile::ReadOwner | QFile::WriteOwner));
        } else {
            const int pages = kind == "read-only" ? DatabasePageSize : LegacyDatabasePageSize;
            const QByteArray journal = kind == "read-only" ? QByteArray("DELETE") : kind.toLatin1();
            QVERIFY(WriteDeliveredDatabase(chosen, DatabasePassword(), nullptr, {pages, journal}));
            // The new name proves later that this file's contents arrived. Dropping the indexes
            // makes it resemble a file from before they existed.
            QByteArray sql = "update 机构名称 set 机构名称 = '备份中的名称';";
            for (const QString &index : SchemaIndexNames())
                sql += "drop index " + index.toUtf8() + ";";
            QString error;
            QVERIFY2(RunOnDatabaseFile(chosen, DatabasePassword(), pages, sql, &error), qPrintable(error));
            // Comes after the statements above, which need to write to the file.
            if (kind == "read-only")
                QVERIFY(QFile::setPermissions(chosen, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        }
        // Both are taken after the last change the test makes itself, so a later difference must
        // come from the restore.
        const QByteArray before = Checksum(chosen);
        const QFile::Permissions permissions = QFile::permissions(chosen);
        QVERIFY(!before.isEmpty());

        RestoreThroughTheWindow(chosen);
        QCOMPARE(f.live.Value("select 机构名称 from 机构名称"), name);

        // Read, never written: not its bytes, not its permissions, and nothing beside it.
        QCOMPARE(Checksum(chosen), before);
        QCOMPARE(QFile::permissions(chosen), permissions);
        // A journal, log or temporary copy left beside the chosen file would appear here as a
        // second entry.
        QCOMPARE(Entries(f.files.path()), QStringList{"chosen.mdb"});
        // The restore itself gave the live file every index of the schema, the unique one of the visit numbers
        // too: the connection held throughout, which connects no more, reads them, and a visit number is taken once.
        QCOMPARE(MissingIndexes(f.live.Db()), QStringList());
        // The first row is accepted and the second, with the same number, is refused. The error
        // code shows that the unique index refused it and not some other error.
        f.live.Exec("insert into 病历资料库 (门诊号, 姓名) values (90001, '甲')");
        QVERIFY(!f.live.Db().Execute("insert into 病历资料库 (门诊号, 姓名) values (90001, '乙')"));
        QCOMPARE(f.live.Db().LastErrorCode(), int(SQLITE_CONSTRAINT_UNIQUE));
    }

    // A file with repeated visit numbers could not be given the unique index, so the restore must
    // refuse it, and say which number is at fault.
    void aFileWhoseVisitNumbersRepeatIsRefusedNamingTheNumber()
    {
        MessageAnswerer answers;
        StartedMainWindow started;
        LogInAsAdministrator(started);
        QTemporaryDir files;
        const QString chosen = files.filePath("chosen.mdb");
        // As a tool might leave it: no indexes, and visit numbers 2 and 3 held twice.
        QVERIFY(WriteDeliveredDatabase(chosen, DatabasePassword(), nullptr, EarlierBuildFormat("DELETE")));
        QByteArray sql;
        for (const QString &index : SchemaIndexNames())
            sql += "drop index " + index.toUtf8() + ";";
        // Number 1 occurs once, 2 and 3 twice each. The message names the lowest repeated number,
        // 2, with its 2 records, and counts 3 as the 1 further repeated number.
        sql += "insert into 病历资料库 (门诊号, 姓名) values (1, '甲'), (2, '乙'), (2, '丙'), (3, '丁'), (3, '戊');";
        QString error;
        QVERIFY2(RunOnDatabaseFile(chosen, DatabasePassword(), LegacyDatabasePageSize, sql, &error), qPrintable(error));
        const QByteArray before = Checksum(chosen);
        // The message gives the path with links resolved, which can differ from the typed one when
        // the temporary folder is reached through a link.
        const QString named = QFileInfo(chosen).canonicalFilePath();
        started.db.Exec("update 机构名称 set 机构名称 = '恢复前'");

        ModalRunner runner;
        answers.Answer(MessageResult::Ok);
        bool closed = true;
        runner.Then(Restore(chosen, &closed));
        started.Choose("恢复数据");
        QVERIFY(!closed);
        // Compared in full, since the user needs the table, the number and the file to put the
        // data right.
        QCOMPARE(answers.Last().text, RestoreFailed +
                                          "\n数据表“病历资料库”中有 2 条记录的门诊号都是 2（另有 1 个门诊号也重复），"
                                          "门诊号不能重复：" +
                                          named);
        // Nothing happened: the live data, the chosen file, and no backup or work copy in the folder.
        QCOMPARE(started.db.Value("select 机构名称 from 机构名称"), QStringLiteral("恢复前"));
        QCOMPARE(Checksum(chosen), before);
        QCOMPARE(FolderEntries(), QStringList());
    }

    // The second row is the harder one: chosen and live file start with the same mark, so copying
    // the mark along would leave no visible change.
    void theRestoredContentsCarryAFreshMark_data()
    {
        QTest::addColumn<bool>("backupOfTheLiveFile");
        QTest::newRow("another file") << false;
        // Its mark is the live file's own: the restore's mark must still differ.
        QTest::newRow("a backup of the live file itself") << true;
    }
    // The mark is a number stored in the database that must change with each restore. Another
    // program's open connection can compare it with the value read earlier and so notice that the
    // contents were replaced.
    void theRestoredContentsCarryAFreshMark()
    {
        QFETCH(bool, backupOfTheLiveFile);
        LiveAndChosen f("chosen.mdb");
        QVERIFY(f.live.IsValid());
        QString error;
        qint64 delivered = -1;
        QVERIFY2(ReadContentsMark(f.live.Db().Handle(), &delivered, &error), qPrintable(error));
        // A delivered database starts with 0, so a mark other than 0 shows that a restore has
        // taken place.
        QCOMPARE(delivered, qint64(0));
        const QString other = f.files.filePath("other.mdb");
        QVERIFY(WriteDeliveredDatabase(other, DatabasePassword()));
        // A first restore, so that the live file has a mark of its own that a backup of it carries.
        QVERIFY2(RestoreDatabase(other, nullptr, &error), qPrintable(error));
        // BackupToNewFile takes the mark along with the data, while a newly delivered file has
        // none.
        if (backupOfTheLiveFile)
            QVERIFY2(BackupToNewFile(f.live.Db(), f.path, DatabasePassword(), &error), qPrintable(error));
        else
            QVERIFY(WriteDeliveredDatabase(f.path, DatabasePassword()));
        const QByteArray chosenBefore = Checksum(f.path);

        // Another program's connection, open across the restore.
        Database another;
        // Opened before the second restore and kept open, so that it stands for a program that was
        // running all the while.
        QVERIFY2(another.Connect(f.live.Path(), DatabasePassword()), qPrintable(another.LastError()));
        qint64 before = 0;
        QVERIFY2(ReadContentsMark(another.Handle(), &before, &error), qPrintable(error));
        QVERIFY(before != 0);
        if (backupOfTheLiveFile) {
            qint64 chosenMark = 0;
            Database chosen;
            QVERIFY(chosen.Connect(f.path, DatabasePassword(), Database::Access::ReadOnly));
            QVERIFY(ReadContentsMark(chosen.Handle(), &chosenMark, &error));
            // Confirms the premise of this row: before the restore both files carry the same mark.
            QCOMPARE(chosenMark, before);
        }

        QVERIFY2(RestoreDatabase(f.path, nullptr, &error), qPrintable(error));
        qint64 after = 0;
        // Read again through the connection opened earlier, which must see the new value without
        // reconnecting.
        QVERIFY2(ReadContentsMark(another.Handle(), &after, &error), qPrintable(error));
        QVERIFY(after != 0);
        QVERIFY(after != before);
        Database fresh;
        QVERIFY(fresh.Connect(f.live.Path(), DatabasePassword()));
        qint64 seen = 0;
        QVERIFY(ReadContentsMark(fresh.Handle(), &seen, &error));
        // A new connection reads the same mark as the old one, so the value is in the file and not
        // just in one connection's view.
        QCOMPARE(seen, after);
        // The source is only read.
        QCOMPARE(Checksum(f.path), chosenBefore);
    }

    // Cuts files of both page sizes inside a page and on a page boundary. On a boundary the length
    // is still a whole number of pages, so the length alone does not look odd.
    void aFileCutShortIsCalledTruncatedEverywhere_data()
    {
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<QByteArray>("journal");
        // Where the file ends: pages kept, and bytes of the next page.
        QTest::addColumn<int>("pagesKept");
        QTest::addColumn<int>("bytesMore");
        QTest::newRow("inside a page halfway") << DatabasePageSize << QByteArray("DELETE") << 14 << 1000;
        QTest::newRow("at a page boundary halfway") << DatabasePageSize << QByteArray("DELETE") << 14 << 0;
        // The value -1 stands for all pages but the last, worked out from the size of the finished
        // file.
        QTest::newRow("inside the last page") << DatabasePageSize << QByteArray("DELETE") << -1 << 3000;
        QTest::newRow("first page only") << DatabasePageSize << QByteArray("DELETE") << 1 << 0;
        QTest::newRow("earlier build's, inside a page") << LegacyDatabasePageSize << QByteArray("WAL") << 20 << 500;
        QTest::newRow("earlier build's, at a page boundary") << LegacyDatabasePageSize << QByteArray("WAL") << 20 << 0;
        QTest::newRow("earlier build's, first page only") << LegacyDatabasePageSize << QByteArray("WAL") << 1 << 0;
    }
    // A shortened file must be called truncated, and not damaged, by start-up, by the restore and
    // by the check of a backup.
    void aFileCutShortIsCalledTruncatedEverywhere()
    {
        QFETCH(int, pageSize);
        QFETCH(QByteArray, journal);
        QFETCH(int, pagesKept);
        QFETCH(int, bytesMore);
        LiveAndChosen f("cut.mdb");
        QVERIFY(f.live.IsValid());
        const QString &path = f.path;
        QVERIFY(WriteDeliveredDatabase(path, DatabasePassword(), nullptr, {pageSize, journal}));
        const qint64 whole = QFileInfo(path).size();
        // -1: every page but the last.
        const qint64 kept = pagesKept < 0 ? whole / pageSize - 1 : pagesKept;
        // Guards the test itself: if the delivered database became smaller, the resize might
        // lengthen the file instead of cutting it.
        QVERIFY(kept * pageSize + bytesMore < whole);
        QVERIFY(QFile::resize(path, kept * pageSize + bytesMore));
        const QByteArray before = Checksum(path);
        const QString truncated = TruncatedFileReason(path);
        QCOMPARE(truncated, QStringLiteral("数据库文件不完整（已被截断）：") + path);

        // Start-up: the message stopping the program.
        Database db;
        QString notice;
        const QString atStartup = OpenDatabaseAtStartup(db, path, DatabasePassword(), &notice);
        // Start-up adds further lines below the reason, so only the beginning is compared.
        QVERIFY2(atStartup.startsWith(truncated + "\n"), qPrintable(atStartup));
        // The reason already contains the path, which must not be repeated by the lines added
        // below it.
        QCOMPARE(atStartup.count(path), 1);
        QVERIFY2(!atStartup.contains("损坏"), qPrintable(atStartup));

        // A restore's source: refused, the live data kept.
        f.live.Exec("update 机构名称 set 机构名称 = '恢复前'");
        QString error;
        QVERIFY(!RestoreDatabase(path, nullptr, &error));
        // The restore gives the bare reason, without the extra lines of start-up.
        QCOMPARE(error, truncated);
        QCOMPARE(f.live.Value("select 机构名称 from 机构名称"), QStringLiteral("恢复前"));

        // The check of a backup.
        QVERIFY(!CheckBackupFile(path, DatabasePassword(), &error));
        QCOMPARE(error, truncated);

        // Nothing was written to it, nor beside it.
        QCOMPARE(Checksum(path), before);
        QCOMPARE(Entries(f.files.path()), QStringList{"cut.mdb"});
    }
    // The sizes stay below one page of the format concerned, for example 1,000 bytes where pages
    // have 1,024. With less than a page nothing can be decrypted, so the true beginning of a
    // database looks the same as foreign bytes.
    void aFileUnderOnePageIsNotThisProgramsFileEverywhere_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("size");
        QTest::newRow("empty") << "text" << 0;
        QTest::newRow("a few bytes") << "text" << 10;
        QTest::newRow("a short text") << "text" << 300;
        QTest::newRow("the first bytes of this program's file") << "ours" << 3000;
        QTest::newRow("the first bytes of an earlier build's file") << "earlier" << 1000;
        QTest::newRow("a file of another password, under one page") << "other password" << 2000;
    }
    // Here the answer must be a wrong password or a foreign file, even for the rows cut from a
    // real database. Calling them truncated would claim more than can be known.
    void aFileUnderOnePageIsNotThisProgramsFileEverywhere()
    {
        QFETCH(QString, kind);
        QFETCH(int, size);
        LiveAndChosen f("short.mdb");
        QVERIFY(f.live.IsValid());
        const QString &path = f.path;
        // The line takes 40 bytes in UTF-8, so 40 copies give 1,600, enough for the longest text
        // row of 300. The other kinds write a whole database first, and the resize below shortens
        // it.
        if (kind == "text")
            WriteFile(path, QByteArray("一个文本文件，不是数据库。\n").repeated(40).left(size));
        else
            QVERIFY(WriteDeliveredDatabase(
                path, kind == "other password" ? DatabasePassword() + "x" : DatabasePassword(), nullptr,
                kind == "earlier" ? EarlierBuildFormat("DELETE") : DatabaseFileFormat()));
        QVERIFY(QFile::resize(path, size));
        const QString notOurs = QStringLiteral("数据库密码错误或不是本系统的数据库文件：") + path;

        QString notice;
        Database db;
        const QString atStartup = OpenDatabaseAtStartup(db, path, DatabasePassword(), &notice);
        QVERIFY2(atStartup.startsWith(notOurs + "\n"), qPrintable(atStartup));
        // The word for a cut file must not turn up in the added lines either.
        QVERIFY2(!atStartup.contains("截断"), qPrintable(atStartup));
        QString error;
        QVERIFY(!RestoreDatabase(path, nullptr, &error));
        QCOMPARE(error, notOurs);
        QVERIFY(!CheckBackupFile(path, DatabasePassword(), &error));
        QCOMPARE(error, notOurs);
    }

    // One field each from two different tables, so the message has to take both names from the
    // file's actual fault.
    void aFileLackingAFieldIsRefusedInTheSameWordsEverywhere_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::newRow("the diagnosis of the visits") << "病历资料库"
                                                     << "临床诊断";
        QTest::newRow("the strength of the stock") << "库存表"
                                                   << "规格";
    }
    // The password is right and the file is sound, but one table lacks a field. Start-up, restore
    // and an ordinary read must all describe this with the text of MissingFieldReason.
    void aFileLackingAFieldIsRefusedInTheSameWordsEverywhere()
    {
        QFETCH(QString, table);
        QFETCH(QString, field);
        LiveAndChosen f("lacking.mdb");
        QVERIFY(f.live.IsValid());
        const QString &path = f.path;
        QVERIFY(WriteDeliveredDatabase(path, DatabasePassword()));
        // The table made again without the field, as another program might.
        QStringList kept = FindSchemaTable(table)->fields;
        // Exactly one match shows that the schema does have this field; with none, the table would
        // be rebuilt complete and the test would prove nothing.
        QVERIFY(kept.removeAll(field) == 1);
        // Copies the remaining fields into a new table, drops the old one and gives the new one
        // its name. The rows stay, and only the field and what hung on the old table are gone.
        const QByteArray sql = QStringLiteral("create table 新表 as select %1 from %2; drop table %2; "
                                              "alter table 新表 rename to %2;")
                                   .arg(kept.join(", "), table)
                                   .toUtf8();
        QString error;
        QVERIFY2(RunOnDatabaseFile(path, DatabasePassword(), DatabasePageSize, sql, &error), qPrintable(error));
        const QString lacking = MissingFieldReason(table, field);
        // Fixes the wording itself, since the comparisons below only check that the same
        // function's text is used.
        QCOMPARE(lacking, QStringLiteral("数据表“%1”中没有字段“%2”").arg(table, field));

        // Start-up stops on it.
        QString notice;
        Database db;
        const QString atStartup = OpenDatabaseAtStartup(db, path, DatabasePassword(), &notice);
        QVERIFY2(atStartup.startsWith(lacking + "：" + path + "\n"), qPrintable(atStartup));
        // A restore refuses it.
        f.live.Exec("update 机构名称 set 机构名称 = '恢复前'");
        QVERIFY(!RestoreDatabase(path, nullptr, &error));
        // The restore names the file by its resolved path, where start-up uses the path as it was
        // given.
        QCOMPARE(error, lacking + "：" + QFileInfo(path).canonicalFilePath());
        QCOMPARE(f.live.Value("select 机构名称 from 机构名称"), QStringLiteral("恢复前"));
        // A window's read that meets it says the same, whether the statement names the table or not.
        Database window;
        QVERIFY(window.Connect(path, DatabasePassword()));
        // The first statement fails on the selected field, the second on its condition. The field
        // goes into the first place and the table into the second in both.
        for (const QString &statement :
             {QStringLiteral("select %1 from %2"), QStringLiteral("select * from %2 where %1 = 'x'")}) {
            RecordSet rs(window);
            // (The open or the read of the rows meets it.)
            (void)rs.Open(statement.arg(field, table));
            // A failed read shows no rows, just like an empty table, so ReadFailed is what tells
            // the two apart.
            QCOMPARE(rs.RecordCount(), 0);
            QVERIFY(rs.ReadFailed());
            QCOMPARE(rs.LastError(), lacking);
        }
    }

    // Three different actions, each of which must clear the folder of leftovers.
    void aLeftoverOfAKilledBackupGoesAtTheNextBackupRestoreOrStart_data()
    {
        QTest::addColumn<QString>("next");
        QTest::newRow("backup") << "backup";
        QTest::newRow("restore, even one refused") << "restore";
        QTest::newRow("start") << "start";
    }
    // Puts an abandoned temporary file and one still in use side by side. Only the abandoned one
    // may go, since removing the other would destroy a backup being written.
    void aLeftoverOfAKilledBackupGoesAtTheNextBackupRestoreOrStart()
    {
        QFETCH(QString, next);
        DatabaseFixture fx;
        QVERIFY(QDir().mkpath(BackupFolder()));
        // What a backup killed on the way leaves (its writer, and so its lock, gone) ...
        const QString leftover = QStringLiteral(".qst-new-killed.tmp");
        // The name is made up for the test, so it is checked against the program's own rule; a
        // name outside that rule would be left alone for the wrong reason.
        QVERIFY(IsTemporaryFileName(leftover));
        WriteFile(QDir(BackupFolder()).filePath(leftover), "");
        // ... and one still being written, by another backup, which stays.
        NewFile writing(BackupFolder());
        QVERIFY(writing.IsCreated());
        // This object lives to the end of the test and holds its file all that time, as a backup
        // in progress would.
        const QString written = QFileInfo(writing.TemporaryPath()).fileName();

        QString error;
        if (next == "backup") {
            QString file;
            // Number 0 also shows that neither the leftover nor the file in progress was counted,
            // although ordinary entries are.
            QVERIFY2(BackUpDatabase(fx.Db(), &file, &error), qPrintable(error));
            // Never counted: the backup is the folder's first.
            QCOMPARE(file, BackupFile(0));
        } else if (next == "restore") {
            // The chosen file does not exist, so nothing is restored, but the clearing must have
            // happened all the same.
            QVERIFY(!RestoreDatabase(fx.Directory() + "/missing.mdb", nullptr, &error));
        } else {
            Database db;
            QString notice;
            // An empty result means that the database opened and start-up may go on.
            QCOMPARE(OpenDatabaseAtStartup(db, fx.Path(), DatabasePassword(), &notice), QString());
        }
        // The file in progress must survive in all three cases; only a backup adds an entry of its
        // own.
        QStringList expected{written};
        if (next == "backup")
            expected << QFileInfo(BackupFile(0)).fileName();
        QStringList entries = FolderEntries();
        // Both lists are sorted because only the set of names matters, not the order in which the
        // folder is read.
        entries.sort();
        expected.sort();
        QCOMPARE(entries, expected);
    }

    // Kills a process in the middle of its backups, six times over. A file may bear the name of a
    // backup only if it is complete, so an interrupted copy may leave nothing but a temporary
    // name.
    void aBackupKilledOnTheWayLeavesNoFileThatLooksLikeABackup()
    {
        DatabaseFixture fx;
        // Rows enough that writing a copy takes a while.
        fx.Exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < 2000) "
                "insert into 供货商 (供货商全称) select hex(randomblob(500)) from n");
        // Captures the number of a backup. The date is escaped so that its separators are matched
        // literally.
        const QRegularExpression backupName(
            QStringLiteral("^门诊_%1_(\\d+)_备份\\.mdb$").arg(QRegularExpression::escape(FormatDate(Clock::Now()))));
        int leftovers = 0;
        QStringList backups;
        for (int round = 0; round < 6; ++round) {
            QProcess child;
            // Starts this same program in its child mode. It inherits the temporary HOME and so
            // writes to the backup folder that this test looks at.
            child.start(QCoreApplication::applicationFilePath(), {"--backup-child", fx.Path()});
            QVERIFY(child.waitForReadyRead(10000));
            // By now the child has connected, so an error in opening the file shows up here with
            // its text.
            QVERIFY2(child.readAllStandardOutput().contains("backing up"), child.readAllStandardError().constData());
            // Killed at another moment each round, once this child has made a backup of its own.
            const int before = int(backups.size());
            // Counts finished backups only; temporary names do not match the pattern.
            const auto made = [&] {
                int n = 0;
                for (const QString &name : FolderEntries())
                    n += backupName.match(name).hasMatch() ? 1 : 0;
                return n;
            };
            // Waits for a backup beyond those of earlier rounds, so each child has finished at
            // least one before it is killed.
            QTRY_VERIFY_WITH_TIMEOUT(made() > before, 30000);
            // Waits of 0, 15, 30, 45, 60 and 75 ms spread the kills over different stages of
            // writing a copy.
            QTest::qWait(15 * round);
            ::kill(pid_t(child.processId()), SIGKILL);
            // Waits for the process to be gone, so that the folder no longer changes and the lock
            // on its temporary file is released.
            QVERIFY(child.waitForFinished());

            // Every name of a backup is a whole backup, numbered on from those before; anything else is a
            // temporary name.
            backups.clear();
            for (const QString &name : FolderEntries()) {
                if (IsTemporaryFileName(name)) {
                    // Added up over the rounds, as a single kill may well fall between two copies
                    // and leave nothing.
                    ++leftovers;
                    continue;
                }
                const QRegularExpressionMatch match = backupName.match(name);
                QVERIFY2(match.hasMatch(), qPrintable(name));
                backups << match.captured(1);
                const QString path = QDir(BackupFolder()).filePath(name);
                // The full count of rows can be read only if the copy opens and is complete.
                QCOMPARE(ValueIn(path, "select count(*) from 供货商"), QStringLiteral("2000"));
            }
            // Sorted as numbers, since as text 10 would come before 2.
            std::sort(backups.begin(), backups.end(),
                      [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
            // The numbers must run from 0 without a gap. A leftover counted as an entry would make
            // the next backup skip a number.
            for (int i = 0; i < backups.size(); ++i)
                QCOMPARE(backups[i], QString::number(i));
        }
        // Some kill came while a copy was being written.
        QVERIFY(leftovers > 0);

        // The next backup clears what was left and counts the backups alone.
        QString file, error;
        QVERIFY2(BackUpDatabase(fx.Db(), &file, &error), qPrintable(error));
        // With n backups numbered 0 to n - 1, the next takes n, whatever leftovers were lying
        // there.
        QCOMPARE(file, BackupFile(int(backups.size())));
        for (const QString &name : FolderEntries())
            QVERIFY2(!IsTemporaryFileName(name), qPrintable(name));
    }

    // The whole course as a user sees it: back up, change the data, restore the backup through the
    // window, and find the old data in the next window without a restart.
    void aRestoreShowsItsDataInTheNextWindowAndKeepsTheFormerData()
    {
        MessageAnswerer answers;
        StartedMainWindow started;
        LogInAsAdministrator(started);
        answers.Answer(MessageResult::Ok);
        started.Choose("数据备份");
        const QString saved = BackupFile(0);

        // These two changes set the live data apart from the backup: another name, and two
        // accounts instead of three. The restore must undo both, and the copy of the former data
        // must hold both.
        started.db.Exec("update 机构名称 set 机构名称 = '备份之后'");
        started.db.Exec("delete from admin where 编号 = 3");

        // The hook returns the backup just made, so the step below can press the choose button
        // without a real file dialog.
        const auto previous = FileDialog::SetOpenHook([&](const QString &, const QString &) { return saved; });
        ModalRunner runner;
        answers.Answer(MessageResult::Ok);
        bool closed = false;
        runner.ThenAs<RestoreWindow>([&](RestoreWindow *window) {
            QTest::mouseClick(FindControl<QPushButton>(window, "按钮1"), Qt::LeftButton);
            QTest::mouseClick(FindControl<QPushButton>(window, "按钮恢复数据"), Qt::LeftButton);
            // Read inside the step, while the window still exists.
            closed = !window->isVisible();
            // A successful restore empties the box, where a refused one leaves the path in it.
            QVERIFY(FindControl<EditBox>(window, "编辑框1")->Text().isEmpty());
        });
        started.Choose("恢复数据");
        FileDialog::SetOpenHook(previous);
        QVERIFY(closed);
        QCOMPARE(answers.Last().text, QStringLiteral("数据库文件恢复成功！"));
        QCOMPARE(answers.Last().flags, 0);
        QCOMPARE(answers.Last().title, QStringLiteral("提示！"));

        // The next window opened shows the restored accounts, without a restart.
        runner.ThenAs<UserListWindow>(
            [](UserListWindow *list) { QCOMPARE(FindControl<Grid>(list, "高级表格1")->RowCount(), 4); });
        // The three restored accounts give 4 rows in the grid; with the two accounts left before
        // the restore the count would be lower.
        started.Choose("用户名及密码管理");
        // The connections held throughout see them too.
        QCOMPARE(started.db.Value("select 机构名称 from 机构名称"), QStringLiteral("青穗堂社区门诊"));
        // The session keeps its own copy of the institution name, so it is loaded again before it
        // is compared.
        started.window.LoadInstitutionInfo();
        QCOMPARE(Session().institutionName, QStringLiteral("青穗堂社区门诊"));
        // The data replaced went to the backup folder first (numbered after whatever the folder held by then).
        QStringList copies = QDir(BackupFolder()).entryList({QStringLiteral("*_备份.mdb")}, QDir::Files);
        // With the backup restored from taken out, exactly one copy must remain: the one the
        // restore made of the data it replaced.
        copies.removeAll(QFileInfo(saved).fileName());
        QCOMPARE(copies.size(), 1);
        const QString former = QDir(BackupFolder()).filePath(copies.first());
        QCOMPARE(ValueIn(former, "select 机构名称 from 机构名称"), QStringLiteral("备份之后"));
        // Two accounts, as after the deletion, so the copy was made before the restored data came
        // in.
        QCOMPARE(ValueIn(former, "select count(*) from admin"), QStringLiteral("2"));
    }
};

// Written out instead of a QTest macro, because the program has to serve as the backup child too.
int main(int argc, char **argv)
{
    // Looked at before QTest sees the arguments, which would not know this switch. Requiring
    // exactly three arguments leaves ordinary test options alone.
    if (argc == 3 && QByteArray(argv[1]) == "--backup-child") {
        // The child shows no windows, so it does without the start-up and display of a
        // QApplication.
        QCoreApplication app(argc, argv);
        return BackupChild(QString::fromLocal8Bit(argv[2]));
    }
    QApplication app(argc, argv);
    InstallChineseTranslation(app);
    TestBackupRestore test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_backuprestore.moc"
