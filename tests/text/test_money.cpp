/*
 * Checks how money is read from text, rounded to the cent, multiplied, summed and written back,
 * with expected values held as whole cents or exact text, so that no check leans on floating
 * point. Most checks are pairs: a slot ending in _data fills a table, and Qt Test runs the slot of
 * the same name without that ending once for each row. A fetched variable must carry the name and
 * type of its column. The remaining slots build their own values and run once. The class has no
 * fields, so no slot depends on another having run before it.
 */
#include "text/money.h"

#include <QTest>

#include <limits>
#include <utility>

// Qt Test finds the tests through the meta-object, so a new check has to be a private slot; a
// plain member function would compile but not run.
class TestMoney : public QObject
{
    Q_OBJECT

private slots:
    // Typed input is held to strict rules: plain digits, at most two decimals, at most thirteen
    // digits before the point. Refused rows name the exact message and expect 0 cents.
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
        // Full-width digits and the full-width point count as their ASCII forms, so this reads as
        // 12.34, which is 1234 cents.
        QTest::newRow("full-width") << "１２．３４" << true << qint64(1234) << "";
        QTest::newRow("negative") << "-5" << true << qint64(-500) << "";
        QTest::newRow("full-width minus") << "－０.０１" << true << qint64(-1) << "";
        // Cents are an integer and have no negative zero, so the sign disappears here.
        QTest::newRow("minus zero") << "-0" << true << qint64(0) << "";
        QTest::newRow("thirteen digits") << "9999999999999.99" << true << qint64(999999999999999) << "";
        // Leading zeros do not count towards the thirteen digits; only the 12 before the point
        // does, giving 1250 cents.
        QTest::newRow("leading zeros") << "00000000000000012.50" << true << qint64(1250) << "";
        // No tolerance: a fraction of a cent is refused however small it is.
        QTest::newRow("a ten-millionth above") << "10.0000001" << false << qint64(0) << "最多两位小数";
        // Rounding to the cent would turn this into 0.30 and hide that something else was typed.
        QTest::newRow("half a ten-millionth below") << "0.29999995" << false << qint64(0) << "最多两位小数";
        QTest::newRow("a tenth of a cent") << "0.001" << false << qint64(0) << "最多两位小数";
        // The decimals written are counted, not the value: 3.000 is a whole amount and is still
        // refused. The stored reader below accepts 12.500.
        QTest::newRow("three decimals") << "3.000" << false << qint64(0) << "最多两位小数";
        // One cent above the largest accepted amount, 9999999999999.99, needs a fourteenth digit.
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
        // Starts at 77 cents, a value that no row expects. The refused rows expect 0, so they
        // prove that Parse overwrites its target even when it returns false.
        Money m = Money::FromCents(77);
        QString why;
        QCOMPARE(Money::Parse(typed, &m, &why), accepted);
        QCOMPARE(m.Cents(), cents);
        QCOMPARE(why, reason);
    }

    // The one reader of a stored amount: the text a record set reads, to the cent, halves away from zero.
    void storedFigures_data()
    {
        // For an amount, the shown text stays as stored if it has at most two plain decimals and
        // is rewritten otherwise, while the formatted text has two decimals in every row. Where
        // there is no amount, both repeat the stored text.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("kind"); // MoneyReading::Kind
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("shown");     // StoredMoney::Shown
        QTest::addColumn<QString>("formatted"); // StoredMoney::Formatted
        const int amount = int(MoneyReading::Kind::Amount), none = int(MoneyReading::Kind::NoNumber),
                  beyond = int(MoneyReading::Kind::BeyondRange);
        // Stored whole: shown exactly as stored.
        QTest::newRow("money text") << "1399999.86" << amount << qint64(139999986) << "1399999.86"
                                    << "1399999.86";
        QTest::newRow("short form") << "12.5" << amount << qint64(1250) << "12.5"
                                    << "12.50";
        QTest::newRow("whole") << "7" << amount << qint64(700) << "7"
                               << "7.00";
        QTest::newRow("blanks and full-width") << " １２．５ " << amount << qint64(1250) << " １２．５ "
                                               << "12.50";
        // An empty stored field is an amount of zero, whereas empty typed input is refused. The
        // shown text stays empty and only the formatted one says 0.00.
        QTest::newRow("empty") << "" << amount << qint64(0) << ""
                               << "0.00";
        // What the old reals and three-decimal repayments left behind comes back to its cent.
        QTest::newRow("9.995") << "9.995" << amount << qint64(1000) << "10.00"
                               << "10.00";
        // The nearest double to 1.005 lies slightly below it and would round to 1.00. Read as
        // decimal text it is 100.5 cents, and the half goes up to 101.
        QTest::newRow("1.005") << "1.005" << amount << qint64(101) << "1.01"
                               << "1.01";
        QTest::newRow("0.285") << "0.285" << amount << qint64(29) << "0.29"
                               << "0.29";
        QTest::newRow("2.675") << "2.675" << amount << qint64(268) << "2.68"
                               << "2.68";
        QTest::newRow("0.015") << "0.015" << amount << qint64(2) << "0.02"
                               << "0.02";
        QTest::newRow("123456789.125") << "123456789.125" << amount << qint64(12345678913) << "123456789.13"
                                       << "123456789.13";
        // This is 0.999999999999979 of a cent, which rounds to 1, so the trace left by subtracting
        // reals becomes the intended cent.
        QTest::newRow("10.00 less 9.99 as a real") << "0.00999999999999979" << amount << qint64(1) << "0.01"
                                                   << "0.01";
        QTest::newRow("three decimals, whole cents") << "12.500" << amount << qint64(1250) << "12.50"
                                                     << "12.50";
        // Far less than half a cent rounds to 0, and the sign must go with it: the text is 0.00,
        // not -0.00.
        QTest::newRow("below the cent, negative") << "-0.0000000999999993922529" << amount << qint64(0) << "0.00"
                                                  << "0.00";
        // Minus half a cent goes to -1, not to 0, because halves move away from zero on both
        // sides.
        QTest::newRow("negative half") << "-0.005" << amount << qint64(-1) << "-0.01"
                                       << "-0.01";
        // The engine writes a real into a text field with an exponent.
        QTest::newRow("exponent") << "1.5e2" << amount << qint64(15000) << "150.00"
                                  << "150.00";
        QTest::newRow("small exponent") << "1.0e-05" << amount << qint64(0) << "0.00"
                                        << "0.00";
        // Zero stays zero under any power of ten, so the size of the exponent alone must not
        // decide that a text is beyond the range.
        QTest::newRow("zero, far exponent") << "0e999999999" << amount << qint64(0) << "0.00"
                                            << "0.00";
        // The largest qint64 is 9223372036854775807, which as cents is exactly this figure.
        // Reading a stored text therefore allows far more than the thirteen digits allowed for
        // typed money.
        QTest::newRow("the most cents") << "92233720368547758.07" << amount << std::numeric_limits<qint64>::max()
                                        << "92233720368547758.07"
                                        << "92233720368547758.07";
        // No amount: shown as stored, never as 0.
        QTest::newRow("a cent past the most") << "92233720368547758.08" << beyond << qint64(0) << "92233720368547758.08"
                                              << "92233720368547758.08";
        // The number itself fits a qint64, but its cents, 9999999999999999900, do not. The range
        // has to be judged after scaling by 100.
        QTest::newRow("99999999999999999") << "99999999999999999" << beyond << qint64(0) << "99999999999999999"
                                           << "99999999999999999";
        QTest::newRow("1e20 as a record set reads it")
            << "100000000000000000000" << beyond << qint64(0) << "100000000000000000000"
            << "100000000000000000000";
        QTest::newRow("1e20 in a text field") << "1.0e+20" << beyond << qint64(0) << "1.0e+20"
                                              << "1.0e+20";
        QTest::newRow("-1e20") << "-1.0e+20" << beyond << qint64(0) << "-1.0e+20"
                               << "-1.0e+20";
        QTest::newRow("no number") << "abc" << none << qint64(0) << "abc"
                                   << "abc";
        QTest::newRow("digits and points") << "1.2.3" << none << qint64(0) << "1.2.3"
                                           << "1.2.3";
        // The whole text must be a number. Taking the leading 12.5 and dropping the rest would
        // invent an amount.
        QTest::newRow("a number and more") << "12.5元" << none << qint64(0) << "12.5元"
                                           << "12.5元";
        QTest::newRow("a sign alone") << "-" << none << qint64(0) << "-"
                                      << "-";
        QTest::newRow("an exponent alone") << "1e" << none << qint64(0) << "1e"
                                           << "1e";
    }
    void storedFigures()
    {
        QFETCH(QString, stored);
        QFETCH(int, kind);
        QFETCH(qint64, cents);
        QFETCH(QString, shown);
        QFETCH(QString, formatted);
        const StoredMoney money(stored);
        QCOMPARE(int(money.Reading().kind), kind);
        // Where there is no amount the cents are 0, the same as for a real zero, so callers must
        // look at the kind to tell them apart.
        QCOMPARE(money.Reading().amount.Cents(), cents);
        QCOMPARE(money.Shown(), shown);
        QCOMPARE(ShownMoney(stored), shown);
        QCOMPARE(money.Formatted(), formatted);
        // The same reading of the database's ASCII texts, read without a copy.
        if (stored == stored.toLatin1()) {
            // Full-width rows do not get here: toLatin1 replaces characters it cannot hold, so the
            // comparison above fails. The view owns no characters, so the byte array must live as
            // long as the view is read.
            const QByteArray latin1 = stored.toLatin1();
            const MoneyReading r = ReadStoredMoney(QLatin1StringView(latin1));
            QCOMPARE(int(r.kind), kind);
            QCOMPARE(r.amount, money.Reading().amount);
        }
        QString reason;
        // FromStored folds both failures into an empty optional, so the reason is what still tells
        // a word from a figure that is too large. It must match the reason of the reading, and be
        // empty exactly when there is an amount.
        const std::optional<Money> amount = Money::FromStored(stored, &reason);
        QCOMPARE(amount.has_value(), kind == int(MoneyReading::Kind::Amount));
        QCOMPARE(reason, money.Reading().Reason());
        QCOMPARE(reason.isEmpty(), amount.has_value());
    }

    // Above zero decides what an arrears column shows and what a sum of the amounts above zero adds.
    void aboveZero_data()
    {
        // The two questions part only where the text is no number: it is not known to be above
        // zero, yet it cannot be ruled out. A figure beyond the range still has a sign, so both
        // answers are known for it.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("above");
        QTest::addColumn<bool>("mayBe");
        QTest::addColumn<QString>("shown");
        QTest::newRow("owing") << "10" << true << true << "10.00";
        QTest::newRow("half a cent") << "0.005" << true << true << "0.01";
        // The test is made on rounded cents: 0.49 of a cent becomes 0 and is not above zero, while
        // the 0.5 in the row before becomes 1 and is.
        QTest::newRow("below half a cent") << "0.0049" << false << false << "";
        QTest::newRow("zero") << "0" << false << false << "";
        QTest::newRow("empty") << "" << false << false << "";
        QTest::newRow("negative") << "-5" << false << false << "";
        QTest::newRow("beyond, above") << "1e20" << true << true << "1e20";
        // An ordinary -5 gives an empty text, but this one is shown although it is below zero,
        // because a text without an amount is not to vanish from view.
        QTest::newRow("beyond, below") << "-1e20" << false << false << "-1e20";
        QTest::newRow("no number") << "abc" << false << true << "abc";
    }
    void aboveZero()
    {
        QFETCH(QString, stored);
        QFETCH(bool, above);
        QFETCH(bool, mayBe);
        QFETCH(QString, shown);
        const StoredMoney money(stored);
        QCOMPARE(money.Reading().IsAboveZero(), above);
        QCOMPARE(money.Reading().MayBeAboveZero(), mayBe);
        QCOMPARE(money.FormattedAboveZero(QString()), shown);
    }

    // Both factors are decimal texts. The product is formed exactly and rounded once, at the end,
    // with halves away from zero.
    void products_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("made");
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("reason");
        QTest::newRow("price times one") << "99999.99"
                                         << "1" << true << qint64(9999999) << "";
        QTest::newRow("decimal quantity") << "2.5"
                                          << "3" << true << qint64(750) << "";
        QTest::newRow("rounded to the cent") << "2.7"
                                             << "1.11" << true << qint64(300) << ""; // 2.997
        // Shows why the factors must not be rounded first: 0.125 would become 0.13 and give 0.39,
        // while the exact 0.375 gives 0.38.
        QTest::newRow("three-decimal price") << "0.125"
                                             << "3" << true << qint64(38) << ""; // 0.375
        QTest::newRow("half a cent up") << "3"
                                        << "0.005" << true << qint64(2) << ""; // 0.015
        // The exact product is 0.3 of a cent, which rounds down to a valid amount of 0. That is a
        // made product, unlike the refusals at the end of the table.
        QTest::newRow("not halfway") << "0.3"
                                     << "0.01" << true << qint64(0) << ""; // 0.003
        QTest::newRow("exact where reals are not") << "0.1"
                                                   << "3" << true << qint64(30) << ""; // 0.30000000000000004
        QTest::newRow("negative") << "-2"
                                  << "4.95" << true << qint64(-990) << "";
        QTest::newRow("full-width") << "２"
                                    << "4.95" << true << qint64(990) << "";
        // More decimals than a double can hold are accepted: the product is 12345.678... cents,
        // rounded to 12346.
        QTest::newRow("long decimals") << "1.23456789012345678901"
                                       << "100" << true << qint64(12346) << "";
        // The first factor is too large for a qint64 even before scaling to cents. The range
        // applies to the product, so a zero factor still makes a valid 0.
        QTest::newRow("huge times zero") << "1234567890123456789012"
                                         << "0" << true << qint64(0) << "";
        QTest::newRow("the most cents") << "92233720368547758.07"
                                        << "1" << true << std::numeric_limits<qint64>::max() << "";
        // No amount, never 0: the caller says why.
        QTest::newRow("no number") << "x"
                                   << "4.95" << false << qint64(0) << MoneyNoNumberReason;
        // An empty factor is no number here, although an empty stored amount reads as zero; a
        // missing price must not make a free line.
        QTest::newRow("empty price") << "2"
                                     << "" << false << qint64(0) << MoneyNoNumberReason;
        QTest::newRow("huge") << "1234567890123456789012"
                              << "2" << false << qint64(0) << MoneyBeyondRangeReason;
        QTest::newRow("eighteen digits each") << "999999999999999999"
                                              << "999999999999999999" << false << qint64(0) << MoneyBeyondRangeReason;
        QTest::newRow("a cent past the most") << "92233720368547758.07"
                                              << "1.0000000001" << false << qint64(0) << MoneyBeyondRangeReason;
    }
    void products()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, made);
        QFETCH(qint64, cents);
        QFETCH(QString, reason);
        // Each row runs in both orders, so price and quantity may be swapped without changing the
        // amount or the reason.
        for (const auto &[x, y] : {std::pair{a, b}, std::pair{b, a}}) {
            // Declared inside the loop, so a reason left by the first order cannot satisfy the
            // check of the second.
            QString why;
            const std::optional<Money> product = Money::Product(x, y, &why);
            QCOMPARE(product.has_value(), made);
            // A refused product is compared as 0 cents through the fallback, so this says
            // something only together with the check of made before it.
            QCOMPARE(product.value_or(Money()).Cents(), cents);
            QCOMPARE(why, reason);
        }
    }

    // A figure that is to be stored: within MaxDigits digits before the point, or refused with the problem,
    // never a 0. Kind: "amount" (typed money, two decimals), "price" (typed, any decimals, not below zero),
    // "stored" (a cell or a field as read), "product" (typed x "2").
    void figuresToStore_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("problem"); // MoneyProblem
        QTest::addColumn<qint64>("cents");
        const int none = int(MoneyProblem::None), noNumber = int(MoneyProblem::NoNumber),
                  beyond = int(MoneyProblem::BeyondRange), negative = int(MoneyProblem::Negative),
                  decimals = int(MoneyProblem::TooManyDecimals);
        // The rules that typed amounts and prices share are listed once and produce nine rows for
        // each kind. addRow is used because it builds the row name from a format, which newRow
        // does not.
        for (const char *kind : {"amount", "price"}) {
            QTest::addRow("%s: thirteen digits", kind) << kind << "9999999999999.99" << none << qint64(999999999999999);
            QTest::addRow("%s: fourteen digits", kind) << kind << "10000000000000" << beyond << qint64(0);
            QTest::addRow("%s: twenty digits", kind) << kind << "12345678901234567890" << beyond << qint64(0);
            QTest::addRow("%s: leading zeros", kind) << kind << "000000000000001.5" << none << qint64(150);
            // A price may not be negative, but minus zero is zero and must not be reported as
            // such.
            QTest::addRow("%s: minus zero", kind) << kind << "-0" << none << qint64(0);
            QTest::addRow("%s: full-width minus zero", kind) << kind << "－０.００" << none << qint64(0);
            QTest::addRow("%s: blank", kind) << kind << "" << noNumber << qint64(0);
            QTest::addRow("%s: word", kind) << kind << "abc" << noNumber << qint64(0);
            QTest::addRow("%s: exponent", kind) << kind << "1e3" << noNumber << qint64(0);
        }
        QTest::newRow("amount: below the cent") << "amount"
                                                << "0.001" << decimals << qint64(0);
        QTest::newRow("amount: below zero") << "amount"
                                            << "-5" << none << qint64(-500);
        // A price may have more than two decimals and is then rounded: 12.5 cents become 13. The
        // amount rows above refuse a third decimal instead.
        QTest::newRow("price: three decimals") << "price"
                                               << "0.125" << none << qint64(13);
        QTest::newRow("price: below zero") << "price"
                                           << "-0.01" << negative << qint64(0);
        // This would round to 0 cents, so the sign has to be tested on the text as typed, before
        // rounding.
        QTest::newRow("price: a trace below zero") << "price"
                                                   << "-0.001" << negative << qint64(0);
        QTest::newRow("stored: empty") << "stored"
                                       << "" << none << qint64(0);
        QTest::newRow("stored: exponent") << "stored"
                                          << "1.5e2" << none << qint64(15000);
        // As cents this fits a qint64 easily, but fifteen digits exceed the thirteen allowed for a
        // figure to be stored. The narrower limit decides here.
        QTest::newRow("stored: fifteen digits") << "stored"
                                                << "123456789012345" << beyond << qint64(0);
        QTest::newRow("stored: past the integers") << "stored"
                                                   << "1.0e+20" << beyond << qint64(0);
        QTest::newRow("stored: word") << "stored"
                                      << "abc" << noNumber << qint64(0);
        // Twice 4999999999999.995 is exactly 9999999999999.99, the largest storable figure.
        // Rounding the price first would make it 5000000000000.00, and the double of that is
        // refused in the next row.
        QTest::newRow("product: the most") << "product"
                                           << "4999999999999.995" << none << qint64(999999999999999);
        QTest::newRow("product: a cent past") << "product"
                                              << "5000000000000" << beyond << qint64(0);
        QTest::newRow("product: past the integers") << "product"
                                                    << "999999999999999999" << beyond << qint64(0);
        QTest::newRow("product: word") << "product"
                                       << "abc" << noNumber << qint64(0);
    }
    void figuresToStore()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(int, problem);
        QFETCH(qint64, cents);
        // The last branch takes every kind not named before it, so a misspelt kind in the table
        // would silently run as a product.
        const MoneyResult r = kind == "amount"   ? Money::ParseAmount(text)
                              : kind == "price"  ? Money::ParsePrice(text)
                              : kind == "stored" ? Money::StoredFigure(text)
                                                 : Money::StoredProduct(text, QStringLiteral("2"));
        QCOMPARE(int(r.Problem()), problem);
        QCOMPARE(bool(r), problem == int(MoneyProblem::None));
        QCOMPARE(r.Amount().has_value(), bool(r));
        // Amount is empty for a refused figure, so it may be read only behind this test. The cents
        // column of refused rows is not compared.
        if (r)
            QCOMPARE(r.Amount()->Cents(), cents);
        QCOMPARE(r.Reason().isEmpty(), bool(r));
        if (r.IsBeyondRange())
            QCOMPARE(r.Reason(), QStringLiteral("超出金额范围（整数部分最多13位）"));
        // MoneyTextFits answers only the question of range: the word abc fits, because being no
        // number is a different problem.
        if (kind == "stored")
            QCOMPARE(MoneyTextFits(text), !r.IsBeyondRange());
    }

    // The limit for storing is the same on both sides of zero, and it is applied to the result of
    // each addition or subtraction.
    void sumsToStore()
    {
        const Money most = Money::FromCents(Money::MostStoredCents);
        QVERIFY(most.Fits() && Money::FromCents(-Money::MostStoredCents).Fits());
        QVERIFY(!Money::FromCents(Money::MostStoredCents + 1).Fits());
        QCOMPARE(*Money().StoredPlus(most).Amount(), most);
        QVERIFY(most.StoredPlus(Money::FromCents(1)).IsBeyondRange());
        QVERIFY(Money::FromCents(-1).StoredMinus(most).IsBeyondRange());
        // Subtracting nothing still fails: the left side is a valid amount in memory but too large
        // to store, and the result is checked even though it did not change.
        QVERIFY(Money::FromCents(Money::MostCents).StoredMinus(Money()).IsBeyondRange());
        QCOMPARE(*most.StoredMinus(most).Amount(), Money());

        QString why;
        // An empty field and a word both pass, since only the range is checked here; other checks
        // have to catch text that is no number.
        QVERIFY(MoneyFieldsFit({{"处方价", "12.5"}, {"医改价", ""}, {"合计价格", "abc"}}, &why));
        QVERIFY(why.isEmpty());
        QVERIFY(!MoneyFieldsFit({{"处方价", "12.5"}, {"医改价", "10000000000000"}}, &why));
        // The reason names the offending field and quotes its text, so the user can find it among
        // several.
        QCOMPARE(why, QStringLiteral("字段“医改价”的金额“10000000000000”超出金额范围（整数部分最多13位）"));
    }

    // Only the spelling is made plain, not the value: full-width characters become ASCII, while
    // blanks around, a plus and the sign of a zero go. The number of decimals is kept, so 0.125 is
    // not rounded and 0.00 is not shortened.
    void plainTexts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("plain");
        QTest::newRow("as typed") << "3.5"
                                  << "3.5";
        QTest::newRow("three decimals") << "0.125"
                                        << "0.125";
        QTest::newRow("full-width, blanks around") << " ４．５０ "
                                                   << "4.50";
        QTest::newRow("minus zero") << "-0"
                                    << "0";
        QTest::newRow("minus zero, two decimals") << "－０.００"
                                                  << "0.00";
        QTest::newRow("plus") << "+2"
                              << "2";
        QTest::newRow("below zero") << "-2"
                                    << "-2";
        // Text that is no number comes back unchanged, so what was typed is not lost.
        QTest::newRow("no number") << "二元"
                                   << "二元";
    }
    void plainTexts()
    {
        QFETCH(QString, typed);
        QFETCH(QString, plain);
        QCOMPARE(PlainMoneyText(typed), plain);
    }

    // The short text drops trailing zeros and then a bare point: 1250 cents give 12.5 and 300 give
    // 3.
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
        // In C++ -1 / 100 is 0, which has no sign, so the minus must be written separately from
        // the whole part or this would read 0.01.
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
        // Near one million a single-precision float moves in steps of 0.0625 and cannot hold
        // 999999.99. In cents it is 100000000 less 99999999, which leaves 1.
        QTest::newRow("1000000.00 less 999999.99") << "1000000.00"
                                                   << "999999.99"
                                                   << "0.01";
        QTest::newRow("300000.00 less 0.01") << "300000.00"
                                             << "0.01"
                                             << "299999.99";
        QTest::newRow("1000000 less 4 twice") << "1000000"
                                              << "8"
                                              << "999992";
        // Paying more than is owed gives a negative amount, not a refusal or a 0.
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
        const std::optional<Money> difference = a.Minus(b);
        QVERIFY(difference);
        QCOMPARE(difference->ShortText(), left);
        // Adding the payment back must return exactly what was owed, which holds only if nothing
        // was rounded on the way.
        QCOMPARE(difference->Plus(b), std::optional<Money>(a));
    }

    // Past the range an amount holds, either way, is no amount: never a wrapped or a clipped figure.
    void checkedArithmetic()
    {
        const Money most = Money::FromCents(Money::MostCents);
        const Money least = Money::FromCents(-Money::MostCents);
        QCOMPARE(most.Plus(Money()), std::optional<Money>(most));
        // Signed overflow is undefined in C++, so the limit has to be tested without relying on a
        // wrapped result.
        QVERIFY(!most.Plus(Money::FromCents(1)));
        QVERIFY(!least.Minus(Money::FromCents(1)));
        QVERIFY(!least.Plus(Money::FromCents(-1))); // the smallest integer is no amount
        QVERIFY(!most.Minus(least));
        QCOMPARE(most.Minus(most), std::optional<Money>(Money()));
        // The range is symmetric, so every amount has a negative that is also an amount, and the
        // two ends cancel to 0.
        QCOMPARE(least.Plus(most), std::optional<Money>(Money()));
        QVERIFY(Money::FromCents(1).IsPositive() && !Money().IsPositive() && !Money::FromCents(-1).IsPositive());
        QVERIFY(Money::FromCents(-1) < Money() && Money::FromCents(1000) > Money::FromCents(999));
    }

    // Adds 9999999 cents fourteen times, which is 139999986. The product is dereferenced without a
    // test because this same multiplication is checked as the first row of products.
    void fourteenLinesOfTheLargestPrice()
    {
        MoneySum sum;
        for (int line = 0; line < 14; ++line)
            sum.Add(*Money::Product(QStringLiteral("1"), QStringLiteral("99999.99")));
        QCOMPARE(sum.Format(), QStringLiteral("1399999.86"));
        QCOMPARE(sum.Count(), 14);
    }

    void sums()
    {
        MoneySum sum;
        QCOMPARE(sum.ShortText(), QString()); // nothing added: the empty text, not 0
        QCOMPARE(sum.TotalText(), QStringLiteral("0"));
        QCOMPARE(sum.Format(), QStringLiteral("0.00"));
        // Adding a zero changes the short text from empty to 0: the sum counts its entries, and
        // the count tells nothing added from a total of nothing.
        sum.Add(Money());
        QCOMPARE(sum.ShortText(), QStringLiteral("0"));
        sum.Add(ReadStoredMoney(u"12.50"));
        sum.Add(ReadStoredMoney(u"0.25"));
        sum.Add(ReadStoredMoney(u""));
        QCOMPARE(sum.ShortText(), QStringLiteral("12.75"));
        // The empty stored text counts as an entry of zero, so there are four entries though only
        // two of them change the total.
        QCOMPARE(sum.Count(), 4);
        // A sum can also start from a total and a count made elsewhere. The count of 1 keeps it
        // from being taken as empty.
        QCOMPARE(MoneySum(Money::FromCents(1250), 1).ShortText(), QStringLiteral("12.5"));
    }

    // A sum that cannot be given says why in place of the figure, never 0 and never a clipped figure.
    void sumsThatAreNoFigure_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<bool>("aboveZeroOnly");
        QTest::addColumn<QString>("shortText");
        QTest::addColumn<QString>("formatted");
        const QString beyond = MoneySum::BeyondRangeText, none = MoneySum::NoNumberText;
        QTest::newRow("1e20") << QStringList{"5", "1.0e+20"} << false << beyond << beyond;
        // The figure that follows does not repair the sum: once an entry is beyond the range, the
        // total stays unknown.
        QTest::newRow("-1e20") << QStringList{"-1.0e+20", "5"} << false << beyond << beyond;
        // Known to be below zero, the first entry is left out like any other negative, so it does
        // not spoil a sum of the amounts above zero.
        QTest::newRow("-1e20, above zero only") << QStringList{"-1.0e+20", "5"} << true << "5"
                                                << "5.00";
        QTest::newRow("two of 99999999999999999")
            << QStringList{"99999999999999999", "99999999999999999"} << false << beyond << beyond;
        // Each entry is a valid amount alone; only their total, 9223372036854775808 cents, is one
        // too many for a qint64.
        QTest::newRow("past the most together")
            << QStringList{"92233720368547758.07", "0.01"} << false << beyond << beyond;
        QTest::newRow("no number") << QStringList{"abc", "5"} << false << none << none;
        // The word might stand for an amount above zero, so it cannot be skipped as a negative
        // can, and no figure is given.
        QTest::newRow("no number, above zero only") << QStringList{"5", "abc"} << true << none << none;
        // When both problems occur the range text wins, wherever the entries stand in the list.
        QTest::newRow("both: the range says") << QStringList{"abc", "1e20", "xyz"} << false << beyond << beyond;
        // All three entries are skipped, so the sum is the same as one with nothing added: an
        // empty short text, but 0.00 when formatted.
        QTest::newRow("below zero, above zero only") << QStringList{"-5", "0", ""} << true << ""
                                                     << "0.00";
    }
    void sumsThatAreNoFigure()
    {
        QFETCH(QStringList, stored);
        QFETCH(bool, aboveZeroOnly);
        QFETCH(QString, shortText);
        QFETCH(QString, formatted);
        MoneySum sum;
        for (const QString &s : stored)
            aboveZeroOnly ? sum.AddAboveZero(ReadStoredMoney(QStringView(s)))
                          : sum.Add(ReadStoredMoney(QStringView(s)));
        QCOMPARE(sum.ShortText(), shortText);
        QCOMPARE(sum.Format(), formatted);
        // An empty short text still counts as a figure; only the two problem texts do not.
        QCOMPARE(sum.IsFigure(), shortText != MoneySum::BeyondRangeText && shortText != MoneySum::NoNumberText);
    }
};

// Supplies a main that runs the tests with a core application and needs no display. The moc file
// has to be included after the class because Q_OBJECT is used in a source file here, not in a
// header.
QTEST_GUILESS_MAIN(TestMoney)
#include "test_money.moc"
