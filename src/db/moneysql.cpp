/*
 * Teaches the engine to read stored amounts the way the windows do, so that sums made in a
 * statement agree with figures worked out in the program. Each value goes through ReadValue, and
 * the scalar and aggregate functions differ only in what they do with the reading. The aggregates
 * keep their running state in memory the engine owns, one block for each group, so no state is
 * shared between statements. A sum that is no figure leaves as a marker text, which
 * ReadMoneySumColumn turns back into the matching problem.
 */
#include "db/moneysql.h"

#include "text/text.h"

#include <sqlcipher/sqlite3.h>

#include <cstdio>
#include <cstring>
#include <new>

namespace {

MoneyReading ReadLatin1(const char *text, qsizetype length)
{
    return ReadStoredMoney(QLatin1StringView(text, length));
}

// The value read as the record sets read it as text (a real as Convert::ToText writes it), then as money.
MoneyReading ReadValue(sqlite3_value *value)
{
    // Room for the longest 64-bit integer: -9223372036854775808 takes 20 characters and the
    // closing null.
    char buffer[32];
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return ReadLatin1("", 0);
    case SQLITE_INTEGER:
        return ReadLatin1(buffer, std::snprintf(buffer, sizeof buffer, "%lld", sqlite3_value_int64(value)));
    case SQLITE_FLOAT: {
        // Most figures without a copy; one that Convert::ToText writes out in full goes through it.
        const double d = sqlite3_value_double(value);
        // A negative length means the short form was not written to the buffer, so the full text
        // is built instead.
        const int length = Convert::ToShortText(d, buffer);
        return length >= 0 ? ReadLatin1(buffer, length) : ReadStoredMoney(QStringView(Convert::ToText(d)));
    }
    default: {
        // The text is asked for before its length: the conversion to UTF-8 may change the number
        // of bytes.
        const char *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
        const int length = sqlite3_value_bytes(value);
        if (!text)
            return ReadLatin1("", 0);
        // ASCII bytes mean the same in Latin-1 and UTF-8, so such text is read in place. One byte
        // from 0x80 up is part of a longer UTF-8 sequence, and the whole text is decoded first.
        for (int i = 0; i < length; ++i)
            if (static_cast<unsigned char>(text[i]) >= 0x80)
                return ReadStoredMoney(QStringView(QString::fromUtf8(text, length)));
        return ReadLatin1(text, length);
    }
    }
}

void Cents(sqlite3_context *context, int, sqlite3_value **argv)
{
    const MoneyReading r = ReadValue(argv[0]);
    if (r.IsAmount())
        sqlite3_result_int64(context, r.amount.Cents());
    else
        sqlite3_result_null(context);
}

void MoneyText(sqlite3_context *context, int, sqlite3_value **argv)
{
    // Tested first because the engine reads NULL as the integer 0, which would come out as an
    // amount.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const QByteArray text = Money::FromCents(sqlite3_value_int64(argv[0])).ShortText().toLatin1();
    // The engine must take its own copy, as the byte array ends with this function.
    sqlite3_result_text(context, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// Lives in zeroed memory from the engine, which frees it without running a destructor: the sum
// must not come to own anything that needs one.
struct SumContext
{
    bool started;
    MoneySum sum;
};

// The state of the current group. The zeroed block has `started` false, so the first call
// constructs the sum in place and later calls find it. With `bytes` 0 nothing is allocated, and
// null comes back when no row was stepped.
SumContext *Context(sqlite3_context *context, int bytes)
{
    auto *c = static_cast<SumContext *>(sqlite3_aggregate_context(context, bytes));
    if (c && !c->started) {
        new (&c->sum) MoneySum();
        c->started = true;
    }
    return c;
}

void SumStep(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    SumContext *c = Context(context, sizeof(SumContext));
    if (!c) {
        sqlite3_result_error_nomem(context);
        return;
    }
    const MoneyReading r = ReadValue(argv[0]);
    // With one argument there is no argv[1] to read; a second argument of 0 or NULL adds every
    // value, like the short form.
    if (argc > 1 && sqlite3_value_int(argv[1]) != 0)
        c->sum.AddAboveZero(r);
    else
        c->sum.Add(r);
}

void SumFinal(sqlite3_context *context)
{
    const SumContext *c = Context(context, 0);
    const MoneySum sum = c ? c->sum : MoneySum();
    switch (sum.Trouble()) {
    case MoneySum::Problem::None:
        sqlite3_result_int64(context, sum.Total().Cents());
        break;
    case MoneySum::Problem::BeyondRange:
        sqlite3_result_text(context, MoneySumBeyondRange, -1, SQLITE_STATIC);
        break;
    case MoneySum::Problem::NoNumber:
        sqlite3_result_text(context, MoneySumNoNumber, -1, SQLITE_STATIC);
        break;
    }
}

void CountStep(sqlite3_context *context, int, sqlite3_value **argv)
{
    auto *count = static_cast<qint64 *>(sqlite3_aggregate_context(context, sizeof(qint64)));
    if (!count) {
        sqlite3_result_error_nomem(context);
        return;
    }
    if (ReadValue(argv[0]).IsAboveZero())
        ++*count;
}

void CountFinal(sqlite3_context *context)
{
    const auto *count = static_cast<qint64 *>(sqlite3_aggregate_context(context, 0));
    // No context means no row was stepped, which counts as 0.
    sqlite3_result_int64(context, count ? *count : 0);
}

} // namespace

bool RegisterMoneyFunctions(sqlite3 *db)
{
    if (!db)
        return false;
    constexpr int Flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // MONEYSUM is registered once for each number of arguments, with the same callbacks. The chain
    // stops at the first refusal, and functions registered before it stay.
    return sqlite3_create_function_v2(db, "CENTS", 1, Flags, nullptr, Cents, nullptr, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function_v2(db, "MONEYTEXT", 1, Flags, nullptr, MoneyText, nullptr, nullptr, nullptr) ==
               SQLITE_OK &&
           sqlite3_create_function_v2(db, "MONEYSUM", 1, Flags, nullptr, nullptr, SumStep, SumFinal, nullptr) ==
               SQLITE_OK &&
           sqlite3_create_function_v2(db, "MONEYSUM", 2, Flags, nullptr, nullptr, SumStep, SumFinal, nullptr) ==
               SQLITE_OK &&
           sqlite3_create_function_v2(db, "MONEYCOUNT", 1, Flags, nullptr, nullptr, CountStep, CountFinal, nullptr) ==
               SQLITE_OK;
}

MoneySum ReadMoneySumColumn(sqlite3_stmt *stmt, int column, qint64 count)
{
    // The type is asked for before the value is fetched, since a conversion would make it
    // unreliable. An integer 1250 with a count of 3 becomes a sum of 1250 cents over 3 values.
    if (sqlite3_column_type(stmt, column) != SQLITE_TEXT)
        return MoneySum(Money::FromCents(sqlite3_column_int64(stmt, column)), count); // no row: NULL, read as 0
    const char *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
    const bool beyond = text && std::strcmp(text, MoneySumBeyondRange) == 0;
    return MoneySum(Money(), count, beyond ? MoneySum::Problem::BeyondRange : MoneySum::Problem::NoNumber);
}
