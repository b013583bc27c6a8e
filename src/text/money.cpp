/*
 * Reads decimal text into whole cents, calculates with them in integers and writes them back as
 * text, so no binary fraction enters an amount. ParseDecimal takes a text apart into a Decimal and
 * ToCents rounds that to cents; the typed, stored and product readers all pass through these two
 * and differ in what they refuse. Functions returning MoneyResult also hold the figure to the
 * range the program stores. MoneySum adds up readings and, once one cannot be added, shows a
 * problem text in place of a total.
 */
#include "text/money.h"

#include <QChar>
#include <QVarLengthArray>
#include <QtNumeric>

namespace {

constexpr qint64 Largest = Money::MostCents;

// A decimal number taken apart: value = (the digits as an integer) x 10^(point - digits.size()), with its sign.
struct Decimal
{
    bool negative = false;
    QVarLengthArray<quint8, 48> digits; // without leading zeros
    // "12.50" keeps the digits 1, 2, 5, 0 with point 2; "0.05" keeps only 5 with point -1. A zero
    // keeps no digits at all.
    qint64 point = 0;                   // where the point stands, counted from the first digit kept
    int fractionDigits = 0;             // as written, before any exponent
    bool exponent = false;
};

// A character of a number text in its plain form: the full-width forms (typed with a Chinese input method)
// as their ASCII characters, the full-width blank as a blank.
char16_t Plain(char16_t u)
{
    // The two ranges run in parallel, so one offset serves: U+FF11, the full-width 1, becomes
    // 0x31.
    if (u >= 0xFF01 && u <= 0xFF5E)
        return char16_t(u - 0xFF01 + 0x21);
    return u == 0x3000 ? u' ' : u;
}

bool IsDigit(char16_t u)
{
    return u >= u'0' && u <= u'9';
}

// Empty is kept apart from NoNumber because the stored reader accepts a blank field, while the
// typed readers refuse it.
enum class Parsed { Number, Empty, NoNumber };

// [blanks] [sign] digits [. digits] [e [sign] digits] [blanks], at least one digit before the exponent.
template <class Text> Parsed ParseDecimal(const Text &text, bool allowExponent, Decimal *d)
{
    qsizetype begin = 0, end = text.size();
    const auto at = [&](qsizetype i) { return Plain(char16_t(text[i].unicode())); };
    while (begin < end && QChar::isSpace(at(begin)))
        ++begin;
    while (end > begin && QChar::isSpace(at(end - 1)))
        --end;
    if (begin == end)
        return Parsed::Empty;
    qsizetype i = begin;
    if (at(i) == u'-' || at(i) == u'+')
        d->negative = at(i++) == u'-';
    // Counts the zeros that are not kept too, so "0" is a number while "." or a lone sign is not;
    // "5." and ".5" both pass.
    int written = 0;
    const auto take = [&](bool fraction) {
        for (; i < end && IsDigit(at(i)); ++i, ++written) {
            const quint8 digit = quint8(at(i) - u'0');
            if (d->digits.isEmpty() && digit == 0) {
                if (fraction)
                    --d->point; // a leading zero after the point moves the first digit kept further down
            } else {
                d->digits.append(digit);
                if (!fraction)
                    ++d->point;
            }
            if (fraction)
                ++d->fractionDigits;
        }
    };
    take(false);
    if (i < end && at(i) == u'.') {
        ++i;
        take(true);
    }
    if (written == 0)
        return Parsed::NoNumber;
    if (i < end && allowExponent && (at(i) == u'e' || at(i) == u'E')) {
        ++i;
        bool negative = false;
        if (i < end && (at(i) == u'-' || at(i) == u'+'))
            negative = at(i++) == u'-';
        // An exponent mark needs a digit after it: "1e+" is no number.
        if (i == end || !IsDigit(at(i)))
            return Parsed::NoNumber;
        qint64 exponent = 0;
        // Capping at each step keeps the exponent from overflowing however many digits it has,
        // while the loop still consumes them all.
        for (; i < end && IsDigit(at(i)); ++i)
            exponent = qMin<qint64>(exponent * 10 + (at(i) - u'0'), 1000000); // far past any amount already
        // Only the point moves: "1.5e3" has digits 1, 5 and point 1, which becomes 4, so 1500.
        d->point += negative ? -exponent : exponent;
        d->exponent = true;
    }
    // Anything left over makes the whole text no number, including an exponent where none is
    // allowed.
    return i == end ? Parsed::Number : Parsed::NoNumber;
}

// The number in whole cents, halves away from zero; false when it is beyond what an amount holds.
bool ToCents(const Decimal &d, qint64 *cents)
{
    qint64 c = 0;
    const qint64 size = d.digits.size();
    // "12.345" has point 2, so four digits make 1234 and the next one, 5, rounds it up to 1235.
    // "3" has point 1 and is padded with two zeros to 300.
    const qint64 kept = d.point + 2; // the digits down to the cent
    for (qint64 i = 0; i < kept; ++i) {
        const int digit = i < size ? d.digits[i] : 0;
        if (c == 0 && digit == 0 && i >= size)
            break; // zero stays zero, however far the point stands
        // Also ends the loop early for a huge exponent: a figure other than zero overflows after
        // some twenty steps.
        if (qMulOverflow(c, qint64(10), &c) || qAddOverflow(c, qint64(digit), &c))
            return false;
    }
    // With kept at 0 the first digit is the thousandths, so 0.005 becomes one cent; below 0 the
    // figure is under a thousandth and stays zero. Rounding comes before the sign is applied,
    // which takes halves away from zero on both sides.
    if (kept >= 0 && kept < size && d.digits[kept] >= 5 && qAddOverflow(c, qint64(1), &c))
        return false;
    *cents = d.negative ? -c : c;
    return true;
}

// Shared by both stored readers. An exponent is allowed here, unlike in typed text, and a blank
// text returns the reading in its default state.
template <class Text> MoneyReading Read(const Text &text)
{
    MoneyReading r;
    Decimal d;
    switch (ParseDecimal(text, true, &d)) {
    case Parsed::Empty:
        return r;
    case Parsed::NoNumber:
        r.kind = MoneyReading::Kind::NoNumber;
        r.whole = false;
        return r;
    case Parsed::Number:
        break;
    }
    qint64 cents = 0;
    if (!ToCents(d, &cents)) {
        r.kind = MoneyReading::Kind::BeyondRange;
        r.negative = d.negative;
        r.whole = false;
        return r;
    }
    r.amount = Money::FromCents(cents);
    // False when the text has an exponent or more than two decimals, even if these are zeros as in
    // "9.990"; StoredMoney::Shown then formats the amount instead of repeating the text.
    r.whole = !d.exponent && d.fractionDigits <= 2;
    return r;
}

// Returns false so that a caller can refuse and return in one statement; `reason` may be null.
bool Refuse(QString *reason, const QString &why)
{
    if (reason)
        *reason = why;
    return false;
}

} // namespace

QString MoneyReading::Reason() const
{
    switch (kind) {
    case Kind::NoNumber:
        return MoneyNoNumberReason;
    case Kind::BeyondRange:
        return MoneyBeyondRangeReason;
    case Kind::Amount:
        break;
    }
    return QString();
}

MoneyReading ReadStoredMoney(QStringView text)
{
    return Read(text);
}

MoneyReading ReadStoredMoney(QLatin1StringView text)
{
    return Read(text);
}

// Reads typed text: a blank one is refused as no number, and *money is zero after any refusal.
bool Money::Parse(const QString &text, Money *money, QString *reason)
{
    *money = Money();
    Decimal d;
    if (ParseDecimal(QStringView(text), false, &d) != Parsed::Number)
        return Refuse(reason, QStringLiteral("必须是数字"));
    // Counts decimals as written, so "1.000" is refused too.
    if (d.fractionDigits > 2)
        return Refuse(reason, QStringLiteral("最多两位小数"));
    qint64 cents = 0;
    // The point counts the digits before it without leading zeros, so "007" counts as one digit.
    if (d.point > MaxDigits || !ToCents(d, &cents))
        return Refuse(reason, QStringLiteral("数值太大"));
    *money = FromCents(cents);
    return true;
}

std::optional<Money> Money::FromStored(const QString &text, QString *reason)
{
    const MoneyReading r = ReadStoredMoney(QStringView(text));
    if (r.IsAmount())
        return r.amount;
    Refuse(reason, r.Reason());
    return std::nullopt;
}

// Rounds once, at the end. For 1.5 x 0.25 the columns come to 0, 3, 7, 5 and the point to 4 - 1 -
// 2 = 1, which is 0.375, stored as 38 cents.
std::optional<Money> Money::Product(const QString &a, const QString &b, QString *reason)
{
    Decimal x, y;
    if (ParseDecimal(QStringView(a), true, &x) != Parsed::Number ||
        ParseDecimal(QStringView(b), true, &y) != Parsed::Number) {
        Refuse(reason, MoneyNoNumberReason);
        return std::nullopt;
    }
    // Long multiplication of the digits: exact however many decimals either has.
    Decimal p;
    p.negative = x.negative != y.negative;
    const qsizetype n = x.digits.size() + y.digits.size();
    QVarLengthArray<quint32, 96> column(n, 0);
    for (qsizetype i = x.digits.size(); i-- > 0;)
        for (qsizetype j = y.digits.size(); j-- > 0;)
            column[i + j + 1] += quint32(x.digits[i]) * y.digits[j];
    // Carries run from the last column to the first. A product never has more than n digits, so
    // column 0 ends as a single digit.
    for (qsizetype k = n; k-- > 1;) {
        column[k - 1] += column[k] / 10;
        column[k] %= 10;
    }
    // Leading zeros may stay in p: the point counts them as well, so ToCents still finds the right
    // place.
    for (quint32 digit : column)
        p.digits.append(quint8(digit));
    p.point = n + (x.point - x.digits.size()) + (y.point - y.digits.size());
    qint64 cents = 0;
    if (!ToCents(p, &cents)) {
        Refuse(reason, MoneyBeyondRangeReason);
        return std::nullopt;
    }
    return FromCents(cents);
}

QString Money::Format() const
{
    // Negated as unsigned, since negating the smallest qint64 would overflow.
    const quint64 magnitude = m_cents < 0 ? 0 - quint64(m_cents) : quint64(m_cents);
    const int cents = int(magnitude % 100);
    QString s = QString::number(magnitude / 100);
    s += QLatin1Char('.');
    s += QLatin1Char(char('0' + cents / 10));
    s += QLatin1Char(char('0' + cents % 10));
    // The sign is added last because the whole part can be 0: -5 cents is "-0.05".
    return m_cents < 0 ? QLatin1Char('-') + s : s;
}

// Drops zeros at the end of the cents: 1200 gives "12", 1250 "12.5" and 1205 "12.05".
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

std::optional<Money> Money::Plus(Money other) const
{
    qint64 sum;
    // The range is the same either side of zero: the smallest integer is no amount.
    if (qAddOverflow(m_cents, other.m_cents, &sum) || sum < -Largest)
        return std::nullopt;
    return FromCents(sum);
}

// A negative difference is a valid result; only one outside the range gives nullopt.
std::optional<Money> Money::Minus(Money other) const
{
    qint64 difference;
    if (qSubOverflow(m_cents, other.m_cents, &difference) || difference < -Largest)
        return std::nullopt;
    return FromCents(difference);
}

// Repeats the stored text unless reading it took rounding or an exponent: "12.5" stays, "9.995"
// shows as "10.00".
QString StoredMoney::Shown() const
{
    return m_reading.IsAmount() && !m_reading.whole ? m_reading.amount.Format() : m_stored;
}

QString StoredMoney::Formatted() const
{
    return m_reading.IsAmount() ? m_reading.amount.Format() : m_stored;
}

// A text that cannot be read is shown as it stands, not replaced by `otherwise`, so it stays
// visible in the list.
QString StoredMoney::FormattedAboveZero(const QString &otherwise) const
{
    if (!m_reading.IsAmount())
        return m_stored;
    return m_reading.amount.IsPositive() ? m_reading.amount.Format() : otherwise;
}

QString ShownMoney(const QString &stored)
{
    return StoredMoney(stored).Shown();
}

void MoneySum::Add(Money amount)
{
    // Counted even when the sum already has a problem; the total itself is then left as it was.
    ++m_count;
    if (m_problem != Problem::None)
        return;
    const std::optional<Money> sum = m_total.Plus(amount);
    if (sum)
        m_total = *sum;
    else
        m_problem = Problem::BeyondRange;
}

void MoneySum::Add(const MoneyReading &reading)
{
    switch (reading.kind) {
    case MoneyReading::Kind::Amount:
        Add(reading.amount);
        // Returns before the count below, because Add(Money) has already counted this amount.
        return;
    case MoneyReading::Kind::NoNumber:
        // qMax keeps an earlier problem that ranks higher in the enumeration.
        m_problem = qMax(m_problem, Problem::NoNumber);
        break;
    case MoneyReading::Kind::BeyondRange:
        m_problem = Problem::BeyondRange;
        break;
    }
    ++m_count;
}

// Figures passed over are not counted either, so a column with nothing to add leaves ShortText
// empty.
void MoneySum::AddAboveZero(const MoneyReading &reading)
{
    // A text that is no number may be above zero or not: the sum cannot say.
    if (reading.MayBeAboveZero())
        Add(reading);
}

// To be called only once a problem is set: without one it would answer NoNumberText.
QString MoneySum::ProblemText() const
{
    return m_problem == Problem::BeyondRange ? BeyondRangeText : NoNumberText;
}

// Empty when nothing was counted, where TotalText gives "0" and Format "0.00".
QString MoneySum::ShortText() const
{
    if (m_problem != Problem::None)
        return ProblemText();
    return m_count > 0 ? m_total.ShortText() : QString();
}

QString MoneySum::TotalText() const
{
    return m_problem != Problem::None ? ProblemText() : m_total.ShortText();
}

QString MoneySum::Format() const
{
    return m_problem != Problem::None ? ProblemText() : m_total.Format();
}

namespace {

// An amount of the range the program stores, or BeyondRange.
MoneyResult Stored(std::optional<Money> amount)
{
    // No amount and one that does not fit end alike, so callers must sort out texts that are no
    // number beforehand.
    if (amount && amount->Fits())
        return *amount;
    return MoneyProblem::BeyondRange;
}

} // namespace

QString MoneyRangeReason()
{
    return MoneyBeyondRangeReason + QStringLiteral("（整数部分最多%1位）").arg(Money::MaxDigits);
}

QString MoneyResult::Reason() const
{
    switch (m_problem) {
    case MoneyProblem::None:
        break;
    case MoneyProblem::NoNumber:
        return QStringLiteral("必须是数字");
    case MoneyProblem::BeyondRange:
        return MoneyRangeReason();
    case MoneyProblem::Negative:
        return QStringLiteral("不能为负数");
    case MoneyProblem::TooManyDecimals:
        return QStringLiteral("最多两位小数");
    }
    return QString();
}

// Takes negative amounts. Decimals are checked before the range, so a text that breaks both rules
// is reported for its decimals.
MoneyResult Money::ParseAmount(const QString &text)
{
    Decimal d;
    if (ParseDecimal(QStringView(text), false, &d) != Parsed::Number)
        return MoneyProblem::NoNumber;
    if (d.fractionDigits > 2)
        return MoneyProblem::TooManyDecimals;
    qint64 cents = 0;
    if (d.point > MaxDigits || !ToCents(d, &cents))
        return MoneyProblem::BeyondRange;
    return Stored(FromCents(cents));
}

// Unlike ParseAmount, refuses negative figures and rounds further decimals: "1.005" becomes 1.01.
// Stored checks the figure after rounding, which can carry into a new digit.
MoneyResult Money::ParsePrice(const QString &text)
{
    Decimal d;
    if (ParseDecimal(QStringView(text), false, &d) != Parsed::Number)
        return MoneyProblem::NoNumber;
    // Without a digit other than 0 it is zero, whatever its sign.
    if (d.negative && !d.digits.isEmpty())
        return MoneyProblem::Negative;
    qint64 cents = 0;
    if (d.point > MaxDigits || !ToCents(d, &cents))
        return MoneyProblem::BeyondRange;
    return Stored(FromCents(cents));
}

MoneyResult Money::StoredProduct(const QString &a, const QString &b)
{
    QString reason;
    const std::optional<Money> product = Product(a, b, &reason);
    // Product tells its failures apart only by the reason text, so that text is compared here.
    if (!product && reason == MoneyNoNumberReason)
        return MoneyProblem::NoNumber;
    return Stored(product);
}

MoneyResult Money::StoredFigure(const QString &text)
{
    const MoneyReading r = ReadStoredMoney(QStringView(text));
    if (r.kind == MoneyReading::Kind::NoNumber)
        return MoneyProblem::NoNumber;
    return Stored(r.IsAmount() ? std::optional<Money>(r.amount) : std::nullopt);
}

MoneyResult Money::StoredPlus(Money other) const
{
    return Stored(Plus(other));
}

MoneyResult Money::StoredMinus(Money other) const
{
    return Stored(Minus(other));
}

// "＋１２．５" becomes "12.5". A text that is no number comes back untouched, and decimals are kept as
// typed, without rounding.
QString PlainMoneyText(const QString &typed)
{
    Decimal d;
    if (ParseDecimal(QStringView(typed), false, &d) != Parsed::Number)
        return typed;
    QString plain;
    for (QChar c : typed) {
        const char16_t u = Plain(c.unicode());
        if (!QChar::isSpace(u))
            plain += QChar(u);
    }
    // A plus sign goes, and so does the minus of a zero: "-0.00" becomes "0.00".
    if (plain.startsWith(QLatin1Char('+')) || (d.digits.isEmpty() && plain.startsWith(QLatin1Char('-'))))
        plain.remove(0, 1);
    return plain;
}

// Judges the range alone: a text that is no number passes and has to be caught elsewhere.
bool MoneyTextFits(const QString &text)
{
    return !Money::StoredFigure(text).IsBeyondRange();
}

// Stops at the first field that does not fit and names it with its text; `reason` may be null.
bool MoneyFieldsFit(std::initializer_list<std::pair<QString, QString>> fields, QString *reason)
{
    for (const auto &[field, text] : fields) {
        if (!MoneyTextFits(text)) {
            // Both values go into one arg call, so a "%1" or "%2" inside them is not replaced in
            // turn.
            if (reason)
                *reason = QStringLiteral("字段“%1”的金额“%2”").arg(field, text) + MoneyRangeReason();
            return false;
        }
    }
    return true;
}
