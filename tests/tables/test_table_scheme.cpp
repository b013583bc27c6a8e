// The roster's statements on the table 参合, without a window.

#include "db/database.h"
#include "support/dbfixture.h"
#include "support/records.h"
#include "support/testmain.h"
#include "tables/scheme.h"
#include "text/text.h"

namespace {

// Writes the row with plain SQL, so the list tests do not depend on AddSchemeMember. Age and entry
// time are fixed to let a whole row be compared as literals, and the search code is derived from
// the name: 白雪 gets BX. arg() with several texts replaces the markers in one pass, so a "%1"
// inside a name is left alone.
void AddMember(DatabaseFixture &db, const QString &name, const QString &card, const QString &sex = QStringLiteral("男"))
{
    db.Exec(QStringLiteral("insert into 参合 (姓名,拼音简码,参合证号,性别,年龄,添加时间) values (%1,%2,%3,%4,'40',"
                           "'2014-03-07 09:05:02')")
                .arg(SqlQuote(name), SqlQuote(PinyinInitials(name).toUpper()), SqlQuote(card), SqlQuote(sex)));
}

} // namespace

// Covers the roster's list and search, then the life of a single member, then what failures leave
// behind. Methods start from a new fixture whose 参合 table has no members, which is why literal IDs
// such as 1 and 4 can be expected.
class TestScheme : public QObject
{
    Q_OBJECT

private slots:
    void search_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("names");
        const QString an = QStringLiteral("安小明"), bai = QStringLiteral("白雪"), chen = QStringLiteral("陈大海");
        QTest::newRow("empty lists all by name") << QString() << QStringList{an, bai, chen};
        // Blanks act as wildcards, so a search made of one blank restricts nothing.
        QTest::newRow("a lone blank lists all") << QStringLiteral(" ") << QStringList{an, bai, chen};
        QTest::newRow("name") << QStringLiteral("白") << QStringList{bai};
        // The initials of 陈大海, which AddMember stored in upper case.
        QTest::newRow("search code") << QStringLiteral("CDH") << QStringList{chen};
        QTest::newRow("card number") << QStringLiteral("NH-07") << QStringList{an};
        // Two words: the first, then somewhere after it the second, over name, code and card joined.
        QTest::newRow("two words in order") << QStringLiteral("陈 NH") << QStringList{chen};
        // The card is joined after the name, so no 陈 follows the NH of NH-09.
        QTest::newRow("two words out of order") << QStringLiteral("NH 陈") << QStringList{};
        // 小明 lies inside the name and 07 inside the card NH-07; a word need not begin its field.
        QTest::newRow("name then card") << QStringLiteral("小明 07") << QStringList{an};
        // The list must open without an error and be empty. A quote pasted in as it stands would
        // end the SQL text early and make the statement fail.
        QTest::newRow("a quote") << QStringLiteral("O'Neil") << QStringList{};
        QTest::newRow("no match") << QStringLiteral("王") << QStringList{};
    }
    void search()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, names);
        DatabaseFixture db;
        // Stored as 陈, 安, 白 while the full list is expected as 安, 白, 陈, so the order of insertion
        // cannot pass for sorting by name.
        AddMember(db, QStringLiteral("陈大海"), QStringLiteral("NH-09"));
        AddMember(db, QStringLiteral("安小明"), QStringLiteral("NH-07"));
        AddMember(db, QStringLiteral("白雪"), QStringLiteral("ZX-01"), QStringLiteral("女"));
        ListQuery list;
        QString error;
        QVERIFY2(Tables::OpenSchemeRosterList(db.Db(), search, &list, &error), qPrintable(error));
        QCOMPARE(ListField(list, 参合::姓名), names);
    }

    void rosterSortsByPinyin_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("listed");
        // By character code 张 < 李 < 阿; by pinyin ā, lǐ, zhāng.
        QTest::newRow("different initials")
            << QStringList{"张伟", "李娜", "阿依古丽"} << QStringList{"阿依古丽", "李娜", "张伟"};
        // 刘 liú comes before 李 lǐ by character code, after it by pinyin.
        QTest::newRow("same initial") << QStringList{"刘洋", "李娜"} << QStringList{"李娜", "刘洋"};
        // 伟 wěi before 刚 gāng by character code.
        QTest::newRow("same surname") << QStringList{"王伟", "王刚"} << QStringList{"王刚", "王伟"};
    }
    void rosterSortsByPinyin()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, listed);
        DatabaseFixture db;
        // The card numbers rise in stored order, NH-0, NH-1 and so on. The stored order differs
        // from the listed one in each data row, so sorting by card or by ID would fail.
        for (int i = 0; i < stored.size(); ++i)
            AddMember(db, stored[i], QStringLiteral("NH-%1").arg(i));
        ListQuery list;
        QString error;
        QVERIFY2(Tables::OpenSchemeRosterList(db.Db(), QString(), &list, &error), qPrintable(error));
        QCOMPARE(ListField(list, 参合::姓名, 1), listed);
    }

    void recordCarriesEveryField()
    {
        DatabaseFixture db;
        AddMember(db, QStringLiteral("白雪"), QStringLiteral("ZX-01"), QStringLiteral("女"));
        ListQuery list;
        QString error;
        QVERIFY(Tables::OpenSchemeRosterList(db.Db(), QString(), &list, &error));
        const QList<QStringList> rows = ListRows(list);
        QCOMPARE(rows.size(), 1);
        // 姓名, 性别, 年龄, 参合证号, 家庭住址, 添加时间, 身份证号, 拼音简码, ID
        QCOMPARE(rows[0], (QStringList{"白雪", "女", "40", "ZX-01", "", "2014-03-07 09:05:02", "", "BX", "1"}));
    }

    // One member goes through its whole life; the steps build on each other, as the later ones use
    // the id and the records left by the earlier ones.
    void addFindUpdateDelete()
    {
        DatabaseFixture db;
        SchemeMemberRecord m;
        m.姓名 = QStringLiteral("白雪");
        m.拼音简码 = QStringLiteral("BX");
        m.参合证号 = QStringLiteral("ZX-01");
        m.性别 = QStringLiteral("女");
        // The age is text: 三十 must come back as it was entered and not be turned into a number.
        m.年龄 = QStringLiteral("三十");
        m.家庭住址 = QStringLiteral("东街");
        m.身份证号 = QStringLiteral("110");
        m.添加时间 = QStringLiteral("2014-03-07 09:05:02");
        QString error;
        QVERIFY2(Tables::AddSchemeMember(db.Db(), m, &error), qPrintable(error));
        // AddSchemeMember does not hand the new ID back; with a single row in the table the
        // highest ID is the one just added.
        const QString id = db.Value(QStringLiteral("select max(ID) from 参合"));

        SchemeMemberRecord found;
        bool exists = false;
        QVERIFY(Tables::FindSchemeMember(db.Db(), id, &found, &exists, nullptr));
        QVERIFY(exists);
        QCOMPARE(found.年龄, QStringLiteral("三十"));
        QCOMPARE(found.身份证号, QStringLiteral("110"));

        // A modification never rewrites the entry time.
        m.性别 = QStringLiteral("未知");
        // A different time is put into the record on purpose; the stored one must survive the
        // update below.
        m.添加时间 = QStringLiteral("2099-01-01 00:00:00");
        QVERIFY(Tables::UpdateSchemeMember(db.Db(), id, m, nullptr));
        QCOMPARE(db.Value(QStringLiteral("select 性别 from 参合")), QStringLiteral("未知"));
        QCOMPARE(db.Value(QStringLiteral("select 添加时间 from 参合")), QStringLiteral("2014-03-07 09:05:02"));

        QVERIFY(Tables::DeleteSchemeMember(db.Db(), id, nullptr));
        QCOMPARE(db.Count(QStringLiteral("参合")), 0);
        // Deleting again deletes nothing and succeeds; finding and modifying find nobody.
        QVERIFY(Tables::DeleteSchemeMember(db.Db(), id, nullptr));
        // Finding nobody is a success with exists set to false. found still holds 白雪 from the
        // first call, so the empty name below shows that the record is cleared.
        QVERIFY(Tables::FindSchemeMember(db.Db(), id, &found, &exists, nullptr));
        QVERIFY(!exists);
        QVERIFY(found.姓名.isEmpty());
        // Unlike deleting, modifying a missing member is a failure with a reason: the caller's
        // changes would otherwise be lost unnoticed.
        QVERIFY(!Tables::UpdateSchemeMember(db.Db(), id, m, &error));
        QVERIFY2(error.contains(QStringLiteral("没有找到")), qPrintable(error));
        QCOMPARE(db.Count(QStringLiteral("参合")), 0);
    }

    // The id "1 or 1=1", pasted into a where clause, would match every row. Finding treats it as
    // nobody found, while deleting and updating report a failure.
    void idThatIsNotANumberTouchesNothing()
    {
        DatabaseFixture db;
        AddMember(db, QStringLiteral("白雪"), QStringLiteral("ZX-01"));
        SchemeMemberRecord found;
        // Starts as true so that the check below passes only if the call itself sets it to false.
        bool exists = true;
        QVERIFY(Tables::FindSchemeMember(db.Db(), QStringLiteral("1 or 1=1"), &found, &exists, nullptr));
        QVERIFY(!exists);
        QString error;
        QVERIFY(!Tables::DeleteSchemeMember(db.Db(), QStringLiteral("1 or 1=1"), &error));
        QVERIFY(!error.isEmpty());
        // found has no name at this point, so an update that got through would blank 白雪; the last
        // comparison would show it.
        QVERIFY(!Tables::UpdateSchemeMember(db.Db(), QStringLiteral("1 or 1=1"), found, nullptr));
        QCOMPARE(db.Count(QStringLiteral("参合")), 1);
        QCOMPARE(db.Value(QStringLiteral("select 姓名 from 参合")), QStringLiteral("白雪"));
    }

    // The number is one more than the highest ID present: 1 for an empty table, 4 after members 1
    // to 3. It suits display only, because the ID a new member really gets can differ.
    void nextNumberIsAForecast()
    {
        DatabaseFixture db;
        qint64 number = 0;
        QVERIFY(Tables::NextSchemeMemberNumber(db.Db(), &number, nullptr));
        QCOMPARE(number, 1);
        for (const char *name : {"甲", "乙", "丙"})
            AddMember(db, QString::fromUtf8(name), QStringLiteral("X"));
        QVERIFY(Tables::NextSchemeMemberNumber(db.Db(), &number, nullptr));
        QCOMPARE(number, 4);
        // With the highest member gone the forecast drops; the database still gives 4.
        db.Exec(QStringLiteral("delete from 参合 where ID = 3"));
        QVERIFY(Tables::NextSchemeMemberNumber(db.Db(), &number, nullptr));
        QCOMPARE(number, 3);
        AddMember(db, QStringLiteral("丁"), QStringLiteral("X"));
        // SQLite does not hand 3 out again: with an AUTOINCREMENT key the next ID follows the
        // highest one ever used, not the highest one left.
        QCOMPARE(db.Value(QStringLiteral("select ID from 参合 where 姓名 = '丁'")), QStringLiteral("4"));
    }

    // The triggers make the engine refuse writes, and the text given to raise() must reach the
    // caller's error. The three texts differ because error is not cleared between the calls: a
    // reason left from the call before would not match.
    void failuresCarryTheirReason()
    {
        DatabaseFixture db;
        AddMember(db, QStringLiteral("白雪"), QStringLiteral("ZX-01"));
        db.Exec(
            QStringLiteral("create trigger noadd before insert on 参合 begin select raise(abort, '磁盘已满'); end"));
        db.Exec(QStringLiteral("create trigger nochange before update on 参合 begin select raise(abort, '只读'); end"));
        db.Exec(QStringLiteral("create trigger nodelete before delete on 参合 begin select raise(abort, '锁定'); end"));
        SchemeMemberRecord m;
        m.姓名 = QStringLiteral("新人");
        QString error;
        QVERIFY(!Tables::AddSchemeMember(db.Db(), m, &error));
        QVERIFY2(error.contains(QStringLiteral("磁盘已满")), qPrintable(error));
        QVERIFY(!Tables::UpdateSchemeMember(db.Db(), QStringLiteral("1"), m, &error));
        QVERIFY2(error.contains(QStringLiteral("只读")), qPrintable(error));
        QVERIFY(!Tables::DeleteSchemeMember(db.Db(), QStringLiteral("1"), &error));
        QVERIFY2(error.contains(QStringLiteral("锁定")), qPrintable(error));
        QCOMPARE(db.Value(QStringLiteral("select 姓名 from 参合")), QStringLiteral("白雪"));

        // A read that fails is a failure, never an empty roster.
        db.Exec(QStringLiteral("drop trigger noadd"));
        db.Exec(QStringLiteral("drop trigger nochange"));
        db.Exec(QStringLiteral("drop trigger nodelete"));
        db.Exec(QStringLiteral("drop table 参合"));
        ListQuery list;
        QVERIFY(!Tables::OpenSchemeRosterList(db.Db(), QString(), &list, &error));
        QVERIFY(!error.isEmpty());
        qint64 number = 0;
        QVERIFY(!Tables::NextSchemeMemberNumber(db.Db(), &number, &error));
    }
};

QST_TEST_MAIN(TestScheme)
#include "test_table_scheme.moc"
