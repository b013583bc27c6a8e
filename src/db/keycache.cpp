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

namespace {

sqlite3_file *FileOf(sqlite3 *db)
{
    sqlite3_file *file = nullptr;
    if (!db || sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods)
        return nullptr;
    return file;
}

// `length` bytes of the file from `offset`; empty when the file does not hold them all (a short read fills
// the rest with zeros and says so).
QByteArray ReadBytes(sqlite3 *db, qint64 offset, int length)
{
    sqlite3_file *file = FileOf(db);
    QByteArray bytes(length, '\0');
    if (!file || file->pMethods->xRead(file, bytes.data(), length, offset) != SQLITE_OK)
        return {};
    return bytes;
}

quint32 BigEndian32(const unsigned char *p)
{
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

// One 16-byte block of AES-256-CBC: `in` decrypted with the key, XORed with the block before it.
bool DecryptBlock(const QByteArray &key, const unsigned char *in, const unsigned char *before, unsigned char *out)
{
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    int length = 0;
    const bool ok = ctx &&
                    EVP_DecryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr,
                                       reinterpret_cast<const unsigned char *>(key.constData()), before) == 1 &&
                    EVP_CIPHER_CTX_set_padding(ctx, 0) == 1 && EVP_DecryptUpdate(ctx, out, &length, in, 16) == 1 &&
                    length == 16;
    EVP_CIPHER_CTX_free(ctx);
    return ok;
}

} // namespace

QByteArray SaltOf(sqlite3 *db)
{
    return ReadBytes(db, 0, SaltLength);
}

qint64 FileSizeOf(sqlite3 *db)
{
    sqlite3_file *file = FileOf(db);
    sqlite3_int64 size = -1;
    if (!file || file->pMethods->xFileSize(file, &size) != SQLITE_OK)
        return -1;
    return size;
}

bool ReadFileHeader(sqlite3 *db, const QByteArray &key, int pageSize, FileHeader *header)
{
    // The IV and the HMAC-SHA1 of a page, rounded up to whole blocks, end every page.
    constexpr int ReservedBytes = 48;
    *header = FileHeader();
    if (key.size() != KeyLength || pageSize < 512)
        return false;
    const QByteArray page = ReadBytes(db, 0, pageSize);
    if (page.isEmpty())
        return false;
    const auto *p = reinterpret_cast<const unsigned char *>(page.constData());
    // The first page is encrypted after its salt, from the IV on: the header's bytes 16 to 31 (page size,
    // versions, reserved bytes, change counter, page count) are its first block, bytes 80 to 95 (the number
    // of the change the page count belongs to) its fifth.
    unsigned char first[16], fifth[16];
    if (!DecryptBlock(key, p + 16, p + pageSize - ReservedBytes, first) || !DecryptBlock(key, p + 80, p + 64, fifth))
        return false;
    const int statedPageSize = first[0] == 0 && first[1] == 1 ? 65536 : (first[0] << 8 | first[1]);
    // A wrong key gives other bytes here than the header's fixed ones. (The space the header reserves may be
    // more than the cipher's own: files written through version 4 reserve 80 bytes.)
    if (statedPageSize != pageSize || first[4] < ReservedBytes || first[5] != 64 || first[6] != 32 || first[7] != 32)
        return false;
    header->writeAheadLog = first[2] == 2 || first[3] == 2;
    // The page count holds only when written at the last change of the file.
    if (BigEndian32(first + 8) == BigEndian32(fifth + 12))
        header->pageCount = BigEndian32(first + 12);
    return true;
}

QByteArray RawKeyFor(sqlite3 *db, const QString &password)
{
    const QByteArray salt = SaltOf(db);
    if (salt.isEmpty())
        return {};
    // Connections open on several threads; one derivation serves them all. The keys are never destroyed: a
    // reader thread may still connect while the process's statics go.
    struct Keys
    {
        std::mutex mutex;
        QHash<QByteArray, QByteArray> derived;
    };
    static Keys &keys = *new Keys;
    std::lock_guard lock(keys.mutex);
    const QByteArray cacheKey = salt + '\0' + password.toUtf8();
    auto found = keys.derived.constFind(cacheKey);
    if (found != keys.derived.constEnd())
        return *found;
    const QByteArray key = DeriveRawKey(password, salt);
    keys.derived.insert(cacheKey, key);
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
