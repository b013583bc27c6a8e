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
