#include "tables/tablesupport.h"

#include "db/collation.h"
#include "db/database.h"

namespace Tables {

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
    return db.LastError().isEmpty() ? QStringLiteral("数据库未能读写") : db.LastError();
}

bool OpenAndRead(RecordSet &rs, Database &db, const QString &text, QString *error, RecordSet::Kind kind)
{
    if (!rs.Open(text, kind))
        return Fail(error, ReasonOf(rs, db));
    rs.RecordCount(); // reads the rows; a failed read shows in LastError
    if (!rs.LastError().isEmpty())
        return Fail(error, rs.LastError());
    return true;
}

QString OrderByName(const QString &field)
{
    return QStringLiteral(" order by ") + field + QStringLiteral(" collate ") + ChineseCollationName;
}

} // namespace Tables
