/*
 * Checks the benchmark's generated clinic data by writing a small database into a temporary
 * directory, opening it again with the same password and querying it. The checks cover row counts,
 * the planted patients, the spread of visits over years, weekdays and seasons, and that two runs
 * give equal content. The scaling of sizes and the weight of single days are tested directly,
 * without a database. Each test that needs data generates its own, so none depends on another
 * having run.
 */
#include "db/database.h"
#include "db/recordset.h"
#include "generate.h"
#include "session/session.h"
#include "tables/visits.h"

#include <QCryptographicHash>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Three years ending on 31 December make whole calendar years, 2023 to 2025, which the shape test
// needs to compare year with year and winter with summer. The fixed last day also keeps the data
// independent of the day the test runs.
ClinicDataSize Small()
{
    ClinicDataSize size;
    size.years = 3;
    size.lastDay = QDate(2025, 12, 31);
    size.patients = 120;
    size.visits = 6000;
    size.drugs = 80;
    size.stockInLines = 150;
    size.suppliers = 4;
    size.schemeMembers = 30;
    return size;
}

// A digest of every row of the tables the generator fills, in key order.
QByteArray ContentDigest(const QString &path)
{
    // An empty result means the file could not be opened or a query failed. Two failures would
    // compare equal, so a caller must check for empty before comparing digests.
    Database db;
    if (!db.Connect(path, DatabasePassword()))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    RecordSet rs(db);
    for (const char *sql : {"select * from 患者资料库 order by ID", "select * from 病历资料库 order by 门诊号",
                            "select * from 库存表 order by 药品ID", "select * from 药品入库 order by ID",
                            "select * from 药品字典 order by 药品ID", "select * from 供货商 order by ID",
                            "select * from 参合 order by ID"}) {
        if (!rs.Open(QString::fromUtf8(sql), RecordSet::Kind::Sql))
            return {};
        // The separator after each value keeps cell borders in the digest: "ab", "c" and "a", "bc"
        // would otherwise hash alike.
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
        // 库存表 is expected to hold as many rows as there are drugs, and the three rows of admin
        // come from the generator itself, not from a size in Small().
        const QList<QPair<const char *, int>> counts = {{"患者资料库", 120}, {"病历资料库", 6000}, {"药品字典", 80},
                                                        {"库存表", 80},      {"药品入库", 150},    {"供货商", 4},
                                                        {"参合", 30},        {"admin", 3}};
        for (const auto &[table, count] : counts) {
            QVERIFY(rs.Open(QStringLiteral("select count(*) from ") + QString::fromUtf8(table), RecordSet::Kind::Sql));
            QCOMPARE(rs.ReadText(1).toInt(), count);
        }
        // The planted patient: one of its name, with its visits.
        QVERIFY(rs.Open(QStringLiteral("select * from 患者资料库 where 姓名 ='") + BenchPatientName + "'",
                        RecordSet::Kind::Sql));
        // Must hold before the ID is read: with a second patient of this name, the visits counted
        // below could belong to the wrong one.
        QCOMPARE(rs.RecordCount(), 1);
        const QString id = rs.ReadText("ID");
        QVERIFY(rs.Open(QStringLiteral("select count(*) from 病历资料库 where 患者ID ='") + id + "'",
                        RecordSet::Kind::Sql));
        QCOMPARE(rs.ReadText(1).toInt(), BenchPatientVisits);
        // Initials are the names' pinyin, upper case.
        QVERIFY(rs.Open(QStringLiteral("select 拼音简码 from 患者资料库 where ID =") + id, RecordSet::Kind::Sql));
        QCOMPARE(rs.ReadText(1), QStringLiteral("OYMY"));
        // Every visit's line count matches its cells: 行数 - 2 lines, the next line empty.
        QVERIFY(rs.Open(QStringLiteral("select * from 病历资料库"), RecordSet::Kind::Sql));
        for (int i = 0, n = rs.RecordCount(); i < n; ++i, rs.MoveNext()) {
            // A 行数 of 5 means 3 lines: cell (3, 1) must be filled and cell (4, 1) empty. A visit
            // with the full number of lines has no next line to look at, hence the condition
            // below.
            const int lines = rs.ReadText("行数").toInt() - 2;
            QVERIFY(lines >= 1 && lines <= MaxPrescriptionLines);
            QVERIFY(!rs.ReadText(病历资料库::处方(lines, 1)).isEmpty());
            if (lines < MaxPrescriptionLines)
                QVERIFY(rs.ReadText(病历资料库::处方(lines + 1, 1)).isEmpty());
        }
    }

    // The visits have a clinic's shape: more each year, fewer on Sundays, most in winter; the name
    // look-up meets the planted namesakes; every date lies within the years asked for.
    void visitsHaveAClinicsShape()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("clinic.mdb");
        QVERIFY(GenerateClinicData(path, DatabasePassword(), Small()));
        Database db;
        QVERIFY(db.Connect(path, DatabasePassword()));
        RecordSet rs(db);
        QVERIFY(
            rs.Open(QStringLiteral("select 就诊日期, 门诊号 from 病历资料库 order by 门诊号"), RecordSet::Kind::Sql));
        QMap<int, int> perYear;
        int sundays = 0, otherDays = 0, winter = 0, summer = 0;
        QDate previous;
        for (int i = 0, n = rs.RecordCount(); i < n; ++i, rs.MoveNext()) {
            const QDate day = QDate::fromString(rs.ReadText(1).left(10), Qt::ISODate);
            QVERIFY2(day >= QDate(2023, 1, 1) && day <= QDate(2025, 12, 31), qPrintable(rs.ReadText(1)));
            QVERIFY(!previous.isValid() || day >= previous); // numbers follow the dates
            previous = day;
            ++perYear[day.year()];
            (day.dayOfWeek() == Qt::Sunday ? sundays : otherDays) += 1;
            // Over these three years winter has 271 days and summer 276, so the plain counts can
            // be compared without dividing by days.
            if (day.month() == 12 || day.month() <= 2)
                ++winter;
            if (day.month() >= 6 && day.month() <= 8)
                ++summer;
        }
        // Comes before the comparison below because operator[] would add a missing year with a
        // count of 0.
        QCOMPARE(perYear.keys(), QList<int>({2023, 2024, 2025}));
        QVERIFY(perYear[2023] < perYear[2024] && perYear[2024] < perYear[2025]);
        // Per day: a Sunday about 40 % of another day (one day in seven is a Sunday).
        const double sundayShare = double(sundays) / (sundays + otherDays) * 7;
        // Sundays as busy as other days would give 1. At 40 % the share is 0.4 / 6.4 * 7, about
        // 0.44, and the bounds leave room for chance.
        QVERIFY2(sundayShare > 0.3 && sundayShare < 0.6, qPrintable(QString::number(sundayShare)));
        QVERIFY2(winter > summer * 1.4, qPrintable(QStringLiteral("%1 / %2").arg(winter).arg(summer)));

        QVERIFY(rs.Open(QStringLiteral("select ID from 患者资料库 where 姓名 ='") + BenchNamesakeName + "'",
                        RecordSet::Kind::Sql));
        QCOMPARE(rs.RecordCount(), BenchNamesakes);
    }

    // A default ClinicDataSize equals the ten-year one. Visits grow in proportion to the years,
    // the drug list stays the same, and zero years count as one.
    void sizesFollowTheYears()
    {
        const ClinicDataSize ten = ClinicDataSize::ForYears(10), two = ClinicDataSize::ForYears(2);
        const ClinicDataSize defaults;
        QCOMPARE(ten.visits, defaults.visits);
        QCOMPARE(ten.patients, defaults.patients);
        QCOMPARE(ten.schemeMembers, defaults.schemeMembers);
        QCOMPARE(two.visits * 5, ten.visits);
        QCOMPARE(two.drugs, ten.drugs);
        QCOMPARE(ClinicDataSize::ForYears(0).years, 1);
        // A Sunday of the first winter weighs less than the Monday after it, a year later weighs more.
        const QDate first(2020, 1, 1), sunday(2020, 1, 5);
        QVERIFY(VisitWeight(first, sunday) < 0.5 * VisitWeight(first, sunday.addDays(1)));
        // 365 days after Sunday 5 January 2020 is Monday 4 January 2021, as 2020 is a leap year.
        // Two Mondays in early January are compared, so weekday and season cancel out and the
        // growth remains.
        QVERIFY(VisitWeight(first, sunday.addDays(365)) > VisitWeight(first, sunday.addDays(1)));
        // Both days are Wednesdays, so the weekday plays no part in the difference.
        QVERIFY(VisitWeight(first, QDate(2020, 1, 15)) > 1.5 * VisitWeight(first, QDate(2020, 7, 15)));
    }

    // Both files are written in one process, so state left over from the first run would show up
    // as a difference in the second.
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
