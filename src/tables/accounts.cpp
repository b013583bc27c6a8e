#include "tables/accounts.h"

#include "db/database.h"
#include "tables/tablesupport.h"
#include "text/text.h"

// The login: the accounts and their names.

namespace {

bool ReadAccounts(Database &db, const QString &sql, QList<AccountRecord> *accounts, QString *error)
{
    accounts->clear();
    RecordSet rs(db);
    if (!Tables::OpenAndRead(rs, db, sql, error))
        return false;
    for (; rs.HasRecord(); rs.MoveNext()) {
        AccountRecord a;
        a.编号 = rs.ReadText(AdminTable::编号);
        a.用户名 = rs.ReadText(AdminTable::用户名);
        a.密码 = rs.ReadText(AdminTable::密码);
        a.权限 = rs.ReadText(AdminTable::权限);
        accounts->append(a);
    }
    return true;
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

bool Failed(RecordSet &records, Database &db, QString *error)
{
    if (error)
        *error = !records.LastError().isEmpty() ? records.LastError()
                 : !db.LastError().isEmpty()    ? db.LastError()
                                                : QStringLiteral("数据库操作失败");
    return false;
}

UserAccountRecord ReadAccount(RecordSet &records)
{
    UserAccountRecord account;
    account.编号 = records.ReadText(AdminTable::编号);
    account.用户名 = records.ReadText(AdminTable::用户名);
    account.密码 = records.ReadText(AdminTable::密码);
    account.权限 = records.ReadText(AdminTable::权限);
    return account;
}

// Opens a select and reads its rows; false, with the reason, when either fails.
bool OpenAndRead(RecordSet &records, Database &db, const QString &sql, QString *error)
{
    if (!records.Open(sql, RecordSet::Kind::Sql))
        return Failed(records, db, error);
    records.RecordCount();
    if (!records.LastError().isEmpty())
        return Failed(records, db, error);
    return true;
}

QString SelectByNumber(const QString &number)
{
    return QStringLiteral("select * from admin where 编号 =") + SqlNumber(number);
}

} // namespace

bool ListUserAccounts(Database &db, QList<UserAccountRecord> *accounts, QString *error)
{
    RecordSet records(db);
    if (!OpenAndRead(records, db, QStringLiteral("select * from admin "), error))
        return false;
    accounts->clear();
    const int count = records.RecordCount();
    for (int i = 1; i <= count; ++i) {
        accounts->append(ReadAccount(records));
        records.MoveNext();
    }
    return true;
}

bool ReadLastUserNumber(Database &db, QString *number, QString *error)
{
    RecordSet records(db);
    if (!OpenAndRead(records, db, QStringLiteral("select * from admin"), error))
        return false;
    const int count = records.RecordCount();
    for (int i = 1; i <= count; ++i) {
        *number = records.ReadText(AdminTable::编号);
        records.MoveNext();
    }
    return true;
}

bool FindUserAccount(Database &db, const QString &number, UserAccountRecord *account, bool *found, QString *error)
{
    *account = UserAccountRecord();
    *found = false;
    // No account has an empty (or non-numeric) number; there is nothing to ask the database.
    if (!IsNumberText(number.trimmed()))
        return true;
    RecordSet records(db);
    if (!OpenAndRead(records, db, SelectByNumber(number.trimmed()), error))
        return false;
    if (records.HasRecord()) {
        *account = ReadAccount(records);
        *found = true;
    }
    return true;
}

bool AddUserAccount(Database &db, const UserAccountRecord &account, QString *error)
{
    RecordSet records(db);
    if (!records.Open(QStringLiteral("select * from admin"), RecordSet::Kind::Sql) || !records.AddNew())
        return Failed(records, db, error);
    records.WriteText(AdminTable::编号, account.编号);
    records.WriteText(AdminTable::用户名, account.用户名);
    records.WriteText(AdminTable::密码, account.密码);
    records.WriteText(AdminTable::权限, account.权限);
    if (!records.Update())
        return Failed(records, db, error);
    return true;
}

bool RenameUserAccount(Database &db, const QString &number, const QString &name, const QString &storedPassword,
                       QString *error)
{
    RecordSet records(db);
    if (!OpenAndRead(records, db, SelectByNumber(number.trimmed()), error))
        return false;
    if (!records.HasRecord()) {
        if (error)
            *error = QStringLiteral("该用户已不存在");
        return false;
    }
    records.WriteText(AdminTable::用户名, name);
    records.WriteText(AdminTable::密码, storedPassword);
    if (!records.Update())
        return Failed(records, db, error);
    return true;
}

bool DeleteUserAccount(Database &db, const QString &number, QString *error)
{
    RecordSet records(db);
    if (!records.Open(QStringLiteral("delete * from admin where 编号 =") + SqlNumber(number.trimmed()),
                      RecordSet::Kind::Sql))
        return Failed(records, db, error);
    return true;
}
