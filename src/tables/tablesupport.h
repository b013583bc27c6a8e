#pragma once

// What every table's functions share: running a statement and reading its rows, with the reason kept.

#include "db/listquery.h"
#include "db/recordset.h"

#include <QString>

class Database;

namespace Tables {

// The reason into *error (when asked for), and false.
[[nodiscard]] bool Fail(QString *error, const QString &reason);

// The reason of the record set's last failure, or of its connection's, or a generic one.
QString ReasonOf(const RecordSet &rs, const Database &db);

// Opens `text` on `rs` and reads its rows. False, with the reason, when the statement did not run or the
// rows could not be read (a failing read is never an empty result).
[[nodiscard]] bool OpenAndRead(RecordSet &rs, Database &db, const QString &text, QString *error,
                               RecordSet::Kind kind = RecordSet::Kind::Sql);
// The same on a record set a window holds, whose connection is not at hand: the reason is the set's own.
[[nodiscard]] bool OpenAndRead(RecordSet &rs, const QString &text, QString *error,
                               RecordSet::Kind kind = RecordSet::Kind::Sql);

// Runs the select and reads every row through `read` (the table's record reader) into *rows, which is emptied
// first.
template <class List, class Read>
[[nodiscard]] bool ReadRecords(Database &db, const QString &text, Read read, List *rows, QString *error,
                               RecordSet::Kind kind = RecordSet::Kind::Sql)
{
    rows->clear();
    RecordSet rs(db);
    if (!OpenAndRead(rs, db, text, error, kind))
        return false;
    for (; rs.HasRecord(); rs.MoveNext())
        rows->push_back(read(rs));
    // A field the rows lack (the table changed under the program) is no empty text.
    if (!rs.LastError().isEmpty()) {
        rows->clear();
        return Fail(error, rs.LastError());
    }
    return true;
}

// The first row the select gives, through `read`; an empty record, and *found (when asked for) false, when
// it gives none.
template <class Record, class Read>
[[nodiscard]] bool ReadFirstRecord(Database &db, const QString &text, Read read, Record *row, bool *found,
                                   QString *error)
{
    *row = Record();
    if (found)
        *found = false;
    RecordSet rs(db);
    if (!OpenAndRead(rs, db, text, error))
        return false;
    if (rs.HasRecord()) {
        *row = read(rs);
        if (!rs.LastError().isEmpty()) {
            *row = Record();
            return Fail(error, rs.LastError());
        }
        if (found)
            *found = true;
    }
    return true;
}

// The order clause of a list sorted by a name as a Chinese reader expects (pinyin order).
QString OrderByName(const QString &field);
// The same order for a list read a page at a time: the name in pinyin order, equal names in table order.
ListOrder ListOrderByName(const QString &field);

// The condition of a search of fields joined with & ("姓名&拼音简码") for the words of `text`; empty when it
// holds every row: the joined text is never NULL and a pattern of % alone matches any text.
QString JoinedFieldsLike(const QString &joined, const QString &text);

// `query` as *list, with its first page read. False, with the reason, when it cannot be read.
[[nodiscard]] bool StartList(ListQuery query, ListQuery *list, QString *error);

} // namespace Tables
