#include "text/text.h"

#include <cstdio>

QString SqlQuote(const QString &text)
{
    QString doubled = text;
    doubled.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

QString SqlLikePattern(const QString &text)
{
    QString doubled = text;
    doubled.replace(QLatin1Char('\''), QLatin1String("''"));
    QString pattern = QLatin1String("'%") + doubled + QLatin1String("%'");
    pattern.replace(QLatin1Char(' '), QLatin1Char('%'));
    return pattern;
}

// Y-MM-DD written straight into one string: lists format a date per row.
static void AppendTwoDigits(QString &out, int n)
{
    out += QLatin1Char(char('0' + n / 10 % 10));
    out += QLatin1Char(char('0' + n % 10));
}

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

QString JetDateLiteral(const QDateTime &d)
{
    return JetDateLiteral(d.date());
}

QDateTime YearStartText()
{
    return Convert::ToDateTime(Convert::ToText(qint64(Clock::Now().date().year())) + QStringLiteral("年01月01日"));
}

bool IsNumberText(const QString &text)
{
    const QString t = text.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        ++i;
    int digits = 0;
    while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
        ++i;
        ++digits;
    }
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        ++i;
        while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
            ++i;
            ++digits;
        }
    }
    return digits > 0 && i == t.size();
}

QString Text::RemoveAllSpaces(const QString &text)
{
    QString out;
    out.reserve(text.size());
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
