#pragma once

struct sqlite3;

// The collation that orders names as a Chinese reader expects: by pinyin, then by character. Statements
// that sort by a name say "order by <field> collate CHINESE"; the schema does not use it, so other tools
// still read the file.
inline constexpr const char *ChineseCollationName = "CHINESE";

// Registers the collation on a connection; false when ICU has no Chinese collator.
bool RegisterChineseCollation(sqlite3 *db);
