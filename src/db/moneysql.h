#pragma once

// The money functions of the database's statements: the one reader of a stored amount (ReadStoredMoney) as
// the lists' sums and the repayment's statement use it. Registered on every connection the program opens.
//   CENTS(x)            x in whole cents as the windows read it: NULL and the empty text 0; NULL when x is
//                       no number or beyond what an amount holds.
//   MONEYTEXT(c)        c cents as the short money text (12.5, 0, -0.01); NULL for NULL.
//   MONEYSUM(x)         the sum of x over the rows, as MoneySum adds them: an integer of cents, or, when the
//                       sum is no figure, the text MoneySumBeyondRange or MoneySumNoNumber.
//   MONEYSUM(x, 1)      the same over the values above zero alone (MoneySum::AddAboveZero).
//   MONEYCOUNT(x)       how many values above zero there are.

#include "text/money.h"

struct sqlite3;
struct sqlite3_stmt;

inline constexpr const char *MoneySumBeyondRange = "beyond range";
inline constexpr const char *MoneySumNoNumber = "no number";

// False when the engine refuses them.
[[nodiscard]] bool RegisterMoneyFunctions(sqlite3 *db);

// A MONEYSUM column of the current row as the sum it is, `count` values added.
MoneySum ReadMoneySumColumn(sqlite3_stmt *stmt, int column, qint64 count);
