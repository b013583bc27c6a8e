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

// The reception: patients found by name, registered, and the newest number.

#include <QList>

class Database;

// One row of 患者资料库, every field as text.
struct PatientRecord
{
    QString ID;
    QString 姓名;
    QString 拼音简码;
    QString 性别;
    QString 年龄;
    QString 家庭住址;
    QString 电话;
    QString 参合证号;
    QString 身份证号;
    QString 备注;
};

// The patients of exactly this name, in table order (through the name index).
bool FindPatientsByName(Database &db, const QString &name, QList<PatientRecord> *patients, QString *error = nullptr);
// Adds a patient: 姓名, 年龄, 参合证号, 性别, 家庭住址, 拼音简码 and 电话 are stored; the database gives the ID.
bool AppendPatient(Database &db, const PatientRecord &patient, QString *error = nullptr);
// The largest patient number, as text (empty when there is no patient).
bool LargestPatientId(Database &db, QString *id, QString *error = nullptr);
