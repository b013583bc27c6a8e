/*
 * Builds the texts that SQL, lists and messages take from strings, numbers and dates, and checks
 * numbers typed by hand. The number checks rest on NormalizedNumberText, which gives plain ASCII
 * or the empty text, so that size and sign are judged on one form. A refusal writes its reason
 * through an optional pointer; an accepted text leaves that string untouched. The date texts share
 * FormatDate, and no state is kept between calls.
 */
#include "text/text.h"

#include <cstdio>

QString SqlQuote(const QString &text)
{
    QString doubled = text;
    // Doubled before the outer quotes go on, which would otherwise be doubled too.
    doubled.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

QString SqlLikePattern(const QString &text)
{
    QString doubled = text;
    doubled.replace(QLatin1Char('\''), QLatin1String("''"));
    QString pattern = QLatin1String("'%") + doubled + QLatin1String("%'");
    // Done last, so the blanks between words become wildcards: the words must then occur in the
    // order typed. An empty text gives '%%', which matches any text but not NULL.
    pattern.replace(QLatin1Char(' '), QLatin1Char('%'));
    return pattern;
}

// Y-MM-DD written straight into one string: lists format a date per row.
static void AppendTwoDigits(QString &out, int n)
{
    out += QLatin1Char(char('0' + n / 10 % 10));
    out += QLatin1Char(char('0' + n % 10));
}

// An invalid date has 0 for each part and gives 0-00-00, so callers that may hold one test it
// first, as ShownDate does.
QString FormatDate(const QDate &d)
{
    QString out = QString::number(d.year());
    out.reserve(out.size() + 6);
    out += QLatin1Char('-');
    AppendTwoDigits(out, d.month());
    out += QLatin1Char('-');
    AppendTwoDigits(out, d.day());
    return out;
}

QString FormatDate(const QDateTime &d)
{
    return FormatDate(d.date());
}

QString FormatDateTime(const QDateTime &d)
{
    const QTime t = d.time();
    QString out = FormatDate(d.date());
    out.reserve(out.size() + 9);
    out += QLatin1Char(' ');
    AppendTwoDigits(out, t.hour());
    out += QLatin1Char(':');
    AppendTwoDigits(out, t.minute());
    out += QLatin1Char(':');
    AppendTwoDigits(out, t.second());
    return out;
}

// The format must take exactly one double. A result longer than 127 characters is cut to fit the
// buffer.
QString FormatNumber(double value, const char *format)
{
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, value);
    return QString::fromLatin1(buffer);
}

QString MoneyFormat(double value)
{
    return FormatNumber(value, "%.2f");
}

QString JetDateLiteral(const QDate &d)
{
    return QLatin1Char('#') + FormatDate(d) + QLatin1Char('#');
}

// The time of day is dropped: 2014-03-07 09:05:02 gives #2014-03-07#.
QString JetDateLiteral(const QDateTime &d)
{
    return JetDateLiteral(d.date());
}

QDateTime YearStartText()
{
    return Convert::ToDateTime(Convert::ToText(qint64(Clock::Now().date().year())) + QStringLiteral("年01月01日"));
}

QString NormalizedNumberText(const QString &text)
{
    QString t;
    t.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // The two ranges run in the same order, so one shift maps them: full-width 1 is 0xFF11,
        // less 0xFF01 plus 0x21 is 0x31, the ASCII 1.
        if (u >= 0xFF01 && u <= 0xFF5E) // full-width forms of the ASCII characters
            t += QChar(char16_t(u - 0xFF01 + 0x21));
        else if (u == 0x3000)
            t += QLatin1Char(' ');
        else
            t += c;
    }
    t = t.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        ++i;
    int digits = 0;
    auto isDigit = [&](int at) { return t[at] >= QLatin1Char('0') && t[at] <= QLatin1Char('9'); };
    while (i < t.size() && isDigit(i)) {
        ++i;
        ++digits;
    }
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        ++i;
        while (i < t.size() && isDigit(i)) {
            ++i;
            ++digits;
        }
    }
    // Digits on both sides of the point are counted together, so ".5" and "5." pass while "-" and
    // "." do not. Anything left unread, such as the "e3" of "1e3" or a blank inside, refuses the
    // whole text.
    if (digits == 0 || i != t.size())
        return QString();
    return t;
}

bool IsNumberText(const QString &text)
{
    return !NormalizedNumberText(text).isEmpty();
}

bool NumberFitsColumn(const QString &text, int maxDigits)
{
    const QString t = NormalizedNumberText(text);
    if (t.isEmpty())
        return false;
    int at = t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+') ? 1 : 0;
    while (at < t.size() && t[at] == QLatin1Char('0')) // leading zeros add nothing
        ++at;
    // "007.5" counts one digit and "0.5" none; decimals are not limited here.
    int digits = 0;
    while (at < t.size() && t[at] != QLatin1Char('.')) {
        ++at;
        ++digits;
    }
    return digits <= maxDigits;
}

namespace {

// The plain form of a number text that fits in `maxDigits` digits before its point; empty, with the reason,
// otherwise.
QString FittingNumberText(const QString &text, int maxDigits, QString *reason)
{
    const QString t = NormalizedNumberText(text);
    if (t.isEmpty()) {
        if (reason)
            *reason = QStringLiteral("必须是数字");
        return QString();
    }
    if (!NumberFitsColumn(t, maxDigits)) {
        if (reason)
            *reason = QStringLiteral("数值太大，最多%1位数字").arg(maxDigits);
        return QString();
    }
    return t;
}

bool Refuse(QString *reason, const QString &why)
{
    if (reason)
        *reason = why;
    return false;
}

} // namespace

bool IsQuantityText(const QString &text, QString *reason)
{
    const QString t = FittingNumberText(text, MaxNumberDigits, reason);
    if (t.isEmpty())
        return false;
    // The tolerance applies: 0.0000001 is refused as zero, 0.000001 passes.
    if (!RealAbove(t.toDouble()))
        return Refuse(reason, QStringLiteral("必须大于零"));
    return true;
}

bool IsNonNegativeNumberText(const QString &text, QString *reason, int maxDigits)
{
    const QString t = FittingNumberText(text, maxDigits, reason);
    if (t.isEmpty())
        return false;
    // "-0" too: a minus sign in a price is a slip of the hand, never meant.
    if (t.startsWith(QLatin1Char('-')))
        return Refuse(reason, QStringLiteral("不能为负数"));
    return true;
}

QString Text::RemoveAllSpaces(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // Tabs and line breaks stay.
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QChar(0x3000))
            out += c;
    return out;
}

bool Text::CompareNoCase(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QDateTime Clock::Now()
{
    return QDateTime::currentDateTime();
}

QString ShownDate(const QString &stored)
{
    const QDate date = Convert::ToDate(stored);
    return date.isValid() ? FormatDate(date) : stored;
}
