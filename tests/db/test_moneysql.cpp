// The database's money functions: the one reader of a stored amount, the same in a statement as in C++, on
// every connection the program opens.

#include "db/moneysql.h"
#include "db/recordset.h"
#include "session/session.h"
#include "support/dbfixture.h"
#include "support/testmain.h"
#include "text/money.h"

#include <sqlcipher/sqlite3.h>

namespace {

// The stored forms: SQL literals, each stored in a field without a type, a numeric field as 欠费 and a text
// field as 总金额 (where the engine writes a real as text with an exponent).
const QStringList StoredForms = {"'9.995'",
                                 "9.995",
                                 "'1.005'",
                                 "1.005",
                                 "0.285",
                                 "2.675",
                                 "0.015",
                                 "123456789.125",
                                 "0.00999999999999979",
                                 "'0.00999999999999979'",
                                 "1e20",
                                 "-1e20",
                                 "'1e20'",
                                 "99999999999999999",
                                 "'99999999999999999'",
                                 "92233720368547758.07",
                                 "'92233720368547758.07'",
                                 "'92233720368547758.08'",
                                 "'12.50'",
                                 "'-3.05'",
                                 "'-0.005'",
                                 "'+7'",
                                 "'.5'",
                                 "'5.'",
                                 "'007.125'",
                                 "''",
                                 "'abc'",
                                 "'1.2.3'",
                                 "'12.5abc'",
                                 "' 12.5 '",
                                 "'１２．５'",
                                 "'-'",
                                 "'.'",
                                 "'1e3'",
                                 "'-12345678901234567890.5'",
                                 "NULL",
                                 "0",
                                 "7",
                                 "-42",
                                 "1e-7",
                                 "-1e300",
                                 "x'3132'"};

} // namespace

// Each test stores its values in real tables and sets the SQL functions against the C++ money code
// reading the same fields, so a change to either side alone makes a row fail.
class TestMoneySql : public QObject
{
    Q_OBJECT

private slots:
    // CENTS is what the windows read of the text a record set gives, whatever the storage; NULL where that
    // text is no amount. MONEYTEXT writes cents back as the short money text.
    void centsAsTheWindowsReadThem()
    {
        DatabaseFixture f;
        f.Exec("create table m (id integer primary key, a, n numeric, t text)");
        // One literal lands in three fields, and the engine converts it to suit each: 9.995 stays
        // a real in a and n but becomes text in t, while '9.995' stays text in a and t but becomes
        // a real in n. The blob x'3132' stays a blob in all three.
        for (const QString &value : StoredForms)
            f.Exec(QStringLiteral("insert into m (a, n, t) values (%1, %1, %1)").arg(value));
        for (const QString field : {"a", "n", "t"}) {
            RecordSet rs(f.Db());
            // The order by id matters: rows come back in the order they were inserted, so the loop
            // below can walk StoredForms and the records in step.
            QVERIFY(rs.Open(QStringLiteral("select %1 as v, CENTS(%1) as c, MONEYTEXT(CENTS(%1)) as s, "
                                           "typeof(CENTS(%1)) as k from m order by id")
                                .arg(field)));
            for (const QString &value : StoredForms) {
                QVERIFY(rs.HasRecord());
                const QString what =
                    field + QStringLiteral(" := ") + value + QStringLiteral(", read ") + rs.ReadText("v");
                // The expected answer is worked out in C++ from the text the record set gave, not
                // from the literal, since the field may have changed its form on the way in.
                const std::optional<Money> read = Money::FromStored(rs.ReadText("v"));
                // The type is checked by itself because a NULL reads as an empty text through the
                // record set, so comparing c alone could not tell NULL from ''.
                QVERIFY2(rs.ReadText("k") == (read ? QStringLiteral("integer") : QStringLiteral("null")),
                         qPrintable(what));
                QVERIFY2(rs.ReadText("c") == (read ? QString::number(read->Cents()) : QString()), qPrintable(what));
                QVERIFY2(rs.ReadText("s") == (read ? read->ShortText() : QString()), qPrintable(what));
                rs.MoveNext();
            }
        }
    }

    // MONEYSUM adds as MoneySum adds the figures a record set reads: the sum, or why it is no figure.
    void sumsAsTheWindowsAddThem_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("all");
        QTest::addColumn<QString>("aboveZero");
        QTest::addColumn<int>("countedAboveZero");
        // Each value is rounded to cents before it is added: 10.00 + 1.01 + 0.29 + 0.01 = 11.31,
        // and less 3 that is 8.31. Adding the raw reals first gives about 11.295, which cannot
        // round to 11.31, so this row also catches rounding done too late.
        QTest::newRow("old reals") << QStringList{"9.995", "1.005", "0.285", "0.00999999999999979", "-3"} << "8.31"
                                   << "11.31" << 4;
        // No rows at all gives an empty text, not 0; the next row shows the difference.
        QTest::newRow("nothing") << QStringList{} << ""
                                 << "" << 0;
        // Two rows are there and count as nothing, so the full sum is 0. Neither is above zero, so
        // that sum has no figures in it and stays empty.
        QTest::newRow("NULL and empty") << QStringList{"NULL", "''"} << "0"
                                        << "" << 0;
        QTest::newRow("1e20") << QStringList{"5", "1e20"} << MoneySum::BeyondRangeText << MoneySum::BeyondRangeText
                              << 2;
        // A value too far below zero spoils the full sum only: it is left out of the sum above
        // zero, which remains 5 with one value counted.
        QTest::newRow("-1e20") << QStringList{"5", "-1e20"} << MoneySum::BeyondRangeText << "5" << 1;
        QTest::newRow("1e20 as text") << QStringList{"5", "'1.0e+20'"} << MoneySum::BeyondRangeText
                                      << MoneySum::BeyondRangeText << 2;
        // The engine's own sum stopped here with "integer overflow".
        QTest::newRow("two of 99999999999999999") << QStringList{"99999999999999999", "99999999999999999"}
                                                  << MoneySum::BeyondRangeText << MoneySum::BeyondRangeText << 2;
        // In the text field each value fits by itself: 92233720368547758.07 is 9223372036854775807
        // cents, the largest signed 64-bit integer. One more cent has no room, so the sum must say
        // so instead of wrapping round to a negative figure.
        QTest::newRow("together past the most") << QStringList{"'92233720368547758.07'", "'0.01'"}
                                                << MoneySum::BeyondRangeText << MoneySum::BeyondRangeText << 2;
        // Unlike -1e20, a text that is no number spoils both sums, since nobody can say whether it
        // is above zero. It is still not counted, so the count is 1, for the 5.
        QTest::newRow("no number") << QStringList{"5", "'abc'"} << MoneySum::NoNumberText << MoneySum::NoNumberText
                                   << 1;
    }
    void sumsAsTheWindowsAddThem()
    {
        QFETCH(QStringList, values);
        QFETCH(QString, all);
        QFETCH(QString, aboveZero);
        QFETCH(int, countedAboveZero);
        DatabaseFixture f;
        f.Exec("create table m (n numeric, t text)");
        for (const QString &value : values)
            f.Exec(QStringLiteral("insert into m values (%1, %1)").arg(value));
        for (const QString field : {"n", "t"}) {
            RecordSet rs(f.Db());
            QVERIFY(rs.Open(QStringLiteral("select %1 as v from m").arg(field)));
            // These two add up in C++ what the record set reads, one over every row and one over
            // the values above zero, as the yardstick for the SQL results.
            MoneySum oracle, oracleAboveZero;
            for (; rs.HasRecord(); rs.MoveNext()) {
                oracle.Add(ReadStoredMoney(QStringView(rs.ReadText("v"))));
                oracleAboveZero.AddAboveZero(ReadStoredMoney(QStringView(rs.ReadText("v"))));
            }
            // The statement is run through the engine's own interface because ReadMoneySumColumn
            // takes a statement and a column number.
            sqlite3_stmt *stmt = nullptr;
            const QByteArray sql =
                QStringLiteral("select count(*), MONEYSUM(%1), MONEYSUM(%1, 1), MONEYCOUNT(%1) from m")
                    .arg(field)
                    .toUtf8();
            QCOMPARE(sqlite3_prepare_v2(f.Db().Handle(), sql.constData(), -1, &stmt, nullptr), SQLITE_OK);
            // An aggregate without group by gives one row even from an empty table, so this holds
            // for the "nothing" case too.
            QCOMPARE(sqlite3_step(stmt), SQLITE_ROW);
            // The last argument is how many values went into the sum, and it is what separates "no
            // figures" from 0. The full sum therefore goes with count(*), and the sum above zero
            // with MONEYCOUNT; swapping them would turn the empty text expected for "NULL and
            // empty" into a figure.
            const MoneySum sum = ReadMoneySumColumn(stmt, 1, sqlite3_column_int64(stmt, 0));
            const MoneySum sumAboveZero = ReadMoneySumColumn(stmt, 2, sqlite3_column_int64(stmt, 3));
            const int counted = sqlite3_column_int(stmt, 3);
            // The statement is finalized before any comparison, because a failing QCOMPARE returns
            // from the function at once and would leave it open on the fixture's connection.
            sqlite3_finalize(stmt);
            // The written-out texts come first, then the C++ sums. The former pin the actual
            // figures, so both sides going wrong in the same way is still noticed.
            QCOMPARE(sum.ShortText(), all);
            QCOMPARE(sumAboveZero.ShortText(), aboveZero);
            QCOMPARE(sum.ShortText(), oracle.ShortText());
            QCOMPARE(sumAboveZero.ShortText(), oracleAboveZero.ShortText());
            QCOMPARE(counted, countedAboveZero);
        }
    }

    // Every connection the program opens has them: a fresh one, and one handed on from a window that closed.
    void everyConnectionHasThem()
    {
        DatabaseFixture f;
        // The Database of the first round is destroyed at the end of the block, which leaves its
        // connection idle for the second Connect to take up.
        for (int round = 0; round < 2; ++round) {
            Database db;
            QVERIFY(db.Connect(f.Path(), DatabasePassword()));
            RecordSet rs(db);
            QVERIFY2(rs.Open("select CENTS('9.995') as c, MONEYTEXT(999) as s, MONEYSUM(1) as t"),
                     qPrintable(rs.LastError()));
            QCOMPARE(rs.ReadText("c"), QStringLiteral("1000"));
            QCOMPARE(rs.ReadText("s"), QStringLiteral("9.99"));
            // MONEYSUM gives cents, not money text: the value 1 comes back as 100. MONEYTEXT above
            // goes the other way, from 999 cents to 9.99.
            QCOMPARE(rs.ReadText("t"), QStringLiteral("100"));
        }
        // Without an idle connection left behind, the second round would only have tested another
        // fresh one.
        QVERIFY(Database::IdleConnectionCount() > 0);
    }
};

QST_TEST_MAIN(TestMoneySql)
#include "test_moneysql.moc"
