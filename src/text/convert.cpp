#include "text/text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace Convert {

int ToShortText(double value, char (&buffer)[32])
{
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
        char buffer[512];
        // Very large or very small: write it out in full, still to 15 significant digits.
        const int exponent = int(std::floor(std::log10(std::fabs(value))));
        const int decimals = std::max(0, 14 - exponent);
        std::snprintf(buffer, sizeof buffer, "%.*f", std::min(decimals, 340), value);
        s = QString::fromLatin1(buffer);
        if (s.contains(QLatin1Char('.'))) {
            while (s.endsWith(QLatin1Char('0')))
                s.chop(1);
            if (s.endsWith(QLatin1Char('.')))
                s.chop(1);
        }
    }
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
            if (!Expect(t, at, QLatin1Char(' ')) && !Expect(t, at, QLatin1Char('T')))
                return false;
            if (!Digits(t, at, 2, hour) || !Expect(t, at, QLatin1Char(':')) || !Digits(t, at, 2, minute))
                return false;
            if (Expect(t, at, QLatin1Char(':')) && !Digits(t, at, 2, second))
                return false;
            if (at != t.size())
                return false;
        }
    }
    *dateOut = QDate(year, month, day);
    *timeOut = QTime(hour, minute, second);
    return dateOut->isValid() && timeOut->isValid();
}

QDateTime ToDateTime(const QString &text)
{
    QDate date;
    QTime time;
    return ParseDateTime(text, &date, &time) ? QDateTime(date, time) : QDateTime();
}

QDate ToDate(const QString &text)
{
    QDate date;
    QTime time;
    return ParseDateTime(text, &date, &time) ? date : QDate();
}

} // namespace Convert
