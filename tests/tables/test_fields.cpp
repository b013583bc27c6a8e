// Every field name of the table layer is a field of its table in the delivered database file.

#include "support/dbfixture.h"
#include "support/testmain.h"
#include "tables/accounts.h"
#include "tables/drugs.h"
#include "tables/onerow.h"
#include "tables/patients.h"
#include "tables/picklists.h"
#include "tables/scheme.h"
#include "tables/stock.h"
#include "tables/stockin.h"
#include "tables/suppliers.h"
#include "tables/visits.h"

// Looks field constants up in the columns of the delivered tables, one data row per table. A
// constant that no longer matches its column fails here by name, before a statement built from it
// does.
class TestFields : public QObject
{
    Q_OBJECT

private slots:
    void fieldsAreInTheirTables_data()
    {
        // The column names and types given here must match the QFETCH calls in the test, which Qt
        // runs once for each row.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("库存表") << 库存表::Table
                                << QStringList{库存表::药品ID, 库存表::最新库存, 库存表::累计出库, 库存表::修改时间};
        // 处方(1, 1) and 处方(14, 10) are the two far corners of the 14 lines by 10 cells that a visit
        // holds.
        QTest::newRow("病历资料库") << 病历资料库::Table
                                    << QStringList{病历资料库::门诊号, 病历资料库::处方(1, 1), 病历资料库::处方(14, 10),
                                                   病历资料库::还款时间};
        QTest::newRow("admin") << AdminTable::Table << QStringList{AdminTable::编号, AdminTable::密码};
        // A constant with a trailing underscore belongs to a table whose field has the same name
        // as the table itself.
        QTest::newRow("皮肤") << 皮肤::Table << QStringList{皮肤::序号, 皮肤::皮肤_};
        QTest::newRow("机构名称") << 机构名称::Table << QStringList{机构名称::机构名称_};
        QTest::newRow("联系电话") << 联系电话::Table << QStringList{联系电话::联系电话_};
        QTest::newRow("用法") << 用法::Table << QStringList{用法::用法_};
        QTest::newRow("剂量单位") << 剂量单位::Table << QStringList{剂量单位::单位};
        QTest::newRow("参合") << 参合::Table << QStringList{参合::参合证号, 参合::添加时间};
        QTest::newRow("供货商") << 供货商::Table << QStringList{供货商::供货商全称};
        QTest::newRow("药品字典") << 药品字典::Table << QStringList{药品字典::批准文号};
        QTest::newRow("药品入库") << 药品入库::Table << QStringList{药品入库::现有库存};
        QTest::newRow("患者资料库") << 患者资料库::Table << QStringList{患者资料库::拼音简码};
    }
    void fieldsAreInTheirTables()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, fields);
        DatabaseFixture fixture;
        QVERIFY(fixture.IsValid());
        const TableColumns *columns = fixture.Db().Columns(table);
        // QVERIFY leaves the function when it fails, so an unknown table never reaches the
        // dereference below.
        QVERIFY(columns);
        for (const QString &field : fields)
            QVERIFY2(columns->indexOf(field) >= 0, qPrintable(field));
    }
};

QST_TEST_MAIN(TestFields)
#include "test_fields.moc"
