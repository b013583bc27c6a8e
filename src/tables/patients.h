#pragma once

// The patient registry (患者资料库): the reception's look-up and registration, the patient picker, the
// registry window and the patient forms.

#include <QList>
#include <QString>

#include <utility>

class Database;
class ListQuery;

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

// The windows spell some statements with one blank between the operator and the value and some without;
// each keeps its own spelling.
enum class PatientValueBlank { None, One };

namespace Tables {

// The patients of exactly this name, in table order (through the name index).
[[nodiscard]] bool FindPatientsByName(Database &db, const QString &name, QList<PatientRecord> *patients,
                                      QString *error);
// The patient of the ID; *found is false when there is none (or the ID is not a number).
[[nodiscard]] bool FindPatientById(Database &db, const QString &id, PatientRecord *row, bool *found, QString *error);
// The largest patient number, as text (empty when there is no patient).
[[nodiscard]] bool LargestPatientId(Database &db, QString *id, QString *error);
// The registry's list, read a page at a time in table order (its fields: 姓名, 性别, 年龄, 家庭住址, 参合证号,
// 电话, 身份证号, 拼音简码, 备注, ID): every patient, or with `search` those whose name and initials joined,
// sex and scheme number all match their texts (a blank stands for any run of characters, an empty text for
// any text; a patient without a sex or scheme number matches no pattern of them).
[[nodiscard]] bool OpenPatientRegistryList(Database &db, bool search, const QString &nameOrInitials, const QString &sex,
                                           const QString &schemeNumber, ListQuery *list, QString *error);
// The picker's list, read a page at a time in table order (its fields: ID, 姓名, 性别, 年龄, 家庭住址, 参合证号,
// 电话): the patients whose name and initials joined contain the words of the text; every patient for an
// empty text.
[[nodiscard]] bool OpenPatientPickerList(Database &db, const QString &text, ListQuery *list, QString *error);

// Adds a patient: 姓名, 年龄, 参合证号, 性别, 家庭住址, 拼音简码 and 电话 are stored; the database gives the ID.
[[nodiscard]] bool AppendPatient(Database &db, const PatientRecord &patient, QString *error);
// Adds a patient (empty id) or rewrites the patient of the ID: each (field, text) pair is written as text, in
// the order given, then the record is stored. Fields not given keep what they hold. Fails when the patient
// to rewrite is not there.
[[nodiscard]] bool WritePatient(Database &db, const QString &id, PatientValueBlank blank,
                                const QList<std::pair<QString, QString>> &fields, QString *error);
// Deletes the patient's row only; the patient's visits stay.
[[nodiscard]] bool DeletePatient(Database &db, const QString &id, PatientValueBlank blank, QString *error);

} // namespace Tables
