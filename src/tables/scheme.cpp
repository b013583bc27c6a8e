/*
 * Keeps the roster table 参合: a searchable list sorted by name, plus finding, adding, rewriting and
 * deleting single members. Adding and rewriting share one field writer, and finding and rewriting
 * share one select by ID. The entry time is set only when a member is added. The number foretold
 * for the next member is worked out separately and is not used by the add.
 */
#include "tables/scheme.h"

#include "db/database.h"
#include "db/jetsql.h"
#include "db/listquery.h"
#include "db/recordset.h"
#include "tables/tablesupport.h"
#include "text/text.h"

namespace Tables {

namespace {

SchemeMemberRecord ReadSchemeMember(RecordSet &rs)
{
    SchemeMemberRecord m;
    m.ID = rs.ReadText(参合::ID);
    m.姓名 = rs.ReadText(参合::姓名);
    m.拼音简码 = rs.ReadText(参合::拼音简码);
    m.参合证号 = rs.ReadText(参合::参合证号);
    m.性别 = rs.ReadText(参合::性别);
    m.年龄 = rs.ReadText(参合::年龄);
    m.家庭住址 = rs.ReadText(参合::家庭住址);
    m.身份证号 = rs.ReadText(参合::身份证号);
    m.添加时间 = rs.ReadText(参合::添加时间);
    return m;
}

// The fields both the form's add and its modify write, in the form's order.
bool WriteSchemeMemberFields(RecordSet &rs, const SchemeMemberRecord &m)
{
    // The && chain stops at the first refused field, and the callers then skip Update, so no
    // half-written member is stored. 添加时间 is left out on purpose of the rewrite: it must keep its
    // first value.
    return rs.WriteText(参合::姓名, m.姓名) && rs.WriteText(参合::年龄, m.年龄) &&
           rs.WriteText(参合::身份证号, m.身份证号) && rs.WriteText(参合::参合证号, m.参合证号) &&
           rs.WriteText(参合::性别, m.性别) && rs.WriteText(参合::家庭住址, m.家庭住址) &&
           rs.WriteText(参合::拼音简码, m.拼音简码);
}

QString SelectSchemeMemberById(const QString &id)
{
    // arg fills in the table and field before the number is appended, so the ID text is never
    // searched for % markers.
    return QStringLiteral("select * from %1 where %2 =").arg(参合::Table, 参合::ID) + SqlNumber(id);
}

} // namespace

bool OpenSchemeRosterList(Database &db, const QString &search, ListQuery *list, QString *error)
{
    using namespace 参合;
    // The three fields are joined with &, giving 姓名&拼音简码&参合证号, so one search text can hit any of
    // them.
    return StartList(ListQuery(db, Table, {姓名, 性别, 年龄, 参合证号, 家庭住址, 添加时间, 身份证号, 拼音简码, ID},
                               JoinedFieldsLike(QStringList{姓名, 拼音简码, 参合证号}.join(QLatin1Char('&')), search),
                               ListOrderByName(姓名)),
                     list, error);
}

bool FindSchemeMember(Database &db, const QString &id, SchemeMemberRecord *member, bool *found, QString *error)
{
    *member = SchemeMemberRecord();
    *found = false;
    // An ID that is not a number names no member.
    if (!IsNumberText(id))
        return true;
    return ReadFirstRecord(db, SelectSchemeMemberById(id), ReadSchemeMember, member, found, error);
}

bool NextSchemeMemberNumber(Database &db, qint64 *number, QString *error)
{
    RecordSet rs(db);
    if (!OpenAndRead(rs, db, 参合::Table, error, RecordSet::Kind::Table))
        return false;
    const int count = rs.RecordCount();
    // The open recordset stands on its first row, so count - 1 moves reach the last. With IDs 1, 2
    // and 7 it moves twice, reads 7 and gives 8; with no rows it moves nowhere and gives 0 + 1 =
    // 1.
    for (int i = 1; i < count; ++i)
        rs.MoveNext();
    *number = (count > 0 ? rs.ReadInteger(参合::ID) : 0) + 1;
    rs.Close();
    return true;
}

bool AddSchemeMember(Database &db, const SchemeMemberRecord &member, QString *error)
{
    RecordSet rs(db);
    // The steps run left to right and stop at the first failure, so Update is reached only with
    // every field written.
    if (!rs.Open(QStringLiteral("select * from %1").arg(参合::Table), RecordSet::Kind::Sql) || !rs.AddNew() ||
        !rs.WriteText(参合::添加时间, member.添加时间) || !WriteSchemeMemberFields(rs, member) || !rs.Update())
        return Fail(error, ReasonOf(rs, db));
    rs.Close();
    return true;
}

bool UpdateSchemeMember(Database &db, const QString &id, const SchemeMemberRecord &member, QString *error)
{
    RecordSet rs(db);
    // An ID that is not a number skips the query. The next test checks it again before HasRecord,
    // so a recordset that was not opened is not asked for a row, and the call ends as not found.
    if (IsNumberText(id) && !rs.Open(SelectSchemeMemberById(id), RecordSet::Kind::Sql))
        return Fail(error, ReasonOf(rs, db));
    if (!IsNumberText(id) || !rs.HasRecord()) {
        // HasRecord is also false when the read itself failed; that reason goes before the
        // not-found message.
        if (!rs.LastError().isEmpty())
            return Fail(error, rs.LastError());
        return Fail(error, QStringLiteral("没有找到这位参合人员，可能已被删除"));
    }
    if (!WriteSchemeMemberFields(rs, member) || !rs.Update())
        return Fail(error, ReasonOf(rs, db));
    rs.Close();
    return true;
}

bool DeleteSchemeMember(Database &db, const QString &id, QString *error)
{
    RecordSet rs(db);
    if (!rs.Open(QStringLiteral("delete * from %1 where %2 =").arg(参合::Table, 参合::ID) + SqlNumber(id),
                 RecordSet::Kind::Sql))
        return Fail(error, ReasonOf(rs, db));
    return true;
}

} // namespace Tables
