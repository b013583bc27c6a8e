// The benchmark: times the program's operations against bare SQLite on the same file.
#include "measure.h"

#include "app/session.h"
#include "db/database.h"
#include "db/recordset.h"
#include "deliver.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <sqlcipher/sqlite3.h>

namespace {

// The bare work: open with the password (the engine derives the key every time) and step a query.
void RawQuery(const QString &path, const QString &password, const char *sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const QByteArray pass = password.toUtf8();
    sqlite3_key(db, pass.constData(), pass.size());
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            sqlite3_column_text(stmt, c);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(DatabaseFileName);
    if (!WriteDeliveredDatabase(path, DatabasePassword())) {
        std::fprintf(stderr, "cannot write the database\n");
        return 1;
    }
    PrintHeader();
    Measure(
        QStringLiteral("connect"),
        [&] {
            Database db;
            db.Connect(path, DatabasePassword());
            RecordSet rs(db);
            rs.Open(QStringLiteral("select * from admin"), RecordSet::Sql);
            rs.RecordCount();
        },
        [&] { RawQuery(path, DatabasePassword(), "select * from admin"); }, 9);
    return 0;
}
