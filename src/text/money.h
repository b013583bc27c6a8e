#pragma once

#include <QString>
#include <QtGlobal>

#include <compare>

// An amount of money in whole cents, in a 64-bit integer: typed, multiplied, summed, compared and written
// back as text without ever holding a fraction of a cent. Sums saturate rather than wrap.
class Money
{
public:
    // The most digits an amount may have before its point: stored as a real, it then keeps its cents exactly.
    static constexpr int MaxDigits = 13;

    constexpr Money() = default;
    static constexpr Money FromCents(qint64 cents)
    {
        Money m;
        m.m_cents = cents;
        return m;
    }
    constexpr qint64 Cents() const { return m_cents; }

    // A typed amount: a plain decimal number (full-width digits, sign and point count as theirs) with at
    // most two decimals and at most MaxDigits digits before its point. False, with the reason for the
    // message ("必须是数字", "最多两位小数", "数值太大"), otherwise; *money is then 0.
    static bool Parse(const QString &text, Money *money, QString *reason = nullptr);
    // A stored figure (a money text, or the text of a real the database holds): to the nearest cent,
    // halves away from zero. An empty text or one that is no number is 0.
    static Money FromStored(const QString &text);
    // a x b to the nearest cent, worked out exactly on the two decimal texts (a price with three decimals
    // times a quantity of 2.5 included); a text that is no number counts 0.
    static Money Product(const QString &a, const QString &b);

    // Two decimals: 12.50, 0.00, -5.00.
    QString Format() const;
    // The shortest number text: 12.5, 3, 0, -0.01.
    QString ShortText() const;

    constexpr bool IsPositive() const { return m_cents > 0; }

    Money operator+(Money other) const;
    Money operator-(Money other) const;
    Money &operator+=(Money other) { return *this = *this + other; }
    Money &operator-=(Money other) { return *this = *this - other; }
    constexpr bool operator==(const Money &) const = default;
    constexpr std::strong_ordering operator<=>(const Money &) const = default;

private:
    qint64 m_cents = 0;
};

// The sum of a list's amounts and how many were added. A list's total starts as the empty text and shows
// a figure once an amount was added; a sum read from an aggregate statement is set whole.
class MoneySum
{
public:
    constexpr MoneySum() = default;
    MoneySum(Money total, qint64 count) : m_total(total), m_count(count) {}

    void Add(Money amount)
    {
        m_total += amount;
        ++m_count;
    }
    Money Total() const { return m_total; }
    qint64 Count() const { return m_count; }
    // The short form of the total, or the empty text when nothing was added.
    QString ShortText() const { return m_count > 0 ? m_total.ShortText() : QString(); }

private:
    Money m_total;
    qint64 m_count = 0;
};
