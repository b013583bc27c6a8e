#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <compare>
#include <initializer_list>
#include <limits>
#include <optional>
#include <utility>

class MoneyResult;

// An amount of money in whole cents, in a 64-bit integer: typed, multiplied, summed, compared and written
// back as text without ever holding a fraction of a cent. Arithmetic is checked: a result beyond the range
// is no amount (nullopt), never a wrapped or a clipped one.
class Money
{
public:
    // The most digits an amount may have before its point: stored as a real, it then keeps its cents exactly.
    static constexpr int MaxDigits = 13;
    // The most cents an amount holds, either side of zero.
    static constexpr qint64 MostCents = std::numeric_limits<qint64>::max();
    // The most cents of an amount the program stores, either side of zero: MaxDigits digits before the point
    // (9999999999999.99). A figure stored before is still read in the wider range of MostCents, and shown.
    static constexpr qint64 MostStoredCents = 999'999'999'999'999;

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
    // A stored figure as StoredMoney reads it: the empty text is 0; nullopt, with the reason, when the text is
    // no number or beyond what an amount holds.
    static std::optional<Money> FromStored(const QString &text, QString *reason = nullptr);
    // a x b to the nearest cent (halves away from zero), worked out exactly on the two decimal texts (a price
    // with three decimals times a quantity of 2.5 included). nullopt, with the reason, when either text is no
    // number (the empty text included) or the product is beyond what an amount holds.
    static std::optional<Money> Product(const QString &a, const QString &b, QString *reason = nullptr);

    // The checks of a figure that is to be stored: its amount within MostStoredCents, or the problem that keeps
    // it from being one (MoneyResult), never a 0.

    // A typed amount as Parse reads it (at most two decimals); past MaxDigits digits it is BeyondRange.
    static MoneyResult ParseAmount(const QString &text);
    // A typed price: a number not below zero ("-0" and "-0.00" are 0) with at most MaxDigits digits before its
    // point; any decimals (a price per tablet may have three), its amount to the nearest cent.
    static MoneyResult ParsePrice(const QString &text);
    // Product, within the range: the amount of a line.
    static MoneyResult StoredProduct(const QString &a, const QString &b);
    // A figure as it stands in a cell or a field (the empty text is 0), within the range.
    static MoneyResult StoredFigure(const QString &text);

    // Two decimals: 12.50, 0.00, -5.00.
    QString Format() const;
    // The shortest number text: 12.5, 3, 0, -0.01.
    QString ShortText() const;

    constexpr bool IsPositive() const { return m_cents > 0; }
    // Within the range the program stores.
    constexpr bool Fits() const { return m_cents >= -MostStoredCents && m_cents <= MostStoredCents; }

    // nullopt when the result is beyond what an amount holds.
    std::optional<Money> Plus(Money other) const;
    std::optional<Money> Minus(Money other) const;
    // Plus and Minus, within the range the program stores.
    MoneyResult StoredPlus(Money other) const;
    MoneyResult StoredMinus(Money other) const;

    constexpr bool operator==(const Money &) const = default;
    constexpr std::strong_ordering operator<=>(const Money &) const = default;

private:
    qint64 m_cents = 0;
};

// Why a text is no amount of money.
inline const QString MoneyNoNumberReason = QStringLiteral("不是数字");
inline const QString MoneyBeyondRangeReason = QStringLiteral("超出金额范围");

// What keeps a figure from being an amount the program stores.
enum class MoneyProblem {
    None,
    NoNumber,        // the empty text, or no number
    BeyondRange,     // past Money::MaxDigits digits before its point
    Negative,        // below zero, where that cannot be right
    TooManyDecimals, // a fraction of a cent, where whole cents are typed
};

// A figure that is to be stored, typed or worked out from typed ones: its amount, or the problem that keeps it
// from being one. A figure that does not fit has no amount, never a 0.
class MoneyResult
{
public:
    MoneyResult(Money amount) : m_amount(amount) {}
    // A problem other than None: an amount is given as one.
    MoneyResult(MoneyProblem problem) : m_problem(problem) {}

    explicit operator bool() const { return m_amount.has_value(); }
    const std::optional<Money> &Amount() const { return m_amount; }
    MoneyProblem Problem() const { return m_problem; }
    bool IsBeyondRange() const { return m_problem == MoneyProblem::BeyondRange; }
    // Why there is no amount, as a message puts it after the name of the box ("单价" + reason): "必须是数字",
    // "超出金额范围（整数部分最多13位）", "不能为负数", "最多两位小数". Empty for an amount.
    QString Reason() const;

private:
    std::optional<Money> m_amount;
    MoneyProblem m_problem = MoneyProblem::None;
};

// The reason of MoneyProblem::BeyondRange: "超出金额范围（整数部分最多13位）".
QString MoneyRangeReason();
// The plain form of a typed figure to store: full-width digits, sign and point as theirs, blanks around dropped,
// and a zero without its sign ("-0.00" is 0.00). A text that is no number stays as it is.
QString PlainMoneyText(const QString &typed);
// False when a figure about to be stored is a number past the range the program stores. The empty text and a
// text that is no number pass: refusing those is for the window that knows what the box requires.
bool MoneyTextFits(const QString &text);
// MoneyTextFits over the figures a write stores, given as (field, text): false, with the reason naming the first
// that does not fit.
bool MoneyFieldsFit(std::initializer_list<std::pair<QString, QString>> fields, QString *reason);

// The reading of a stored money figure. The one reader of every stored amount: what a window shows, what a
// list sums (in C++ and through the database's money functions) and what a repayment takes off.
//
// The figure is the text a record set reads (a real as its 15-digit text): a decimal number, perhaps with
// blanks around it, full-width digits or an exponent (the engine writes a real into a text field so), taken
// to the nearest cent, halves away from zero: 9.995 is 10.00, 0.00999999999999979 is 0.01. The empty text
// (NULL) is 0. A text that is no number, and a figure beyond what an amount holds, are no amount.
struct MoneyReading
{
    enum class Kind { Amount, NoNumber, BeyondRange };
    Kind kind = Kind::Amount;
    Money amount;          // the amount (0 for the empty text and for no amount)
    bool negative = false; // the sign of a figure beyond the range
    bool whole = true;     // an amount stored with at most two decimals and no exponent: exactly its cents

    bool IsAmount() const { return kind == Kind::Amount; }
    // An amount of a cent or more, or a figure beyond the range above zero.
    bool IsAboveZero() const { return IsAmount() ? amount.IsPositive() : kind == Kind::BeyondRange && !negative; }
    // Above zero, or a text that is no number, which may be anything: what a debt may be.
    bool MayBeAboveZero() const { return IsAboveZero() || kind == Kind::NoNumber; }
    // Why it is no amount ("不是数字", "超出金额范围"); empty for an amount.
    QString Reason() const;
};
MoneyReading ReadStoredMoney(QStringView text);
// The same reading of a Latin-1 text (the database's ASCII texts, read without a copy).
MoneyReading ReadStoredMoney(QLatin1StringView text);

// A stored money figure with its text, and how the windows show it.
class StoredMoney
{
public:
    explicit StoredMoney(const QString &stored) : m_stored(stored), m_reading(ReadStoredMoney(QStringView(stored))) {}

    const MoneyReading &Reading() const { return m_reading; }
    std::optional<Money> Amount() const
    {
        return m_reading.IsAmount() ? std::optional<Money>(m_reading.amount) : std::nullopt;
    }
    const QString &Stored() const { return m_stored; }

    // As it is shown where the figure stands as stored: stored whole, as it is stored; with a remainder
    // below the cent, as its cent (0.01); no amount, as it is stored.
    QString Shown() const;
    // With two decimals (12.50, 0.00 for the empty text); no amount, as it is stored.
    QString Formatted() const;
    // With two decimals when above zero, `otherwise` when not; no amount, as it is stored.
    QString FormattedAboveZero(const QString &otherwise) const;

private:
    QString m_stored;
    MoneyReading m_reading;
};

// A stored money figure as the windows show it: StoredMoney::Shown. For columns and labels of figures shown
// as stored (总金额, 医改价总金额).
QString ShownMoney(const QString &stored);

// The sum of a list's amounts and how many were added. A list's total starts as the empty text and shows
// a figure once an amount was added. A sum that passes what an amount holds, or that a figure beyond it or
// a text that is no number would go into, is no figure: its texts say so in place of the figure.
class MoneySum
{
public:
    // In order of weight: a sum with both problems says the heavier.
    enum class Problem { None, NoNumber, BeyondRange };
    // What the texts show in place of a figure that cannot be given.
    static inline const QString BeyondRangeText = QStringLiteral("（超出范围）");
    static inline const QString NoNumberText = QStringLiteral("（含非数字金额）");

    constexpr MoneySum() = default;
    MoneySum(Money total, qint64 count, Problem problem = Problem::None)
        : m_total(total), m_count(count), m_problem(problem)
    {
    }

    void Add(Money amount);
    // Adds a stored figure: an amount, or the problem of one that is none.
    void Add(const MoneyReading &reading);
    // The amounts above zero alone: a figure beyond the range below zero adds nothing.
    void AddAboveZero(const MoneyReading &reading);

    Money Total() const { return m_total; }
    qint64 Count() const { return m_count; }
    Problem Trouble() const { return m_problem; }
    bool IsFigure() const { return m_problem == Problem::None; }

    // The short form of the total, or the empty text when nothing was added.
    QString ShortText() const;
    // The short form of the total, 0 when nothing was added.
    QString TotalText() const;
    // The total with two decimals, 0.00 when nothing was added.
    QString Format() const;

private:
    QString ProblemText() const;

    Money m_total;
    qint64 m_count = 0;
    Problem m_problem = Problem::None;
};
