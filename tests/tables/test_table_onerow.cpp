// The one-row tables as start-up's skin step, the main window and the settings windows use them.

#include "support/dbfixture.h"
#include "support/testmain.h"
#include "tables/onerow.h"

class TestOneRow : public QObject
{
    Q_OBJECT

private slots:
    // One string is reused throughout. Before the last read it still holds the phone number, so
    // the empty result proves that a table without its row clears the string and counts as a
    // success.
    void oneRowTables()
    {
        DatabaseFixture fx;
        QString text;
        QVERIFY(Tables::ReadInstitutionName(fx.Db(), &text, nullptr));
        QCOMPARE(text, QStringLiteral("青穗堂社区门诊"));
        QVERIFY(Tables::ReadContactPhone(fx.Db(), &text, nullptr));
        QCOMPARE(text, QStringLiteral("0000-0000000"));
        fx.Exec("delete from 联系电话");
        QVERIFY(Tables::ReadContactPhone(fx.Db(), &text, nullptr));
        QCOMPARE(text, QString());
    }

    void aFailingReadIsAFailure()
    {
        DatabaseFixture fx;
        fx.Exec("drop table 机构名称");
        QString error, text;
        QVERIFY(!Tables::ReadInstitutionName(fx.Db(), &text, &error));
    }

    void readsAndSavesTheSkinNumber_data()
    {
        // The number is saved as text and read back as qint64, hence two columns of different
        // types.
        QTest::addColumn<QString>("saved");
        QTest::addColumn<qint64>("read");
        QTest::newRow("none") << "-1" << qint64(-1);
        QTest::newRow("first") << "1" << qint64(1);
        QTest::newRow("last") << "33" << qint64(33);
    }
    void readsAndSavesTheSkinNumber()
    {
        QFETCH(QString, saved);
        QFETCH(qint64, read);
        DatabaseFixture db;
        // 99 is not the delivered value, so the -1 below must come from the table.
        qint64 number = 99;
        QVERIFY(Tables::ReadSavedSkinNumber(db.Db(), &number, nullptr));
        QCOMPARE(number, qint64(-1)); // as delivered
        QString error;
        QVERIFY2(Tables::SaveSkinNumber(db.Db(), saved, &error), qPrintable(error));
        QVERIFY(Tables::ReadSavedSkinNumber(db.Db(), &number, nullptr));
        QCOMPARE(number, read);
        // Saved from a string, the number must still be stored as an integer.
        QCOMPARE(db.Value("select typeof(皮肤) from 皮肤"), QStringLiteral("integer"));
    }

    // Without its row the table reads as 0, which differs from the delivered -1, and 7 shows that
    // the value is overwritten. Saving only updates the row that is there: with none it fails and
    // adds none.
    void aSkinTableWithoutItsRowReadsZero()
    {
        DatabaseFixture db;
        db.Exec("delete from 皮肤");
        qint64 number = 7;
        QVERIFY(Tables::ReadSavedSkinNumber(db.Db(), &number, nullptr));
        QCOMPARE(number, qint64(0));
        QString error;
        QVERIFY(!Tables::SaveSkinNumber(db.Db(), "3", &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(db.Count("皮肤"), 0);
    }

    void savesNameAndPhoneIntoTheirOneRow()
    {
        DatabaseFixture db;
        QString error;
        QVERIFY2(Tables::SaveInstitutionName(db.Db(), "红星村卫生室", &error), qPrintable(error));
        QVERIFY2(Tables::SaveContactPhone(db.Db(), "abc-123", &error), qPrintable(error));
        // Table and field share one name in both tables. The counts of 1 below show that saving
        // rewrites the row instead of adding another.
        QCOMPARE(db.Value("select 机构名称 from 机构名称"), QStringLiteral("红星村卫生室"));
        QCOMPARE(db.Value("select 联系电话 from 联系电话"), QStringLiteral("abc-123"));
        QCOMPARE(db.Count("机构名称"), 1);
        QCOMPARE(db.Count("联系电话"), 1);
    }

    // Two different ways to fail. A missing row is no error to the engine, so that reason must be
    // made elsewhere; the trigger's refusal must come through with its own text.
    void aLostRowOrARefusedWriteIsAFailure()
    {
        DatabaseFixture db;
        db.Exec("delete from 机构名称");
        db.Exec("CREATE TRIGGER no_phone BEFORE UPDATE ON 联系电话 BEGIN SELECT RAISE(ABORT,'phone refused'); END;");
        QString error;
        QVERIFY(!Tables::SaveInstitutionName(db.Db(), "x", &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(db.Count("机构名称"), 0); // no row is created
        QVERIFY(!Tables::SaveContactPhone(db.Db(), "1", &error));
        QVERIFY2(error.contains("phone refused"), qPrintable(error));
    }
};

QST_TEST_MAIN(TestOneRow)
#include "test_table_onerow.moc"
