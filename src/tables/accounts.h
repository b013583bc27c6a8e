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

struct AccountRecord
{
    QString 编号;
    QString 用户名;
    QString 密码;
    QString 权限;
};

// Every account, in table order ("select * from admin").
bool ListAccounts(Database &db, QList<AccountRecord> *accounts, QString *error = nullptr);
// The accounts of a user name, compared byte for byte.
bool FindAccountsByName(Database &db, const QString &name, QList<AccountRecord> *accounts, QString *error = nullptr);
