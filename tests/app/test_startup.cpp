/*
 * Runs the main window's start-up against prepared databases and process lists, and checks what
 * comes of it: session values and labels, a message, or a request to exit. Process list, exit,
 * message answers and run directory are replaced through hooks that hold for the whole process, so
 * they are set before OnCreated and put back afterwards. Further slots cover the reading of /proc
 * and the window's layout. The last two start a copy of the real program as a child process, where
 * none of these hooks apply.
 */
#include "app/mainwindow.h"
#include "app/processes.h"
#include "appfixture.h"
#include "db/database.h"
#include "db/schemaindexes.h"
#include "deliver.h"
#include "session/session.h"
#include "support/answerer.h"
#include "support/dbfixture.h"
#include "support/testmain.h"
#include "ui/app.h"
#include "ui/controls.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Records the exit the program asks for instead of ending the test.
class ExitCatcher
{
public:
    // SetExitHook hands back the hook it replaces, and the destructor reinstates it, so catchers
    // may be nested as long as the inner one ends first. The hook holds a pointer to this object
    // and must not outlive it.
    ExitCatcher()
    {
        m_previous = App::SetExitHook([this](int code) { codes.append(code); });
    }
    ~ExitCatcher() { App::SetExitHook(m_previous); }
    // The codes in the order they were asked for. An empty list means that start-up never asked to
    // exit.
    QList<int> codes;

private:
    App::ExitHook m_previous;
};

// Gives the program a fixed process list for as long as the object lives. The destructor clears
// the source instead of restoring an earlier one, so two of these must not overlap in one test.
class FakeProcesses
{
public:
    explicit FakeProcesses(const QStringList &names)
    {
        // Captured by value, as the callers pass temporary lists that are gone by the time the
        // source is called.
        SetProcessListSource([names] { return names; });
    }
    ~FakeProcesses() { SetProcessListSource({}); }
};

// The shared library the program loads from beside itself.
const char *const ProgramFontLibrary = "libqst_programfont.so";

// A label that is not found reads as empty text, so a check for empty text alone does not show
// that the label exists.
QString LabelText(QWidget *window, const QString &name)
{
    auto *label = FindControl<QLabel>(window, name);
    return label ? label->text() : QString();
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    // The rows fix the rule for counting: the whole file name has to match, in any case. In the
    // last row "Qst3.0.7.Exe" and "qst3.0.7.exe" count while the name ending in ".bak" does not,
    // which makes 2.
    void runningCopiesAreCountedByFileName_data()
    {
        QTest::addColumn<QStringList>("processes");
        QTest::addColumn<int>("copies");
        QTest::newRow("alone") << QStringList{"systemd", "qst3.0.7.exe", "bash"} << 1;
        QTest::newRow("second copy in capitals") << QStringList{"qst3.0.7.exe", "QST3.0.7.EXE", "bash"} << 2;
        QTest::newRow("copy under another name") << QStringList{"qst3.0.7.exe", "qst3.0.7-copy.exe", "qst"} << 1;
        QTest::newRow("two copies, one renamed")
            << QStringList{"Qst3.0.7.Exe", "qst3.0.7.exe", "qst3.0.7.exe.bak"} << 2;
    }
    void runningCopiesAreCountedByFileName()
    {
        QFETCH(QStringList, processes);
        QFETCH(int, copies);
        FakeProcesses fake(processes);
        QCOMPARE(MainWindow::CountRunningCopies(), copies);
    }

    void secondCopyEndsBeforeTouchingTheDatabase()
    {
        DatabaseFixture fx;
        // Two names equal but for their case make two copies, so start-up has to stop. The third
        // name must not matter.
        FakeProcesses fake({"qst3.0.7.exe", "QST3.0.7.EXE", "other.exe"});
        ExitCatcher exits;
        MessageAnswerer answers;
        answers.Answer(MessageResult::Ok);
        MainWindow window;
        window.OnCreated();
        QCOMPARE(answers.Count(), 1);
        QCOMPARE(answers.Last().text, QStringLiteral("青穗堂社区门诊管理系统已经开启，请勿重复打开。"));
        QCOMPARE(answers.Last().flags, 48);
        QCOMPARE(answers.Last().title, QStringLiteral("提示"));
        // Ending a second copy is no failure, so the code is 0; a database that cannot be opened
        // gives another code.
        QCOMPARE(exits.codes, QList<int>{0});
        // Both titles are filled in by a start-up that goes through. Still being empty, they show
        // that it stopped before that point.
        QVERIFY(Session().productTitle.isEmpty());
        QVERIFY(window.windowTitle().isEmpty());
    }

    void procListGivesExecutableFileNames()
    {
        // A temporary folder plays the part of /proc, so each kind of entry can be laid out by
        // hand.
        QTemporaryDir proc;
        QDir root(proc.path());
        // Makes the folder of one process and returns its full path, to which the callers add the
        // entry they need.
        auto addProcess = [&](const QString &pid) {
            root.mkdir(pid);
            return root.filePath(pid);
        };
        // The program file behind the exe link, also once the file was replaced.
        QVERIFY(QFile::link("/opt/clinic/QST3.0.7.EXE", addProcess("101") + "/exe"));
        // The kernel appends " (deleted)" to the link's text once the running file is removed or
        // replaced. The name has to come out without it, or a copy still running after an update
        // would not be counted.
        QVERIFY(QFile::link("/opt/clinic/qst3.0.7.exe (deleted)", addProcess("102") + "/exe"));
        // No readable link: argv[0], then the short name.
        QFile cmdline(addProcess("103") + "/cmdline");
        QVERIFY(cmdline.open(QIODevice::WriteOnly));
        // The length is given because the text holds NUL bytes, at which the constructor would
        // otherwise stop: 28 characters of path, a NUL, 6 of "--flag" and a last NUL make 36.
        cmdline.write(QByteArray("/usr/lib/clinic/qst3.0.7.exe\0--flag\0", 36));
        cmdline.close();
        QFile comm(addProcess("104") + "/comm");
        QVERIFY(comm.open(QIODevice::WriteOnly));
        // The newline has to go but the slash has to stay: this is a short name, not a path, and
        // cutting at the slash would leave "0:1".
        comm.write("kworker/0:1\n");
        comm.close();
        // Not processes.
        root.mkdir("self");
        // Folders whose names are not numbers must add nothing to the list.
        root.mkdir("sys");

        QStringList names = ProcessesFromProc(proc.path());
        // The order in which a folder is read is not fixed. Sorting goes by character code, so the
        // capitals come first; the two equal names both remain, since copies are counted from such
        // a list.
        names.sort();
        QCOMPARE(names, (QStringList{"QST3.0.7.EXE", "kworker/0:1", "qst3.0.7.exe", "qst3.0.7.exe"}));
    }

    void realProcessListHoldsThisTest()
    {
        // Needs the real process list, which is why each fake above clears its source when it
        // ends.
        const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        QVERIFY(RunningProcesses().contains(self));
    }

    void startUpFillsTheSessionAndLabels()
    {
        DatabaseFixture fx;
        // Both rows are changed before OnCreated, which reads them into the session and the
        // labels.
        fx.Exec("update 机构名称 set 机构名称='河湾村卫生室'");
        fx.Exec("update 联系电话 set 联系电话='0371-5550123'");
        FakeProcesses fake({"qst3.0.7.exe", "bash"});
        MessageAnswerer answers;
        MainWindow window;
        window.OnCreated();

        const SessionState &s = Session();
        QCOMPARE(s.databasePassword, DatabasePassword());
        QCOMPARE(s.productTitle, QStringLiteral("青穗堂社区门诊管理系统V3.0.7"));
        QCOMPARE(s.currentRole, RoleAdministrator);
        QCOMPARE(s.loggedIn, 0);
        QVERIFY(s.currentUserName.isEmpty());
        // The expected value is worked out from the screen the test runs on: 1 for exactly 1024 by
        // 768, 0 for any other size.
        QCOMPARE(s.screenIs1024x768, Screen::Width() == 1024 && Screen::Height() == 768 ? 1 : 0);
        QCOMPARE(s.institutionName, QStringLiteral("河湾村卫生室"));
        QCOMPARE(s.contactPhone, QStringLiteral("0371-5550123"));

        QCOMPARE(window.windowTitle(), QStringLiteral("河湾村卫生室业务管理系统"));
        QCOMPARE(LabelText(&window, "透明名称"), QStringLiteral("河湾村卫生室业务管理系统"));
        QCOMPARE(LabelText(&window, "透明电话"), QStringLiteral("联系电话: 0371-5550123"));
        QCOMPARE(LabelText(&window, "透明标签11"), s.productTitle + BottomLineContactText);
        // The window is never shown here, so isVisible would be false for every label. isVisibleTo
        // asks whether the label would appear if the window did, and so tells a hidden one apart.
        QVERIFY(!FindControl<QLabel>(&window, "透明标签4")->isVisibleTo(&window));
        QCOMPARE(answers.Count(), 0);
    }

    void lostOneRowTablesLeaveTheFixedTexts()
    {
        DatabaseFixture fx;
        // With no row to read, the name and the number count as empty: the fixed parts of the
        // texts remain and no message comes.
        fx.Exec("delete from 机构名称");
        fx.Exec("delete from 联系电话");
        FakeProcesses fake({"qst3.0.7.exe"});
        MessageAnswerer answers;
        MainWindow window;
        window.OnCreated();
        QCOMPARE(LabelText(&window, "透明名称"), QStringLiteral("业务管理系统"));
        QCOMPARE(LabelText(&window, "透明电话"), QStringLiteral("联系电话: "));
        QCOMPARE(answers.Count(), 0);
    }

    // The first column picks the branch that prepares the file; the second is the cause the
    // message has to name. "missing" has no branch, because the new temporary folder holds no
    // database to begin with.
    void unopenableDatabaseEndsTheProgram_data()
    {
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QString>("cause");
        QTest::newRow("missing") << "missing"
                                 << "找不到数据库文件";
        QTest::newRow("wrong password") << "password"
                                        << "数据库密码错误或不是本系统的数据库文件";
        QTest::newRow("not this program's file") << "foreign"
                                                 << "数据库密码错误或不是本系统的数据库文件";
        QTest::newRow("another program's database") << "other tables"
                                                    << "不是本系统的数据库文件";
        // This program's file all the same: the table is named.
        QTest::newRow("a table renamed by another program") << "renamed table"
                                                            << "数据表“病历资料库”不存在";
        QTest::newRow("truncated") << "truncated"
                                   << "数据库文件不完整（已被截断）";
        QTest::newRow("damaged page") << "damaged"
                                      << "数据库文件已损坏";
        // Under one page nothing says what the file was to be: not this program's file, never "cut short".
        QTest::newRow("empty file") << "empty"
                                    << "数据库密码错误或不是本系统的数据库文件";
        QTest::newRow("shorter than one page") << "short"
                                               << "数据库密码错误或不是本系统的数据库文件";
        QTest::newRow("shorter than a page of an earlier build's file") << "short earlier"
                                                                        << "数据库密码错误或不是本系统的数据库文件";
        // This program's file all the same: the table and the field are named, as a restore names them.
        QTest::newRow("a field dropped by another program") << "missing field"
                                                            << "数据表“病历资料库”中没有字段“临床诊断”";
        QTest::newRow("not a whole number of pages") << "part page"
                                                     << "数据库文件不完整（已被截断）";
        QTest::newRow("in use") << "locked"
                                << "数据库文件正被其他程序使用";
    }
    void unopenableDatabaseEndsTheProgram()
    {
        QFETCH(QString, problem);
        QFETCH(QString, cause);
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(DatabaseFileName);
        QProcess holder;
        Database::CloseIdleConnections();
        // Shortened so that the row with the locked file gives up soon. The 5000 set further down
        // is for the tests that follow.
        Database::SetBusyTimeout(300);
        if (problem == "password") {
            // A whole and sound database, only encrypted with another password, so nothing but the
            // password can be the cause.
            QVERIFY(WriteDeliveredDatabase(path, QStringLiteral("not-the-password")));
        } else if (problem == "foreign") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(4096, 'x'));
        } else if (problem == "empty") {
            QFile file(path);
            // Opening for writing is enough to create the file with no bytes in it.
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (problem == "other tables") {
            // Encrypted with the password, but none of the program's tables.
            QVERIFY(QFile(path).open(QIODevice::WriteOnly));
            // Password and page size are the program's own, so the file opens as it should and
            // only its tables give it away.
            QString error;
            QVERIFY2(RunOnDatabaseFile(path, DatabasePassword(), DatabasePageSize, "create table 别的表 (x);", &error),
                     qPrintable(error));
        } else if (problem == "renamed table") {
            Database db;
            QVERIFY(WriteDeliveredDatabase(path, DatabasePassword()));
            QVERIFY(db.Connect(path, DatabasePassword()));
            QVERIFY(db.Execute("alter table 病历资料库 rename to 别的表"));
        } else if (problem == "missing field") {
            QVERIFY(WriteDeliveredDatabase(path, DatabasePassword()));
            // Removes the field by rebuilding the table: the remaining fields are copied to a new
            // table, the old one is dropped, and the new one takes its name. The table is
            // therefore found, and the message has to name the field.
            QStringList kept = FindSchemaTable("病历资料库")->fields;
            kept.removeAll("临床诊断");
            QString error;
            QVERIFY2(
                RunOnDatabaseFile(path, DatabasePassword(), DatabasePageSize,
                                  "create table 新表 as select " + kept.join(", ").toUtf8() +
                                      " from 病历资料库; drop table 病历资料库; alter table 新表 rename to 病历资料库;",
                                  &error),
                qPrintable(error));
        } else if (problem == "truncated") {
            QVERIFY(WriteDeliveredDatabase(path, DatabasePassword()));
            // The front of the file stays as it was, so it can still be recognised as this
            // program's and reported as cut short, unlike the rows with less than one page.
            QVERIFY(QFile::resize(path, QFileInfo(path).size() / 2));
        } else if (problem == "short" || problem == "short earlier") {
            const bool earlier = problem == "short earlier";
            QVERIFY(WriteDeliveredDatabase(path, DatabasePassword(), nullptr,
                                           earlier ? EarlierBuildFormat("DELETE") : DatabaseFileFormat()));
            // Each length is below one page of the format the file was written in, so not even the
            // first page is complete.
            QVERIFY(QFile::resize(path, earlier ? 1000 : 3000));
        } else if (problem == "part page") {
            QVERIFY(WriteDeliveredDatabase(path, DatabasePassword()));
            QFile file(path);
            QVERIFY(file.open(QIODevice::Append));
            // The pages themselves are untouched; the 100 extra bytes only make the size no whole
            // multiple of the page size.
            file.write(QByteArray(100, '\0'));
        } else if (problem == "damaged") {
            QVERIFY(WriteDeliveredDatabase(path, DatabasePassword()));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // Overwrites 200 bytes within the last page, which is longer than 3000 bytes. The size
            // does not change, so the damage can only be found from the page's content.
            QVERIFY(file.seek(QFileInfo(path).size() - 3000));
            file.write(QByteArray(200, 'z'));
        } else if (problem == "locked") {
            // The lock has to be held by another process, and the command-line tool provides it;
            // without the tool the row is skipped, not failed. holder is declared outside the
            // branches so that it keeps the file until OnCreated is done.
            if (QStandardPaths::findExecutable("sqlcipher").isEmpty())
                QSKIP("sqlcipher command-line tool not installed");
            QVERIFY(WriteDeliveredDatabase(path, DatabasePassword()));
            QVERIFY(HoldWithSqlcipherTool(holder, path));
        }
        // Some branches opened the file through Database while preparing it. No connection left
        // over from that may serve the start-up under test.
        Database::CloseIdleConnections();
        // Values left in the session by an earlier test must not pass for values read now.
        ResetSession();
        SetRunDirectory(dir.path());
        FakeProcesses fake({"qst3.0.7.exe"});
        ExitCatcher exits;
        MessageAnswerer answers;
        answers.Answer(MessageResult::Ok);
        MainWindow window;
        window.OnCreated();
        // Everything global is put back before the first check: a failing QCOMPARE or QVERIFY
        // returns from the function at once, and the run directory, the tool and the busy timeout
        // would stay changed for later tests.
        SetRunDirectory(QString());

        if (holder.state() != QProcess::NotRunning) {
            holder.kill();
            holder.waitForFinished();
        }
        Database::SetBusyTimeout(5000);

        QCOMPARE(answers.Count(), 1);
        // The file and the cause, each said once.
        QVERIFY2(answers.Last().text.count(path) == 1, qPrintable(answers.Last().text));
        // Counting instead of searching also fails a message that repeats the cause, as can happen
        // when one error text is wrapped in another.
        QVERIFY2(answers.Last().text.count(cause) == 1, qPrintable(answers.Last().text));
        QCOMPARE(answers.Last().flags, 48);
        QCOMPARE(exits.codes.size(), 1);
        // Not 0, so whoever started the program can tell this from the quiet end of a second copy.
        QVERIFY(exits.codes.first() != 0);
        // Nothing was read from it.
        QVERIFY(window.windowTitle().isEmpty());
        QVERIFY(LabelText(&window, "透明名称").isEmpty());
    }

    void aFileWhoseVisitNumbersRepeatStartsWithEveryRowAndSaysSo()
    {
        DatabaseFixture fx;
        // As another program might leave it: no indexes, and visit number 7 held twice.
        for (const SchemaIndex &index : SchemaIndexes())
            fx.Exec("drop index " + index.name);
        // Possible only with the indexes gone, as the unique one on the visit number would refuse
        // the second 7. Number 6 occurs once and must not be reported.
        fx.Exec("insert into 病历资料库 (门诊号, 姓名) values (6, '甲'), (7, '乙'), (7, '丙')");
        FakeProcesses fake({"qst3.0.7.exe"});
        ExitCatcher exits;
        MessageAnswerer answers;
        // Said at every start, until the numbers are mended.
        for (int start = 1; start <= 2; ++start) {
            // Makes each round open the file anew, as a fresh start of the program would, instead
            // of going on with a connection from the round before.
            Database::CloseIdleConnections();
            answers.Answer(MessageResult::Ok);
            MainWindow window;
            window.OnCreated();
            QCOMPARE(exits.codes, QList<int>());
            // One message in the first round and two in all after the second: each start reports
            // the repeated number exactly once.
            QCOMPARE(answers.Count(), start);
            QVERIFY2(answers.Last().text.startsWith(
                         QStringLiteral("数据表“病历资料库”中有 2 条记录的门诊号都是 7，门诊号不能重复：") + fx.Path() +
                         "\n"),
                     qPrintable(answers.Last().text));
            QCOMPARE(answers.Last().flags, 48);
            QCOMPARE(answers.Last().title, QStringLiteral("提示"));
            // Started all the same.
            QCOMPARE(window.windowTitle(), Session().institutionName + QStringLiteral("业务管理系统"));
            // Without this, the title check above would also hold for a name that was never read,
            // since both sides would then be the bare suffix.
            QVERIFY(!Session().institutionName.isEmpty());
        }
        // Every row kept, every other index made; the unique one waits for the numbers to be mended.
        QCOMPARE(fx.Value("select group_concat(姓名, '') from (select 姓名 from 病历资料库 order by rowid)"),
                 QStringLiteral("甲乙丙"));
        QStringList expected;
        for (const SchemaIndex &index : SchemaIndexes())
            if (index.name != QStringLiteral("病历资料库_门诊号"))
                expected << index.name;
        // Indexes that SQLite makes by itself for a table's constraints have no sql text, so the
        // condition leaves only those created by a statement. Both lists are sorted, because
        // neither order matters.
        QStringList made =
            fx.Value("select group_concat(name, ',') from sqlite_master where type = 'index' and sql is not null")
                .split(',');
        made.sort();
        expected.sort();
        QCOMPARE(made, expected);
    }

    // The expected values are 95% of the width, half the width and 95% of the height, each cut to
    // a whole number. A client area of 1001 by 701 gives 950.95, 500.5 and 665.95, hence 950, 500
    // and 665.
    void resizeLayout_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<int>("logoutLeft");
        QTest::addColumn<int>("phoneLeft");
        QTest::addColumn<int>("bottomTop");
        QTest::newRow("800x600") << QSize(800, 600) << 760 << 400 << 570;
        QTest::newRow("1024x748") << QSize(1024, 748) << 972 << 512 << 710;
        QTest::newRow("odd size") << QSize(1001, 701) << 950 << 500 << 665;
    }
    void resizeLayout()
    {
        QFETCH(QSize, client);
        QFETCH(int, logoutLeft);
        QFETCH(int, phoneLeft);
        QFETCH(int, bottomTop);
        MessageAnswerer answers;
        StartedMainWindow started;
        MainWindow &w = started.window;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // resize sets the size of the whole widget, while the layout goes by the client area. The
        // difference between the two is measured first and added, so that the client area comes
        // out at the wanted size.
        const QSize frame = w.size() - QSize(w.ClientWidth(), w.ClientHeight());
        w.resize(client + frame);
        // Polls, because the new size may take effect only after further events have been handled.
        QTRY_COMPARE(QSize(w.ClientWidth(), w.ClientHeight()), client);

        QCOMPARE(FindControl<QWidget>(&w, "图片框1")->size(), client);
        QCOMPARE(FindControl<QLabel>(&w, "透明名称")->geometry(), QRect(8, 317, client.width(), 104));
        QCOMPARE(FindControl<QLabel>(&w, "透明电话")->geometry(), QRect(phoneLeft, 449, 544, 64));
        QCOMPARE(FindControl<QLabel>(&w, "透明标签4")->geometry(), QRect(logoutLeft, 8, 64, 16));
        QCOMPARE(FindControl<QLabel>(&w, "透明标签11")->geometry(), QRect(16, bottomTop, 464, 47));
        // The toolbar stays where it is.
        QCOMPARE(FindControl<QWidget>(&w, "超级按钮缺药报警")->geometry(), QRect(374, 14, 52, 52));
        w.hide();
    }

    void mainWindowStaysUpOffscreen()
    {
        MessageAnswerer answers;
        StartedMainWindow started;
        started.window.showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(&started.window));
        // Lets timers and queued events run, so that anything which would close the window or
        // raise a message shortly after start has time to do so.
        QTest::qWait(300);
        QVERIFY(started.window.isVisible());
        QCOMPARE(started.window.ClientWidth(), FindControl<QWidget>(&started.window, "图片框1")->width());
        QCOMPARE(answers.Count(), 0);
        started.window.hide();
    }

    void aCopyOfTheProgramLoadsOnlyTheFontLibraryBesideIt()
    {
        // Copied alone, it finds no library: not the one in the build folder it came from.
        QTemporaryDir dir;
        const QString program = QDir(dir.path()).filePath("qst-startup-test");
        QVERIFY(QFile::copy(QStringLiteral(QST_PROGRAM_PATH), program));
        // The database is in place, so the font library is the only thing the copy lacks.
        QVERIFY(WriteDeliveredDatabase(QDir(dir.path()).filePath(DatabaseFileName), DatabasePassword()));
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // The loader also searches the folders named in this variable and might find the library
        // there, which would let the copy start.
        env.remove("LD_LIBRARY_PATH");
        process.setProcessEnvironment(env);
        process.start(program, {});
        QVERIFY(process.waitForFinished(30000));
        // The system's loader ends the process before the program's own code runs and names the
        // missing library on standard error.
        QVERIFY(process.exitCode() != 0);
        QVERIFY2(process.readAllStandardError().contains(ProgramFontLibrary), "the copy started");
    }

    void programStartsOnItsDeliveredDatabaseAndStaysUp()
    {
        QTemporaryDir dir;
        // Under a name of its own, so that a copy someone runs on this machine does not count; the font library
        // goes with it.
        const QString program = QDir(dir.path()).filePath("qst-startup-test");
        QVERIFY(QFile::copy(QStringLiteral(QST_PROGRAM_PATH), program));
        QVERIFY(QFile::copy(QFileInfo(QStringLiteral(QST_PROGRAM_PATH)).dir().filePath(ProgramFontLibrary),
                            QDir(dir.path()).filePath(ProgramFontLibrary)));
        QVERIFY(WriteDeliveredDatabase(QDir(dir.path()).filePath(DatabaseFileName), DatabasePassword()));

        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(env);
        // The working folder differs from the program's own, so the database is found only if the
        // program looks beside itself.
        process.setWorkingDirectory(QDir::tempPath());
        process.start(program, {});
        QVERIFY(process.waitForStarted());
        // Up and working on its database: the main window keeps its connection to the file open. (A message
        // that stopped the start-up would leave the process waiting with no connection.)
        const QString fdDir = QStringLiteral("/proc/%1/fd").arg(process.processId());
        // The links under /proc show resolved paths. If the temporary folder is reached through a
        // symbolic link, the path as written would never equal them.
        const QString database = QFileInfo(QDir(dir.path()).filePath(DatabaseFileName)).canonicalFilePath();
        // Reads the folder afresh on every call, since the open files change while the program
        // starts; the check below calls it repeatedly for up to ten seconds.
        auto holdsDatabase = [&] {
            for (const QFileInfo &fd :
                 QDir(fdDir).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
                if (fd.symLinkTarget() == database)
                    return true;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(holdsDatabase(), 10000);
        // waitForFinished returns false when the time runs out with the program still going, which
        // is the wanted result. If the program has ended, its error output becomes the failure
        // message.
        QVERIFY2(!process.waitForFinished(1500), process.readAllStandardError().constData());
        QCOMPARE(process.state(), QProcess::Running);
        // Nothing else ends the program, which would go on running by itself.
        process.kill();
        process.waitForFinished();
    }
};

QST_TEST_MAIN(TestStartup)
#include "test_startup.moc"
