#pragma once

// The user accounts (admin).

#include <QString>

// Table admin: its name and the names of its fields.
namespace AdminTable {
inline const QString Table = QStringLiteral("admin");
inline const QString 编号 = QStringLiteral("编号");
inline const QString 用户名 = QStringLiteral("用户名");
inline const QString 密码 = QStringLiteral("密码");
inline const QString 权限 = QStringLiteral("权限");
} // namespace AdminTable

// The login: the accounts and their names.

#include <QList>

class Database;

// One row of admin, every field as text (编号 as its shortest number text).
struct AccountRecord
{
    QString 编号;
    QString 用户名;
    QString 密码;
    QString 权限;
};

// Every account, in table order ("select * from admin").
[[nodiscard]] bool ListAccounts(Database &db, QList<AccountRecord> *accounts, QString *error);
// The accounts of a user name, compared byte for byte.
[[nodiscard]] bool FindAccountsByName(Database &db, const QString &name, QList<AccountRecord> *accounts,
                                      QString *error);

// The user accounts: the list, the add, the edit and the delete of the accounts window.
#include <QList>

class Database;

// The accounts window's name for the table's record.
using UserAccountRecord = AccountRecord;

// Every account, in table order ("select * from admin ").
[[nodiscard]] bool ListUserAccounts(Database &db, QList<UserAccountRecord> *accounts, QString *error);
// The 编号 of the last account in table order ("select * from admin"); *number is left as it is when
// the table holds no account.
[[nodiscard]] bool ReadLastUserNumber(Database &db, QString *number, QString *error);
// The first account numbered `number` ("select * from admin where 编号 =" + number); *found is false, and
// the record empty, when the number is empty or no account has it.
[[nodiscard]] bool FindUserAccount(Database &db, const QString &number, UserAccountRecord *account, bool *found,
                                   QString *error);
// Adds the account as a new row.
[[nodiscard]] bool AddUserAccount(Database &db, const UserAccountRecord &account, QString *error);
// Writes a new name and stored password into the account `number`; fails when no account has it.
[[nodiscard]] bool RenameUserAccount(Database &db, const QString &number, const QString &name,
                                     const QString &storedPassword, QString *error);
// "delete * from admin where 编号 =" + number.
[[nodiscard]] bool DeleteUserAccount(Database &db, const QString &number, QString *error);
