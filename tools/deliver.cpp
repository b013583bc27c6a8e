#include "deliver.h"

#include "db/database.h"
#include "db/newfile.h"
#include "db/schemaindexes.h"
#include "session/session.h"

#include <QFile>
#include <QFileInfo>

#include <sqlcipher/sqlite3.h>

extern const char *const DeliveredRowsSql;
extern const char *const DeliveredSchemaSql;
// The schema's statements under the name the benchmark's generator knows them by.
const char *const DeliveredSchemaSql = SchemaSql;

bool RunSqlScript(sqlite3 *db, const QByteArray &sql, QString *error)
{
    char *message = nullptr;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    if (error)
        *error = QString::fromUtf8(message ? message : sqlite3_errmsg(db));
    sqlite3_free(message);
    return false;
}

QByteArray DatabaseFileSettingsSql()
{
    return "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL;";
}

QByteArray DeliveredRows()
{
    QByteArray rows(DeliveredRowsSql);
    rows.replace("@INITIAL_PASSWORD@", InitialPassword().replace('\'', "''").toUtf8());
    return rows;
}

bool WriteDeliveredDatabase(const QString &path, const QString &password, QString *error,
                            const DatabaseFileFormat &format)
{
    if (QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("文件已存在：") + path;
        return false;
    }
    // Written under a temporary name and named when whole: a build stopped half-way leaves no file that the
    // next build would keep as the clinic's.
    NewFile file(QFileInfo(path).absolutePath());
    if (!file.IsCreated()) {
        if (error)
            *error = file.Error();
        return false;
    }
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file.TemporaryPath()).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK) {
        if (error)
            *error = QStringLiteral("无法创建文件：") + path;
        sqlite3_close(db);
        return false;
    }
    // Page size before the first table; a rollback journal synced in full, so that the file alone holds
    // every committed write.
    QByteArray settings = DatabaseFileSettingsSql();
    if (format.journalMode != "DELETE")
        settings += " PRAGMA journal_mode = " + format.journalMode + ";";
    const bool ok = KeyDatabase(db, password.toUtf8(), format.pageSize) && RunSqlScript(db, settings, error) &&
                    RunSqlScript(db, "BEGIN;", error) && RunSqlScript(db, SchemaSql, error) &&
                    RunSqlScript(db, DeliveredRows(), error) && RunSqlScript(db, "COMMIT;", error);
    sqlite3_close(db);
    if (!ok)
        return false;
    switch (file.PublishAs(path, error)) {
    case NewFile::Publish::Done:
        return true;
    case NewFile::Publish::Taken:
        if (error)
            *error = QStringLiteral("文件已存在：") + path;
        return false;
    case NewFile::Publish::Failed:
        break;
    }
    return false;
}
