/*
 * Gives each test a keyed database file of its own, with the session and run directory set to
 * match. Exec, Value and Count work on the fixture's connection and fail the test when a statement
 * does not run. The free functions reach a file from outside that connection, either directly
 * through SQLite or through the sqlcipher tool as a separate process.
 */
#include "support/dbfixture.h"

#include "db/keycache.h"
#include "db/recordset.h"
#include "deliver.h"
#include "session/session.h"

#include <QFile>
#include <QProcess>
#include <QTest>

#include <sqlcipher/sqlite3.h>

DatabaseFixture::DatabaseFixture(const DatabaseFileFormat &format)
{
    ResetSession();
    Session().databasePassword = DatabasePassword();
    m_path = m_dir.filePath(DatabaseFileName);
    QString error;
    m_valid =
        WriteDeliveredDatabase(m_path, DatabasePassword(), &error, format) && m_db.Connect(m_path, DatabasePassword());
    // Either half may have failed, the writing or the connecting, so both messages are printed.
    // The fixture is still constructed, and IsValid tells the test.
    if (!m_valid)
        qWarning("database fixture: %s %s", qPrintable(error), qPrintable(m_db.LastError()));
    SetRunDirectory(m_dir.path());
}

DatabaseFixture::~DatabaseFixture()
{
    SetRunDirectory(QString());
}

void DatabaseFixture::Exec(const QString &sql)
{
    if (!m_db.Execute(sql))
        QTest::qFail(
            qPrintable(QStringLiteral("fixture statement failed: ") + sql + QStringLiteral(" -- ") + m_db.LastError()),
            __FILE__, __LINE__);
}

QString DatabaseFixture::Value(const QString &sql)
{
    RecordSet rs(m_db);
    bool read = rs.Open(sql, RecordSet::Kind::Sql);
    if (read) {
        rs.RecordCount(); // reads the rows
        read = !rs.ReadFailed();
    }
    // A statement that did not run is no empty answer.
    if (!read) {
        QTest::qFail(
            qPrintable(QStringLiteral("fixture select failed: ") + sql + QStringLiteral(" -- ") + rs.LastError()),
            __FILE__, __LINE__);
        return QString();
    }
    return rs.ReadText(1);
}

int DatabaseFixture::Count(const QString &table)
{
    return Value(QStringLiteral("select count(*) from ") + table).toInt();
}

bool RunOnDatabaseFile(const QString &path, const QString &password, int pageSize, const QByteArray &sql,
                       QString *error)
{
    sqlite3 *db = nullptr;
    // Opened without the create flag, so a missing file is an error and not a new empty database.
    // The key has to be set before the script touches the file.
    bool ok = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
              KeyDatabase(db, password.toUtf8(), pageSize) && RunSqlScript(db, sql, error);
    // The connection's message is used only if the text is still empty, so pass an empty string;
    // it must be read before the close.
    if (!ok && error && error->isEmpty())
        *error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_close(db);
    return ok;
}

QString SqlcipherToolKeyScript(const QString &password, int pageSize)
{
    return QStringLiteral("PRAGMA key = '%1';\nPRAGMA cipher_compatibility = 3;\nPRAGMA cipher_page_size = %2;\n")
        .arg(QString(password).replace('\'', QStringLiteral("''")))
        .arg(pageSize);
}

QString RunSqlcipherTool(const QString &path, const QString &script)
{
    QProcess tool;
    tool.start(QStringLiteral("sqlcipher"), {path});
    tool.write(script.toUtf8());
    // The end of its input makes the tool finish.
    tool.closeWriteChannel();
    tool.waitForFinished();
    const QStringList lines = QString::fromUtf8(tool.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.last().trimmed();
}

bool HoldWithSqlcipherTool(QProcess &tool, const QString &path)
{
    tool.start(QStringLiteral("sqlcipher"), {path});
    tool.write((SqlcipherToolKeyScript(DatabasePassword()) + "begin exclusive;\nselect 'holding';\n").toUtf8());
    QByteArray said;
    // Output may come in pieces, so it is gathered until the word is whole, with up to ten seconds
    // for each piece. The input stays open, which keeps the tool and its transaction alive until
    // the caller ends it.
    while (!said.contains("holding") && tool.waitForReadyRead(10000))
        said += tool.readAllStandardOutput();
    return said.contains("holding");
}
