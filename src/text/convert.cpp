#include "text/text.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdio>

namespace Convert {

QString ToText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    QString s = QString::fromLatin1(buffer);
    if (s.contains(QLatin1Char('e'))) {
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
    if (!IsNumberText(text))
        return 0.0;
    return text.trimmed().toDouble();
}

float ToFloat(const QString &text)
{
    return float(ToNumber(text));
}

QDateTime ToDateTime(const QString &text)
{
    static const QRegularExpression dashed(
        QStringLiteral("^(\\d{4})[-/](\\d{1,2})[-/](\\d{1,2})(?:[ T](\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?$"));
    static const QRegularExpression chinese(QStringLiteral("^(\\d{4})年(\\d{1,2})月(\\d{1,2})日$"));
    static const QRegularExpression compact(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$"));
    const QString t = text.trimmed();
    QRegularExpressionMatch m = dashed.match(t);
    if (!m.hasMatch())
        m = chinese.match(t);
    if (!m.hasMatch())
        m = compact.match(t);
    if (!m.hasMatch())
        return QDateTime();
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    return QDateTime(date, time);
}

} // namespace Convert
