#pragma once

// The user accounts (admin): the login's accounts and names, and the list, add, edit and delete of the
// accounts window.

#include <QList>
#include <QString>

class Database;

// Table admin: its name and the names of its fields.
namespace AdminTable {
inline const QString Table = QStringLiteral("admin");
inline const QString 编号 = QStringLiteral("编号");
inline const QString 用户名 = QStringLiteral("用户名");
inline const QString 密码 = QStringLiteral("密码");
inline const QString 权限 = QStringLiteral("权限");
} // namespace AdminTable

// One row of admin, every field as text (编号 as its shortest number text).
struct AccountRecord
{
    QString 编号;
    QString 用户名;
    QString 密码;
    QString 权限;
};

namespace Tables {

// Every account, in table order ("select * from admin").
[[nodiscard]] bool ListAccounts(Database &db, QList<AccountRecord> *accounts, QString *error);
// The accounts of a user name, compared byte for byte.
[[nodiscard]] bool FindAccountsByName(Database &db, const QString &name, QList<AccountRecord> *accounts,
                                      QString *error);
// The 编号 of the last account in table order; *number is left as it is when the table holds no account.
[[nodiscard]] bool ReadLastUserNumber(Database &db, QString *number, QString *error);
// The first account numbered `number` ("select * from admin where 编号 =" + number); *found is false, and
// the record empty, when the number is empty or no account has it.
[[nodiscard]] bool FindUserAccount(Database &db, const QString &number, AccountRecord *account, bool *found,
                                   QString *error);

// Adds the account as a new row.
[[nodiscard]] bool AddUserAccount(Database &db, const AccountRecord &account, QString *error);
// Writes a new name and stored password into the account `number`; fails when no account has it.
[[nodiscard]] bool RenameUserAccount(Database &db, const QString &number, const QString &name,
                                     const QString &storedPassword, QString *error);
// "delete * from admin where 编号 =" + number.
[[nodiscard]] bool DeleteUserAccount(Database &db, const QString &number, QString *error);

} // namespace Tables
