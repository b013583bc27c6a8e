// The suppliers' table functions.

#include "support/dbfixture.h"
#include "support/testmain.h"
#include "tables/suppliers.h"

// Checks adding, listing and deleting suppliers, with a separate DatabaseFixture in each test so
// that no slot depends on another's rows. Writes are confirmed by reading the table back, and
// refusals by a false result, with the error text or the remaining rows as further proof.
class TestSuppliers : public QObject
{
    Q_OBJECT

private slots:
    void addListDelete()
    {
        DatabaseFixture fx;
        QList<SupplierRecord> suppliers;
        QVERIFY(Tables::ListSuppliers(fx.Db(), &suppliers, nullptr));
        // Expectations are offsets from this count, so the test does not depend on how many
        // suppliers the fixture brings along.
        const int delivered = int(suppliers.size());
        QString error;
        QVERIFY2(Tables::AddSupplier(fx.Db(), "国药控股", &error), qPrintable(error));
        QVERIFY(Tables::AddSupplier(fx.Db(), "O'Brien's", &error));
        QVERIFY(Tables::ListSuppliers(fx.Db(), &suppliers, nullptr));
        QCOMPARE(suppliers.size(), delivered + 2);
        QCOMPARE(suppliers[delivered].供货商全称, QStringLiteral("国药控股"));
        QCOMPARE(suppliers[delivered + 1].供货商全称, QStringLiteral("O'Brien's"));

        QVERIFY(Tables::DeleteSupplier(fx.Db(), suppliers[delivered].ID, nullptr));
        QVERIFY(Tables::ListSuppliers(fx.Db(), &suppliers, nullptr));
        QCOMPARE(suppliers.size(), delivered + 1);
        QCOMPARE(suppliers.last().供货商全称, QStringLiteral("O'Brien's"));
    }

    void deleteWithAnIdThatIsNoNumberDeletesNothing()
    {
        DatabaseFixture fx;
        QVERIFY(Tables::AddSupplier(fx.Db(), "九州通", nullptr));
        QString error;
        // Spliced into a delete condition, this text would match every row. The count at the end
        // shows that the supplier survived both calls.
        QVERIFY(!Tables::DeleteSupplier(fx.Db(), "0 or 1=1", &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!Tables::DeleteSupplier(fx.Db(), "", &error));
        QCOMPARE(fx.Value("select count(*) from 供货商 where 供货商全称 = '九州通'"), QStringLiteral("1"));
    }

    void addThatCannotWriteFails()
    {
        DatabaseFixture fx;
        // The trigger makes SQLite itself refuse the insert, so its message has to travel through
        // AddSupplier into error.
        fx.Exec("CREATE TRIGGER stop BEFORE INSERT ON 供货商 BEGIN SELECT RAISE(ABORT,'no room'); END;");
        QString error;
        QVERIFY(!Tables::AddSupplier(fx.Db(), "九州通", &error));
        QVERIFY(error.contains("no room"));
    }

    void supplierNamesInTableOrder()
    {
        DatabaseFixture db;
        db.Exec(QStringLiteral("insert into 供货商 (供货商全称) values ('九州通')"));
        db.Exec(QStringLiteral("insert into 供货商 (供货商全称) values ('国药控股')"));
        QStringList names;
        QString error;
        QVERIFY(Tables::ListSupplierNames(db.Db(), &names, &error));
        QCOMPARE(names, (QStringList{QStringLiteral("九州通"), QStringLiteral("国药控股")}));
    }
};

QST_TEST_MAIN(TestSuppliers)
#include "test_table_suppliers.moc"
