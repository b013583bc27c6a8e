#include "db/listsnapshot.h"

#include "db/database.h"

#include <QEventLoop>
#include <QThreadPool>
#include <QTimer>

#include <sqlcipher/sqlite3.h>

#include <functional>
#include <mutex>

namespace {

// The threads the snapshots are read on; at the program's end it waits for reads still finishing (each was
// interrupted when its list went).
QThreadPool &ReaderThreads()
{
    static QThreadPool pool;
    static const bool sized = [] {
        pool.setMaxThreadCount(4);
        return true;
    }();
    Q_UNUSED(sized);
    return pool;
}

} // namespace

// One read, shared by the reader (on its thread) and the thread that reads.
struct ListSnapshotReader::Job
{
    std::mutex mutex;
    ListSnapshotReader *receiver = nullptr; // null once given up
    sqlite3 *reading = nullptr;             // the connection while it reads, to interrupt it
    std::atomic_bool stop = false;

    // Runs `deliver` on the receiver's thread, if the receiver still waits for this read then.
    void Hand(const std::shared_ptr<Job> &self, std::function<void(ListSnapshotReader *)> deliver)
    {
        std::lock_guard lock(mutex);
        if (!receiver)
            return;
        ListSnapshotReader *to = receiver;
        QMetaObject::invokeMethod(
            to,
            [to, self, deliver = std::move(deliver)] {
                if (to->m_job == self)
                    deliver(to);
            },
            Qt::QueuedConnection);
    }

    void GiveUp()
    {
        std::lock_guard lock(mutex);
        stop = true;
        receiver = nullptr;
        if (reading)
            sqlite3_interrupt(reading);
    }

    // On the reading thread.
    void Run(const std::shared_ptr<Job> &self, const ListQuery &list, const DatabaseTarget &target, quint64 generation)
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
        // One read transaction: the ids and the totals are of the same rows.
        if (read && sqlite3_exec(db.Handle(), "begin", nullptr, nullptr, nullptr) != SQLITE_OK) {
            read = false;
            db.TakeEngineError();
            error = db.LastError();
        }
        auto ids = std::make_shared<std::vector<qint64>>();
        if (read)
            read = list.ReadIds(db, ids.get(), &error, &stop);
        if (read)
            Hand(self, [generation, ids](ListSnapshotReader *reader) { reader->HandIds(generation, *ids); });
        ListTotals totals;
        if (read && list.HasSums())
            read = list.ReadTotals(db, &totals, &error);
        if (db.IsOpen() && !sqlite3_get_autocommit(db.Handle()))
            sqlite3_exec(db.Handle(), "commit", nullptr, nullptr, nullptr); // a read: nothing to keep if it fails
        {
            std::lock_guard lock(mutex);
            reading = nullptr;
        }
        if (stop)
            return;
        if (!read)
            Hand(self, [error](ListSnapshotReader *reader) { reader->HandFailure(error); });
        else if (list.HasSums())
            Hand(self, [generation, totals](ListSnapshotReader *reader) { reader->HandTotals(generation, totals); });
    }
};

ListSnapshotReader::ListSnapshotReader(QObject *parent) : QObject(parent) {}

ListSnapshotReader::~ListSnapshotReader()
{
    Cancel();
}

void ListSnapshotReader::Start(const ListQuery &list)
{
    Cancel();
    m_idsHanded = false;
    m_withTotals = list.HasSums();
    auto job = std::make_shared<Job>();
    job->receiver = this;
    m_job = job;
    // The file of the window's connection; one that could not be opened is tried again here.
    const DatabaseTarget target = list.Connection() ? list.Connection()->Target() : DatabaseTarget();
    const quint64 generation = Database::FileGeneration();
    ReaderThreads().start([job, list, target, generation] { job->Run(job, list, target, generation); });
}

void ListSnapshotReader::Cancel()
{
    if (!m_job)
        return;
    m_job->GiveUp();
    m_job.reset();
}

void ListSnapshotReader::HandIds(quint64 generation, const std::vector<qint64> &ids)
{
    m_idsHanded = true;
    if (!m_withTotals)
        m_job.reset();
    emit idsRead(generation, ids);
}

void ListSnapshotReader::HandTotals(quint64 generation, const ListTotals &totals)
{
    m_job.reset();
    emit totalsRead(generation, totals);
}

void ListSnapshotReader::HandFailure(const QString &reason)
{
    m_job.reset();
    emit readFailed(reason);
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
