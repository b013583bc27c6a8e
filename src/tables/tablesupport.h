#pragma once

// What every table's functions share: running a statement and reading its rows, with the reason kept.

#include "db/recordset.h"

#include <QString>

class Database;

namespace Tables {

// The reason into *error (when asked for), and false.
bool Fail(QString *error, const QString &reason);

// The reason of the record set's last failure, or of its connection's, or a generic one.
QString ReasonOf(const RecordSet &rs, const Database &db);

// Opens `text` on `rs` and reads its rows. False, with the reason, when the statement did not run or the
// rows could not be read (a failing read is never an empty result).
bool OpenAndRead(RecordSet &rs, Database &db, const QString &text, QString *error,
                 RecordSet::Kind kind = RecordSet::Kind::Sql);

// The order clause of a list sorted by a name as a Chinese reader expects (pinyin order).
QString OrderByName(const QString &field);

} // namespace Tables
