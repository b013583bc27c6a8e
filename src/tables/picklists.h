#pragma once

// The pick lists of the reception: dose units (剂量单位) and usages (用法), kept in table order, and their
// rewrite by the pick-list editors.

#include <QString>
#include <QStringList>

class Database;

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

namespace Tables {

// The items of the list in table order.
[[nodiscard]] bool ListUsages(Database &db, QStringList *items, QString *error);
[[nodiscard]] bool ListDoseUnits(Database &db, QStringList *items, QString *error);

// Replaces the table by the items in this order, in one transaction: all of them are stored, or on
// failure the old rows stay as they were.
[[nodiscard]] bool RewriteUsages(Database &db, const QStringList &items, QString *error);
[[nodiscard]] bool RewriteDoseUnits(Database &db, const QStringList &items, QString *error);

} // namespace Tables
