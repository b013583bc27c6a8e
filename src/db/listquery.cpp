/*
 * Reads a list from one table by building its SQL and stepping through it with the SQLite C
 * interface. Start fetches a first page within a work budget and puts the read off when the budget
 * runs out or a lock is in the way. ReadIds gives the ids of the whole list in the same order, and
 * ReadRows and ReadHeld then work by id, without the list's condition. Statements come from
 * Prepare and, unless put off or cancelled, end in Finish. Marks read beside the data let a caller
 * tell which state of the file a result belongs to.
 */
#include "db/listquery.h"

#include "db/database.h"
#include "db/jetsql.h"
#include "db/moneysql.h"
#include "db/schemaindexes.h"
#include "text/text.h"

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <utility>

namespace {

const QString RowId = QStringLiteral("_rowid_");
// Ids read by one statement of a longer read of ids.
constexpr size_t IdsAtOnce = 500;

// Several statements that see one state of the file: they run in one read transaction, unless the connection is
// in one already (a window's write under way), which then holds them together.
class ReadTransaction
{
public:
    // Opens the connection if need be. With a null handle neither the constructor nor the
    // destructor does anything.
    explicit ReadTransaction(Database *db) : m_db(db && db->EnsureOpen() ? db->Handle() : nullptr)
    {
        // Autocommit is on only outside a transaction, and SQLite refuses a nested "begin". Should
        // "begin" fail, the statements still run, each seeing its own state of the file.
        if (m_db && sqlite3_get_autocommit(m_db))
            m_began = sqlite3_exec(m_db, "begin", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // Autocommit is asked again because the engine may have rolled back by itself after an error.
    // The rollback after a failed commit keeps the connection from staying inside a transaction.
    ~ReadTransaction()
    {
        // Only read: nothing to keep, whatever the end says.
        if (m_began && !sqlite3_get_autocommit(m_db) &&
            sqlite3_exec(m_db, "commit", nullptr, nullptr, nullptr) != SQLITE_OK)
            sqlite3_exec(m_db, "rollback", nullptr, nullptr, nullptr);
    }
    ReadTransaction(const ReadTransaction &) = delete;
    ReadTransaction &operator=(const ReadTransaction &) = delete;

private:
    sqlite3 *m_db;
    // True only when this object began the transaction, so a window's own transaction is never
    // committed from here.
    bool m_began = false;
};

// Budget of a first page in thousands of engine steps, shared by all lists; atomic, as Start may
// read it while another thread sets it.
std::atomic<int> g_firstPageWork = ListQuery::DefaultFirstPageWork;

// Counts the engine's steps down; interrupts the statement once they are spent.
int SpendWork(void *left)
{
    // A budget of 2 lets two calls pass (leaving 1, then 0); the third leaves -1 and returns 1,
    // which makes sqlite3_step give SQLITE_INTERRUPT. Start knows its own interruption by the
    // negative rest.
    return --*static_cast<int *>(left) < 0 ? 1 : 0;
}

bool IsLockCode(int code)
{
    // Extended result codes keep the primary code in the low byte: 517 (SQLITE_BUSY_SNAPSHOT) &
    // 0xff is 5, SQLITE_BUSY.
    return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
}

// The sum of a list read in parts: the parts' sums added as one sum would have added their values.
MoneySum Joined(const MoneySum &a, const MoneySum &b)
{
    const qint64 count = a.Count() + b.Count();
    // The later enumerator wins, so a problem in either part marks the whole sum. This relies on
    // None being the lowest value of the enum.
    const MoneySum::Problem problem = std::max(a.Trouble(), b.Trouble());
    if (problem != MoneySum::Problem::None)
        return MoneySum(Money(), count, problem);
    // Plus yields nothing when the total leaves Money's range; the sum then carries no amount but
    // keeps its count.
    const std::optional<Money> total = a.Total().Plus(b.Total());
    return total ? MoneySum(*total, count) : MoneySum(Money(), count, MoneySum::Problem::BeyondRange);
}

// A column of a row as a record set reads it as text.
QString ColumnText(sqlite3_stmt *stmt, int column)
{
    // Goes by the type of the stored value, which in SQLite can differ from row to row whatever
    // the column was declared as.
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return QString::number(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT:
        return Convert::ToText(sqlite3_column_double(stmt, column));
    case SQLITE_NULL:
        return QString();
    default:
        // The byte count is passed along so that text holding a zero character is not cut there.
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)),
                                 sqlite3_column_bytes(stmt, column));
    }
}

} // namespace

ListQuery::ListQuery(Database &db, const QString &table, const QStringList &fields, const QString &condition,
                     const Order &order)
    : m_db(&db), m_dbLife(db.Life()), m_table(table), m_fields(fields), m_refused(HasRefusedNumber(condition)),
      m_order(order)
{
    // A blank condition leaves m_condition empty, which Where and TotalsStatements take as "all
    // rows". The refused-number test above runs on the text as given, before translation.
    if (!condition.trimmed().isEmpty())
        m_condition = TranslateJetSql(condition);
}

void ListQuery::SetFirstPageWork(int thousandSteps)
{
    g_firstPageWork = thousandSteps;
}

Database *ListQuery::Connection() const
{
    // m_db is a bare pointer and dangles once the database object is gone; the expired life token
    // is what tells. Callers must expect null.
    return m_dbLife.expired() ? nullptr : m_db;
}

bool ListQuery::ReadContentsMark(Database &db, qint64 *mark, QString *error)
{
    *mark = 0;
    if (!db.EnsureOpen()) {
        if (error)
            *error = db.LastError();
        return false;
    }
    // The leading :: reaches the free function taking a handle, which the member of the same name
    // would otherwise hide.
    return ::ReadContentsMark(db.Handle(), mark, error);
}

ListSum ListQuery::AddCentsSum(const QString &expression, Adds adds)
{
    m_sums << Sum{TranslateJetSql(expression), adds};
    // The result holds the sum's position in m_sums, the same as in ListTotals::sums: the first
    // sum added is 0. Sums must therefore be added before totals are read.
    return ListSum(int(m_sums.size()) - 1);
}

QString ListQuery::Where() const
{
    return m_condition.isEmpty() ? QString() : QStringLiteral(" where (") + m_condition + QLatin1Char(')');
}

QString ListQuery::OrderBy() const
{
    QStringList order;
    if (!m_order.key.isEmpty()) {
        const QString key = QuoteSqlIdentifier(m_order.key);
        order << (m_order.collation.isEmpty() ? key : QStringLiteral("(%1 collate %2)").arg(key, m_order.collation)) +
                     (m_order.descending ? QStringLiteral(" desc") : QString());
    }
    // The row id settles ties between equal keys. Without it the first page and the full list of
    // ids could put such rows in different orders.
    order << RowId + (m_order.rowIdDescending ? QStringLiteral(" desc") : QString());
    return QStringLiteral(" order by ") + order.join(QStringLiteral(", "));
}

QString ListQuery::FirstPageStatement() const
{
    QStringList columns;
    for (const QString &field : m_fields)
        columns << QuoteSqlIdentifier(field);
    // The id goes last, so Start finds it at the column numbered by the field count. ReadRows puts
    // it first instead.
    columns << RowId;
    const QString table = QuoteSqlIdentifier(m_table);
    // One row more than the page: a list that ends within it is then known to.
    const QString limit = QStringLiteral(" limit ") + QString::number(FirstPageRows + 1);
    const QString select =
        QStringLiteral("select ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" from ") + table;
    // The inner select picks the ids of the page, so whole rows are fetched for those alone. The
    // order is stated again outside because "in (...)" does not hand on the order of the inner
    // select.
    if (m_order.keysFirst)
        return select + QStringLiteral(" where ") + RowId + QStringLiteral(" in (select ") + RowId +
               QStringLiteral(" from ") + table + Where() + OrderBy() + limit + QLatin1Char(')') + OrderBy();
    return select + Where() + OrderBy() + limit;
}

QString ListQuery::IdsStatement() const
{
    return QStringLiteral("select ") + RowId + QStringLiteral(" from ") + QuoteSqlIdentifier(m_table) + Where() +
           OrderBy();
}

ListChangeMark ListQuery::ChangeMark() const
{
    ListChangeMark mark;
    Database *db = Connection();
    // Does not open a closed connection: the mark then keeps its defaults.
    if (!db || !db->IsOpen())
        return mark;
    mark.connection = db->Handle();
    sqlite3_stmt *stmt = nullptr;
    // data_version moves when another connection commits a change, but not for this connection's
    // own writes; sqlite3_total_changes below counts those. Both are needed to notice every kind
    // of change.
    if (sqlite3_prepare_v2(mark.connection, "PRAGMA data_version", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        mark.dataVersion = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    mark.changes = sqlite3_total_changes(mark.connection);
    return mark;
}

// Returns true for a deferred read too, with an empty page and m_deferred telling why. False is a
// real failure.
bool ListQuery::Start(QString *error)
{
    m_firstPage = ListPage();
    m_firstPageRows = 0;
    m_endedInFirstPage = false;
    m_deferred = Deferral::None;
    // Taken before the read: a change that slips in between then shows up as a change later,
    // instead of being missed.
    m_startMark = ChangeMark();
    m_contentsMark = 0;
    BusyWaitScope busy;
    Database *db = Connection();
    const ReadTransaction read(db);
    sqlite3_stmt *stmt = Prepare(db, FirstPageStatement(), error);
    // The lock can already be met while preparing, since SQLite reads the schema then. Prepare has
    // filled `error` by now, so the result and not the text tells how Start went.
    if (!stmt && db && IsLockCode(db->LastErrorCode())) {
        m_deferred = Deferral::Lock;
        return true;
    }
    if (!stmt)
        return false;
    const int fields = int(m_fields.size());
    ListPage page;
    int stepped = 0;
    int rc;
    int work = g_firstPageWork;
    // The handler is called about every 1000 engine steps and holds the address of the local
    // `work`, so it has to be removed before this function returns.
    sqlite3_progress_handler(db->Handle(), 1000, SpendWork, &work);
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        // The row past the page only tells that the list goes on.
        if (++stepped > FirstPageRows)
            continue;
        QStringList row;
        row.reserve(fields);
        for (int c = 0; c < fields; ++c)
            row << ColumnText(stmt, c);
        page.rows << row;
        page.ids.push_back(sqlite3_column_int64(stmt, fields));
    }
    // Removed at once also so that reading the contents mark is not interrupted by a spent budget.
    sqlite3_progress_handler(db->Handle(), 0, nullptr, nullptr);
    // An interrupt can also come from sqlite3_interrupt; only a negative `work` shows that the
    // budget ended the read. The rows gathered so far are dropped with the local page.
    const bool spent = rc == SQLITE_INTERRUPT && work < 0;
    if (spent || IsLockCode(rc)) {
        // Left to the list's thread, which waits for the lock and works as long as it takes.
        sqlite3_finalize(stmt);
        m_deferred = spent ? Deferral::Work : Deferral::Lock;
        return true;
    }
    // The mark is read while `read` still holds the transaction, so it belongs to the same state
    // of the file as the rows.
    if (!Finish(db, stmt, rc == SQLITE_DONE, error) || !ReadContentsMark(*db, &m_contentsMark, error))
        return false;
    m_firstPageRows = int(page.rows.size());
    // Exactly FirstPageRows rows still count as a complete list; only the extra row makes this
    // false.
    m_endedInFirstPage = stepped <= FirstPageRows;
    m_firstPage = std::move(page);
    return true;
}

ListPage ListQuery::TakeFirstPage()
{
    // Hands the page over once; a second call gets an empty one. m_firstPageRows stays, so
    // FewerThan keeps answering.
    return std::exchange(m_firstPage, ListPage());
}

bool ListQuery::FewerThan(int rows) const
{
    Q_ASSERT(rows <= FirstPageRows);
    // False also means "not known", as after a deferred start. For a complete list of 3 rows,
    // FewerThan(4) is true and FewerThan(3) is false.
    return m_endedInFirstPage && m_firstPageRows < rows;
}

// Works on the connection passed in, not on m_db, so another thread can use its own. A failed or
// cancelled read leaves `ids` empty, never a partial list.
bool ListQuery::ReadIds(Database &db, std::vector<qint64> *ids, QString *error, const std::atomic_bool *stop) const
{
    ids->clear();
    BusyWaitScope busy;
    sqlite3_stmt *stmt = Prepare(&db, IdsStatement(), error);
    if (!stmt)
        return false;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        // The stop flag is looked at once in 4096 ids: 4096 & 4095 is 0, while 4097 & 4095 is 1.
        ids->push_back(sqlite3_column_int64(stmt, 0));
        // Given up: the statement is left at once (the engine's interrupt may come between two statements).
        if ((ids->size() & 4095) == 0 && stop && *stop) {
            sqlite3_finalize(stmt);
            ids->clear();
            if (error)
                *error = QStringLiteral("读取已取消");
            return false;
        }
    }
    if (!Finish(&db, stmt, rc == SQLITE_DONE, error)) {
        ids->clear();
        return false;
    }
    return true;
}

// Calls `each` for every row found, in no promised order; an id without a row is passed over
// silently, and a repeated id gives one row. The number of ids must stay within SQLite's limit on
// bound parameters.
bool ListQuery::ReadById(Database *db, const QString &columns, std::span<const qint64> ids,
                         const std::function<void(sqlite3_stmt *)> &each, QString *error) const
{
    if (ids.empty())
        return true;
    QString sql = QStringLiteral("select ") + columns + QStringLiteral(" from ") + QuoteSqlIdentifier(m_table) +
                  QStringLiteral(" where ") + RowId + QStringLiteral(" in (");
    // Three ids give "?1,?2,?3"; parameters count from 1, hence i + 1 here and in the binding.
    for (size_t i = 0; i < ids.size(); ++i)
        sql += (i ? QStringLiteral(",?") : QStringLiteral("?")) + QString::number(i + 1);
    sql += QLatin1Char(')');
    BusyWaitScope busy;
    sqlite3_stmt *stmt = Prepare(db, sql, error);
    if (!stmt)
        return false;
    for (size_t i = 0; i < ids.size(); ++i)
        sqlite3_bind_int64(stmt, int(i + 1), ids[i]);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        each(stmt);
    return Finish(db, stmt, rc == SQLITE_DONE, error);
}

bool ListQuery::ReadRows(std::span<const qint64> ids, QHash<qint64, QStringList> *rows, qint64 *mark,
                         QString *error) const
{
    rows->clear();
    QStringList columns{RowId};
    for (const QString &field : m_fields)
        columns << QuoteSqlIdentifier(field);
    const int fields = int(m_fields.size());
    Database *db = Connection();
    if (!db) {
        if (error)
            *error = QStringLiteral("数据库未连接");
        return false;
    }
    // Holds the rows and the contents mark to one state of the file. If reading the mark fails,
    // the rows are discarded as well.
    const ReadTransaction together(db);
    const bool read = ReadById(
                          db, columns.join(QStringLiteral(", ")), ids,
                          [&](sqlite3_stmt *stmt) {
                              QStringList row;
                              row.reserve(fields);
                              for (int c = 0; c < fields; ++c)
                                  row << ColumnText(stmt, c + 1);
                              rows->insert(sqlite3_column_int64(stmt, 0), row);
                          },
                          error) &&
                      ReadContentsMark(*db, mark, error);
    if (!read)
        rows->clear();
    return read;
}

// Finds which held ids have lost their rows and sums the rest. A row that merely stopped meeting
// the list's condition is not gone. After a false result the outputs may hold partial values.
bool ListQuery::ReadHeld(Database &db, std::span<const qint64> ids, std::vector<qint64> *gone, ListTotals *totals,
                         qint64 *mark, QString *error, const std::atomic_bool *stop) const
{
    gone->clear();
    *totals = ListTotals();
    totals->sums.resize(m_sums.size());
    const ReadTransaction together(&db);
    if (!ReadContentsMark(db, mark, error))
        return false;
    // 1200 ids are read as parts of 500, 500 and 200; the shared transaction makes the parts fit
    // together.
    for (size_t at = 0; at < ids.size(); at += IdsAtOnce) {
        if (stop && *stop) {
            if (error)
                *error = QStringLiteral("读取已取消");
            return false;
        }
        const std::span<const qint64> part = ids.subspan(at, std::min(IdsAtOnce, ids.size() - at));
        QSet<qint64> existing;
        if (!ReadById(
                &db, RowId, part, [&](sqlite3_stmt *stmt) { existing.insert(sqlite3_column_int64(stmt, 0)); }, error))
            return false;
        for (const qint64 id : part)
            if (!existing.contains(id))
                gone->push_back(id);
        if (m_sums.isEmpty())
            continue;
        const bool summed = ReadById(
            &db, TotalsColumns(), part,
            [&](sqlite3_stmt *stmt) {
                const ListTotals partTotals = TotalsOfRow(stmt);
                for (qsizetype s = 0; s < m_sums.size(); ++s)
                    totals->sums[s] = Joined(totals->sums[s], partTotals.sums[s]);
            },
            error);
        if (!summed)
            return false;
    }
    // Counted from the ids, not from the summed rows, so it holds without sums too. The ids must
    // be distinct: a repeated one would be counted twice.
    totals->count = qint64(ids.size() - gone->size());
    return true;
}

// Searches the whole table, without the list's condition or order. A NULL field never matches, as
// "=" is not true for NULL.
bool ListQuery::FindIds(const QString &field, const QString &value, QList<qint64> *ids, QString *error) const
{
    ids->clear();
    BusyWaitScope busy;
    Database *db = Connection();
    sqlite3_stmt *stmt =
        Prepare(db,
                QStringLiteral("select ") + RowId + QStringLiteral(" from ") + QuoteSqlIdentifier(m_table) +
                    QStringLiteral(" where ") + QuoteSqlIdentifier(field) + QStringLiteral(" = ?1"),
                error);
    if (!stmt)
        return false;
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes the engine take its own copy of the text.
    sqlite3_bind_text(stmt, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        ids->append(sqlite3_column_int64(stmt, 0));
    return Finish(db, stmt, rc == SQLITE_DONE, error);
}

// Gives a statement the caller must finalize, or null with the reason in `error`. A condition with
// a refused number stops here, before the engine sees any SQL.
sqlite3_stmt *ListQuery::Prepare(Database *db, const QString &sql, QString *error) const
{
    QString reason;
    sqlite3_stmt *stmt = nullptr;
    if (!db || !db->EnsureOpen()) {
        reason = db ? db->LastError() : QStringLiteral("数据库未连接");
    } else if (m_refused) {
        reason = QStringLiteral("语句中的数值无效，未执行");
    } else {
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(db->Handle(), utf8.constData(), int(utf8.size()), &stmt, nullptr) == SQLITE_OK)
            return stmt;
        sqlite3_finalize(stmt);
        stmt = nullptr;
        db->TakeEngineError();
        reason = db->LastError();
    }
    if (error)
        *error = reason;
    return nullptr;
}

// Takes the engine's error before finalizing, while it is still that of the failed step, then
// passes `read` through so callers can return it directly.
bool ListQuery::Finish(Database *db, sqlite3_stmt *stmt, bool read, QString *error)
{
    if (!read) {
        db->TakeEngineError();
        if (error)
            *error = db->LastError();
    }
    sqlite3_finalize(stmt);
    return read;
}

// Column layout that TotalsOfRow must follow. One sum over all rows and one of the other kind give
// count(*), MONEYSUM(a), MONEYSUM(b, 1), MONEYCOUNT(b), numbered 0 to 3.
QString ListQuery::TotalsColumns() const
{
    QString columns = QStringLiteral("count(*)");
    for (const Sum &sum : m_sums) {
        if (sum.adds == Adds::All)
            columns += QStringLiteral(", MONEYSUM(%1)").arg(sum.expression);
        else
            columns += QStringLiteral(", MONEYSUM(%1, 1), MONEYCOUNT(%1)").arg(sum.expression);
    }
    return columns;
}

ListTotals ListQuery::TotalsOfRow(sqlite3_stmt *stmt) const
{
    ListTotals totals;
    totals.count = sqlite3_column_int64(stmt, 0);
    int column = 1;
    for (const Sum &sum : m_sums) {
        const int sumColumn = column++;
        // A sum over all rows adds as many values as there are rows; the other kind has its own
        // count in the next column, which moves `column` on once more.
        const qint64 added = sum.adds == Adds::All ? totals.count : sqlite3_column_int64(stmt, column++);
        totals.sums << ReadMoneySumColumn(stmt, sumColumn, added);
    }
    return totals;
}

QString ListQuery::TotalsStatement() const
{
    return QStringLiteral("select ") + TotalsColumns() + QStringLiteral(" from ") + QuoteSqlIdentifier(m_table) +
           Where();
}

QStringList ListQuery::TotalsStatements() const
{
    // The schema's index that begins with the field and holds every field summed.
    const SchemaIndex *through = nullptr;
    if (!m_sumIndexField.isEmpty()) {
        for (const SchemaIndex &index : SchemaIndexes()) {
            if (index.table != m_table || index.columns.value(0) != m_sumIndexField)
                continue;
            bool holds = true;
            // Compares the whole expression with column names, so only sums of a bare field can go
            // through an index.
            for (const Sum &sum : m_sums)
                holds = holds && index.columns.contains(sum.expression);
            if (holds) {
                through = &index;
                break;
            }
        }
    }
    if (!through)
        return {TotalsStatement()};
    const QString field = QuoteSqlIdentifier(m_sumIndexField);
    // The brackets matter: "and" binds tighter than "or", so a condition "a or b" would otherwise
    // escape the test on the field.
    const QString condition = m_condition.isEmpty() ? QString() : QStringLiteral("(") + m_condition + ") and ";
    const QString select =
        QStringLiteral("select ") + TotalsColumns() + QStringLiteral(" from ") + QuoteSqlIdentifier(m_table);
    // Splits the rows into text and NULL, so each is counted once. This needs a field holding only
    // those: SQLite sorts numbers before text, and a number would fall into neither half. "indexed
    // by" makes preparing fail when the index is missing, which ReadTotals relies on.
    return {select + QStringLiteral(" indexed by ") + QuoteSqlIdentifier(through->name) + QStringLiteral(" where ") +
                condition + field + QStringLiteral(" >= ''"),
            select + QStringLiteral(" where ") + condition + field + QStringLiteral(" is null")};
}

bool ListQuery::ReadTotals(Database &db, ListTotals *totals, QString *error) const
{
    *totals = ListTotals();
    totals->sums.resize(m_sums.size());
    BusyWaitScope busy;
    const QStringList statements = TotalsStatements();
    for (const QString &sql : statements) {
        sqlite3_stmt *stmt = Prepare(&db, sql, error);
        if (!stmt && statements.size() > 1 && db.IsOpen()) {
            // An index the file lacks (made at the next connect that can write): the one statement then.
            *totals = ListTotals();
            // Starts over from zero, because the single statement covers all rows and would count
            // again what an earlier half had added.
            totals->sums.resize(m_sums.size());
            stmt = Prepare(&db, TotalsStatement(), error);
            if (!stmt)
                return false;
            const bool read = sqlite3_step(stmt) == SQLITE_ROW;
            if (read)
                *totals = TotalsOfRow(stmt);
            return Finish(&db, stmt, read, error);
        }
        if (!stmt)
            return false;
        // An aggregate without "group by" yields one row even when nothing matches, so no row here
        // means a failure.
        const bool read = sqlite3_step(stmt) == SQLITE_ROW;
        if (read) {
            const ListTotals part = TotalsOfRow(stmt);
            totals->count += part.count;
            for (qsizetype s = 0; s < m_sums.size(); ++s)
                totals->sums[s] = Joined(totals->sums[s], part.sums[s]);
        }
        if (!Finish(&db, stmt, read, error))
            return false;
    }
    return true;
}
