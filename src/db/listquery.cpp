#include "db/listquery.h"

#include "db/database.h"
#include "db/jetsql.h"
#include "db/moneysql.h"
#include "text/text.h"

#include <sqlcipher/sqlite3.h>

#include <utility>

namespace {

const QString RowId = QStringLiteral("_rowid_");

// A column of a row as a record set reads it as text.
QString ColumnText(sqlite3_stmt *stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return QString::number(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT:
        return Convert::ToText(sqlite3_column_double(stmt, column));
    case SQLITE_NULL:
        return QString();
    default:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)),
                                 sqlite3_column_bytes(stmt, column));
    }
}

// A column's value with its storage class, to be bound again where the next page begins.
QVariant ColumnValue(sqlite3_stmt *stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, column));
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, column)),
                                   sqlite3_column_bytes(stmt, column)));
    default:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)),
                                          sqlite3_column_bytes(stmt, column)));
    }
}

void BindValue(sqlite3_stmt *stmt, int index, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::LongLong:
        sqlite3_bind_int64(stmt, index, value.toLongLong());
        break;
    case QMetaType::Double:
        sqlite3_bind_double(stmt, index, value.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray blob = value.toByteArray();
        sqlite3_bind_blob(stmt, index, blob.constData(), int(blob.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QString: {
        const QByteArray utf8 = value.toString().toUtf8();
        sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        break;
    }
    default:
        sqlite3_bind_null(stmt, index);
    }
}

} // namespace

ListQuery::ListQuery(Database &db, const QString &table, const QStringList &fields, const QString &condition,
                     const Order &order)
    : m_db(&db), m_table(table), m_fields(fields), m_refused(HasRefusedNumber(condition)), m_order(order)
{
    if (!condition.trimmed().isEmpty())
        m_condition = TranslateJetSql(condition);
}

void ListQuery::AddCentsSum(const QString &expression, Adds adds)
{
    m_sums << Sum{TranslateJetSql(expression), adds};
}

QList<ListQuery::Segment> ListQuery::Segments() const
{
    if (m_order.key.isEmpty())
        return {Segment::Keys};
    // The engine sorts NULL keys before every other key: first in an ascending list, last in a descending one.
    return m_order.descending ? QList<Segment>{Segment::Keys, Segment::Nulls}
                              : QList<Segment>{Segment::Nulls, Segment::Keys};
}

QString ListQuery::PageStatement(Segment segment, bool afterLast, int limit) const
{
    const bool keyed = segment == Segment::Keys && !m_order.key.isEmpty();
    const QString key = m_order.key.isEmpty() ? QString() : QuoteSqlIdentifier(m_order.key);
    const QString compared =
        m_order.collation.isEmpty() ? key : QStringLiteral("(%1 collate %2)").arg(key, m_order.collation);
    const QString rowIdAfter = m_order.rowIdDescending ? QStringLiteral(" < ?2") : QStringLiteral(" > ?2");

    QStringList columns;
    for (const QString &field : m_fields)
        columns << QuoteSqlIdentifier(field);
    if (!key.isEmpty())
        columns << key;
    columns << RowId;

    QStringList where;
    if (!m_condition.isEmpty())
        where << QLatin1Char('(') + m_condition + QLatin1Char(')');
    if (!key.isEmpty())
        where << key + (keyed ? QStringLiteral(" is not null") : QStringLiteral(" is null"));
    if (afterLast) {
        if (keyed) {
            const QString beyond = m_order.descending ? QStringLiteral(" < ?1") : QStringLiteral(" > ?1");
            const QString reached = m_order.descending ? QStringLiteral(" <= ?1") : QStringLiteral(" >= ?1");
            // The first term bounds the key, so that an index on it is searched, not scanned.
            where << compared + reached + QStringLiteral(" and (") + compared + beyond + QStringLiteral(" or ") +
                         RowId + rowIdAfter + QLatin1Char(')');
        } else {
            where << RowId + rowIdAfter;
        }
    }

    QStringList order;
    if (keyed)
        order << compared + (m_order.descending ? QStringLiteral(" desc") : QString());
    order << RowId + (m_order.rowIdDescending ? QStringLiteral(" desc") : QString());

    const QString table = QuoteSqlIdentifier(m_table);
    QString chosen = where.isEmpty() ? QString() : QStringLiteral(" where ") + where.join(QStringLiteral(" and "));
    const QString ordered = QStringLiteral(" order by ") + order.join(QStringLiteral(", "));
    const QString limited = limit > 0 ? QStringLiteral(" limit ") + QString::number(limit) : QString();
    if (m_order.keysFirst && limit > 0) {
        chosen = QStringLiteral(" where ") + RowId + QStringLiteral(" in (select ") + RowId + QStringLiteral(" from ") +
                 table + chosen + ordered + limited + QLatin1Char(')');
    } else {
        chosen += ordered + limited;
    }
    QString sql =
        QStringLiteral("select ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" from ") + table + chosen;
    if (m_order.keysFirst && limit > 0)
        sql += ordered;
    return sql;
}

bool ListQuery::Start(QString *error)
{
    m_segment = 0;
    m_inSegment = false;
    m_lastKey = QVariant();
    m_lastRowId = 0;
    m_atEnd = false;
    m_rowsRead = 0;
    m_pending.clear();
    QList<QStringList> rows;
    if (!ReadMore(FirstPageRows, &rows, error))
        return false;
    m_rowsRead = 0;
    m_pending = std::move(rows);
    return true;
}

bool ListQuery::FewerThan(int rows) const
{
    Q_ASSERT(rows <= FirstPageRows);
    return m_atEnd && m_rowsRead + m_pending.size() < rows;
}

bool ListQuery::ReadMore(int limit, QList<QStringList> *rows, QString *error)
{
    rows->clear();
    const int take = limit > 0 ? qMin(limit, int(m_pending.size())) : int(m_pending.size());
    *rows = m_pending.mid(0, take);
    m_pending.remove(0, take);
    const QList<Segment> segments = Segments();
    while (!m_atEnd) {
        const int wanted = limit > 0 ? limit - int(rows->size()) : 0;
        if (limit > 0 && wanted <= 0)
            break;
        QList<QStringList> page;
        if (!ReadSegment(segments[m_segment], wanted, &page, error)) {
            // Nothing read here is lost: it comes first next time.
            m_pending = *rows + m_pending;
            rows->clear();
            return false;
        }
        const bool shortPage = wanted <= 0 || page.size() < wanted;
        rows->append(std::move(page));
        if (shortPage) {
            // The segment is read through: on to the next, if there is one.
            if (m_segment + 1 < segments.size()) {
                ++m_segment;
                m_inSegment = false;
            } else {
                m_atEnd = true;
            }
        }
    }
    m_rowsRead += int(rows->size());
    return true;
}

bool ListQuery::ReadSegment(Segment segment, int limit, QList<QStringList> *rows, QString *error)
{
    BusyWaitScope busy;
    sqlite3_stmt *stmt = Prepare(PageStatement(segment, m_inSegment, limit), error);
    if (!stmt)
        return false;
    if (m_inSegment) {
        if (segment == Segment::Keys && !m_order.key.isEmpty())
            BindValue(stmt, 1, m_lastKey);
        sqlite3_bind_int64(stmt, 2, m_lastRowId);
    }
    const int fields = int(m_fields.size());
    const int keyColumn = m_order.key.isEmpty() ? -1 : fields;
    const int rowIdColumn = fields + (m_order.key.isEmpty() ? 0 : 1);
    QVariant lastKey = m_lastKey;
    qint64 lastRowId = m_lastRowId;
    QList<QStringList> read;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        QStringList row;
        row.reserve(fields);
        for (int c = 0; c < fields; ++c)
            row << ColumnText(stmt, c);
        read << row;
        if (keyColumn >= 0)
            lastKey = ColumnValue(stmt, keyColumn);
        lastRowId = sqlite3_column_int64(stmt, rowIdColumn);
    }
    // A page read in part is not a page: the list goes on from where it stood.
    if (!Finish(stmt, rc == SQLITE_DONE, error))
        return false;
    if (!read.isEmpty()) {
        m_inSegment = true;
        m_lastKey = lastKey;
        m_lastRowId = lastRowId;
    }
    *rows = std::move(read);
    return true;
}

sqlite3_stmt *ListQuery::Prepare(const QString &sql, QString *error) const
{
    QString reason;
    sqlite3_stmt *stmt = nullptr;
    if (!m_db || !m_db->EnsureOpen()) {
        reason = m_db ? m_db->LastError() : QStringLiteral("数据库未连接");
    } else if (m_refused) {
        reason = QStringLiteral("语句中的数值无效，未执行");
    } else {
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(m_db->Handle(), utf8.constData(), int(utf8.size()), &stmt, nullptr) == SQLITE_OK)
            return stmt;
        sqlite3_finalize(stmt);
        stmt = nullptr;
        m_db->TakeEngineError();
        reason = m_db->LastError();
    }
    if (error)
        *error = reason;
    return nullptr;
}

bool ListQuery::Finish(sqlite3_stmt *stmt, bool read, QString *error) const
{
    if (!read) {
        m_db->TakeEngineError();
        if (error)
            *error = m_db->LastError();
    }
    sqlite3_finalize(stmt);
    return read;
}

QString ListQuery::TotalsStatement() const
{
    QString sql = QStringLiteral("select count(*)");
    for (const Sum &sum : m_sums) {
        if (sum.adds == Adds::All)
            sql += QStringLiteral(", MONEYSUM(%1)").arg(sum.expression);
        else
            sql += QStringLiteral(", MONEYSUM(%1, 1), MONEYCOUNT(%1)").arg(sum.expression);
    }
    sql += QStringLiteral(" from ") + QuoteSqlIdentifier(m_table);
    if (!m_condition.isEmpty())
        sql += QStringLiteral(" where ") + m_condition;
    return sql;
}

bool ListQuery::ReadTotals(ListTotals *totals, QString *error) const
{
    *totals = ListTotals();
    BusyWaitScope busy;
    sqlite3_stmt *stmt = Prepare(TotalsStatement(), error);
    if (!stmt)
        return false;
    const bool read = sqlite3_step(stmt) == SQLITE_ROW;
    if (read) {
        totals->count = sqlite3_column_int64(stmt, 0);
        int column = 1;
        for (const Sum &sum : m_sums) {
            const int sumColumn = column++;
            const qint64 added = sum.adds == Adds::All ? totals->count : sqlite3_column_int64(stmt, column++);
            totals->sums << ReadMoneySumColumn(stmt, sumColumn, added);
        }
    }
    return Finish(stmt, read, error);
}
