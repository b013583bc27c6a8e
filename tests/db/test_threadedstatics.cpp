// What the database and text layers keep for the whole process (the forms of the statements record sets open,
// the patterns that name a missing table, the pinyin initials, the keys derived from a password) serves every
// thread at once, the lists' reader threads among them, and still serves a thread that is at work while the
// process ends: those threads are waited for only after the process's other statics have gone.

#include "db/database.h"
#include "db/keycache.h"
#include "db/reason.h"
#include "db/recordset.h"
#include "session/session.h"
#include "support/dbfixture.h"
#include "text/text.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <sqlcipher/sqlite3.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

const char *const ChildVariable = "QST_STATICS_CHILD";
const char *const FileVariable = "QST_STATICS_FILE";

// One use of a kept thing, checked against the answer it must give; false when it gave another. `i` varies the
// question so that the kept things grow (and a statement's forms are cleared now and then).
using Use = std::function<bool(int i)>;

// Record sets on a connection of the calling thread: each statement's first row is the one it selects.
Use StatementForms(const QString &path)
{
    return [path](int i) {
        thread_local Database db;
        if (!db.IsOpen() && !db.Connect(path, DatabasePassword()))
            return false;
        RecordSet rs(db);
        const int number = i % 5000;
        return rs.Open(
                   QStringLiteral("select %1 as n, count(*) as c from 药品字典 where %2 >= 0").arg(number).arg(i)) &&
               rs.HasRecord() && rs.ReadText("n") == QString::number(number);
    };
}

Use Reasons()
{
    return [](int i) {
        const QString table = QStringLiteral("表%1").arg(i % 97);
        return EngineFailureReason(SQLITE_ERROR, QStringLiteral("no such table: ") + table) ==
               MissingTableReason(table);
    };
}

Use Initials()
{
    return [](int i) {
        const QStringList names = {QStringLiteral("张三"), QStringLiteral("李A四"), QStringLiteral("王五1")};
        const QStringList initials = {QStringLiteral("zs"), QStringLiteral("ls"), QStringLiteral("ww")};
        return PinyinInitials(names[i % 3]) == initials[i % 3];
    };
}

// The key of a file opened without the layer, as the reader threads' connections derive it.
Use Keys(const QString &path)
{
    return [path](int) {
        sqlite3 *db = nullptr;
        const bool opened =
            sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
        const bool derived = opened && RawKeyFor(db, DatabasePassword()).size() == 32;
        sqlite3_close(db);
        return derived;
    };
}

Use UseNamed(const QString &name, const QString &path)
{
    if (name == QLatin1String("forms"))
        return StatementForms(path);
    if (name == QLatin1String("reasons"))
        return Reasons();
    if (name == QLatin1String("initials"))
        return Initials();
    return Keys(path);
}

// A thread waited for when the process's statics go, as the lists' reader threads are.
struct WaitedThread
{
    std::thread thread;
    ~WaitedThread()
    {
        if (thread.joinable())
            thread.join();
    }
};

// The child process. A thread is made, as a list makes its readers, that is the first to use the kept thing and
// goes on using it while main returns and the process's statics go, until it is waited for last. For record sets
// the main thread connects and runs a statement first, as the program's windows do before any list is read.
int UseWhileTheProcessEnds()
{
    const QString path = qEnvironmentVariable(FileVariable);
    const QString kept = qEnvironmentVariable(ChildVariable);
    if (kept == QLatin1String("forms")) {
        Database first;
        if (!first.Connect(path, DatabasePassword()) || !first.Execute(QStringLiteral("select 1")))
            return 2;
    }
    static WaitedThread reader;
    static std::atomic_bool started = false;
    reader.thread = std::thread([use = UseNamed(kept, path)] {
        // Half a second from the first use (which may take long: a key's derivation, the transliterator's data).
        int failures = use(0) ? 0 : 1;
        started = true;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        for (int i = 1; std::chrono::steady_clock::now() < until; ++i)
            if (!use(i))
                ++failures;
        if (failures > 0)
            std::quick_exit(3);
    });
    while (!started)
        std::this_thread::yield();
    return 0;
}

} // namespace

class ThreadedStaticsTest : public QObject
{
    Q_OBJECT

private slots:
    void manyThreadsAtOnce_data();
    void manyThreadsAtOnce();
    void usedWhileTheProcessEnds_data();
    void usedWhileTheProcessEnds();
};

void ThreadedStaticsTest::manyThreadsAtOnce_data()
{
    QTest::addColumn<QString>("kept");
    for (const char *kept : {"forms", "reasons", "initials", "keys"})
        QTest::newRow(kept) << QString::fromLatin1(kept);
}

// Eight threads at once, each asking a few thousand times: every answer is the one asked for.
void ThreadedStaticsTest::manyThreadsAtOnce()
{
    QFETCH(QString, kept);
    DatabaseFixture f;
    QVERIFY(f.IsValid());
    const Use use = UseNamed(kept, f.Path());
    const int uses = kept == QLatin1String("keys") ? 200 : 1500;
    std::atomic<int> failures = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < uses; ++i)
                if (!use(t * uses + i))
                    ++failures;
        });
    for (std::thread &thread : threads)
        thread.join();
    QCOMPARE(failures.load(), 0);
}

void ThreadedStaticsTest::usedWhileTheProcessEnds_data()
{
    manyThreadsAtOnce_data();
}

// A thread still at work while the process ends finds the kept things whole: the process exits cleanly, and a
// sanitizer the test was built with has nothing to say.
void ThreadedStaticsTest::usedWhileTheProcessEnds()
{
    QFETCH(QString, kept);
    DatabaseFixture f;
    QVERIFY(f.IsValid());
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(ChildVariable), kept);
    env.insert(QString::fromLatin1(FileVariable), f.Path());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(child.waitForFinished(120000));
    const QString errors = QString::fromLocal8Bit(child.readAllStandardError());
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(errors));
    QVERIFY2(!errors.contains(QLatin1String("Sanitizer")) && !errors.contains(QLatin1String("runtime error")),
             qPrintable(errors));
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(ChildVariable))
        return UseWhileTheProcessEnds();
    QCoreApplication app(argc, argv);
    ThreadedStaticsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_threadedstatics.moc"
