#include "tables/accounts.h"

#include "db/database.h"
#include "tables/tablesupport.h"
#include "text/text.h"

// The login: the accounts and their names.

namespace {

AccountRecord ReadAccountRecord(RecordSet &rs)
{
    AccountRecord account;
    account.编号 = rs.ReadText(AdminTable::编号);
    account.用户名 = rs.ReadText(AdminTable::用户名);
    account.密码 = rs.ReadText(AdminTable::密码);
    account.权限 = rs.ReadText(AdminTable::权限);
    return account;
}

bool ReadAccounts(Database &db, const QString &sql, QList<AccountRecord> *accounts, QString *error)
{
    return Tables::ReadRecords(db, sql, ReadAccountRecord, accounts, error);
}

} // namespace

bool ListAccounts(Database &db, QList<AccountRecord> *accounts, QString *error)
{
    return ReadAccounts(db, QStringLiteral("select * from admin"), accounts, error);
}

bool FindAccountsByName(Database &db, const QString &name, QList<AccountRecord> *accounts, QString *error)
{
    return ReadAccounts(db, QStringLiteral("select * from admin where 用户名 =") + SqlQuote(name), accounts, error);
}

#include "tables/accounts.h"

// The user accounts: the list, the add, the edit and the delete of the accounts window.

#include "db/database.h"
#include "db/jetsql.h"
#include "db/recordset.h"
#include "text/text.h"

namespace {

QString SelectByNumber(const QString &number)
{
    return QStringLiteral("select * from admin where 编号 =") + SqlNumber(number);
}

} // namespace

bool ListUserAccounts(Database &db, QList<UserAccountRecord> *accounts, QString *error)
{
    return ReadAccounts(db, QStringLiteral("select * from admin "), accounts, error);
}

bool ReadLastUserNumber(Database &db, QString *number, QString *error)
{
    RecordSet records(db);
    if (!Tables::OpenAndRead(records, db, QStringLiteral("select * from admin"), error))
        return false;
    for (; records.HasRecord(); records.MoveNext())
        *number = records.ReadText(AdminTable::编号);
    return true;
}

bool FindUserAccount(Database &db, const QString &number, UserAccountRecord *account, bool *found, QString *error)
{
    *account = UserAccountRecord();
    *found = false;
    // No account has an empty (or non-numeric) number; there is nothing to ask the database.
    if (!IsNumberText(number.trimmed()))
        return true;
    return Tables::ReadFirstRecord(db, SelectByNumber(number.trimmed()), ReadAccountRecord, account, found, error);
}

bool AddUserAccount(Database &db, const UserAccountRecord &account, QString *error)
{
    RecordSet records(db);
    if (!records.Open(QStringLiteral("select * from admin"), RecordSet::Kind::Sql) || !records.AddNew())
        return Tables::Fail(error, Tables::ReasonOf(records, db));
    records.WriteText(AdminTable::编号, account.编号);
    records.WriteText(AdminTable::用户名, account.用户名);
    records.WriteText(AdminTable::密码, account.密码);
    records.WriteText(AdminTable::权限, account.权限);
    if (!records.Update())
        return Tables::Fail(error, Tables::ReasonOf(records, db));
    return true;
}

bool RenameUserAccount(Database &db, const QString &number, const QString &name, const QString &storedPassword,
                       QString *error)
{
    RecordSet records(db);
    if (!Tables::OpenAndRead(records, db, SelectByNumber(number.trimmed()), error))
        return false;
    if (!records.HasRecord())
        return Tables::Fail(error, QStringLiteral("该用户已不存在"));
    records.WriteText(AdminTable::用户名, name);
    records.WriteText(AdminTable::密码, storedPassword);
    if (!records.Update())
        return Tables::Fail(error, Tables::ReasonOf(records, db));
    return true;
}

bool DeleteUserAccount(Database &db, const QString &number, QString *error)
{
    RecordSet records(db);
    if (!records.Open(QStringLiteral("delete * from admin where 编号 =") + SqlNumber(number.trimmed()),
                      RecordSet::Kind::Sql))
        return Tables::Fail(error, Tables::ReasonOf(records, db));
    return true;
}
