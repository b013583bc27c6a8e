// Start-up on a file the user may not write or read: told as a matter of permission, not of password.
// The check runs in a child process as an unprivileged user (the superuser may write anything).
#include "app/startup.h"
#include "db/database.h"
#include "deliver.h"
#include "session/session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

// Builds a delivered database in a temporary folder, sets the modes under test on file and folder,
// then starts this same executable again through setpriv so that the open is tried as user 65534.
// The parent run goes through QTest. The child run, picked in main by the --child argument, prints
// the text OpenDatabaseAtStartup returned, and the parent judges that text from the child's
// standard output.
class TestStartupPermission : public QObject
{
    Q_OBJECT

private slots:
    void noPermission_data()
    {
        QTest::addColumn<int>("fileMode");
        QTest::addColumn<int>("folderMode");
        // Root creates the file and folder, so the child is held to the last octal digit: 4 lets
        // it read the file, 5 lets it list and enter the folder, 0 gives it nothing.
        QTest::newRow("read-only file") << 0444 << 0755;
        QTest::newRow("read-only folder") << 0644 << 0555;
        QTest::newRow("unreadable file") << 0 << 0755;
    }
    void noPermission()
    {
        QFETCH(int, fileMode);
        QFETCH(int, folderMode);
        const QString setpriv = QStandardPaths::findExecutable("setpriv");
        if (geteuid() != 0 || setpriv.isEmpty())
            QSKIP("needs to start the check as another user");
        QTemporaryDir dir;
        const QString folder = dir.filePath("clinic");
        QVERIFY(QDir().mkpath(folder));
        const QString path = QDir(folder).filePath(DatabaseFileName);
        QVERIFY(WriteDeliveredDatabase(path, DatabasePassword()));
        // QTemporaryDir makes its directory for the owner alone. Without this the child could not
        // reach the path in any row, whatever the modes being tested.
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(fileMode)) == 0);
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), mode_t(folderMode)) == 0);

        QProcess child;
        child.start(setpriv, {"--reuid=65534", "--regid=65534", "--clear-groups",
                              QCoreApplication::applicationFilePath(), "--child", path});
        QVERIFY(child.waitForFinished(20000));
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        const QString said = QString::fromUtf8(child.readAllStandardOutput());
        QVERIFY2(said.startsWith(QStringLiteral("没有读写数据库文件的权限：") + path), qPrintable(said));
        QVERIFY(said.contains(QStringLiteral("只读")));
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--child") {
        Database db;
        QString notice;
        const QString said = OpenDatabaseAtStartup(db, QString::fromLocal8Bit(argv[2]), DatabasePassword(), &notice);
        std::fputs(said.toUtf8().constData(), stdout);
        return 0;
    }
    TestStartupPermission test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_startuppermission.moc"
