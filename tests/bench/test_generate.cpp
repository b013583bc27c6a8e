#include "generate.h"

#include "session/session.h"
#include "db/database.h"
#include "db/recordset.h"
#include "tables/visits.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QTest>

namespace {

ClinicDataSize Small()
{
    ClinicDataSize size;
    size.patients = 120;
    size.visits = 600;
    size.drugs = 80;
    size.stockInLines = 150;
    size.suppliers = 4;
    size.schemeMembers = 30;
    return size;
}

// A digest of every row of the tables the generator fills, in key order.
QByteArray ContentDigest(const QString &path)
{
    Database db;
    if (!db.Connect(path, DatabasePassword()))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    RecordSet rs(db);
    for (const char *sql : {"select * from 患者资料库 order by ID", "select * from 病历资料库 order by 门诊号",
                            "select * from 库存表 order by 药品ID", "select * from 药品入库 order by ID",
                            "select * from 药品字典 order by 药品ID", "select * from 供货商 order by ID",
                            "select * from 参合 order by ID"}) {
        rs.Open(QString::fromUtf8(sql), RecordSet::Kind::Sql);
        for (int i = 0, n = rs.RecordCount(); i < n; ++i, rs.MoveNext())
            for (int p = 1; p <= 164; ++p)
                hash.addData(rs.ReadText(p).toUtf8() + '\x1f');
    }
    return hash.result();
}

} // namespace

class TestGenerate : public QObject
{
    Q_OBJECT

private slots:
    void writesTheSizesAsked()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("clinic.mdb");
        QString error;
        QVERIFY2(GenerateClinicData(path, DatabasePassword(), Small(), &error), qPrintable(error));
        Database db;
        QVERIFY(db.Connect(path, DatabasePassword()));
        RecordSet rs(db);
        const QList<QPair<const char *, int>> counts = {{"患者资料库", 120}, {"病历资料库", 600}, {"药品字典", 80},
                                                        {"库存表", 80},      {"药品入库", 150},   {"供货商", 4},
                                                        {"参合", 30},        {"admin", 3}};
        for (const auto &[table, count] : counts) {
            rs.Open(QStringLiteral("select count(*) from ") + QString::fromUtf8(table), RecordSet::Kind::Sql);
            QCOMPARE(rs.ReadText(1).toInt(), count);
        }
        // The planted patient: one of its name, with its visits.
        rs.Open(QStringLiteral("select * from 患者资料库 where 姓名 ='") + BenchPatientName + "'",
                RecordSet::Kind::Sql);
        QCOMPARE(rs.RecordCount(), 1);
        const QString id = rs.ReadText("ID");
        rs.Open(QStringLiteral("select count(*) from 病历资料库 where 患者ID ='") + id + "'", RecordSet::Kind::Sql);
        QCOMPARE(rs.ReadText(1).toInt(), BenchPatientVisits);
        // Initials are the names' pinyin, upper case.
        rs.Open(QStringLiteral("select 拼音简码 from 患者资料库 where ID =") + id, RecordSet::Kind::Sql);
        QCOMPARE(rs.ReadText(1), QStringLiteral("OYMY"));
        // Every visit's line count matches its cells: 行数 - 2 lines, the next line empty.
        rs.Open(QStringLiteral("select * from 病历资料库"), RecordSet::Kind::Sql);
        for (int i = 0, n = rs.RecordCount(); i < n; ++i, rs.MoveNext()) {
            const int lines = rs.ReadText("行数").toInt() - 2;
            QVERIFY(lines >= 1 && lines <= MaxPrescriptionLines);
            QVERIFY(!rs.ReadText(病历资料库::处方(lines, 1)).isEmpty());
            if (lines < MaxPrescriptionLines)
                QVERIFY(rs.ReadText(病历资料库::处方(lines + 1, 1)).isEmpty());
        }
    }

    void twoRunsWriteTheSameData()
    {
        QTemporaryDir dir;
        const QString a = dir.filePath("a.mdb"), b = dir.filePath("b.mdb");
        QVERIFY(GenerateClinicData(a, DatabasePassword(), Small()));
        QVERIFY(GenerateClinicData(b, DatabasePassword(), Small()));
        const QByteArray digest = ContentDigest(a);
        QVERIFY(!digest.isEmpty());
        QCOMPARE(ContentDigest(b), digest);
    }
};

QTEST_GUILESS_MAIN(TestGenerate)
#include "test_generate.moc"
