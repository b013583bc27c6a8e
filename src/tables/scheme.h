#pragma once

// The co-operative medical scheme roster (参合): the roster window and its member form.

#include <QString>

class Database;
class ListQuery;

// Table 参合: its name and the names of its fields.
namespace 参合 {
inline const QString Table = QStringLiteral("参合");
inline const QString ID = QStringLiteral("ID");
inline const QString 姓名 = QStringLiteral("姓名");
inline const QString 拼音简码 = QStringLiteral("拼音简码");
inline const QString 参合证号 = QStringLiteral("参合证号");
inline const QString 性别 = QStringLiteral("性别");
inline const QString 年龄 = QStringLiteral("年龄");
inline const QString 家庭住址 = QStringLiteral("家庭住址");
inline const QString 身份证号 = QStringLiteral("身份证号");
inline const QString 添加时间 = QStringLiteral("添加时间");
} // namespace 参合

// One member of the roster, every field as stored (ID as text).
struct SchemeMemberRecord
{
    QString ID;
    QString 姓名;
    QString 拼音简码;
    QString 参合证号;
    QString 性别;
    QString 年龄;
    QString 家庭住址;
    QString 身份证号;
    QString 添加时间;
};

namespace Tables {

// The roster's list, read a page at a time (its fields: 姓名, 性别, 年龄, 参合证号, 家庭住址, 添加时间, 身份证号,
// 拼音简码, ID): the members whose name, search code and card number joined contain the search text (every
// blank of it standing for any run of characters), sorted by name in pinyin order. An empty search lists
// every member.
[[nodiscard]] bool OpenSchemeRosterList(Database &db, const QString &search, ListQuery *list, QString *error);
// The member with this ID; *found is false (and the record empty) when there is none.
[[nodiscard]] bool FindSchemeMember(Database &db, const QString &id, SchemeMemberRecord *member, bool *found,
                                    QString *error);
// The number the next member is likely to get: the last member's ID in table order + 1, 1 for an empty
// roster. The database assigns the real one.
[[nodiscard]] bool NextSchemeMemberNumber(Database &db, qint64 *number, QString *error);

// Adds a member with every field of the record but ID, which the database assigns.
[[nodiscard]] bool AddSchemeMember(Database &db, const SchemeMemberRecord &member, QString *error);
// Rewrites the member's fields but ID and 添加时间. Fails when there is no member with this ID.
[[nodiscard]] bool UpdateSchemeMember(Database &db, const QString &id, const SchemeMemberRecord &member,
                                      QString *error);
// Deletes the member with this ID; deleting one that is no longer there succeeds and deletes nothing.
[[nodiscard]] bool DeleteSchemeMember(Database &db, const QString &id, QString *error);

} // namespace Tables
