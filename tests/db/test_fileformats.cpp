// Files written by a build against SQLCipher 3 (this program's, and an earlier build's with 1,024-byte pages and a
// write-ahead log) and by a build against SQLCipher 4 open, read, take writes and back up in either build.
// The files in files/ were written with the default database password by
//     test_fileformats --write tests/db/files
// of a build against each version.
#include "db/backup.h"
#include "db/database.h"
#include "db/keycache.h"
#include "db/recordset.h"
#include "deliver.h"
#include "session/session.h"
#include "support/dbfixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sqlcipher/sqlite3.h>

#include <cstdio>

namespace {

const QString FixturePassword = QStringLiteral("mqxtb");

// A few rows of a clinic, as the windows store them.
const QByteArray SampleRows = "update 机构名称 set 机构名称 = '河湾村卫生室';"
                              "insert into 患者资料库 (姓名, 拼音简码, 性别) values ('张三', 'ZS', '男');"
                              "insert into 病历资料库 (门诊号, 就诊日期, 患者ID, 姓名, 总金额, 欠费) "
                              "values (1, '2024-03-05', '1', '张三', '12.50', 2.5);";

// The major version of the engine this build runs on.
int EngineMajorVersion()
{
    sqlite3 *db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_key(db, "x", 1);
    sqlite3_stmt *stmt = nullptr;
    QByteArray version;
    if (sqlite3_prepare_v2(db, "PRAGMA cipher_version", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        version = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return version.left(version.indexOf('.')).toInt();
}

QString Value(Database &db, const QString &sql)
{
    RecordSet rs(db);
    // A failed read gives its reason, which no expected value equals.
    if (!rs.Open(sql, RecordSet::Kind::Sql) || rs.RecordCount() == 0)
        return QStringLiteral("(not read: ") + rs.LastError() + QStringLiteral(")");
    return rs.ReadText(1);
}

// Writes this build's files into `folder`.
int WriteFixtures(const QString &folder)
{
    const QString prefix = QStringLiteral("sqlcipher%1").arg(EngineMajorVersion());
    struct Written
    {
        QString name;
        DatabaseFileFormat format;
    };
    QList<Written> files{{prefix + ".mdb", {}}};
    if (EngineMajorVersion() == 3)
        files.append({prefix + "-earlier-build.mdb", EarlierBuildFormat("WAL")});
    for (const Written &file : files) {
        const QString path = QDir(folder).filePath(file.name);
        QString error;
        if (!WriteDeliveredDatabase(path, FixturePassword, &error, file.format) ||
            !RunOnDatabaseFile(path, FixturePassword, file.format.pageSize, SampleRows, &error)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(error));
            return 1;
        }
        std::printf("wrote %s\n", qPrintable(path));
    }
    return 0;
}

} // namespace

class TestFileFormats : public QObject
{
    Q_OBJECT

private slots:
    void aFileOfEitherVersionOpensInThisBuild_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("pageSize");
        QTest::newRow("written by the build against SQLCipher 3") << "sqlcipher3.mdb" << DatabasePageSize;
        QTest::newRow("an earlier build's, against SQLCipher 3")
            << "sqlcipher3-earlier-build.mdb" << LegacyDatabasePageSize;
        QTest::newRow("written by the build against SQLCipher 4") << "sqlcipher4.mdb" << DatabasePageSize;
    }
    void aFileOfEitherVersionOpensInThisBuild()
    {
        QFETCH(QString, file);
        QFETCH(int, pageSize);
        const QString fixture = QFINDTESTDATA("files/" + file);
        QVERIFY2(!fixture.isEmpty(), qPrintable(file));
        QTemporaryDir dir;
        const QString path = dir.filePath(DatabaseFileName);
        QVERIFY(QFile::copy(fixture, path));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));

        Database db;
        QVERIFY2(db.Connect(path, FixturePassword), qPrintable(db.LastError()));
        QString error;
        QVERIFY2(CheckDatabaseIntact(db, &error), qPrintable(error));
        QVERIFY2(QuickCheckDatabase(db, &error), qPrintable(error));
        QCOMPARE(Value(db, "PRAGMA page_size"), QString::number(pageSize));
        QCOMPARE(Value(db, "select 机构名称 from 机构名称"), QStringLiteral("河湾村卫生室"));
        QCOMPARE(Value(db, "select 姓名 || 总金额 || '/' || 欠费 from 病历资料库 where 门诊号 = 1"),
                 QStringLiteral("张三12.50/2.5"));
        QCOMPARE(Value(db, "select count(*) from admin"), QStringLiteral("3"));

        // Written here, read again by a fresh connection and kept in a backup of this build.
        QVERIFY(db.Execute("insert into 供货商 (供货商全称) values ('本版本写入')"));
        Database::CloseIdleConnections();
        Database again;
        QVERIFY2(again.Connect(path, FixturePassword), qPrintable(again.LastError()));
        QCOMPARE(Value(again, "select 供货商全称 from 供货商"), QStringLiteral("本版本写入"));
        const QString copy = dir.filePath("copy.mdb");
        QVERIFY2(BackupToNewFile(again, copy, FixturePassword, &error), qPrintable(error));
        Database backup;
        QVERIFY2(backup.Connect(copy, FixturePassword), qPrintable(backup.LastError()));
        QCOMPARE(Value(backup, "select count(*) from 供货商"), QStringLiteral("1"));
        // The wrong password opens none of them.
        Database::CloseIdleConnections();
        Database wrong;
        QVERIFY(!wrong.Connect(path, FixturePassword + "x"));
        QCOMPARE(wrong.Problem(), OpenProblem::WrongPassword);
    }

    void theFileThisBuildWritesIsOfOneFormat()
    {
        // Version 3's settings and 4,096-byte pages whatever the engine: the sqlcipher tool of either version
        // opens it with the same pragmas.
        DatabaseFixture fx;
        QCOMPARE(fx.Value("PRAGMA page_size"), QString::number(DatabasePageSize));
        QCOMPARE(QFileInfo(fx.Path()).size() % DatabasePageSize, 0);
        if (EngineMajorVersion() >= 4) {
            QCOMPARE(fx.Value("PRAGMA cipher_hmac_algorithm"), QStringLiteral("HMAC_SHA1"));
            QCOMPARE(fx.Value("PRAGMA cipher_kdf_algorithm"), QStringLiteral("PBKDF2_HMAC_SHA1"));
            QCOMPARE(fx.Value("PRAGMA kdf_iter"), QStringLiteral("64000"));
        }
#ifdef QST_AMALGAMATION_SQLCIPHER_MAJOR
        QCOMPARE(EngineMajorVersion(), QST_AMALGAMATION_SQLCIPHER_MAJOR);
#endif
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--write")
        return WriteFixtures(QString::fromLocal8Bit(argv[2]));
    TestFileFormats test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_fileformats.moc"
