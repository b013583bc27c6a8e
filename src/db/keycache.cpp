#include "db/keycache.h"

#include <QFile>
#include <QHash>

#include <openssl/evp.h>

namespace {
constexpr int SaltLength = 16;
constexpr int KeyLength = 32;
constexpr int KdfIterations = 64000; // the engine's default for files it writes
} // namespace

QByteArray RawKeyFor(const QString &path, const QString &password)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray salt = file.read(SaltLength);
    if (salt.size() != SaltLength)
        return {};

    static QHash<QByteArray, QByteArray> cache;
    const QByteArray pass = password.toUtf8();
    const QByteArray cacheKey = salt + '\0' + pass;
    auto found = cache.constFind(cacheKey);
    if (found != cache.constEnd())
        return *found;

    const QByteArray key = DeriveRawKey(password, salt);
    cache.insert(cacheKey, key);
    return key;
}

QByteArray DeriveRawKey(const QString &password, const QByteArray &salt)
{
    const QByteArray pass = password.toUtf8();
    QByteArray key(KeyLength, '\0');
    PKCS5_PBKDF2_HMAC_SHA1(pass.constData(), pass.size(), reinterpret_cast<const unsigned char *>(salt.constData()),
                           salt.size(), KdfIterations, KeyLength, reinterpret_cast<unsigned char *>(key.data()));
    return key;
}
