#include "db/backup.h"

#include "db/database.h"
#include "db/keycache.h"
#include "db/newfile.h"
#include "db/reason.h"
#include "db/schemaindexes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

#include <sqlcipher/sqlite3.h>

namespace {

// How long a copy waits for another connection's write to finish before it gives up.
constexpr int BusyWaitMs = 10000;
constexpr int BusyStepMs = 50;

void SetError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

QString EngineText(sqlite3 *db, int rc)
{
    const char *message = db ? sqlite3_errmsg(db) : nullptr;
    if (!message || QByteArray(message) == "not an error")
        message = sqlite3_errstr(rc);
    return QString::fromUtf8(message);
}

// The reason of a failed copy, in words the user can act on, with the engine's own text after it.
QString CopyFailure(sqlite3 *db, int rc)
{
    QString reason;
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        reason = QStringLiteral("数据库正被使用，请稍后再试");
        break;
    case SQLITE_NOMEM:
        reason = QStringLiteral("内存不足");
        break;
    case SQLITE_FULL:
        reason = QStringLiteral("磁盘已满");
        break;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        reason = QStringLiteral("读写文件出错");
        break;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        reason = QStringLiteral("文件不可写入或两个数据库的格式不同");
        break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        reason = QStringLiteral("数据库文件已损坏");
        break;
    default:
        reason = QStringLiteral("复制数据库出错");
        break;
    }
    return reason + QStringLiteral("（") + EngineText(db, rc) + QStringLiteral("）");
}

// One backup from the main database of `from` into that of `to`, in a single step, so that the source is
// read under one lock (a consistent copy) and the destination written in one transaction.
bool RunBackup(sqlite3 *from, sqlite3 *to, QString *error)
{
    sqlite3_backup *backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup) {
        SetError(error, CopyFailure(to, sqlite3_errcode(to)));
        return false;
    }
    int rc;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        rc = sqlite3_backup_step(backup, -1);
        if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && waited.elapsed() < BusyWaitMs) {
            sqlite3_sleep(BusyStepMs);
            continue;
        }
        if (rc == SQLITE_OK)
            continue;
        break;
    }
    const int finished = sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        SetError(error, CopyFailure(to, rc));
        return false;
    }
    if (finished != SQLITE_OK) {
        SetError(error, CopyFailure(to, finished));
        return false;
    }
    return true;
}

int PageSize(sqlite3 *db)
{
    sqlite3_stmt *stmt = nullptr;
    int size = 0;
    if (sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        size = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    return size;
}

QStringList Rows(sqlite3 *db, const QByteArray &sql, int column, QString *error, bool *ok)
{
    QStringList rows;
    sqlite3_stmt *stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            rows << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)));
    }
    sqlite3_finalize(stmt);
    *ok = rc == SQLITE_DONE;
    if (!*ok)
        SetError(error, CopyFailure(db, rc));
    return rows;
}

QByteArray Quoted(const QString &name)
{
    return '"' + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")).toUtf8() + '"';
}

// The connection open, or false with the reason why not.
bool Opened(Database &db, QString *error)
{
    if (db.EnsureOpen())
        return true;
    SetError(error, db.LastError());
    return false;
}

} // namespace

bool BackupToNewFile(Database &from, const QString &folder, const std::function<QString(int attempt)> &nameAt,
                     const QString &password, QString *path, QString *error)
{
    if (!Opened(from, error))
        return false;
    NewFile file(folder);
    if (!file.IsCreated()) {
        SetError(error, file.Error());
        return false;
    }
    sqlite3 *db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(file.TemporaryPath()).constData(), &db, SQLITE_OPEN_READWRITE,
                              nullptr) == SQLITE_OK;
    if (!ok) {
        SetError(error, QStringLiteral("无法创建文件：") + file.TemporaryPath());
    } else {
        // An encrypted destination cannot change its page size during the copy: it has the source's from the
        // start. No journal: the file is thrown away unless it is whole.
        ok = KeyDatabase(db, password.toUtf8(), PageSize(from.Handle())) &&
             sqlite3_exec(db, "PRAGMA journal_mode = OFF", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!ok)
            SetError(error, CopyFailure(db, sqlite3_errcode(db)));
        else
            ok = RunBackup(from.Handle(), db, error);
    }
    sqlite3_close_v2(db);
    if (!ok)
        return false;
    // Read back as a restore would read it, before it bears a backup's name.
    QString reason;
    if (!CheckBackupFile(file.TemporaryPath(), password, &reason)) {
        SetError(error, QStringLiteral("写入的备份未通过检查：") + reason);
        return false;
    }
    QString taken;
    for (int attempt = 0;; ++attempt) {
        const QString name = nameAt(attempt);
        if (name.isEmpty()) {
            SetError(error, QStringLiteral("文件已存在：") + QDir::toNativeSeparators(taken));
            return false;
        }
        taken = name;
        switch (file.PublishAs(name, error)) {
        case NewFile::Publish::Done:
            if (path)
                *path = name;
            return true;
        case NewFile::Publish::Taken:
            continue;
        case NewFile::Publish::Failed:
            return false;
        }
    }
}

bool BackupToNewFile(Database &from, const QString &path, const QString &password, QString *error)
{
    return BackupToNewFile(
        from, QFileInfo(path).absolutePath(), [&](int attempt) { return attempt == 0 ? path : QString(); }, password,
        nullptr, error);
}

bool ExportDatabase(Database &from, const QString &path, const QString &password, int pageSize, QString *error)
{
    if (!Opened(from, error))
        return false;
    // The source is only read, yet a file attached to a connection opened read-only cannot be written: a
    // connection of the export's own opens the source's file read-only by its name, and the new file is
    // attached to it.
    const QString source = QFile::decodeName(sqlite3_db_filename(from.Handle(), "main"));
    const QByteArray sourceKey = RawKeyFor(from.Handle(), password);
    sqlite3 *db = nullptr;
    int rc =
        sqlite3_open_v2(ReadOnlyFileUri(source).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK || !ApplyRawKey(db, sourceKey, PageSize(from.Handle()))) {
        SetError(error, CopyFailure(db, rc != SQLITE_OK ? rc : sqlite3_errcode(db)));
        sqlite3_close_v2(db);
        return false;
    }
    sqlite3_stmt *attach = nullptr;
    rc = sqlite3_prepare_v2(db, "ATTACH ?1 AS qst_export", -1, &attach, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray file = QFile::encodeName(path);
        sqlite3_bind_text(attach, 1, file.constData(), int(file.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(attach) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
    }
    sqlite3_finalize(attach);
    if (rc != SQLITE_OK) {
        SetError(error, CopyFailure(db, rc));
        sqlite3_close_v2(db);
        return false;
    }
    // Nothing is read from the empty file before it has its own key and settings.
    bool ok = KeyDatabase(db, password.toUtf8(), pageSize, "qst_export");
    if (ok) {
        rc = sqlite3_exec(db, "PRAGMA qst_export.journal_mode = OFF; SELECT sqlcipher_export('qst_export');", nullptr,
                          nullptr, nullptr);
        ok = rc == SQLITE_OK;
    }
    if (!ok)
        SetError(error, CopyFailure(db, sqlite3_errcode(db)));
    sqlite3_exec(db, "DETACH qst_export", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
    return ok;
}

bool WriteReplacementCopy(Database &from, const QString &path, const QString &password, int pageSize, qint64 liveMark,
                          QString *error)
{
    if (!Opened(from, error))
        return false;
    // Page by page when the source's pages fit (the copy is then the source's file, page for page), otherwise
    // written out anew with the live file's page size and a rollback journal.
    const bool pageCopy = PageSize(from.Handle()) == pageSize && !from.IsWriteAheadLogFile();
    if (!pageCopy && !ExportDatabase(from, path, password, pageSize, error))
        return false;
    sqlite3 *db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    if (!ok) {
        SetError(error, QStringLiteral("无法创建文件：") + path);
        sqlite3_close_v2(db);
        return false;
    }
    // Its journal in memory: nothing is written beside it, and an index that fails is undone in the copy.
    ok = KeyDatabase(db, password.toUtf8(), pageSize) &&
         sqlite3_exec(db, "PRAGMA journal_mode = MEMORY", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok)
        SetError(error, CopyFailure(db, sqlite3_errcode(db)));
    if (ok && pageCopy)
        ok = RunBackup(from.Handle(), db, error);
    QStringList blocked;
    QString reason;
    if (ok && !MakeSchemaIndexes(db, {}, &blocked, &reason)) {
        SetError(error, QStringLiteral("无法为恢复的数据建立索引：") + reason);
        ok = false;
    }
    if (ok && !blocked.isEmpty()) {
        SetError(error, QStringLiteral("恢复的数据中有重复的编号，无法建立索引“%1”").arg(blocked.first()));
        ok = false;
    }
    if (ok) {
        qint64 mark = 0;
        while (mark == 0 || mark == liveMark)
            mark = qint32(QRandomGenerator::global()->generate());
        const QByteArray sql = "PRAGMA user_version = " + QByteArray::number(mark);
        ok = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!ok)
            SetError(error, CopyFailure(db, sqlite3_errcode(db)));
    }
    sqlite3_close_v2(db);
    return ok;
}

bool CheckUniqueValues(Database &db, QString *error)
{
    if (!Opened(db, error))
        return false;
    std::optional<DuplicateKey> duplicate;
    QString reason;
    if (!FindDuplicateKey(db.Handle(), UniqueIndexes::All, &duplicate, &reason)) {
        SetError(error, reason);
        return false;
    }
    if (duplicate) {
        SetError(error, DuplicateKeyReason(*duplicate));
        return false;
    }
    return true;
}

bool CopyDatabaseInto(Database &from, Database &to, QString *error)
{
    if (!Opened(from, error) || !Opened(to, error))
        return false;
    const int fromPages = PageSize(from.Handle());
    const int toPages = PageSize(to.Handle());
    if (fromPages != toPages) {
        SetError(error, QStringLiteral("两个数据库文件的页大小不同（%1 字节与 %2 字节），不能逐页复制")
                            .arg(fromPages)
                            .arg(toPages));
        return false;
    }
    // The copy's first page would say the same, and the file copied into would be taken for one kept so.
    if (from.IsWriteAheadLogFile()) {
        SetError(error, QStringLiteral("来源文件以预写日志方式保存，不能逐页复制"));
        return false;
    }
    if (!RunBackup(from.Handle(), to.Handle(), error))
        return false;
    to.ContentsReplaced();
    return true;
}

int PageSizeOf(Database &db)
{
    return db.IsOpen() ? PageSize(db.Handle()) : 0;
}

bool QuickCheckDatabase(Database &db, QString *error)
{
    if (!Opened(db, error))
        return false;
    bool ok = false;
    const QStringList rows = Rows(db.Handle(), "PRAGMA quick_check", 0, error, &ok);
    if (!ok)
        return false;
    if (rows == QStringList{QStringLiteral("ok")})
        return true;
    // The check lists every damaged page; the first one says enough.
    QString first;
    for (const QString &line : rows.value(0).split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty() && !line.startsWith(QLatin1String("***"))) {
            first = line.trimmed();
            break;
        }
    }
    SetError(error, QStringLiteral("数据库文件已损坏（") + first + QStringLiteral("）"));
    return false;
}

bool HoldsTablesOf(Database &candidate, Database &reference, QString *error)
{
    if (!Opened(candidate, error) || !Opened(reference, error))
        return false;
    bool ok = false;
    const QStringList tables =
        Rows(reference.Handle(), "select name from sqlite_master where type = 'table' and name not like 'sqlite%'", 0,
             error, &ok);
    if (!ok)
        return false;
    for (const QString &table : tables) {
        const QStringList wanted = Rows(reference.Handle(), "PRAGMA table_info(" + Quoted(table) + ")", 1, error, &ok);
        if (!ok)
            return false;
        const QStringList held = Rows(candidate.Handle(), "PRAGMA table_info(" + Quoted(table) + ")", 1, error, &ok);
        if (!ok)
            return false;
        if (held.isEmpty()) {
            SetError(error, MissingTableReason(table));
            return false;
        }
        for (const QString &field : wanted) {
            if (!held.contains(field)) {
                SetError(error, MissingFieldReason(table, field));
                return false;
            }
        }
    }
    return true;
}

bool CheckDatabaseFile(Database &db, QString *error)
{
    QString reason;
    if (!CheckDatabaseIntact(db, &reason)) {
        SetError(error, reason);
        return false;
    }
    return QuickCheckDatabase(db, error);
}

bool CheckBackupFile(const QString &path, const QString &password, QString *error)
{
    Database db;
    if (!db.Connect(path, password, Database::Access::ReadOnly)) {
        SetError(error, db.LastError());
        return false;
    }
    return CheckDatabaseFile(db, error);
}
