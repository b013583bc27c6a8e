#pragma once

#include <QString>

struct DuplicateKey;

// What the user is told when the database engine fails: the reason in Chinese (read-only or full disk,
// database busy, a number taken by another writer, a damaged file, ...) followed by the engine's own
// text for support. `code` is the engine's (extended) result code.
QString EngineFailureReason(int code, const QString &engineText);

// True for the codes that mean the file itself is damaged.
bool IsDamagedCode(int code);
// True when a unique number (such as a visit number) was already taken by another writer.
bool IsUniqueConflictCode(int code);

// The one wording of a file cut short, wherever it is met: "数据库文件不完整（已被截断）：" and the file.
QString TruncatedFileReason(const QString &path);
// A table the file lacks: "数据表“病历资料库”不存在".
QString MissingTableReason(const QString &table);
// A field a table lacks: "数据表“病历资料库”中没有字段“欠费”"; without the table, "字段“欠费”不存在".
QString MissingFieldReason(const QString &table, const QString &field);
// The field of the engine's "no such column: 欠费" when it names no table; empty for any other text.
QString UnqualifiedMissingField(const QString &engineText);
// A unique value held by several rows: "数据表“病历资料库”中有 2 条记录的门诊号都是 12，门诊号不能重复".
QString DuplicateKeyReason(const DuplicateKey &key);
