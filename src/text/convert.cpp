/*
 * Turns doubles, integers and dates into text and text back into values. A double is printed with
 * ToShortText, and ToText writes the figure out digit by digit when that form would need an
 * exponent. Both date readers go through ParseDateTime and answer an unreadable text with a null
 * value. ToNumber answers one with 0, so its callers cannot tell a bad number from a zero.
 */
#include "text/text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Convert {

// Returns the length written, or -1 when the value has no short form, in which case the buffer
// must not be used. %.15g turns to an exponent from 1e15 up and below 0.0001: 0.1 + 0.2 gives
// "0.3", while 1e15 prints as "1e+15" and yields -1.
int ToShortText(double value, char (&buffer)[32])
{
    // "inf" and "nan" hold no 'e', so the search below would let them pass as numbers.
    if (!std::isfinite(value))
        return -1;
    const int length = std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return length > 0 && length < int(sizeof buffer) && !std::memchr(buffer, 'e', size_t(length)) ? length : -1;
}

QString ToText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    char shortText[32];
    QString s;
    if (const int length = ToShortText(value, shortText); length >= 0) {
        s = QString::fromLatin1(shortText, length);
    } else {
        // Very large or very small: its 15 significant digits, written out without an exponent. The places past
        // them are zeros, as the figure was written, never the binary value's further digits (1e308 is a 1 and
        // 308 zeros).
        char scientific[32];
        // For -1.5e-7 the text is "-1.50000000000000e-07": the digits shrink to "15", before is
        // -6, and the result is "-0." with six zeros and then 15.
        std::snprintf(scientific, sizeof scientific, "%.14e", value);
        const QLatin1StringView text(scientific);
        const bool negative = text.startsWith(QLatin1Char('-'));
        const qsizetype e = text.indexOf(QLatin1Char('e'));
        QString digits = text.mid(negative ? 1 : 0, e - (negative ? 1 : 0)).toString().remove(QLatin1Char('.'));
        while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        // How many of the digits stand before the point.
        const int before = std::atoi(scientific + e + 1) + 1;
        if (before <= 0)
            s = QStringLiteral("0.") + QString(-before, QLatin1Char('0')) + digits;
        else if (before >= digits.size())
            s = digits + QString(before - digits.size(), QLatin1Char('0'));
        else
            s = digits.left(before) + QLatin1Char('.') + digits.mid(before);
        if (negative)
            s.prepend(QLatin1Char('-'));
    }
    // A negative zero prints as "-0".
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

QString ToText(qint64 value)
{
    return QString::number(value);
}

double ToNumber(const QString &text)
{
    const QString t = NormalizedNumberText(text);
    if (t.isEmpty())
        return 0.0;
    const double value = t.toDouble();
    return std::isfinite(value) ? value : 0.0;
}

namespace {

// Reads up to `most` ASCII digits at `at`; false when there is none.
bool Digits(const QString &t, int &at, int most, int &value)
{
    const int start = at;
    value = 0;
    while (at < t.size() && at - start < most && t[at] >= QLatin1Char('0') && t[at] <= QLatin1Char('9'))
        value = value * 10 + (t[at++].unicode() - '0');
    return at > start;
}

// Moves `at` on only when the character matches, so a caller can try one separator after another
// at the same place.
bool Expect(const QString &t, int &at, QChar c)
{
    if (at < t.size() && t[at] == c) {
        ++at;
        return true;
    }
    return false;
}

} // namespace

// Read by hand: lists convert a date per row, and a regular expression per call shows in them.
static bool ParseDateTime(const QString &text, QDate *dateOut, QTime *timeOut)
{
    const QString t = text.trimmed();
    int at = 0, year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    const bool allDigits = std::all_of(t.begin(), t.end(), [](QChar c) { return c >= '0' && c <= '9'; });
    // Eight digits without separators need two-digit months and days; the other forms also take
    // one digit, as in 2024-3-5.
    if (t.size() == 8 && allDigits) {
        // YYYYMMDD
        if (!Digits(t, at, 4, year) || at != 4 || !Digits(t, at, 2, month) || at != 6 || !Digits(t, at, 2, day) ||
            at != 8)
            return false;
    } else {
        if (!Digits(t, at, 4, year) || at != 4)
            return false;
        const bool chinese = Expect(t, at, QChar(0x5E74)); // 年
        if (!chinese && !Expect(t, at, QLatin1Char('-')) && !Expect(t, at, QLatin1Char('/')))
            return false;
        // Remembered so that both separators must agree: 2024-3/5 is refused.
        const QChar separator = chinese ? QChar() : t[at - 1];
        if (!Digits(t, at, 2, month))
            return false;
        if (chinese ? !Expect(t, at, QChar(0x6708)) : !Expect(t, at, separator)) // 月
            return false;
        if (!Digits(t, at, 2, day))
            return false;
        if (chinese) {
            if (!Expect(t, at, QChar(0x65E5)) || at != t.size()) // 日
                return false;
        } else if (at < t.size()) {
            // The time is optional and midnight when absent; once begun it needs hour and minute.
            if (!Expect(t, at, QLatin1Char(' ')) && !Expect(t, at, QLatin1Char('T')))
                return false;
            if (!Digits(t, at, 2, hour) || !Expect(t, at, QLatin1Char(':')) || !Digits(t, at, 2, minute))
                return false;
            // A second colon must be followed by digits: "8:30:" fails.
            if (Expect(t, at, QLatin1Char(':')) && !Digits(t, at, 2, second))
                return false;
            if (at != t.size())
                return false;
        }
    }
    *dateOut = QDate(year, month, day);
    *timeOut = QTime(hour, minute, second);
    // Figures that parse but do not exist, such as February 30 or hour 25, are refused here.
    return dateOut->isValid() && timeOut->isValid();
}

QDateTime ToDateTime(const QString &text)
{
    QDate date;
    QTime time;
    return ParseDateTime(text, &date, &time) ? QDateTime(date, time) : QDateTime();
}

// The time is dropped but must still be valid: "2024-03-05 25:00" gives a null date.
QDate ToDate(const QString &text)
{
    QDate date;
    QTime time;
    return ParseDateTime(text, &date, &time) ? date : QDate();
}

} // namespace Convert
