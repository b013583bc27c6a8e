/*
 * Gives a SQLite connection a name order taken from ICU: registration hands the engine a callback,
 * which compares through one shared collator.
 */
#include "db/collation.h"

#include <sqlcipher/sqlite3.h>
#include <unicode/ucol.h>

namespace {

// One collator for the process: creating one costs far more than a comparison.
UCollator *Collator()
{
    // Runs once, on the first call, even when threads race for it; a failure is kept as null and
    // not retried.
    static UCollator *const collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCollator *c = ucol_open("zh", &status);
        if (U_FAILURE(status)) {
            ucol_close(c);
            return static_cast<UCollator *>(nullptr);
        }
        return c;
    }();
    return collator;
}

int Compare(void *, int lengthA, const void *a, int lengthB, const void *b)
{
    UErrorCode status = U_ZERO_ERROR;
    // Both lengths count bytes, as the engine passes them, so neither text needs a closing zero.
    const UCollationResult result = ucol_strcollUTF8(Collator(), static_cast<const char *>(a), lengthA,
                                                     static_cast<const char *>(b), lengthB, &status);
    if (U_FAILURE(status))
        return 0;
    return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}

} // namespace

bool RegisterChineseCollation(sqlite3 *db)
{
    // Checked before Compare is registered, so that the callback has a collator to use.
    if (!Collator())
        return false;
    return sqlite3_create_collation_v2(db, ChineseCollationName, SQLITE_UTF8, nullptr, Compare, nullptr) == SQLITE_OK;
}
