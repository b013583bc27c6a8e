#pragma once

// The drug dictionary (药品字典): its window, its form, and the stock-in's drug picker.

#include <QList>
#include <QString>

class Database;
class ListQuery;

// Table 药品字典: its name and the names of its fields.
namespace 药品字典 {
inline const QString Table = QStringLiteral("药品字典");
inline const QString 药品ID = QStringLiteral("药品ID");
inline const QString 商品名 = QStringLiteral("商品名");
inline const QString 通用名 = QStringLiteral("通用名");
inline const QString 商品名简码 = QStringLiteral("商品名简码");
inline const QString 通用名简码 = QStringLiteral("通用名简码");
inline const QString 规格 = QStringLiteral("规格");
inline const QString 单位 = QStringLiteral("单位");
inline const QString 剂型 = QStringLiteral("剂型");
inline const QString 生产厂家 = QStringLiteral("生产厂家");
inline const QString 批准文号 = QStringLiteral("批准文号");
} // namespace 药品字典

// One row of 药品字典, every field as text.
struct DrugRecord
{
    QString 药品ID;
    QString 商品名;
    QString 通用名;
    QString 商品名简码;
    QString 通用名简码;
    QString 规格;
    QString 单位;
    QString 剂型;
    QString 生产厂家;
    QString 批准文号;
};

namespace Tables {

// The dictionary's list, read a page at a time (its fields: 商品名, 通用名, 规格, 单位, 剂型, 生产厂家, 批准文号,
// 商品名简码, 药品ID): the drugs whose four names joined hold the words, sorted by trade name in pinyin order.
[[nodiscard]] bool OpenDrugDictionaryList(Database &db, const QString &words, ListQuery *list, QString *error);
// The same drugs in table order (the stock-in's picker).
[[nodiscard]] bool SearchDictionaryDrugs(Database &db, const QString &words, QList<DrugRecord> *drugs, QString *error);
// The drug of this ID. *found tells whether there is one; an ID that is not a number fails.
[[nodiscard]] bool FindDictionaryDrug(Database &db, const QString &drugId, DrugRecord *drug, bool *found,
                                      QString *error);

// Adds a drug, or rewrites the one of `drugId`: names, specification, unit, form, maker, approval number
// and both initials are stored (the ID stays the database's).
[[nodiscard]] bool AddDictionaryDrug(Database &db, const DrugRecord &drug, QString *error);
[[nodiscard]] bool UpdateDictionaryDrug(Database &db, const QString &drugId, const DrugRecord &drug, QString *error);
[[nodiscard]] bool DeleteDictionaryDrug(Database &db, const QString &drugId, QString *error);

} // namespace Tables
