#pragma once

// The pick lists of the reception: dose units (剂量单位) and usages (用法), kept in table order.

#include <QString>

// Table 剂量单位: its name and the names of its fields.
namespace 剂量单位 {
inline const QString Table = QStringLiteral("剂量单位");
inline const QString 单位 = QStringLiteral("单位");
} // namespace 剂量单位

// Table 用法: its name and the names of its fields.
namespace 用法 {
inline const QString Table = QStringLiteral("用法");
inline const QString 用法_ = QStringLiteral("用法");
} // namespace 用法

// The reception's pick lists, in table order.

#include <QStringList>

class Database;

bool ListDoseUnits(Database &db, QStringList *units, QString *error = nullptr);
bool ListUsages(Database &db, QStringList *usages, QString *error = nullptr);
