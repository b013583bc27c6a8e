#include "db/database.h"
#include "db/reason.h"
#include "db/recordset.h"
#include "db/schemaindexes.h"
#include "session/session.h"
#include "support/dbfixture.h"

#include <QTest>

#include <sqlcipher/sqlite3.h>

#include <algorithm>

namespace {

QStringList Sorted(QStringList list)
{
    list.sort();
    return list;
}

// The names of the indexes the file holds (those the engine makes for itself left out).
QStringList FileIndexes(Database &db)
{
    QStringList names;
    RecordSet rs(db);
    if (!rs.Open("select name from sqlite_master where type = 'index' and sql is not null"))
        return {QStringLiteral("(cannot read: %1)").arg(rs.LastError())};
    for (; rs.HasRecord(); rs.MoveNext())
        names << rs.ReadText("name");
    return Sorted(names);
}

QStringList SchemaIndexNames(const QString &leftOut = QString())
{
    QStringList names;
    for (const SchemaIndex &index : SchemaIndexes())
        if (index.name != leftOut)
            names << index.name;
    return Sorted(names);
}

// Drops every index of the file, as a tool or an earlier build leaves it.
QByteArray DropIndexes()
{
    QByteArray sql;
    for (const SchemaIndex &index : SchemaIndexes())
        sql += "drop index " + index.name.toUtf8() + ";";
    return sql;
}

} // namespace

class TestSchemaIndexes : public QObject
{
    Q_OBJECT

private slots:
    void theSchemaIsReadByTheEngine()
    {
        const QList<SchemaTable> &tables = SchemaTables();
        QCOMPARE(tables.size(), 13);
        QCOMPARE(tables.first().name, QStringLiteral("admin"));
        QCOMPARE(FindSchemaTable("病历资料库")->fields.size(), 164);
        QCOMPARE(FindSchemaTable("病历资料库")->fields.value(17), QStringLiteral("处方1_1"));
        QVERIFY(!FindSchemaTable("sqlite_sequence"));
        const auto visitNumber = std::find_if(SchemaIndexes().begin(), SchemaIndexes().end(),
                                              [](const SchemaIndex &i) { return i.name == "病历资料库_门诊号"; });
        QVERIFY(visitNumber != SchemaIndexes().end());
        QVERIFY(visitNumber->unique);
        QCOMPARE(visitNumber->table, QStringLiteral("病历资料库"));
        QCOMPARE(visitNumber->columns, QStringList{"门诊号"});
        // The delivered file is made of the same statements: it holds exactly these indexes.
        DatabaseFixture fx;
        QCOMPARE(FileIndexes(fx.Db()), SchemaIndexNames());
    }

    void everyIndexIsMadeAtConnect_data()
    {
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<QByteArray>("journal");
        QTest::newRow("this program's file") << DatabasePageSize << QByteArray("DELETE");
        QTest::newRow("an earlier build's file, with a log") << LegacyDatabasePageSize << QByteArray("WAL");
    }
    void everyIndexIsMadeAtConnect()
    {
        QFETCH(int, pageSize);
        QFETCH(QByteArray, journal);
        DatabaseFixture fx({pageSize, journal});
        QVERIFY(fx.IsValid());
        QString error;
        QVERIFY2(RunOnDatabaseFile(fx.Path(), DatabasePassword(), pageSize, DropIndexes(), &error), qPrintable(error));
        Database::CloseIdleConnections();

        Database db;
        QVERIFY2(db.Connect(fx.Path(), DatabasePassword()), qPrintable(db.LastError()));
        QCOMPARE(FileIndexes(db), SchemaIndexNames());
        // The unique one among them: a second visit under a number taken is refused, as the reception expects.
        QVERIFY(db.Execute("insert into 病历资料库 (门诊号, 姓名) values (1, '甲')"));
        QVERIFY(!db.Execute("insert into 病历资料库 (门诊号, 姓名) values (1, '乙')"));
        QCOMPARE(db.LastErrorCode(), int(SQLITE_CONSTRAINT_UNIQUE));
    }

    void visitNumbersHeldTwiceKeepEveryRowAndTheOtherIndexes()
    {
        DatabaseFixture fx;
        QString error;
        QVERIFY2(RunOnDatabaseFile(fx.Path(), DatabasePassword(), DatabasePageSize,
                                   DropIndexes() +
                                       "insert into 病历资料库 (门诊号, 姓名) values (1, '甲'), (2, '乙'), "
                                       "(2, '丙'), (3, '丁'), (3, '戊'), (3, '己'), (null, '庚'), (null, '辛');",
                                   &error),
                 qPrintable(error));
        Database::CloseIdleConnections();

        Database db;
        QVERIFY2(db.Connect(fx.Path(), DatabasePassword()), qPrintable(db.LastError()));
        QCOMPARE(FileIndexes(db), SchemaIndexNames("病历资料库_门诊号"));
        QCOMPARE(fx.Count("病历资料库"), 8);

        // What keeps it from being made, for the user: the first number held twice, and how many more are.
        std::optional<DuplicateKey> duplicate;
        QVERIFY2(FindDuplicateKey(db.Handle(), UniqueIndexes::Lacking, &duplicate, &error), qPrintable(error));
        QVERIFY(duplicate);
        QCOMPARE(duplicate->value, QStringList{"2"});
        QCOMPARE(duplicate->rows, qint64(2));
        QCOMPARE(duplicate->moreValues, qint64(1));
        QCOMPARE(
            DuplicateKeyReason(*duplicate),
            QStringLiteral("数据表“病历资料库”中有 2 条记录的门诊号都是 2（另有 1 个门诊号也重复），门诊号不能重复"));

        // Not tried again at every connect (it reads every row), but once the numbers are mended and the file's
        // schema has changed (as a copy through the engine changes it), the next connect makes it.
        QVERIFY(db.Execute("delete from 病历资料库 where 姓名 in ('丙', '戊', '己')"));
        QVERIFY2(FindDuplicateKey(db.Handle(), UniqueIndexes::All, &duplicate, &error), qPrintable(error));
        QVERIFY(!duplicate);
        QVERIFY(db.Execute("create table 换过 (x)"));
        Database again;
        QVERIFY2(again.Connect(fx.Path(), DatabasePassword()), qPrintable(again.LastError()));
        QCOMPARE(FileIndexes(again), SchemaIndexNames());
    }

    void aContentsMarkIsReadOnAnyConnection()
    {
        DatabaseFixture fx;
        QString error;
        qint64 mark = -1;
        QVERIFY2(ReadContentsMark(fx.Db().Handle(), &mark, &error), qPrintable(error));
        QCOMPARE(mark, qint64(0)); // the delivered file was never restored
        QVERIFY(fx.Db().Execute("PRAGMA user_version = -123456"));
        Database other;
        QVERIFY(other.Connect(fx.Path(), DatabasePassword(), Database::Access::ReadOnly));
        QVERIFY(ReadContentsMark(other.Handle(), &mark, &error));
        QCOMPARE(mark, qint64(-123456));
    }
};

QTEST_GUILESS_MAIN(TestSchemaIndexes)
#include "test_schemaindexes.moc"
