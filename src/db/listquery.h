#pragma once

#include "text/money.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class Database;
struct sqlite3_stmt;

// What a list adds up: its number of rows and its sums, in whole cents.
struct ListTotals
{
    qint64 count = 0;
    QList<MoneySum> sums; // one for each ListQuery::AddCentsSum, in that order
    // Sum `i` (the empty text when no row added to it; in place of a figure, why there is none).
    MoneySum Sum(int i) const { return sums.value(i); }
};

// A list's order: its key, then the row id, which makes the order total. Rows with equal keys come in the
// order of their row ids, as the engine's sort of a table scan gives them.
struct ListOrder
{
    QString key; // a field, or empty for table order (the row id alone)
    bool descending = false;
    QString collation; // the key's comparison; empty: the field's own
    bool rowIdDescending = false;
    // A page's rows are chosen first by their keys alone, then read by row id: the engine can then choose
    // them through a narrow index that answers the condition and sort the keys of a range, not its rows.
    bool keysFirst = false;
};

// A long list, read a page at a time:
//   select <fields> from <table> [where <condition>] order by [<key>,] _rowid_
// Every page is a statement of its own, stepped to its end and closed: it begins after the order key of the
// last row read (a keyset), so no statement stays open between pages and no lock is held while the list is
// shown. Rows another connection inserts or deletes meanwhile: a row not read yet is read as it stands when
// its turn comes (an inserted row that sorts after the rows read is listed, a deleted one is not); the rows
// already read stay as they were read.
class ListQuery
{
public:
    using Order = ListOrder;

    // Rows of the first page: a screen of the tallest list, so that the rows of the first frame are all read.
    static constexpr int FirstPageRows = 50;
    // Rows read at once when the list is scrolled past the rows read.
    static constexpr int PageRows = 200;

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
    void AddCentsSum(const QString &expression, Adds adds = Adds::All);

    const QStringList &Fields() const { return m_fields; }
    // The position of a field in each row read, or -1.
    int FieldIndex(const QString &field) const { return int(m_fields.indexOf(field)); }
    bool HasSums() const { return !m_sums.isEmpty(); }

    // Reads the first page, kept for the first ReadMore. False, with the reason, when it cannot be read.
    [[nodiscard]] bool Start(QString *error);
    // The next rows: up to `limit` (every row left when limit is 0 or less), each the texts of its fields as
    // a record set reads them. False, with the reason, when they cannot be read; the rows read before stay.
    [[nodiscard]] bool ReadMore(int limit, QList<QStringList> *rows, QString *error);
    // True once a page has come back short: every row has been read.
    bool AtEnd() const { return m_atEnd && m_pending.isEmpty(); }
    // Rows handed out by ReadMore so far.
    int RowsRead() const { return m_rowsRead; }
    // The rows read by Start, while not handed out.
    int RowsWaiting() const { return int(m_pending.size()); }
    // True when the list is known to have fewer than `rows` rows: it ended within its first page.
    // `rows` may be at most FirstPageRows.
    bool FewerThan(int rows) const;

    // The count and the sums of the rows the condition selects now, from one aggregate statement.
    [[nodiscard]] bool ReadTotals(ListTotals *totals, QString *error) const;

    // The statements as the engine runs them (for the tests and the benchmark).
    QString TotalsStatement() const;

private:
    enum class Segment { Nulls, Keys };
    QString PageStatement(Segment segment, bool afterLast, int limit) const;
    QList<Segment> Segments() const;
    bool ReadSegment(Segment segment, int limit, QList<QStringList> *rows, QString *error);
    // The statement prepared on the list's connection; null, with the reason, when it cannot be.
    sqlite3_stmt *Prepare(const QString &sql, QString *error) const;
    // Closes the statement; false, with the engine's reason, when it was not `read` through.
    bool Finish(sqlite3_stmt *stmt, bool read, QString *error) const;

    Database *m_db = nullptr;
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

    // Where the next page begins.
    int m_segment = 0;        // index into Segments()
    bool m_inSegment = false; // a row of the segment has been read
    QVariant m_lastKey;
    qint64 m_lastRowId = 0;
    bool m_atEnd = false;
    int m_rowsRead = 0;
    QList<QStringList> m_pending;
};
