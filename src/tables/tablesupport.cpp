/*
 * Gives the table functions one way to run a statement, keep the reason of a failure and start a
 * paged list, and builds the order and search clauses they share.
 */
#include "tables/tablesupport.h"

#include "db/collation.h"
#include "db/database.h"
#include "text/text.h"

namespace Tables {

namespace {
const QString UnknownReason = QStringLiteral("数据库未能读写");
}

bool Fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

QString ReasonOf(const RecordSet &rs, const Database &db)
{
    if (!rs.LastError().isEmpty())
        return rs.LastError();
    return db.LastError().isEmpty() ? UnknownReason : db.LastError();
}

bool OpenAndRead(RecordSet &rs, const QString &text, QString *error, RecordSet::Kind kind)
{
    if (rs.Open(text, kind)) {
        rs.RecordCount(); // reads the rows; a failed read shows in LastError
        if (rs.LastError().isEmpty())
            return true;
    }
    return Fail(error, rs.LastError().isEmpty() ? UnknownReason : rs.LastError());
}

bool OpenAndRead(RecordSet &rs, Database &db, const QString &text, QString *error, RecordSet::Kind kind)
{
    // The inner call gets no error pointer, because its reason comes from the record set alone;
    // ReasonOf also asks the connection.
    if (OpenAndRead(rs, text, nullptr, kind))
        return true;
    return Fail(error, ReasonOf(rs, db));
}

QString OrderByName(const QString &field)
{
    return QStringLiteral(" order by ") + field + QStringLiteral(" collate ") + ChineseCollationName;
}

ListOrder ListOrderByName(const QString &field)
{
    ListOrder order;
    order.key = field;
    order.collation = QString::fromLatin1(ChineseCollationName);
    return order;
}

QString JoinedFieldsLike(const QString &joined, const QString &text)
{
    const QString pattern = SqlLikePattern(text);
    // Leaves out the two quotes and compares the count of % with the length left: '%%' has 2 of 2
    // and needs no condition, '%ab%' has 2 of 4 and keeps it.
    if (QStringView(pattern).mid(1, pattern.size() - 2).count(QLatin1Char('%')) == pattern.size() - 2)
        return QString();
    return joined + QStringLiteral(" like ") + pattern;
}

bool StartList(ListQuery query, ListQuery *list, QString *error)
{
    *list = std::move(query);
    // Started after the move, on the caller's object; a failed start has still replaced the former
    // *list.
    return list->Start(error);
}

} // namespace Tables
