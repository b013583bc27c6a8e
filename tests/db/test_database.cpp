#include "db/database.h"
#include "db/jetsql.h"
#include "db/recordset.h"
#include "session/session.h"
#include "support/dbfixture.h"
#include "text/text.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

class TestDatabase : public QObject
{
    Q_OBJECT

private slots:
    // A read on the window's thread gives up on another program's lock at once, told as busy, while a write there
    // waits for the lock as long as the busy timeout (a save must not fail for a lock held a moment), and so does
    // a read on another thread.
    void windowReadsDoNotWaitForALock()
    {
        DatabaseFixture f;
        Database::SetBusyTimeout(120000);
        std::atomic_bool held = false;
        std::atomic_bool release = false;
        std::thread holder([&] {
            Database other;
            if (other.Connect(f.Path(), DatabasePassword()) && other.Execute(QStringLiteral("begin exclusive")))
                held = true;
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            (void)other.Execute(QStringLiteral("commit"));
        });
        QTRY_VERIFY(held);
        RecordSet rs(f.Db());
        // Read when its first record is asked for.
        (void)rs.Open(QStringLiteral("select * from admin"));
        QVERIFY(!rs.HasRecord());
        QVERIFY(rs.ReadFailed());
        QVERIFY(f.Db().LastFailureWasLock());
        QVERIFY2(rs.LastError().contains(QStringLiteral("数据库正被其他程序使用")), qPrintable(rs.LastError()));
        // The write waits; the lock goes meanwhile.
        std::thread releaser([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            release = true;
        });
        QVERIFY2(f.Db().Execute(QStringLiteral("update admin set 密码 = 密码")), qPrintable(f.Db().LastError()));
        releaser.join();
        holder.join();
        QVERIFY(rs.Open(QStringLiteral("select * from admin")));
        QVERIFY(rs.HasRecord());
        Database::SetBusyTimeout(5000);
    }

    void deliveredContent()
    {
        DatabaseFixture fx;
        QVERIFY(fx.IsValid());
        QCOMPARE(fx.Count("admin"), 3);
        QCOMPARE(fx.Value("select 权限 from admin where 编号 =2"), RoleDoctor);
        QCOMPARE(fx.Value("select 密码 from admin where 编号 =1"), InitialPassword());
        QCOMPARE(InitialPassword().size(), 1);
        QCOMPARE(fx.Value("select 皮肤 from 皮肤 where 序号 =1"), QString("-1"));
        QCOMPARE(fx.Count("机构名称"), 1);
        QCOMPARE(fx.Count("联系电话"), 1);
        QVERIFY(fx.Count("用法") >= 9);
        QVERIFY(fx.Count("剂量单位") >= 2);
        for (const char *table : {"患者资料库", "病历资料库", "库存表", "药品入库", "药品字典", "供货商", "参合"})
            QCOMPARE(fx.Count(table), 0);
        // Written under another name and named when whole; never over a file that exists.
        QCOMPARE(QDir(fx.Directory()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{DatabaseFileName});
        QString error;
        QVERIFY(!WriteDeliveredDatabase(fx.Path(), DatabasePassword(), &error));
        QVERIFY2(error.contains(fx.Path()), qPrintable(error));
        QCOMPARE(fx.Count("admin"), 3);
    }

    void emptyReads()
    {
        DatabaseFixture fx;
        RecordSet rs(fx.Db());
        QVERIFY(rs.Open("select * from 患者资料库", RecordSet::Kind::Sql));
        QCOMPARE(rs.RecordCount(), 0);
        QCOMPARE(rs.ReadText("姓名"), QString());
        QCOMPARE(rs.ReadInteger("ID"), 0);
        // A look-up by a key that does not exist.
        QVERIFY(rs.Open("select * from admin where 用户名 =" + SqlQuote("无此人"), RecordSet::Kind::Sql));
        QCOMPARE(rs.ReadText("权限"), QString());
        QCOMPARE(rs.ReadDouble("编号"), 0.0);
        // Walking past the end.
        QVERIFY(rs.Open("admin", RecordSet::Kind::Table));
        QCOMPARE(rs.RecordCount(), 3);
        for (int i = 0; i < 3; ++i)
            rs.MoveNext();
        QCOMPARE(rs.ReadText("用户名"), QString());
        rs.MoveNext();
        QCOMPARE(rs.ReadText("No such field"), QString());
    }

    void addChangeDelete()
    {
        DatabaseFixture fx;
        RecordSet rs(fx.Db());
        QVERIFY(rs.Open("select * from 患者资料库 ", RecordSet::Kind::Sql));
        QVERIFY(rs.AddNew());
        QVERIFY(rs.WriteText("姓名", "O'Brien 张"));
        QVERIFY(rs.WriteText("年龄", "30"));
        QVERIFY(rs.Update());

        // Found by name with its apostrophe, through a LIKE over two fields.
        QVERIFY(rs.Open("select * from 患者资料库 where 姓名&拼音简码 like " + SqlLikePattern("O'Brien"),
                        RecordSet::Kind::Sql));
        QCOMPARE(rs.RecordCount(), 1);
        const QString id = rs.ReadText("ID");
        QVERIFY(!id.isEmpty());

        QVERIFY(rs.Open("select * from 患者资料库 where ID =" + SqlNumber(id), RecordSet::Kind::Sql));
        QVERIFY(rs.WriteText("年龄", "31"));
        QVERIFY(rs.Update());
        QCOMPARE(fx.Value("select 年龄 from 患者资料库"), QString("31"));

        QVERIFY(rs.Open("delete * from 患者资料库 where ID =" + SqlNumber(id), RecordSet::Kind::Sql));
        QCOMPARE(fx.Count("患者资料库"), 0);
    }

    void numericColumns()
    {
        DatabaseFixture fx;
        RecordSet rs(fx.Db());
        QVERIFY(rs.Open("select * from 库存表", RecordSet::Kind::Sql));
        QVERIFY(rs.AddNew());
        QVERIFY(rs.WriteText("药品ID", "7"));
        QVERIFY(rs.WriteText("最新库存", "-4"));
        QVERIFY(rs.WriteText("报警量", ""));
        QVERIFY(rs.WriteText("累计入库", "2.5"));
        QVERIFY(rs.Update());

        QVERIFY(rs.Open("select * from 库存表 where 药品ID =" + SqlQuote("7"), RecordSet::Kind::Sql));
        QCOMPARE(rs.ReadInteger("最新库存"), -4);
        QCOMPARE(rs.ReadText("最新库存"), QString("-4"));
        QCOMPARE(rs.ReadText("累计入库"), QString("2.5"));
        QCOMPARE(rs.ReadText("报警量"), QString());
        // An empty number never counts as above zero.
        QCOMPARE(fx.Value("select count(*) from 库存表 where 报警量 > 0"), QString("0"));
        QCOMPARE(fx.Value("select count(*) from 库存表 where 最新库存 < 0"), QString("1"));

        // A text that is not a number is refused, names the field, and spoils the whole record.
        QVERIFY(rs.Open("select * from 库存表", RecordSet::Kind::Sql));
        QVERIFY(rs.AddNew());
        QVERIFY(rs.WriteText("药品ID", "8"));
        QVERIFY(!rs.WriteText("最新库存", "十"));
        QVERIFY(rs.LastError().contains("最新库存"));
        QVERIFY(!rs.Update());
        QCOMPARE(fx.Count("库存表"), 1);

        // The engine refuses a non-number written by a statement, too.
        QVERIFY(!rs.Open("update 库存表 set 最新库存 ='abc' where 药品ID ='7'", RecordSet::Kind::Sql));
        QCOMPARE(fx.Value("select 最新库存 from 库存表"), QString("-4"));
        // A quoted number is stored as a number.
        QVERIFY(rs.Open("update 库存表 set 最新库存 ='12' where 药品ID ='7'", RecordSet::Kind::Sql));
        QCOMPARE(fx.Value("select typeof(最新库存) from 库存表"), QString("integer"));
        // An empty text written by a statement stores nothing either.
        QVERIFY(rs.Open("update 库存表 set 最新库存 ='' where 药品ID ='7'", RecordSet::Kind::Sql));
        QCOMPARE(fx.Value("select typeof(最新库存) from 库存表"), QString("null"));
    }

    void refusedNumber()
    {
        DatabaseFixture fx;
        RecordSet rs(fx.Db());
        QVERIFY(!rs.Open("delete * from admin where 编号 =" + SqlNumber("1 or 1=1"), RecordSet::Kind::Sql));
        QCOMPARE(fx.Count("admin"), 3);
        QCOMPARE(rs.RecordCount(), 0);
        QCOMPARE(rs.ReadText("用户名"), QString());
    }

    void prescriptionPositions()
    {
        DatabaseFixture fx;
        RecordSet rs(fx.Db());
        QVERIFY(rs.Open("select * from 病历资料库 ", RecordSet::Kind::Sql));
        QVERIFY(rs.AddNew());
        QVERIFY(rs.WriteText("门诊号", "1"));
        for (int p = 18; p <= 157; ++p)
            QVERIFY(rs.WriteText(p, QString("cell%1").arg(p)));
        QVERIFY(rs.WriteText("行数", "16"));
        QVERIFY(rs.Update());

        QVERIFY(rs.Open("select * from 病历资料库 where 门诊号 =1", RecordSet::Kind::Sql));
        QCOMPARE(rs.ReadText(17), QString()); // the last named field before the cells
        QCOMPARE(rs.ReadText(18), QString("cell18"));
        QCOMPARE(rs.ReadText(27), QString("cell27"));
        QCOMPARE(rs.ReadText(157), QString("cell157"));
        QCOMPARE(rs.ReadText(158), QString());
        QCOMPARE(rs.ReadText("行数"), QString("16"));
        QCOMPARE(rs.ReadText("处方1_1"), QString("cell18"));
        QCOMPARE(rs.ReadText("处方14_10"), QString("cell157"));
    }

    void crossConnection()
    {
        DatabaseFixture fx;
        Database other;
        QVERIFY(other.Connect(fx.Path(), DatabasePassword()));
        RecordSet reader(other);
        // The reader holds a result while the fixture's connection writes.
        QVERIFY(reader.Open("admin", RecordSet::Kind::Table));
        QCOMPARE(reader.RecordCount(), 3);
        fx.Exec("update admin set 权限 ='领导' where 编号 =1");
        RecordSet writer(fx.Db());
        QVERIFY(writer.Open("select * from admin", RecordSet::Kind::Sql));
        QVERIFY(writer.AddNew());
        QVERIFY(writer.WriteText("编号", "4"));
        QVERIFY(writer.Update());
        RecordSet again(other);
        QVERIFY(again.Open("select * from admin where 编号 =1", RecordSet::Kind::Sql));
        QCOMPARE(again.ReadText("权限"), RoleLeader);
        QCOMPARE(reader.RecordCount(), 3); // a result already read stays as it was read
        QVERIFY(reader.Open("admin", RecordSet::Kind::Table));
        QCOMPARE(reader.RecordCount(), 4);
    }

    void transactions()
    {
        DatabaseFixture fx;
        {
            Transaction t(fx.Db());
            QVERIFY(t.IsActive());
            fx.Exec("delete * from 用法");
            QCOMPARE(fx.Count("用法"), 0);
        } // not committed
        QVERIFY(fx.Count("用法") > 0);
        {
            Transaction t(fx.Db());
            fx.Exec("delete * from 用法");
            QVERIFY(t.Commit());
        }
        QCOMPARE(fx.Count("用法"), 0);
    }

    void rewriteListTable()
    {
        DatabaseFixture fx;
        RecordSet rs(fx.Db());
        QVERIFY(rs.Open("剂量单位", RecordSet::Kind::Table));
        QVERIFY(rs.DeleteAll());
        for (const QString &unit : {QString("支"), QString(""), QString("片")}) {
            QVERIFY(rs.AddNew());
            QVERIFY(rs.WriteText("单位", unit));
            QVERIFY(rs.Update());
        }
        QVERIFY(rs.Open("剂量单位", RecordSet::Kind::Table));
        QCOMPARE(rs.RecordCount(), 3);
        QStringList order;
        for (int i = 0; i < 3; ++i, rs.MoveNext())
            order << rs.ReadText("单位");
        QCOMPARE(order, QStringList({"支", "", "片"}));
    }

    void connectFailures()
    {
        DatabaseFixture fx;
        Database db;
        QVERIFY(!db.Connect(fx.Path(), "wrong"));
        QVERIFY(db.LastError().contains(fx.Path()));
        QVERIFY(!db.Connect(fx.Directory() + "/missing.mdb", DatabasePassword()));
        QVERIFY(!QFile::exists(fx.Directory() + "/missing.mdb"));
        QFile junk(fx.Directory() + "/junk.mdb");
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(4096, 'x'));
        junk.close();
        QVERIFY(!db.Connect(junk.fileName(), DatabasePassword()));
        RecordSet rs(db);
        QVERIFY(!rs.Open("select * from admin", RecordSet::Kind::Sql));
        QCOMPARE(rs.RecordCount(), 0);
        QVERIFY(db.Connect(fx.Path(), DatabasePassword()));
    }

    void missingTablesAndFieldsAreNamed()
    {
        DatabaseFixture fx;
        // Another program renames a table: the file is still this program's, and opens.
        fx.Exec("alter table 病历资料库 rename to 病历资料库旧");
        Database db;
        QVERIFY2(db.Connect(fx.Path(), DatabasePassword()), qPrintable(db.LastError()));
        const QString tableGone = QStringLiteral("数据表“病历资料库”不存在");
        RecordSet rs(db);
        QVERIFY(!rs.Open("select * from 病历资料库 order by 门诊号"));
        QCOMPARE(rs.LastError(), tableGone);
        QVERIFY(!db.Execute("delete * from 病历资料库 where 门诊号 = 1"));
        QCOMPARE(db.LastError(), tableGone);
        QString reason;
        OpenProblem problem = OpenProblem::None;
        QVERIFY(!CheckDatabaseIntact(db, &reason, &problem));
        QCOMPARE(problem, OpenProblem::MissingTable);
        QCOMPARE(reason, tableGone);
        // Back under its name, the same connection reads it.
        fx.Exec("alter table 病历资料库旧 rename to 病历资料库");
        QVERIFY2(rs.Open("select * from 病历资料库 order by 门诊号"), qPrintable(rs.LastError()));
        QCOMPARE(rs.RecordCount(), 0);
        QVERIFY(!rs.ReadFailed());

        // A field the table lacks is named with its table, in one wording: when the statement names the field
        // alone, when the record set reads every field, and by the check of the file.
        fx.Exec("create table 供货商新 (ID integer primary key, 名称 text); drop table 供货商; "
                "alter table 供货商新 rename to 供货商; insert into 供货商 (名称) values ('某药业')");
        const QString fieldGone = QStringLiteral("数据表“供货商”中没有字段“供货商全称”");
        // (The open or the read of the rows meets it, as the connection learns of the change.)
        (void)rs.Open("select 供货商全称 from 供货商");
        QCOMPARE(rs.RecordCount(), 0);
        QVERIFY(rs.ReadFailed());
        QCOMPARE(rs.LastError(), fieldGone);
        QVERIFY(rs.Open("select * from 供货商"));
        QCOMPARE(rs.RecordCount(), 1);
        QCOMPARE(rs.ReadText("供货商全称"), QString());
        QCOMPARE(rs.LastError(), fieldGone);
        QVERIFY(!CheckDatabaseIntact(db, &reason, &problem));
        QCOMPARE(problem, OpenProblem::MissingField);
        QCOMPARE(reason, fieldGone);
        // A field no table of the file was to have is a statement's mistake, not the file's.
        (void)rs.Open("select 没有的字段 from 供货商");
        QCOMPARE(rs.RecordCount(), 0);
        QCOMPARE(rs.LastError(), QStringLiteral("字段“没有的字段”不存在"));

        // A file with none of the program's tables is another's.
        const QString other = fx.Directory() + "/other.mdb";
        QVERIFY(QFile(other).open(QIODevice::WriteOnly));
        QString error;
        QVERIFY2(RunOnDatabaseFile(other, DatabasePassword(), DatabasePageSize, "create table 别的表 (x);", &error),
                 qPrintable(error));
        QVERIFY(!db.Connect(other, DatabasePassword()));
        QCOMPARE(db.Problem(), OpenProblem::NotOurs);
        QCOMPARE(db.LastError(), QStringLiteral("不是本系统的数据库文件：") + other);
    }

    void aConnectionThatFailedToOpenOpensAtTheNextUse()
    {
        DatabaseFixture fx;
        const QString aside = fx.Path() + ".aside";
        QVERIFY(QFile::rename(fx.Path(), aside));
        Database db;
        QVERIFY(!db.Connect(fx.Path(), DatabasePassword()));
        RecordSet rs(db);
        // Each use tries again and says why it cannot.
        QVERIFY(!rs.Open("select * from admin"));
        QCOMPARE(rs.LastError(), QStringLiteral("数据库文件不存在：") + fx.Path());
        QVERIFY(QFile::rename(aside, fx.Path()));
        QVERIFY2(rs.Open("select * from admin"), qPrintable(rs.LastError()));
        QCOMPARE(rs.RecordCount(), 3);
        QVERIFY(db.IsOpen());
        // A connection never asked for has nothing to open.
        Database never;
        RecordSet none(never);
        QVERIFY(!none.Open("select * from admin"));
        QCOMPARE(none.LastError(), QStringLiteral("数据库未连接"));
    }

    void commandLineTool()
    {
        // The file is encrypted: the command-line tool reads it with the password only.
        if (QStandardPaths::findExecutable("sqlcipher").isEmpty())
            QSKIP("sqlcipher command-line tool not installed");
        DatabaseFixture fx;
        QCOMPARE(
            RunSqlcipherTool(fx.Path(), SqlcipherToolKeyScript(DatabasePassword()) + "select count(*) from admin;\n"),
            QString("3"));
        QVERIFY(RunSqlcipherTool(fx.Path(), "select count(*) from admin;\n") != "3");
        QVERIFY(RunSqlcipherTool(fx.Path(), SqlcipherToolKeyScript("wrong") + "select count(*) from admin;\n") != "3");
    }
};

QTEST_GUILESS_MAIN(TestDatabase)
#include "test_database.moc"
