#pragma once

#include "text/money.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class Database;
struct sqlite3;
struct sqlite3_stmt;

// One sum of a list's totals, as ListQuery::AddCentsSum hands it out: the totals are asked for it by this
// handle, not by the order the sums were added in.
class ListSum
{
public:
    ListSum() = default;

private:
    friend class ListQuery;
    friend struct ListTotals;
    explicit ListSum(int index) : m_index(index) {}
    int m_index = -1;
};

// What a list adds up: its number of rows and its sums, in whole cents.
struct ListTotals
{
    qint64 count = 0;
    QList<MoneySum> sums; // one for each sum added
    // The sum (the empty text when no row added to it; in place of a figure, why there is none).
    MoneySum Sum(ListSum sum) const { return sums.value(sum.m_index); }
};

// A list's order: its key, then the row id, which makes the order total. Rows with equal keys come in the
// order of their row ids, as the engine's sort of a table scan gives them.
struct ListOrder
{
    QString key; // a field, or empty for table order (the row id alone)
    bool descending = false;
    QString collation; // the key's comparison; empty: the field's own
    bool rowIdDescending = false;
    // The first page's rows are chosen first by their keys alone, then read by row id: the engine can then
    // choose them through a narrow index that answers the condition and sort the keys of a range, not its rows.
    bool keysFirst = false;
};

// The rows read when a list opens: the texts of their fields and their row ids.
struct ListPage
{
    QList<QStringList> rows;
    std::vector<qint64> ids;
};

// What a connection has seen of the file's changes: when it differs from an earlier mark, the file may have
// been written in between (by this connection or any other).
struct ListChangeMark
{
    sqlite3 *connection = nullptr;
    qint64 dataVersion = -1;
    qint64 changes = -1;
    bool operator==(const ListChangeMark &) const = default;
};

// A long list, as a window shows it:
//   select <fields> from <table> [where <condition>] order by [<key>,] _rowid_
// Its first page is read at once, on the window's connection. Its row ids in its order (a snapshot of the
// rows it holds), its count and its sums are read once, on a connection of another thread (ListSnapshotReader);
// then its rows are read by row id, a page at a time, as they are shown. A row keeps its place in the list
// whatever is written meanwhile, and is read as it stands when its page is read; a row deleted since is not
// found. No statement stays open between two reads, and no lock is held while the list is shown.
class ListQuery
{
public:
    using Order = ListOrder;

    // Rows of the first page: a screen of the tallest list, so that the rows of the first frame are all read.
    static constexpr int FirstPageRows = 50;
    // Rows read by row id at once.
    static constexpr int PageRows = 50;
    // The engine's work (steps of its program, in thousands) a first page may take on the window's thread before
    // it is left to the list's thread: a search that scans a long table for few rows or none. Steps, not time, so
    // that a list behaves alike on a busy machine and on an idle one.
    static constexpr int DefaultFirstPageWork = 400;
    static void SetFirstPageWork(int thousandSteps);

    ListQuery() = default;
    // `condition` is written as the windows write their statements (Jet's & and #dates# are accepted) and
    // its values are spliced in as they are there.
    ListQuery(Database &db, const QString &table, const QStringList &fields, const QString &condition,
              const ListOrder &order = ListOrder());

    // Which values a sum adds.
    enum class Adds { All, AboveZero };
    // Adds the sum of `expression` over the listed rows, each value read as the windows read a stored amount
    // (MONEYSUM, db/moneysql.h), to the totals; with Adds::AboveZero only the values of a cent or more, and the
    // rows that had one are counted.
    ListSum AddCentsSum(const QString &expression, Adds adds = Adds::All);
    // The count and sums are read through the schema's index that begins with `textField` (a field of text
    // affinity, so that every value it holds sorts at or after the empty text) and holds every field summed: the
    // rows with a value there by a range of that index, which the engine reads without the table's rows, and the
    // rows without one apart. The figures are those of TotalsStatement.
    void SumThroughIndex(const QString &textField) { m_sumIndexField = textField; }

    const QString &Table() const { return m_table; }
    const QStringList &Fields() const { return m_fields; }
    // The position of a field in each row read, or -1.
    int FieldIndex(const QString &field) const { return int(m_fields.indexOf(field)); }
    bool HasSums() const { return !m_sums.isEmpty(); }
    // The window's connection the list reads its pages on; null once the window's connection is gone.
    Database *Connection() const;

    // Reads the first page, kept for TakeFirstPage. False, with the reason, when it cannot be read. A first page
    // that takes more than its share of work, or that another program's lock holds up, is left to the list's
    // thread: Start succeeds without rows (Deferred), and the rows are read by id once the ids are.
    [[nodiscard]] bool Start(QString *error);
    bool Deferred() const { return m_deferred != Deferral::None; }
    // Left to the list's thread because another program holds the file.
    bool DeferredByLock() const { return m_deferred == Deferral::Lock; }
    // The rows Start read; handed out once.
    ListPage TakeFirstPage();
    // True when Start read every row: the list ended within its first page.
    bool EndedInFirstPage() const { return m_endedInFirstPage; }
    // True when the list is known to have fewer than `rows` rows: it ended within its first page.
    // `rows` may be at most FirstPageRows.
    bool FewerThan(int rows) const;
    // What the window's connection had seen of the file's changes just before the first page was read.
    const ListChangeMark &StartMark() const { return m_startMark; }
    // The file's contents mark (ReadContentsMark) read with the first page: a read under another mark reads
    // another file's rows.
    qint64 ContentsMark() const { return m_contentsMark; }
    // The mark a restore writes into the file it replaces, read on `db` (inside the read transaction of the
    // rows it vouches for).
    [[nodiscard]] static bool ReadContentsMark(Database &db, qint64 *mark, QString *error);
    // The same now.
    ListChangeMark ChangeMark() const;

    // The row ids of the rows the list holds now, in its order, read on `db` (a connection of the thread that
    // calls). Gives up, failing, once *stop is set.
    [[nodiscard]] bool ReadIds(Database &db, std::vector<qint64> *ids, QString *error,
                               const std::atomic_bool *stop = nullptr) const;
    // The rows of these ids as they stand now, on the window's connection: the texts of their fields, by row id,
    // and the contents mark they were read under. An id that names no row (deleted since) is not in *rows.
    [[nodiscard]] bool ReadRows(std::span<const qint64> ids, QHash<qint64, QStringList> *rows, qint64 *mark,
                                QString *error) const;
    // Of these ids, those that name no row any more, and the count and sums of the rows that do, as they stand
    // now, in one read on `db` (the contents mark with them). Gives up, failing, once *stop is set.
    [[nodiscard]] bool ReadHeld(Database &db, std::span<const qint64> ids, std::vector<qint64> *gone,
                                ListTotals *totals, qint64 *mark, QString *error,
                                const std::atomic_bool *stop = nullptr) const;
    // The row ids of the rows whose `field` holds `value` (listed or not), on the window's connection.
    [[nodiscard]] bool FindIds(const QString &field, const QString &value, QList<qint64> *ids, QString *error) const;

    // The count and the sums of the rows the condition selects now, from one aggregate statement on `db`.
    [[nodiscard]] bool ReadTotals(Database &db, ListTotals *totals, QString *error) const;

    // The statements as the engine runs them (for the tests and the benchmark).
    QString FirstPageStatement() const;
    QString IdsStatement() const;
    // The count and sums in one statement, as the condition selects the rows.
    QString TotalsStatement() const;
    // The statements the list reads its count and sums with, whose totals added are TotalsStatement's.
    QStringList TotalsStatements() const;

private:
    QString Where() const;
    QString OrderBy() const;
    // The count and sums as one row of a select: its columns, and the totals read from such a row.
    QString TotalsColumns() const;
    ListTotals TotalsOfRow(sqlite3_stmt *stmt) const;
    // Reads the ids of one statement on `db`, with `ids` bound to ?1...; `each` receives every row.
    bool ReadById(Database *db, const QString &columns, std::span<const qint64> ids,
                  const std::function<void(sqlite3_stmt *)> &each, QString *error) const;
    // The statement prepared on `db`; null, with the reason, when it cannot be.
    sqlite3_stmt *Prepare(Database *db, const QString &sql, QString *error) const;
    // Closes the statement; false, with the engine's reason, when it was not `read` through.
    static bool Finish(Database *db, sqlite3_stmt *stmt, bool read, QString *error);

    Database *m_db = nullptr;
    std::weak_ptr<const void> m_dbLife;
    QString m_table;
    QStringList m_fields;
    QString m_condition; // the engine's form
    bool m_refused = false;
    Order m_order;
    struct Sum
    {
        QString expression;
        Adds adds;
    };
    QList<Sum> m_sums;
    QString m_sumIndexField;

    ListPage m_firstPage;
    enum class Deferral { None, Work, Lock };
    Deferral m_deferred = Deferral::None;
    int m_firstPageRows = 0;
    bool m_endedInFirstPage = false;
    ListChangeMark m_startMark;
    qint64 m_contentsMark = 0;
};
