#pragma once

#include <QDateTime>
#include <QString>

// Text, number and date helpers shared by every window. Texts are Unicode (QString); the
// database keeps them as UTF-8.

// 'ab''c': a text as an SQL text literal.
QString SqlQuote(const QString &text);
// '%头孢%曲松%': a quoted LIKE pattern matching the words of the text anywhere.
QString SqlLikePattern(const QString &text);
// 2014-03-07 (year unpadded, month and day padded to two digits).
QString FormatDate(const QDateTime &d);
QString FormatDate(const QDate &d);
// 2014-03-07 09:05:02.
QString FormatDateTime(const QDateTime &d);
// Pinyin initial letters, one per Chinese character, lower case; other characters give nothing.
QString PinyinInitials(const QString &text);

// printf-style formatting of one number, e.g. FormatNumber(3.456, "%.2f") gives 3.46.
QString FormatNumber(double value, const char *format);
// A real with two decimals, for figures made up as reals (the bench's generated data). The program's money
// is Money (text/money.h), in whole cents.
QString MoneyFormat(double value);

// Every comparison of reals allows this tolerance.
constexpr double RealZeroTolerance = 1e-7;
inline bool RealAbove(double a, double b = 0.0)
{
    return a - b > RealZeroTolerance;
}
inline bool RealBelow(double a, double b = 0.0)
{
    return b - a > RealZeroTolerance;
}
inline bool RealEqual(double a, double b)
{
    return (a > b ? a - b : b - a) <= RealZeroTolerance;
}
inline bool RealAtLeast(double a, double b = 0.0)
{
    return a - b >= -RealZeroTolerance;
}

// #2014-03-07#: a date in an SQL condition.
QString JetDateLiteral(const QDateTime &d);
QString JetDateLiteral(const QDate &d);
// 1 January of the current year at 00:00, made from the text "<year>年01月01日".
QDateTime YearStartText();

// True when the text is a plain decimal number (optional sign, digits, optional fraction); full-width
// digits, sign and point (typed with a Chinese input method) count as theirs. Numbers spliced bare into
// SQL must pass this first, in their NormalizedNumberText form.
bool IsNumberText(const QString &text);
// The plain ASCII form of a number text ("－１２．５" gives -12.5, blanks around dropped); empty when the
// text is not a plain decimal number ("1e3", "1,5", "NaN", "0x10" are not).
QString NormalizedNumberText(const QString &text);
// The most digits a number may have before its point: more cannot be kept exactly in a numeric column.
constexpr int MaxNumberDigits = 18;
// The most digits before its point a number may have to be kept exactly as a real and shown back as typed
// (Convert::ToText gives 15 significant digits): the limit of the stock editors' prices and counts.
constexpr int ExactNumberDigits = 15;
// True when the text is a number with at most `maxDigits` digits before its point (leading zeros not counted).
bool NumberFitsColumn(const QString &text, int maxDigits = MaxNumberDigits);
// A quantity: a number above zero that fits its column. False, with the reason for the message, otherwise.
bool IsQuantityText(const QString &text, QString *reason = nullptr);
// A price or a level: a number not below zero (zero is allowed, a minus sign is not) with at most `maxDigits`
// digits before its point. False, with the reason for the message, otherwise.
bool IsNonNegativeNumberText(const QString &text, QString *reason = nullptr, int maxDigits = MaxNumberDigits);

namespace Convert {
// Plain decimal text: no exponent, no trailing zeros, 15 significant digits (12.5, 3, 0.3); past them a large
// real has zeros (1e20 gives 1 and 20 zeros).
QString ToText(double value);
// ToText's text of a finite real that its 15 digits write without an exponent, into `buffer` without a copy;
// its length, or -1 for any other real (ToText then writes its digits out without an exponent). "-0" stays as it is.
int ToShortText(double value, char (&buffer)[32]);
QString ToText(qint64 value);
inline QString ToText(int value)
{
    return ToText(qint64(value));
}
// The number of a text; 0 for an empty text or one that is not a number.
double ToNumber(const QString &text);
// Reads 2014-03-07, 2014-03-07 09:05:02, 2014年03月07日 and 20140307; invalid otherwise.
QDateTime ToDateTime(const QString &text);
// The date part alone, for lists that show a date per row (no time zone work).
QDate ToDate(const QString &text);
} // namespace Convert

namespace Text {
// Every blank (one-byte and full-width) removed.
QString RemoveAllSpaces(const QString &text);
bool CompareNoCase(const QString &a, const QString &b);
} // namespace Text

namespace Clock {
QDateTime Now();
}

// A stored date as the lists and sheets show it (FormatDate of its date part); a text that is no date is
// shown as it stands.
QString ShownDate(const QString &stored);
