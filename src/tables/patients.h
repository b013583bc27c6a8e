#pragma once

// The patient registry (患者资料库).

#include <QString>

// Table 患者资料库: its name and the names of its fields.
namespace 患者资料库 {
inline const QString Table = QStringLiteral("患者资料库");
inline const QString ID = QStringLiteral("ID");
inline const QString 姓名 = QStringLiteral("姓名");
inline const QString 拼音简码 = QStringLiteral("拼音简码");
inline const QString 性别 = QStringLiteral("性别");
inline const QString 年龄 = QStringLiteral("年龄");
inline const QString 家庭住址 = QStringLiteral("家庭住址");
inline const QString 电话 = QStringLiteral("电话");
inline const QString 参合证号 = QStringLiteral("参合证号");
inline const QString 身份证号 = QStringLiteral("身份证号");
inline const QString 备注 = QStringLiteral("备注");
} // namespace 患者资料库
