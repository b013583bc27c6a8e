#pragma once

// The one-row tables: the skin (皮肤), the institution name (机构名称) and the contact phone (联系电话), as
// start-up, the main window and their settings windows read and write them.

#include <QString>

class Database;

// Table 皮肤: its name and the names of its fields.
namespace 皮肤 {
inline const QString Table = QStringLiteral("皮肤");
inline const QString 序号 = QStringLiteral("序号");
inline const QString 皮肤_ = QStringLiteral("皮肤");
} // namespace 皮肤

// Table 机构名称: its name and the names of its fields.
namespace 机构名称 {
inline const QString Table = QStringLiteral("机构名称");
inline const QString 机构名称_ = QStringLiteral("机构名称");
} // namespace 机构名称

// Table 联系电话: its name and the names of its fields.
namespace 联系电话 {
inline const QString Table = QStringLiteral("联系电话");
inline const QString 联系电话_ = QStringLiteral("联系电话");
} // namespace 联系电话

namespace Tables {

// The text of the one row of 机构名称 / 联系电话 (empty when the table has no row).
[[nodiscard]] bool ReadInstitutionName(Database &db, QString *name, QString *error);
[[nodiscard]] bool ReadContactPhone(Database &db, QString *phone, QString *error);
// 皮肤 of the first row of the table 皮肤 (opened by table name) as an integer; 0 when the table has no row.
[[nodiscard]] bool ReadSavedSkinNumber(Database &db, qint64 *number, QString *error);

// Writes the skin number text into the row "select * from 皮肤 where 序号 = 1"; fails when there is none.
[[nodiscard]] bool SaveSkinNumber(Database &db, const QString &number, QString *error);
// Writes the name into the first row of 机构名称 ("select * from 机构名称"); fails when there is none.
[[nodiscard]] bool SaveInstitutionName(Database &db, const QString &name, QString *error);
// Writes the phone into the first row of 联系电话 ("select * from 联系电话"); fails when there is none.
[[nodiscard]] bool SaveContactPhone(Database &db, const QString &phone, QString *error);

} // namespace Tables
