// The drug dictionary's table functions, and the pinyin order of its list.

#include "support/dbfixture.h"
#include "support/records.h"
#include "support/testmain.h"
#include "tables/drugs.h"

namespace {

// Adds drugs that have nothing but a 商品名, in the order given; the list test later compares the
// picker's result with that same order. The name is pasted between quotes, so it must not contain
// a quote itself.
void AddNamed(DatabaseFixture &fx, const QStringList &names)
{
    for (const QString &name : names)
        fx.Exec(QStringLiteral("insert into 药品字典 (商品名) values ('%1')").arg(name));
}

} // namespace

class TestDrugs : public QObject
{
    Q_OBJECT

private slots:
    void listSortsByPinyin_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("different initials")
            << QStringList{"维_C片", "阿莫西林胶囊"} << QStringList{"阿莫西林胶囊", "维_C片"};
        // 布 bù comes before 板 bǎn by character code, after it by pinyin; 拉 lā before 他 tā likewise.
        QTest::newRow("same initial") << QStringList{"布洛芬", "板蓝根"} << QStringList{"板蓝根", "布洛芬"};
        // Both names begin with 头孢, so the third character decides: 拉 lā goes before 他 tā.
        QTest::newRow("same first characters")
            << QStringList{"头孢他啶", "头孢拉定"} << QStringList{"头孢拉定", "头孢他啶"};
        QTest::newRow("many") << QStringList{"正骨水", "维_C片", "阿莫西林胶囊", "板蓝根", "甘草片"}
                              << QStringList{"阿莫西林胶囊", "板蓝根", "甘草片", "维_C片", "正骨水"};
    }

    // Reads the same rows through both functions: the dictionary list must come back sorted, the
    // picker's search in stored order.
    void listSortsByPinyin()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, listed);
        DatabaseFixture fx;
        AddNamed(fx, stored);
        ListQuery list;
        QString error;
        QVERIFY2(Tables::OpenDrugDictionaryList(fx.Db(), "", &list, &error), qPrintable(error));
        QCOMPARE(ListField(list, 药品字典::商品名, 1), listed);
        QList<DrugRecord> drugs;
        // The picker keeps table order.
        QVERIFY(Tables::SearchDictionaryDrugs(fx.Db(), "", &drugs, nullptr));
        QCOMPARE(Fields(drugs, &DrugRecord::商品名), stored);
    }

    void searchByWordsAndInitials()
    {
        DatabaseFixture fx;
        // Neither of the first two trade names contains 头孢; it stands in their 通用名. The doubled
        // quote is SQL's way to write one quote, and that row leaves its other fields NULL to show
        // that they do not keep it from being found.
        fx.Exec("insert into 药品字典 (商品名, 通用名, 商品名简码, 通用名简码) values "
                "('先锋霉素', '头孢唑林', 'XFMS', 'TBZL'), ('菌必治', '头孢曲松', 'JBZ', 'TBQS'), ('O''Neil', NULL, "
                "NULL, NULL)");
        ListQuery list;
        QString error;
        QVERIFY(Tables::OpenDrugDictionaryList(fx.Db(), "头孢", &list, &error));
        // 菌 jūn sorts before 先 xiān, so the hits come in the reverse of the order they were stored
        // in.
        QCOMPARE(ListField(list, 药品字典::商品名), (QStringList{"菌必治", "先锋霉素"}));
        // The stored initials are JBZ, so a lower-case search must match them too.
        QVERIFY(Tables::OpenDrugDictionaryList(fx.Db(), "jbz", &list, &error));
        QCOMPARE(ListField(list, 药品字典::商品名), QStringList{"菌必治"});
        QList<DrugRecord> drugs;
        QVERIFY(Tables::SearchDictionaryDrugs(fx.Db(), "O'N", &drugs, nullptr));
        QCOMPARE(Fields(drugs, &DrugRecord::商品名), QStringList{"O'Neil"});
        // As SQL this text would be true for every row; as a search text it is found in no drug.
        QVERIFY(Tables::OpenDrugDictionaryList(fx.Db(), "x' or '1'='1", &list, &error));
        QVERIFY(ListField(list, 药品字典::商品名).isEmpty());
    }

    void addFindUpdateDelete()
    {
        DatabaseFixture fx;
        DrugRecord d;
        d.商品名 = "菌必治";
        d.通用名 = "头孢曲松";
        d.商品名简码 = "JBZ";
        d.通用名简码 = "TBQS";
        d.规格 = "1g";
        d.单位 = "支";
        d.剂型 = "粉针";
        d.生产厂家 = "罗氏";
        d.批准文号 = "H20";
        QString error;
        QVERIFY2(Tables::AddDictionaryDrug(fx.Db(), d, &error), qPrintable(error));
        // The record was added without a 药品ID, so the number the database gave it is read back
        // from the table's single row.
        const QString id = fx.Value("select 药品ID from 药品字典");

        DrugRecord found;
        bool exists = false;
        QVERIFY(Tables::FindDictionaryDrug(fx.Db(), id, &found, &exists, nullptr));
        QVERIFY(exists);
        QCOMPARE(found.药品ID, id);
        QCOMPARE(found.批准文号, QStringLiteral("H20"));
        QCOMPARE(found.通用名简码, QStringLiteral("TBQS"));

        // The row is picked by the id argument, not by the record, whose own 药品ID is still empty.
        d.商品名 = "罗氏芬";
        QVERIFY(Tables::UpdateDictionaryDrug(fx.Db(), id, d, &error));
        QVERIFY(Tables::FindDictionaryDrug(fx.Db(), id, &found, &exists, nullptr));
        QCOMPARE(found.商品名, QStringLiteral("罗氏芬"));
        QCOMPARE(fx.Count("药品字典"), 1);

        // A drug that is not there is not written.
        QVERIFY(!Tables::UpdateDictionaryDrug(fx.Db(), "999", d, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(fx.Count("药品字典"), 1);

        QVERIFY(Tables::DeleteDictionaryDrug(fx.Db(), id, nullptr));
        QCOMPARE(fx.Count("药品字典"), 0);
    }

    // An ID that is no number is an error here, for the lookup as well as for the writes. The flag
    // starts as true, so the failed lookup must have set it to false itself.
    void idThatIsNoNumberTouchesNothing()
    {
        DatabaseFixture fx;
        // Two rows, so that a condition true for every row would show in the final count.
        AddNamed(fx, {"甲", "乙"});
        DrugRecord found;
        bool exists = true;
        QString error;
        QVERIFY(!Tables::FindDictionaryDrug(fx.Db(), "1 or 1=1", &found, &exists, &error));
        QVERIFY(!exists);
        QVERIFY(!Tables::DeleteDictionaryDrug(fx.Db(), "1 or 1=1", &error));
        QVERIFY(!Tables::UpdateDictionaryDrug(fx.Db(), "", found, &error));
        QCOMPARE(fx.Count("药品字典"), 2);
    }
};

QST_TEST_MAIN(TestDrugs)
#include "test_table_drugs.moc"
