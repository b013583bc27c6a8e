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

// The past visit window.

#include <array>

class Database;

// One row of 病历资料库, every field as text; cells[r - 1][c - 1] is prescription line r, cell c.
struct VisitRecord
{
    QString visitNumber;  // 门诊号
    QString visitDate;    // 就诊日期
    QString patientId;    // 患者ID
    QString name;         // 姓名
    QString nameInitials; // 姓名简码
    QString sex;
    QString age;
    QString address; // 住址
    QString phone;
    QString schemeNumber; // 参合证号
    QString temperature;  // 体温
    QString heartRate;    // 心率
    QString respiration;  // 呼吸
    QString systolic;     // 收缩压
    QString diastolic;    // 舒张压
    QString complaint;    // 主诉
    QString symptoms;     // 症状及体征
    std::array<std::array<QString, 病历资料库::CellsPerLine>, 病历资料库::PrescriptionLines> cells;
    QString diagnosis;   // 临床诊断
    QString rowCount;    // 行数: lines + 2
    QString total;       // 总金额
    QString reformTotal; // 医改价总金额
    QString arrears;     // 欠费
    QString repaid;      // 还款金额
    QString repaidAt;    // 还款时间
};

// "select * from 病历资料库 where 门诊号 =" + number: the visit of the number; *found is false when there is
// none (or the number is not a number).
bool FindVisitByNumber(Database &db, const QString &visitNumber, VisitRecord *visit, bool *found, QString *error);
