#pragma once

#include <QString>

// What the user is told when the database engine fails: the reason in Chinese (read-only or full disk,
// database busy, a number taken by another writer, a damaged file, ...) followed by the engine's own
// text for support. `code` is the engine's (extended) result code.
QString EngineFailureReason(int code, const QString &engineText);

// True for the codes that mean the file itself is damaged.
bool IsDamagedCode(int code);
// True when a unique number (such as a visit number) was already taken by another writer.
bool IsUniqueConflictCode(int code);
