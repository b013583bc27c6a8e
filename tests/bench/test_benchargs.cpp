// The benchmark's command line: its usage on request, and nothing written or run for an argument it does not
// know (a data file of 273 MB under the name "--help" once).

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestBenchArgs : public QObject
{
    Q_OBJECT

private slots:
    void refusedOrExplained_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("says");
        QTest::newRow("--help") << QStringList{"--help"} << 0 << "usage: qst_bench";
        QTest::newRow("-h") << QStringList{"-h"} << 0 << "usage: qst_bench";
        QTest::newRow("an unknown option") << QStringList{"--bogus"} << 2 << "unknown argument --bogus";
        QTest::newRow("an unknown group") << QStringList{"--only", "visits,nope"} << 2 << "no group nope";
        QTest::newRow("years that are no number") << QStringList{"--years", "ten"} << 2 << "--years";
        QTest::newRow("a data file that is not there") << QStringList{"clinic.mdb"} << 2 << "no data file clinic.mdb";
    }

    void refusedOrExplained()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        QTemporaryDir dir;
        QProcess bench;
        bench.setWorkingDirectory(dir.path());
        bench.start(QStringLiteral(QST_BENCH_PROGRAM), arguments);
        QVERIFY(bench.waitForFinished(30000));
        QCOMPARE(bench.exitCode(), exitCode);
        const QString output = QString::fromLocal8Bit(bench.readAllStandardOutput() + bench.readAllStandardError());
        QVERIFY2(output.contains(says), qPrintable(output));
        // Nothing written: no data file under the name of an argument, no data generated.
        QVERIFY(QDir(dir.path()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestBenchArgs)
#include "test_benchargs.moc"
