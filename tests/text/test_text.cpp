/*
 * Checks the text helpers that stand between typed input, stored values and SQL: quoting, dates,
 * pinyin initials and number texts. Apart from yearStart and tolerance, the checks come in pairs:
 * Qt Test runs the slot ending in _data first to fill a table, then calls the slot of the same
 * name once per row, where QFETCH reads the columns by name. A new case is therefore mostly a new
 * row, with its values streamed in the order of the addColumn calls. The rows share no state, so
 * they can run alone or in another order.
 */
#include "text/text.h"

#include <QTest>

// Qt Test finds the checks through the meta-object, so a new one has to be a private slot without
// parameters; a plain method would compile and not be run.
class TestText : public QObject
{
    Q_OBJECT

private slots:
    void quoting_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("quoted");
        QTest::addColumn<QString>("pattern");
        // Both forms double the apostrophe, which would otherwise end the SQL literal after ab.
        // The pattern puts its % signs inside the outer quotes.
        QTest::newRow("plain") << "ab'c"
                               << "'ab''c'"
                               << "'%ab''c%'";
        // An empty search gives '%%', which as a LIKE pattern matches a text of any length, so an
        // empty search box does not narrow by this field.
        QTest::newRow("empty") << ""
                               << "''"
                               << "'%%'";
        // Of the four apostrophes the outer two delimit the literal and the inner two stand for
        // the one typed.
        QTest::newRow("one apostrophe") << "'"
                                        << "''''"
                                        << "'%''%'";
        // In the pattern a blank becomes %, so both words must occur in this order with anything
        // between them. The plain literal keeps the blank.
        QTest::newRow("words") << "头孢 曲松"
                               << "'头孢 曲松'"
                               << "'%头孢%曲松%'";
        QTest::newRow("apostrophe and blank") << "o' k"
                                              << "'o'' k'"
                                              << "'%o''%k%'";
        // Neither form trims. In the pattern each outer blank turns into its own % beside the
        // wrapping one, hence %% on both sides of a.
        QTest::newRow("leading and trailing blank") << " a "
                                                    << "' a '"
                                                    << "'%%a%%'";
        // Only the ordinary blank becomes a wildcard; the ideographic one (U+3000) is searched for
        // as a character.
        QTest::newRow("full-width blank stays") << "头孢　曲松"
                                                << "'头孢　曲松'"
                                                << "'%头孢　曲松%'";
    }
    void quoting()
    {
        QFETCH(QString, input);
        QFETCH(QString, quoted);
        QFETCH(QString, pattern);
        QCOMPARE(SqlQuote(input), quoted);
        QCOMPARE(SqlLikePattern(input), pattern);
    }

    void dates_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("dateTime");
        // Month, day, hour, minute and second all have one digit here, so a format that leaves out
        // a leading zero fails on this row.
        QTest::newRow("padded") << QDateTime(QDate(2014, 3, 7), QTime(9, 5, 2)) << "2014-03-07"
                                << "2014-03-07 09:05:02";
        QTest::newRow("year start") << QDateTime(QDate(2014, 1, 1), QTime(0, 0, 0)) << "2014-01-01"
                                    << "2014-01-01 00:00:00";
        QTest::newRow("year end") << QDateTime(QDate(2014, 12, 31), QTime(23, 59, 59)) << "2014-12-31"
                                  << "2014-12-31 23:59:59";
        QTest::newRow("month end") << QDateTime(QDate(2016, 2, 29), QTime(12, 0, 9)) << "2016-02-29"
                                   << "2016-02-29 12:00:09";
    }
    void dates()
    {
        QFETCH(QDateTime, when);
        QFETCH(QString, date);
        QFETCH(QString, dateTime);
        QCOMPARE(FormatDate(when), date);
        QCOMPARE(FormatDateTime(when), dateTime);
        // The literal carries the date alone: 2014-03-07 09:05:02 gives #2014-03-07#, so the time
        // of day is lost in it.
        QCOMPARE(JetDateLiteral(when), "#" + date + "#");
        // The system reads back what it writes.
        QCOMPARE(Convert::ToDateTime(dateTime), when);
        // The date text holds no time, so only the date parts can be compared.
        QCOMPARE(Convert::ToDateTime(date).date(), when.date());
    }

    // A stored date is shown as its date part; what is no date stays as stored.
    void shownDate_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("date and time") << "2014-03-07 09:05:02"
                                       << "2014-03-07";
        QTest::newRow("Chinese date") << "2014年03月07日"
                                      << "2014-03-07";
        QTest::newRow("no date") << "下周"
                                 << "下周";
        // The text has the shape of a date but names no real day. It is shown unchanged, not
        // rolled over to 2 March.
        QTest::newRow("impossible day") << "2014-02-30"
                                        << "2014-02-30";
        QTest::newRow("empty") << ""
                               << "";
    }
    void shownDate()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QCOMPARE(ShownDate(stored), shown);
    }

    void dateTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("chinese") << "2014年01月01日" << QDate(2014, 1, 1);
        QTest::newRow("eight digits") << "20141231" << QDate(2014, 12, 31);
        QTest::newRow("unpadded") << "2014-3-7" << QDate(2014, 3, 7);
        QTest::newRow("slashes") << "2014/03/07" << QDate(2014, 3, 7);
        QTest::newRow("with time") << "2014-03-07 9:05" << QDate(2014, 3, 7);
        QTest::newRow("chinese unpadded") << "2014年3月7日" << QDate(2014, 3, 7);
        // QDate() is the invalid date and stands for a refused text in these rows. Here the second
        // separator differs from the first, which is enough to refuse it.
        QTest::newRow("mixed separators") << "2014-03/07" << QDate();
        // The whole text has to fit the form; a valid date at its start does not count.
        QTest::newRow("trailing text") << "2014-03-07x" << QDate();
        QTest::newRow("no day") << "2014-03" << QDate();
        QTest::newRow("not a date") << "2014-13-01" << QDate();
        QTest::newRow("words") << "明天" << QDate();
        QTest::newRow("empty") << "" << QDate();
    }
    void dateTexts()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        // Both converters must agree on each row. For a refused text the date inside the resulting
        // QDateTime is invalid too, which equals the expected QDate().
        QCOMPARE(Convert::ToDateTime(text).date(), date);
        QCOMPARE(Convert::ToDate(text), date);
    }

    void yearStart()
    {
        // The result is a point in time, midnight on 1 January of the current year, so the
        // expected value is built from the clock and not fixed.
        const QDateTime start = YearStartText();
        QCOMPARE(start, QDateTime(QDate(QDate::currentDate().year(), 1, 1), QTime(0, 0)));
    }

    void pinyin_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("initials");
        QTest::newRow("drug") << "菌必治"
                              << "jbz";
        QTest::newRow("four") << "头孢曲松"
                              << "tbqs";
        // One letter per character, even where the sound starts with two: zhang gives z, not zh.
        QTest::newRow("name") << "张三丰"
                              << "zsf";
        // Latin letters, digits and blanks give nothing and shift nothing.
        QTest::newRow("latin first") << "Vc银翘片"
                                     << "yqp";
        QTest::newRow("digits inside") << "维生素B1片"
                                       << "wssp";
        QTest::newRow("blank inside") << "王 小明"
                                      << "wxm";
        QTest::newRow("latin only") << "Aspirin"
                                    << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void pinyin()
    {
        QFETCH(QString, text);
        QFETCH(QString, initials);
        QCOMPARE(PinyinInitials(text), initials);
    }

    void money_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("one decimal") << 12.5 << "12.50";
        // The third decimal rounds the second one up; cutting it off would give 3.45.
        QTest::newRow("rounded") << 3.456 << "3.46";
        QTest::newRow("whole") << 3.0 << "3.00";
        QTest::newRow("negative") << -2.5 << "-2.50";
        QTest::newRow("zero") << 0.0 << "0.00";
    }
    void money()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(MoneyFormat(value), text);
    }

    void tolerance()
    {
        // With one argument the comparison is against zero. 5e-8 still counts as zero and 2e-7 no
        // longer does, so the tolerance lies between these two.
        QVERIFY(!RealAbove(5e-8));
        QVERIFY(RealAtLeast(-5e-8));
        QVERIFY(RealAbove(2e-7));
        // In binary the sum is 0.30000000000000004, so a plain == would fail.
        QVERIFY(RealEqual(0.1 + 0.2, 0.3));
        // 3.0 is smaller by 5e-8, but a difference within the tolerance counts as equal and so not
        // as below.
        QVERIFY(!RealBelow(3.0, 3.0 + 5e-8));
        QVERIFY(RealBelow(2.9, 3.0));
    }

    void numberTexts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // False where the text keeps 15 of the real's digits only.
        QTest::addColumn<bool>("readsBack");
        QTest::newRow("fraction") << 12.5 << "12.5" << true;
        QTest::newRow("whole") << 3.0 << "3" << true;
        // Fifteen significant digits hide the binary remainder of the sum. Reading 0.3 back gives
        // a slightly different real, which passes because QCOMPARE compares doubles with a small
        // relative tolerance.
        QTest::newRow("sum of tenths") << 0.1 + 0.2 << "0.3" << true;
        QTest::newRow("negative") << -7.25 << "-7.25" << true;
        QTest::newRow("large") << 1e20 << "100000000000000000000" << true;
        // Large and small values are written out in full, since NormalizedNumberText refuses the
        // exponent form that a general format would choose here.
        QTest::newRow("small") << 0.000001 << "0.000001" << true;
        QTest::newRow("zero") << 0.0 << "0" << true;
        // The sign of a negative zero is dropped, so no "-0" appears.
        QTest::newRow("negative zero") << -0.0 << "0" << true;
        // Past 15 digits a figure has zeros, never the binary value's own further digits.
        QTest::newRow("largest stored arrears") << 1e308 << "1" + QString(308, '0') << true;
        QTest::newRow("huge negative") << -2.5e300 << "-25" + QString(299, '0') << true;
        // The digits are rounded to 123456789012346, and six zeros then fill the places up to the
        // point.
        QTest::newRow("many digits, large") << 1.2345678901234567e20 << "123456789012346000000" << false;
        QTest::newRow("15 digits on") << 123456789012345.6 << "123456789012346" << false;
        QTest::newRow("tiny") << 1.5e-20 << "0." + QString(19, '0') + "15" << true;
        QTest::newRow("many digits, tiny") << -1.2345678901234567e-10 << "-0.000000000123456789012346" << false;
        // The first significant digit stands at the 324th decimal place, hence 323 zeros before
        // the 15 digits.
        QTest::newRow("smallest real") << 4.9406564584124654e-324 << "0." + QString(323, '0') + "494065645841247"
                                       << false;
    }
    void numberTexts()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QFETCH(bool, readsBack);
        QCOMPARE(Convert::ToText(value), text);
        if (readsBack)
            QCOMPARE(Convert::ToNumber(text), value);
    }

    void notNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("letters") << "abc";
        // A number at the start is not taken on its own: the whole text is refused and reads as 0,
        // not 12.
        QTest::newRow("number then letters") << "12盒";
        QTest::newRow("two points") << "1.2.3";
        QTest::newRow("sign only") << "-";
        QTest::newRow("sql") << "1 or 1=1";
    }
    void notNumbers()
    {
        QFETCH(QString, text);
        QVERIFY(!IsNumberText(text));
        // A refused text reads as 0, the same as a typed 0, so a caller who must tell them apart
        // has to ask IsNumberText first.
        QCOMPARE(Convert::ToNumber(text), 0.0);
    }

    void normalizedNumbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("normalized");
        QTest::newRow("plain") << "12.5"
                               << "12.5";
        QTest::newRow("full-width digits and point") << "１２．５"
                                                     << "12.5";
        QTest::newRow("full-width signs") << "－３"
                                          << "-3";
        QTest::newRow("full-width plus") << "＋７"
                                         << "+7";
        QTest::newRow("blanks around, full-width ones too") << "　 8 　"
                                                            << "8";
        // Refused although it is a valid real: only sign, digits and point are accepted in typed
        // numbers.
        QTest::newRow("exponent") << "1e300"
                                  << "";
        QTest::newRow("full-width letter") << "１ｅ３"
                                           << "";
        QTest::newRow("blank only") << "　"
                                    << "";
    }
    void normalizedNumbers()
    {
        QFETCH(QString, typed);
        QFETCH(QString, normalized);
        QCOMPARE(NormalizedNumberText(typed), normalized);
        // An empty result is the sign of refusal, so it must go together with IsNumberText saying
        // no.
        QCOMPARE(IsNumberText(typed), !normalized.isEmpty());
    }

    void numberDigitLimits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fitsColumn");  // at most MaxNumberDigits (18) before the point
        QTest::addColumn<bool>("fitsExactly"); // at most ExactNumberDigits (15)
        QTest::newRow("small") << "3.25" << true << true;
        // Only the digits before the point count, so the two decimals do not push this over 15.
        QTest::newRow("15 digits") << "999999999999999.99" << true << true;
        QTest::newRow("16 digits") << "1000000000000000" << true << false;
        QTest::newRow("16 digits, full-width") << "１０００００００００００００００" << true << false;
        // Nineteen digits are typed, but without the sign and the leading zeros only 12 remains,
        // which counts as two.
        QTest::newRow("leading zeros do not count") << "-0000000000000000012" << true << true;
        QTest::newRow("18 digits") << "123456789012345678" << true << false;
        QTest::newRow("19 digits") << "1234567890123456789" << false << false;
        QTest::newRow("20 digits with a fraction") << "-99999999999999999999.5" << false << false;
        QTest::newRow("not a number") << "12盒" << false << false;
        QTest::newRow("empty") << "" << false << false;
    }
    void numberDigitLimits()
    {
        QFETCH(QString, text);
        QFETCH(bool, fitsColumn);
        QFETCH(bool, fitsExactly);
        // Without a second argument the limit is the column's 18 digits.
        QCOMPARE(NumberFitsColumn(text), fitsColumn);
        QCOMPARE(NumberFitsColumn(text, ExactNumberDigits), fitsExactly);
    }

    // Prices and levels: zero is allowed, anything below it (or a minus sign at all) is not.
    void nonNegativeNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxDigits");
        QTest::addColumn<QString>("reason"); // empty: accepted
        // The casts match the int column: Qt Test checks the type of each streamed value against
        // its column and stops on a mismatch.
        QTest::newRow("price") << "12.50" << int(MaxNumberDigits) << "";
        QTest::newRow("zero") << "0" << int(MaxNumberDigits) << "";
        QTest::newRow("plus sign") << "+3" << int(MaxNumberDigits) << "";
        QTest::newRow("full-width digits") << "１２．５" << int(MaxNumberDigits) << "";
        QTest::newRow("negative") << "-5" << int(MaxNumberDigits) << "不能为负数";
        QTest::newRow("small negative") << "-0.01" << int(MaxNumberDigits) << "不能为负数";
        QTest::newRow("minus zero") << "-0" << int(MaxNumberDigits) << "不能为负数";
        QTest::newRow("full-width minus") << "－５" << int(MaxNumberDigits) << "不能为负数";
        QTest::newRow("not a number") << "5元" << int(MaxNumberDigits) << "必须是数字";
        QTest::newRow("empty") << "" << int(MaxNumberDigits) << "必须是数字";
        QTest::newRow("too long for exact") << "1000000000000000" << int(ExactNumberDigits) << "数值太大，最多15位数字";
        // Two rules are broken, 19 digits and a minus sign. The message about the size wins, so
        // the length is judged before the sign.
        QTest::newRow("too long and negative")
            << "-1000000000000000000" << int(MaxNumberDigits) << "数值太大，最多18位数字";
    }
    void nonNegativeNumbers()
    {
        QFETCH(QString, text);
        QFETCH(int, maxDigits);
        QFETCH(QString, reason);
        QString why;
        // The empty reason doubles as the expected acceptance. As why starts empty, the next
        // comparison also proves that an accepted text leaves no message.
        QCOMPARE(IsNonNegativeNumberText(text, &why, maxDigits), reason.isEmpty());
        QCOMPARE(why, reason);
    }
};

// Runs on QCoreApplication, so no display is needed. The moc include has to follow the class,
// because the generated code uses its definition.
QTEST_GUILESS_MAIN(TestText)
#include "test_text.moc"
