#include "text/money.h"

#include "text/text.h"

#include <limits>

namespace {

constexpr qint64 Largest = std::numeric_limits<qint64>::max();
constexpr qint64 Smallest = -Largest;

__extension__ typedef unsigned __int128 Wide;

// A number text taken apart: its sign, the digits before its point without leading zeros, the digits after.
struct Decimal
{
    bool negative = false;
    QString whole;
    QString fraction;
};

bool ReadDecimal(const QString &text, Decimal *d)
{
    const QString t = NormalizedNumberText(text);
    if (t.isEmpty())
        return false;
    int at = 0;
    if (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) {
        d->negative = t[0] == QLatin1Char('-');
        at = 1;
    }
    const int point = int(t.indexOf(QLatin1Char('.'), at));
    const int wholeEnd = point < 0 ? int(t.size()) : point;
    while (at < wholeEnd && t[at] == QLatin1Char('0'))
        ++at;
    d->whole = t.mid(at, wholeEnd - at);
    d->fraction = point < 0 ? QString() : t.mid(point + 1);
    return true;
}

int DigitAt(const QString &digits, int at)
{
    return at < digits.size() ? digits[at].unicode() - '0' : 0;
}

// The digits as a number; the caller keeps them within 19.
quint64 Number(const QString &digits)
{
    quint64 n = 0;
    for (QChar c : digits)
        n = n * 10 + quint64(c.unicode() - '0');
    return n;
}

qint64 Signed(bool negative, quint64 magnitude)
{
    const qint64 m = magnitude > quint64(Largest) ? Largest : qint64(magnitude);
    return negative ? -m : m;
}

Wide PowerOfTen(int n)
{
    Wide p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// A factor of a product: at most 18 significant digits, so that two of them multiply within 128 bits.
struct Scaled
{
    bool negative = false;
    quint64 mantissa = 0;
    int scale = 0; // decimals
    bool huge = false;
};

Scaled ToScaled(const QString &text)
{
    Scaled s;
    Decimal d;
    if (!ReadDecimal(text, &d))
        return s;
    s.negative = d.negative;
    constexpr int MostDigits = 18;
    if (d.whole.size() > MostDigits) {
        s.huge = true;
        return s;
    }
    // Decimals past the 18th digit are rounded off: they are far below the cent of any product.
    const int kept = int(qMin(d.fraction.size(), MostDigits - d.whole.size()));
    s.mantissa = Number(d.whole + d.fraction.left(kept));
    if (DigitAt(d.fraction, kept) >= 5)
        ++s.mantissa;
    s.scale = kept;
    return s;
}

} // namespace

bool Money::Parse(const QString &text, Money *money, QString *reason)
{
    *money = Money();
    auto refuse = [&](const QString &why) {
        if (reason)
            *reason = why;
        return false;
    };
    Decimal d;
    if (!ReadDecimal(text, &d))
        return refuse(QStringLiteral("必须是数字"));
    if (d.fraction.size() > 2)
        return refuse(QStringLiteral("最多两位小数"));
    if (d.whole.size() > MaxDigits)
        return refuse(QStringLiteral("数值太大"));
    const quint64 cents = Number(d.whole) * 100 + quint64(DigitAt(d.fraction, 0) * 10 + DigitAt(d.fraction, 1));
    *money = FromCents(Signed(d.negative, cents));
    return true;
}

Money Money::FromStored(const QString &text)
{
    Decimal d;
    if (!ReadDecimal(text, &d))
        return Money();
    if (d.whole.size() > 16)
        return FromCents(d.negative ? Smallest : Largest);
    quint64 cents = Number(d.whole) * 100 + quint64(DigitAt(d.fraction, 0) * 10 + DigitAt(d.fraction, 1));
    if (DigitAt(d.fraction, 2) >= 5)
        ++cents;
    return FromCents(Signed(d.negative, cents));
}

Money Money::Product(const QString &a, const QString &b)
{
    const Scaled x = ToScaled(a);
    const Scaled y = ToScaled(b);
    const bool negative = x.negative != y.negative;
    if (x.huge || y.huge) {
        const bool zero = (!x.huge && x.mantissa == 0) || (!y.huge && y.mantissa == 0);
        return zero ? Money() : FromCents(negative ? Smallest : Largest);
    }
    const Wide product = Wide(x.mantissa) * y.mantissa;
    const int scale = x.scale + y.scale;
    Wide cents;
    if (scale >= 2) {
        const Wide divisor = PowerOfTen(scale - 2);
        cents = product / divisor;
        if ((product % divisor) * 2 >= divisor)
            ++cents; // halves away from zero
    } else {
        cents = product * PowerOfTen(2 - scale);
    }
    return FromCents(Signed(negative, cents > Wide(Largest) ? quint64(Largest) : quint64(cents)));
}

QString Money::Format() const
{
    const quint64 magnitude = m_cents < 0 ? 0 - quint64(m_cents) : quint64(m_cents);
    const int cents = int(magnitude % 100);
    QString s = QString::number(magnitude / 100);
    s += QLatin1Char('.');
    s += QLatin1Char(char('0' + cents / 10));
    s += QLatin1Char(char('0' + cents % 10));
    return m_cents < 0 ? QLatin1Char('-') + s : s;
}

QString Money::ShortText() const
{
    const quint64 magnitude = m_cents < 0 ? 0 - quint64(m_cents) : quint64(m_cents);
    const int cents = int(magnitude % 100);
    QString s = QString::number(magnitude / 100);
    if (cents != 0) {
        s += QLatin1Char('.');
        s += QLatin1Char(char('0' + cents / 10));
        if (cents % 10 != 0)
            s += QLatin1Char(char('0' + cents % 10));
    }
    return m_cents < 0 ? QLatin1Char('-') + s : s;
}

Money Money::operator+(Money other) const
{
    qint64 sum;
    if (__builtin_add_overflow(m_cents, other.m_cents, &sum))
        sum = other.m_cents > 0 ? Largest : Smallest;
    return FromCents(qBound(Smallest, sum, Largest));
}

Money Money::operator-(Money other) const
{
    qint64 difference;
    if (__builtin_sub_overflow(m_cents, other.m_cents, &difference))
        difference = other.m_cents < 0 ? Largest : Smallest;
    return FromCents(qBound(Smallest, difference, Largest));
}
