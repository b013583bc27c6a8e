/*
 * Turns typed passwords into salted hash texts with libsodium and checks a typed password against
 * a stored text, whose marker decides between hash verification and plain comparison.
 */
#include "app/password.h"

#include <sodium.h>

namespace {
bool SodiumReady()
{
    // sodium_init gives 1 when the library is already initialised, so only a negative result is a
    // failure; the static keeps the first answer.
    static const bool ready = sodium_init() >= 0;
    return ready;
}
} // namespace

bool IsPasswordHash(const QString &stored)
{
    return stored.startsWith(PasswordHashMarker);
}

QString HashPassword(const QString &password)
{
    if (!SodiumReady())
        return QString();
    const QByteArray typed = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, typed.constData(), static_cast<unsigned long long>(typed.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return QString();
    const QString stored = QString::fromLatin1(out);
    // The library's default algorithm is Argon2id; a text without the marker would read as plain.
    return IsPasswordHash(stored) ? stored : QString();
}

bool PasswordMatches(const QString &typed, const QString &stored)
{
    if (!IsPasswordHash(stored))
        return typed.toUtf8() == stored.toUtf8();
    if (!SodiumReady())
        return false;
    // Salt and cost are read from the hash text itself, so changing the limits in HashPassword
    // leaves older hashes verifiable.
    const QByteArray hash = stored.toLatin1();
    const QByteArray text = typed.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), text.constData(), static_cast<unsigned long long>(text.size())) ==
           0;
}
