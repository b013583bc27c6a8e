#include "support/dbfixture.h"

#include "session/session.h"
#include "db/recordset.h"
#include "deliver.h"

#include <QTest>

DatabaseFixture::DatabaseFixture()
{
    ResetSession();
    Session().databasePassword = DatabasePassword();
    m_path = m_dir.filePath(DatabaseFileName);
    QString error;
    m_valid = WriteDeliveredDatabase(m_path, DatabasePassword(), &error) && m_db.Connect(m_path, DatabasePassword());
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
