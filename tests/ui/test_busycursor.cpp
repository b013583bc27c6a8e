// While another program holds the database file, the application shows the busy cursor, and takes it away
// when the operation gives up.
#include "db/database.h"
#include "db/recordset.h"
#include "session/session.h"
#include "support/dbfixture.h"
#include "support/testmain.h"
#include "ui/busycursor.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

class TestBusyCursor : public QObject
{
    Q_OBJECT

private slots:
    void busyCursorWhileWaiting()
    {
        if (QStandardPaths::findExecutable("sqlcipher").isEmpty())
            QSKIP("sqlcipher command-line tool not installed");
        DatabaseFixture fx;
        InstallBusyCursor();
        // Records the cursor the application shows each time the layer reports.
        QList<bool> waiting;
        QList<int> shown;
        BusyHook ui = SetDatabaseBusyHook({});
        SetDatabaseBusyHook([&](bool w) {
            ui(w);
            waiting << w;
            shown << (QApplication::overrideCursor() ? int(QApplication::overrideCursor()->shape()) : -1);
        });

        QProcess holder;
        QVERIFY(HoldWithSqlcipherTool(holder, fx.Path()));
        Database::SetBusyTimeout(200);
        RecordSet rs(fx.Db());
        // The open or the read of the rows meets the lock; the reason is what counts.
        (void)rs.Open("select * from admin");
        QCOMPARE(rs.RecordCount(), 0);
        QVERIFY(rs.LastError().startsWith("数据库正被其他程序使用"));
        QCOMPARE(waiting, (QList<bool>{true, false}));
        QCOMPARE(shown, (QList<int>{int(Qt::WaitCursor), -1}));
        QVERIFY(!QApplication::overrideCursor());

        holder.kill();
        holder.waitForFinished();
        Database::SetBusyTimeout(5000);
        SetDatabaseBusyHook({});
    }
};

QST_TEST_MAIN(TestBusyCursor)
#include "test_busycursor.moc"
