#pragma once

#include "db/listquery.h"

#include <QObject>

#include <memory>
#include <vector>

// Reads what a list holds, on a thread of its own with a connection of its own to the same file, in one read
// transaction each time, so that what is handed over is of the same rows:
// - Start: when the list opens, its row ids in its order, handed over as soon as they are read, then its count
//   and sums (when it has sums);
// - StartHeld: later, of the ids the list holds, those whose rows are gone, and the count and sums of the rest.
// Everything is handed over on the thread that started the read, tagged with the file's generation
// (Database::FileGeneration) at the start and the contents mark read with it. Starting again, cancelling, or the
// reader's end interrupts a read under way; nothing more of it is handed over.
class ListSnapshotReader : public QObject
{
    Q_OBJECT

public:
    explicit ListSnapshotReader(QObject *parent = nullptr);
    ~ListSnapshotReader() override;

    void Start(const ListQuery &list);
    void StartHeld(const ListQuery &list, std::vector<qint64> ids);
    void Cancel();
    // True from Start until everything is handed over, the read failed, or it was cancelled.
    bool Reading() const { return m_job != nullptr; }
    // Waits, handling every event but the user's input, until the ids of the read under way are handed over,
    // the read failed, or `ms` milliseconds went by; true when the ids were handed over (now or before).
    bool WaitForIds(int ms);

signals:
    void idsRead(quint64 generation, qint64 mark, const std::vector<qint64> &ids);
    void totalsRead(quint64 generation, qint64 mark, const ListTotals &totals);
    void heldRead(quint64 generation, qint64 mark, const std::vector<qint64> &gone, const ListTotals &totals);
    // `lock`: another program held the file longer than the reader waits.
    void readFailed(const QString &reason, bool lock);

private:
    struct Job;
    void Launch(std::shared_ptr<Job> job);
    void Done();
    void HandIds(quint64 generation, qint64 mark, const std::vector<qint64> &ids);
    void HandTotals(quint64 generation, qint64 mark, const ListTotals &totals);
    void HandHeld(quint64 generation, qint64 mark, const std::vector<qint64> &gone, const ListTotals &totals);
    void HandFailure(const QString &reason, bool lock);

    std::shared_ptr<Job> m_job;
    bool m_withTotals = false;
    bool m_idsHanded = false;
};
