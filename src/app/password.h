#pragma once

#include <QString>

// How a password is kept in admin.密码.
//
// A stored text is in hash form exactly when it starts with PasswordHashMarker; it is then an Argon2id
// hash with its own random salt and cost. Any other stored text is a plain password (the delivered
// accounts carry the one-character initial password) and compares byte for byte. New and changed
// passwords are always stored hashed, so a plain stored text never starts with the marker.
inline const QString PasswordHashMarker = QStringLiteral("$argon2id$");

// The stored text for a typed password: a salted Argon2id hash with a fresh salt. Empty when the
// hash could not be made (out of memory); callers then store nothing.
QString HashPassword(const QString &password);

// True when typed is the password that stored keeps, in either form.
bool PasswordMatches(const QString &typed, const QString &stored);

// True when the stored text is in hash form.
bool IsPasswordHash(const QString &stored);
