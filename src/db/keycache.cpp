#include "db/keycache.h"

#include <QHash>

#include <openssl/evp.h>
#include <sqlcipher/sqlite3.h>

#include <mutex>

namespace {
constexpr int SaltLength = 16;
constexpr int KeyLength = 32;
constexpr int KdfIterations = 64000; // version 3's, with PBKDF2-HMAC-SHA1
} // namespace

QByteArray SaltOf(sqlite3 *db)
{
    sqlite3_file *file = nullptr;
    if (!db || sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods)
        return {};
    QByteArray salt(SaltLength, '\0');
    // A short read fills the rest with zeros and says so.
    if (file->pMethods->xRead(file, salt.data(), SaltLength, 0) != SQLITE_OK)
        return {};
    return salt;
}

QByteArray RawKeyFor(sqlite3 *db, const QString &password)
{
    const QByteArray salt = SaltOf(db);
    if (salt.isEmpty())
        return {};
    // Connections open on several threads; one derivation serves them all.
    static std::mutex mutex;
    static QHash<QByteArray, QByteArray> cache;
    std::lock_guard lock(mutex);
    const QByteArray cacheKey = salt + '\0' + password.toUtf8();
    auto found = cache.constFind(cacheKey);
    if (found != cache.constEnd())
        return *found;
    const QByteArray key = DeriveRawKey(password, salt);
    cache.insert(cacheKey, key);
    return key;
}

QByteArray RawKeyFor(const QString &path, const QString &password)
{
    sqlite3 *db = nullptr;
    QByteArray key;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        key = RawKeyFor(db, password);
    sqlite3_close(db);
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

bool KeyDatabase(sqlite3 *db, const QByteArray &key, int pageSize, const char *schema)
{
    if (sqlite3_key_v2(db, schema, key.constData(), int(key.size())) != SQLITE_OK)
        return false;
    // The compatibility first: it resets the others (the page size among them) to version 3's.
    const QByteArray on = "PRAGMA \"" + QByteArray(schema) + "\".";
    const QByteArray settings = on + "cipher_compatibility = 3; " + on +
                                "cipher_page_size = " + QByteArray::number(pageSize) + "; " + on +
                                "kdf_iter = " + QByteArray::number(KdfIterations) + "; " + on +
                                "cipher_use_hmac = ON; " + on + "cipher_hmac_algorithm = HMAC_SHA1; " + on +
                                "cipher_kdf_algorithm = PBKDF2_HMAC_SHA1; " + on + "cipher_plaintext_header_size = 0;";
    return sqlite3_exec(db, settings.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

QByteArray RawKeyText(const QByteArray &key, const QByteArray &salt)
{
    return "x'" + key.toHex() + salt.toHex() + "'";
}

bool ApplyRawKey(sqlite3 *db, const QByteArray &key, int pageSize)
{
    return KeyDatabase(db, RawKeyText(key), pageSize);
}
