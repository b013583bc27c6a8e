// Reading and rewriting the usage and dose-unit lists, without a window.

#include "db/database.h"
#include "session/session.h"
#include "support/dbfixture.h"
#include "support/testmain.h"
#include "tables/picklists.h"

namespace {

// The list as another connection reads it.
QStringList Rows(DatabaseFixture &db, const QString &table)
{
    // Work on a connection of its own: a change still uncommitted on the fixture's connection does
    // not show here, so a match proves the rows were committed.
    Database other;
    other.Connect(db.Path(), DatabasePassword());
    QStringList items;
    QString error;
    // Only 用法::Table selects the usages; another table name falls through to the dose units.
    bool ok =
        table == 用法::Table ? Tables::ListUsages(other, &items, &error) : Tables::ListDoseUnits(other, &items, &error);
    // qFail records the failure but does not leave the function, so the caller still gets whatever
    // items holds.
    if (!ok)
        QTest::qFail(qPrintable(error), __FILE__, __LINE__);
    return items;
}

} // namespace

// The methods build their own DatabaseFixture, so a dropped table or a trigger in one does not
// reach the next. The _data methods feed the method of the same name, which runs once per row on a
// new fixture.
class TestPickLists : public QObject
{
    Q_OBJECT

private slots:
    void pickListsInTableOrder()
    {
        DatabaseFixture fx;
        QStringList items;
        QVERIFY(Tables::ListUsages(fx.Db(), &items, nullptr));
        // value() gives an empty string past the end, so a list that is too short fails the
        // comparison instead of stopping the program.
        QCOMPARE(items.value(0), QStringLiteral("口服"));
        QCOMPARE(items.value(1), QStringLiteral("肌肉注射"));
        QCOMPARE(items.size(), fx.Count("用法"));
        // items still holds the usages; "g" in first place shows that the call replaces the list
        // and does not append to it.
        QVERIFY(Tables::ListDoseUnits(fx.Db(), &items, nullptr));
        QCOMPARE(items.value(0), QStringLiteral("g"));
        QCOMPARE(items.value(1), QStringLiteral("片"));
    }

    void aFailingReadIsAFailure()
    {
        DatabaseFixture fx;
        fx.Exec("drop table 用法");
        QStringList items;
        QString error;
        QVERIFY(!Tables::ListUsages(fx.Db(), &items, &error));
        QVERIFY(!error.isEmpty());
    }

    void deliveredListsInTableOrder()
    {
        DatabaseFixture db;
        QStringList usages, units;
        QVERIFY(Tables::ListUsages(db.Db(), &usages, nullptr));
        QVERIFY(Tables::ListDoseUnits(db.Db(), &units, nullptr));
        QCOMPARE(usages.size(), db.Count(用法::Table));
        QCOMPARE(usages.value(0), QStringLiteral("口服"));
        QCOMPARE(usages.value(2), QStringLiteral("静脉滴注"));
        QCOMPARE(units.value(1), QStringLiteral("片"));
    }

    void rewriteKeepsListOrder_data()
    {
        QTest::addColumn<bool>("usage");
        QTest::addColumn<QStringList>("items");
        // The second 口服, the blank entry and the text with a quote must all come back: the list is
        // neither deduplicated nor trimmed, and SQL in an entry is only text.
        QTest::newRow("usages, moved and repeated")
            << true << QStringList{"外用", "口服", "", "口服", "'; drop table 用法"};
        QTest::newRow("usages, empty") << true << QStringList{};
        QTest::newRow("units, blanks") << false << QStringList{"", " ", "片"};
        QTest::newRow("units, empty") << false << QStringList{};
    }
    void rewriteKeepsListOrder()
    {
        QFETCH(bool, usage);
        QFETCH(QStringList, items);
        DatabaseFixture db;
        QString error;
        QVERIFY2(usage ? Tables::RewriteUsages(db.Db(), items, &error)
                       : Tables::RewriteDoseUnits(db.Db(), items, &error),
                 qPrintable(error));
        // Read back on another connection: the rows are stored, in list order.
        const QString table = usage ? 用法::Table : 剂量单位::Table;
        QCOMPARE(Rows(db, table), items);
        // Rewritten twice, still in order (new rows never land between old ones).
        QVERIFY(usage ? Tables::RewriteUsages(db.Db(), items, nullptr)
                      : Tables::RewriteDoseUnits(db.Db(), items, nullptr));
        // Five items must read back as five rows; a rewrite that only added would give ten.
        QCOMPARE(Rows(db, table), items);
    }

    void failingRewriteLeavesTheOldRows_data()
    {
        QTest::addColumn<QString>("trigger");
        // 甲 and 乙 stand before 坏 in the list, so the refusal comes after entries the engine had no
        // reason to refuse.
        QTest::newRow("insert refused half-way")
            << QStringLiteral("create trigger t before insert on 用法 when new.用法 = '坏' begin "
                              "select raise(abort, '磁盘已满'); end");
        // This trigger fires only if the fixture's table holds 外用; without that row the rewrite
        // would go through and the test would fail.
        QTest::newRow("delete refused") << QStringLiteral(
            "create trigger t before delete on 用法 when old.用法 = '外用' begin "
            "select raise(abort, '磁盘已满'); end");
    }
    void failingRewriteLeavesTheOldRows()
    {
        QFETCH(QString, trigger);
        DatabaseFixture db;
        QStringList before;
        QVERIFY(Tables::ListUsages(db.Db(), &before, nullptr));
        db.Exec(trigger);
        QString error;
        QVERIFY(!Tables::RewriteUsages(db.Db(), {"甲", "乙", "坏", "丙"}, &error));
        QVERIFY2(error.contains(QStringLiteral("磁盘已满")), qPrintable(error));
        QCOMPARE(Rows(db, 用法::Table), before);
        // The connection is usable again afterwards.
        db.Exec(QStringLiteral("drop trigger t"));
        // If the failed rewrite had left a transaction open, the other connection in Rows would
        // not see 甲.
        QVERIFY(Tables::RewriteUsages(db.Db(), {"甲"}, nullptr));
        QCOMPARE(Rows(db, 用法::Table), QStringList{"甲"});
    }
};

QST_TEST_MAIN(TestPickLists)
#include "test_table_picklists.moc"
