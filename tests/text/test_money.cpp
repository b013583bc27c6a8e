#include "text/money.h"

#include <QTest>

#include <limits>

class TestMoney : public QObject
{
    Q_OBJECT

private slots:
    void typedAmounts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("reason");
        QTest::newRow("two decimals") << "9.99" << true << qint64(999) << "";
        QTest::newRow("one decimal") << "12.5" << true << qint64(1250) << "";
        QTest::newRow("whole") << "1000000" << true << qint64(100000000) << "";
        QTest::newRow("point first") << ".5" << true << qint64(50) << "";
        QTest::newRow("blanks around") << " 3 " << true << qint64(300) << "";
        QTest::newRow("full-width") << "１２．３４" << true << qint64(1234) << "";
        QTest::newRow("negative") << "-5" << true << qint64(-500) << "";
        QTest::newRow("full-width minus") << "－０.０１" << true << qint64(-1) << "";
        QTest::newRow("minus zero") << "-0" << true << qint64(0) << "";
        QTest::newRow("thirteen digits") << "9999999999999.99" << true << qint64(999999999999999) << "";
        QTest::newRow("leading zeros") << "00000000000000012.50" << true << qint64(1250) << "";
        // No tolerance: a fraction of a cent is refused however small it is.
        QTest::newRow("a ten-millionth above") << "10.0000001" << false << qint64(0) << "最多两位小数";
        QTest::newRow("half a ten-millionth below") << "0.29999995" << false << qint64(0) << "最多两位小数";
        QTest::newRow("a tenth of a cent") << "0.001" << false << qint64(0) << "最多两位小数";
        QTest::newRow("three decimals") << "3.000" << false << qint64(0) << "最多两位小数";
        QTest::newRow("fourteen digits") << "10000000000000" << false << qint64(0) << "数值太大";
        QTest::newRow("empty") << "" << false << qint64(0) << "必须是数字";
        QTest::newRow("words") << "十元" << false << qint64(0) << "必须是数字";
        QTest::newRow("exponent") << "1e3" << false << qint64(0) << "必须是数字";
        QTest::newRow("two points") << "1.2.3" << false << qint64(0) << "必须是数字";
    }
    void typedAmounts()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(qint64, cents);
        QFETCH(QString, reason);
        Money m = Money::FromCents(77);
        QString why;
        QCOMPARE(Money::Parse(typed, &m, &why), accepted);
        QCOMPARE(m.Cents(), cents);
        QCOMPARE(why, reason);
    }

    void storedFigures_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<qint64>("cents");
        QTest::newRow("money text") << "1399999.86" << qint64(139999986);
        QTest::newRow("short form") << "12.5" << qint64(1250);
        // What the old reals left behind comes back to its cent.
        QTest::newRow("10.00 less 9.99 as a real") << "0.00999999999999979" << qint64(1);
        QTest::newRow("1000000.00 less 999999.99 as a real") << "0.0100000000093132" << qint64(1);
        QTest::newRow("below the cent, negative") << "-0.0000000999999993922529" << qint64(0);
        QTest::newRow("below the cent") << "0.0000000499999999736822" << qint64(0);
        QTest::newRow("half a cent rounds away from zero") << "2.675" << qint64(268);
        QTest::newRow("negative half") << "-0.005" << qint64(-1);
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("no number") << "abc" << qint64(0);
        QTest::newRow("past the range") << "123456789012345678901" << std::numeric_limits<qint64>::max();
    }
    void storedFigures()
    {
        QFETCH(QString, stored);
        QFETCH(qint64, cents);
        QCOMPARE(Money::FromStored(stored).Cents(), cents);
    }

    void products_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<qint64>("cents");
        QTest::newRow("price times one") << "99999.99"
                                         << "1" << qint64(9999999);
        QTest::newRow("decimal quantity") << "2.5"
                                          << "3" << qint64(750);
        QTest::newRow("rounded to the cent") << "2.7"
                                             << "1.11" << qint64(300); // 2.997
        QTest::newRow("three-decimal price") << "0.125"
                                             << "3" << qint64(38); // 0.375
        QTest::newRow("half a cent up") << "3"
                                        << "0.005" << qint64(2); // 0.015
        QTest::newRow("not halfway") << "0.3"
                                     << "0.01" << qint64(0); // 0.003
        QTest::newRow("exact where reals are not") << "0.1"
                                                   << "3" << qint64(30); // 0.30000000000000004
        QTest::newRow("negative") << "-2"
                                  << "4.95" << qint64(-990);
        QTest::newRow("full-width") << "２"
                                    << "4.95" << qint64(990);
        QTest::newRow("no number counts 0") << "x"
                                            << "4.95" << qint64(0);
        QTest::newRow("long decimals") << "1.23456789012345678901"
                                       << "100" << qint64(12346);
        QTest::newRow("huge times zero") << "1234567890123456789012"
                                         << "0" << qint64(0);
        QTest::newRow("huge") << "1234567890123456789012"
                              << "2" << std::numeric_limits<qint64>::max();
        QTest::newRow("eighteen digits each") << "999999999999999999"
                                              << "999999999999999999" << std::numeric_limits<qint64>::max();
    }
    void products()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(qint64, cents);
        QCOMPARE(Money::Product(a, b).Cents(), cents);
        QCOMPARE(Money::Product(b, a).Cents(), cents);
    }

    void texts_data()
    {
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("formatted");
        QTest::addColumn<QString>("shortText");
        QTest::newRow("one decimal") << qint64(1250) << "12.50"
                                     << "12.5";
        QTest::newRow("whole") << qint64(300) << "3.00"
                               << "3";
        QTest::newRow("zero") << qint64(0) << "0.00"
                              << "0";
        QTest::newRow("a cent") << qint64(1) << "0.01"
                                << "0.01";
        QTest::newRow("minus a cent") << qint64(-1) << "-0.01"
                                      << "-0.01";
        QTest::newRow("minus five") << qint64(-500) << "-5.00"
                                    << "-5";
        QTest::newRow("millions") << qint64(139999986) << "1399999.86"
                                  << "1399999.86";
    }
    void texts()
    {
        QFETCH(qint64, cents);
        QFETCH(QString, formatted);
        QFETCH(QString, shortText);
        QCOMPARE(Money::FromCents(cents).Format(), formatted);
        QCOMPARE(Money::FromCents(cents).ShortText(), shortText);
    }

    // The figures that single precision and reals got wrong.
    void arithmetic_data()
    {
        QTest::addColumn<QString>("owed");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("left");
        QTest::newRow("10.00 less 9.99") << "10.00"
                                         << "9.99"
                                         << "0.01";
        QTest::newRow("1000000.00 less 999999.99") << "1000000.00"
                                                   << "999999.99"
                                                   << "0.01";
        QTest::newRow("300000.00 less 0.01") << "300000.00"
                                             << "0.01"
                                             << "299999.99";
        QTest::newRow("1000000 less 4 twice") << "1000000"
                                              << "8"
                                              << "999992";
        QTest::newRow("paid more") << "10"
                                   << "15"
                                   << "-5";
    }
    void arithmetic()
    {
        QFETCH(QString, owed);
        QFETCH(QString, paid);
        QFETCH(QString, left);
        Money a, b;
        QVERIFY(Money::Parse(owed, &a) && Money::Parse(paid, &b));
        QCOMPARE((a - b).ShortText(), left);
        Money c = a;
        c -= b;
        QCOMPARE(c + b, a);
    }

    void fourteenLinesOfTheLargestPrice()
    {
        MoneySum sum;
        for (int line = 0; line < 14; ++line)
            sum.Add(Money::Product(QStringLiteral("1"), QStringLiteral("99999.99")));
        QCOMPARE(sum.Total().Format(), QStringLiteral("1399999.86"));
        QCOMPARE(sum.Count(), 14);
    }

    void sums()
    {
        MoneySum sum;
        QCOMPARE(sum.ShortText(), QString()); // nothing added: the empty text, not 0
        sum.Add(Money());
        QCOMPARE(sum.ShortText(), QStringLiteral("0"));
        sum.Add(Money::FromStored(QStringLiteral("12.50")));
        sum.Add(Money::FromStored(QStringLiteral("0.25")));
        QCOMPARE(sum.ShortText(), QStringLiteral("12.75"));
        QCOMPARE(sum.Count(), 3);
        QCOMPARE(MoneySum(Money::FromCents(1250), 1).ShortText(), QStringLiteral("12.5"));

        // Sums saturate rather than wrap.
        const Money most = Money::FromCents(std::numeric_limits<qint64>::max());
        QCOMPARE((most + Money::FromCents(1)).Cents(), std::numeric_limits<qint64>::max());
        QCOMPARE((Money() - most - most).Cents(), -std::numeric_limits<qint64>::max());
        QVERIFY(Money::FromCents(1).IsPositive() && !Money().IsPositive() && !Money::FromCents(-1).IsPositive());
        QVERIFY(Money::FromCents(-1) < Money() && Money::FromCents(1000) > Money::FromCents(999));
    }
};

QTEST_GUILESS_MAIN(TestMoney)
#include "test_money.moc"
