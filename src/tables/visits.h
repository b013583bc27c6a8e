#pragma once

// The visit register (病历资料库): one row a visit with its 14 prescription lines.

#include <QString>

// Table 病历资料库: its name and the names of its fields.
namespace 病历资料库 {
inline const QString Table = QStringLiteral("病历资料库");
inline const QString 门诊号 = QStringLiteral("门诊号");
inline const QString 就诊日期 = QStringLiteral("就诊日期");
inline const QString 患者ID = QStringLiteral("患者ID");
inline const QString 姓名 = QStringLiteral("姓名");
inline const QString 姓名简码 = QStringLiteral("姓名简码");
inline const QString 性别 = QStringLiteral("性别");
inline const QString 年龄 = QStringLiteral("年龄");
inline const QString 住址 = QStringLiteral("住址");
inline const QString 电话 = QStringLiteral("电话");
inline const QString 参合证号 = QStringLiteral("参合证号");
inline const QString 体温 = QStringLiteral("体温");
inline const QString 心率 = QStringLiteral("心率");
inline const QString 呼吸 = QStringLiteral("呼吸");
inline const QString 收缩压 = QStringLiteral("收缩压");
inline const QString 舒张压 = QStringLiteral("舒张压");
inline const QString 主诉 = QStringLiteral("主诉");
inline const QString 症状及体征 = QStringLiteral("症状及体征");
inline const QString 临床诊断 = QStringLiteral("临床诊断");
inline const QString 行数 = QStringLiteral("行数");
inline const QString 总金额 = QStringLiteral("总金额");
inline const QString 医改价总金额 = QStringLiteral("医改价总金额");
inline const QString 欠费 = QStringLiteral("欠费");
inline const QString 还款金额 = QStringLiteral("还款金额");
inline const QString 还款时间 = QStringLiteral("还款时间");
// Prescription line `line` (1 to 14), cell `cell` (1 to 10): the field 处方<line>_<cell>.
QString 处方(int line, int cell);
constexpr int PrescriptionLines = 14;
constexpr int CellsPerLine = 10;
} // namespace 病历资料库
