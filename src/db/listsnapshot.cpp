#include "db/listsnapshot.h"

#include "db/database.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThreadPool>
#include <QTimer>

#include <sqlcipher/sqlite3.h>
#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

#include <functional>
#include <mutex>

namespace {

// ThreadSanitizer does not see the locks inside Qt (not built with it) that order a read's hand-over to its
// thread and its results' hand-over back: they are told to it here. Nothing in other builds.
#if defined(__SANITIZE_THREAD__)
char g_handOver;
std::mutex g_delivering;
void HandOver()
{
    __tsan_release(&g_handOver);
}
void TakeOver()
{
    __tsan_acquire(&g_handOver);
}
struct Delivering
{
    std::lock_guard<std::mutex> lock{g_delivering};
};
#else
void HandOver() {}
void TakeOver() {}
struct Delivering
{
};
#endif

void WaitForReaders();

// The threads the snapshots are read on. The reads still finishing (each was interrupted when its list went) are
// waited for when the application object goes, before any of the process's shared state they use (the kept
// connections, the key cache, the engine's error texts) is destroyed; the pool is built after the shared state it
// knows of, so that it goes first where no application object waits for it.
QThreadPool &ReaderThreads()
{
    static QThreadPool &pool = []() -> QThreadPool & {
        (void)Database::IdleConnectionCount();
        (void)FileEvents();
        static QThreadPool threads;
        threads.setMaxThreadCount(4);
        if (QCoreApplication::instance())
            qAddPostRoutine(WaitForReaders);
        return threads;
    }();
    return pool;
}

void WaitForReaders()
{
    ReaderThreads().waitForDone();
}

} // namespace

// One read, shared by the reader (on its thread) and the thread that reads.
struct ListSnapshotReader::Job
{
    std::mutex mutex;
    ListSnapshotReader *receiver = nullptr; // null once given up or done
    sqlite3 *reading = nullptr;             // the connection while it reads, to interrupt it
    std::atomic_bool stop = false;

    ListQuery list;
    DatabaseTarget target;
    quint64 generation = 0;
    // Held ids to look over (StartHeld); empty for the list's first read.
    bool held = false;
    std::vector<qint64> ids;

    // Runs `deliver` on the receiver's thread, if the receiver still waits for this read then.
    void Hand(const std::shared_ptr<Job> &self, std::function<void(ListSnapshotReader *)> deliver)
    {
        std::lock_guard lock(mutex);
        if (!receiver)
            return;
        ListSnapshotReader *to = receiver;
        [[maybe_unused]] const Delivering delivering;
        QMetaObject::invokeMethod(
            to,
            [to, self, deliver = std::move(deliver)] {
                {
                    [[maybe_unused]] const Delivering delivered;
                }
                if (to->m_job == self)
                    deliver(to);
            },
            Qt::QueuedConnection);
    }

    // Nothing more is handed over; `interrupt` also stops the engine's statement under way.
    void Release(bool interrupt)
    {
        std::lock_guard lock(mutex);
        receiver = nullptr;
        if (!interrupt)
            return;
        stop = true;
        if (reading)
            sqlite3_interrupt(reading);
    }

    // On the reading thread.
    void Run(const std::shared_ptr<Job> &self)
    {
        if (stop)
            return;
        Database db;
        QString error;
        bool read = !target.path.isEmpty();
        if (!read)
            error = QStringLiteral("数据库未连接");
        else if (!db.Connect(target)) {
            read = false;
            error = db.LastError();
        }
        if (read) {
            std::lock_guard lock(mutex);
            if (stop)
                return;
            reading = db.Handle();
        }
        // One read transaction: what is handed over is of the same rows.
        if (read && sqlite3_exec(db.Handle(), "begin", nullptr, nullptr, nullptr) != SQLITE_OK) {
            read = false;
            db.TakeEngineError();
            error = db.LastError();
        }
        qint64 mark = 0;
        if (read)
            read = ListQuery::ReadContentsMark(db, &mark, &error);
        ListTotals totals;
        if (held) {
            auto gone = std::make_shared<std::vector<qint64>>();
            if (read)
                read = list.ReadHeld(db, ids, gone.get(), &totals, &mark, &error, &stop);
            if (read)
                Hand(self, [g = generation, mark, gone, totals](ListSnapshotReader *reader) {
                    reader->HandHeld(g, mark, *gone, totals);
                });
        } else {
            auto listed = std::make_shared<std::vector<qint64>>();
            if (read)
                read = list.ReadIds(db, listed.get(), &error, &stop);
            if (read)
                Hand(self,
                     [g = generation, mark, listed](ListSnapshotReader *reader) { reader->HandIds(g, mark, *listed); });
            if (read && list.HasSums()) {
                read = list.ReadTotals(db, &totals, &error);
                if (read)
                    Hand(self, [g = generation, mark, totals](ListSnapshotReader *reader) {
                        reader->HandTotals(g, mark, totals);
                    });
            }
        }
        if (db.IsOpen() && !sqlite3_get_autocommit(db.Handle()))
            sqlite3_exec(db.Handle(), "commit", nullptr, nullptr, nullptr); // a read: nothing to keep if it fails
        {
            std::lock_guard lock(mutex);
            reading = nullptr;
        }
        if (!read && !stop) {
            const bool lock = db.LastFailureWasLock() || db.Problem() == OpenProblem::InUse;
            Hand(self, [error, lock](ListSnapshotReader *reader) { reader->HandFailure(error, lock); });
        }
    }
};

ListSnapshotReader::ListSnapshotReader(QObject *parent) : QObject(parent) {}

ListSnapshotReader::~ListSnapshotReader()
{
    Cancel();
}

void ListSnapshotReader::Start(const ListQuery &list)
{
    auto job = std::make_shared<Job>();
    job->list = list;
    m_withTotals = list.HasSums();
    m_idsHanded = false;
    Launch(std::move(job));
}

void ListSnapshotReader::StartHeld(const ListQuery &list, std::vector<qint64> ids)
{
    auto job = std::make_shared<Job>();
    job->list = list;
    job->held = true;
    job->ids = std::move(ids);
    Launch(std::move(job));
}

void ListSnapshotReader::Launch(std::shared_ptr<Job> job)
{
    Cancel();
    job->receiver = this;
    // The file of the window's connection; one that could not be opened is tried again here.
    const Database *connection = job->list.Connection();
    job->target = connection ? connection->Target() : DatabaseTarget();
    job->generation = Database::FileGeneration();
    m_job = job;
    std::function<void()> read = [job] {
        TakeOver();
        job->Run(job);
    };
    HandOver();
    ReaderThreads().start(std::move(read));
}

void ListSnapshotReader::Cancel()
{
    if (!m_job)
        return;
    m_job->Release(true);
    m_job.reset();
}

// Everything of the read under way is handed over: the job hears no more of this reader.
void ListSnapshotReader::Done()
{
    if (!m_job)
        return;
    m_job->Release(false);
    m_job.reset();
}

void ListSnapshotReader::HandIds(quint64 generation, qint64 mark, const std::vector<qint64> &ids)
{
    m_idsHanded = true;
    if (!m_withTotals)
        Done();
    emit idsRead(generation, mark, ids);
}

void ListSnapshotReader::HandTotals(quint64 generation, qint64 mark, const ListTotals &totals)
{
    Done();
    emit totalsRead(generation, mark, totals);
}

void ListSnapshotReader::HandHeld(quint64 generation, qint64 mark, const std::vector<qint64> &gone,
                                  const ListTotals &totals)
{
    Done();
    emit heldRead(generation, mark, gone, totals);
}

void ListSnapshotReader::HandFailure(const QString &reason, bool lock)
{
    Done();
    emit readFailed(reason, lock);
}

bool ListSnapshotReader::WaitForIds(int ms)
{
    if (m_idsHanded || !m_job)
        return m_idsHanded;
    QEventLoop loop;
    connect(this, &ListSnapshotReader::idsRead, &loop, &QEventLoop::quit);
    connect(this, &ListSnapshotReader::readFailed, &loop, &QEventLoop::quit);
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return m_idsHanded;
}
