/*
 * Reads and changes the user accounts in the admin table. Lookups build a select and hand it to
 * shared helpers with ReadAccountRecord as the row reader; adding and renaming write through an
 * open record set, and deleting runs a statement. Functions return false on failure and pass the
 * reason through error.
 */
#include "tables/accounts.h"

#include "db/database.h"
#include "db/jetsql.h"
#include "db/recordset.h"
#include "tables/tablesupport.h"
#include "text/text.h"

namespace Tables {

namespace {

// Serves both for listing and as the record set that AddUserAccount appends to.
const QString AllAccounts = QStringLiteral("select * from admin");

// Copies the current record's fields and does not move the record set.
AccountRecord ReadAccountRecord(RecordSet &rs)
{
    AccountRecord account;
    account.编号 = rs.ReadText(AdminTable::编号);
    account.用户名 = rs.ReadText(AdminTable::用户名);
    account.密码 = rs.ReadText(AdminTable::密码);
    account.权限 = rs.ReadText(AdminTable::权限);
    return account;
}

QString SelectByNumber(const QString &number)
{
    return QStringLiteral("select * from admin where 编号 =") + SqlNumber(number);
}

} // namespace

bool ListAccounts(Database &db, QList<AccountRecord> *accounts, QString *error)
{
    return ReadRecords(db, AllAccounts, ReadAccountRecord, accounts, error);
}

// Yields a list, since nothing here assumes that a name belongs to one account only.
bool FindAccountsByName(Database &db, const QString &name, QList<AccountRecord> *accounts, QString *error)
{
    return ReadRecords(db, QStringLiteral("select * from admin where 用户名 =") + SqlQuote(name), ReadAccountRecord,
                       accounts, error);
}

// Walks to the end, so the last record's number remains. The select has no order, so this is the
// last row as delivered, not necessarily the highest number. With no accounts, *number keeps the
// caller's value.
bool ReadLastUserNumber(Database &db, QString *number, QString *error)
{
    RecordSet records(db);
    if (!OpenAndRead(records, db, AllAccounts, error))
        return false;
    for (; records.HasRecord(); records.MoveNext())
        *number = records.ReadText(AdminTable::编号);
    return true;
}

// A missing account is not an error: the result is true with *found false, so callers must test
// both.
bool FindUserAccount(Database &db, const QString &number, AccountRecord *account, bool *found, QString *error)
{
    *account = AccountRecord();
    *found = false;
    // No account has an empty (or non-numeric) number; there is nothing to ask the database.
    if (!IsNumberText(number.trimmed()))
        return true;
    return ReadFirstRecord(db, SelectByNumber(number.trimmed()), ReadAccountRecord, account, found, error);
}

bool AddUserAccount(Database &db, const AccountRecord &account, QString *error)
{
    RecordSet records(db);
    if (!records.Open(AllAccounts, RecordSet::Kind::Sql) || !records.AddNew())
        return Fail(error, ReasonOf(records, db));
    records.WriteText(AdminTable::编号, account.编号);
    records.WriteText(AdminTable::用户名, account.用户名);
    records.WriteText(AdminTable::密码, account.密码);
    records.WriteText(AdminTable::权限, account.权限);
    // The written fields reach the table only with Update.
    if (!records.Update())
        return Fail(error, ReasonOf(records, db));
    return true;
}

// Writes the password along with the name; the number and the role stay as they are. The password
// is stored as passed, so a caller changing only the name must hand back the stored one.
bool RenameUserAccount(Database &db, const QString &number, const QString &name, const QString &storedPassword,
                       QString *error)
{
    RecordSet records(db);
    if (!OpenAndRead(records, db, SelectByNumber(number.trimmed()), error))
        return false;
    // The account may have been deleted since the caller read it; without a current record there
    // is nothing to write to.
    if (!records.HasRecord())
        return Fail(error, QStringLiteral("该用户已不存在"));
    records.WriteText(AdminTable::用户名, name);
    records.WriteText(AdminTable::密码, storedPassword);
    if (!records.Update())
        return Fail(error, ReasonOf(records, db));
    return true;
}

// True means the statement ran; it does not tell whether an account had that number.
bool DeleteUserAccount(Database &db, const QString &number, QString *error)
{
    RecordSet records(db);
    if (!records.Open(QStringLiteral("delete * from admin where 编号 =") + SqlNumber(number.trimmed()),
                      RecordSet::Kind::Sql))
        return Fail(error, ReasonOf(records, db));
    return true;
}

} // namespace Tables
