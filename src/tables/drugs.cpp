/*
 * Builds the SQL for the drug dictionary and runs it on the caller's database. Searches match the
 * words against four joined names, single-drug calls go by 药品ID, and both turn rows into records
 * through one shared reader. Adding and updating differ in how they reach a row, then share one
 * writer. A failed statement or store returns false with its reason in error.
 */
#include "tables/drugs.h"

#include "db/database.h"
#include "db/jetsql.h"
#include "db/listquery.h"
#include "tables/tablesupport.h"
#include "text/text.h"

namespace Tables {

namespace {

// The four names joined, as every search of the dictionary matches them.
QString FourNames()
{
    // Jet's & joins the fields into one text and takes a Null as empty, so a drug without initials
    // can still be found. A match may span two names: "AB" and "CD" join to "ABCD", which holds
    // "BC".
    return QStringLiteral("商品名&通用名&商品名简码&通用名简码");
}

QString ByWords(const QString &words)
{
    return QStringLiteral("select * from 药品字典 where ") + FourNames() + QStringLiteral(" like ") +
           SqlLikePattern(words);
}

// The ID goes in through SqlNumber, while the queries on 库存表 quote the same ID as text.
QString ById(const QString &drugId)
{
    return QStringLiteral("select * from 药品字典 where 药品ID = ") + SqlNumber(drugId);
}

DrugRecord ReadDrugRecord(RecordSet &rs)
{
    DrugRecord d;
    d.药品ID = rs.ReadText(药品字典::药品ID);
    d.商品名 = rs.ReadText(药品字典::商品名);
    d.通用名 = rs.ReadText(药品字典::通用名);
    d.商品名简码 = rs.ReadText(药品字典::商品名简码);
    d.通用名简码 = rs.ReadText(药品字典::通用名简码);
    d.规格 = rs.ReadText(药品字典::规格);
    d.单位 = rs.ReadText(药品字典::单位);
    d.剂型 = rs.ReadText(药品字典::剂型);
    d.生产厂家 = rs.ReadText(药品字典::生产厂家);
    d.批准文号 = rs.ReadText(药品字典::批准文号);
    return d;
}

// Expects rs to stand on a new or an existing row already. 药品ID is not among the fields written,
// so an update cannot renumber a drug.
bool WriteDrug(RecordSet &rs, Database &db, const DrugRecord &drug, QString *error)
{
    rs.WriteText(药品字典::商品名, drug.商品名);
    rs.WriteText(药品字典::通用名, drug.通用名);
    rs.WriteText(药品字典::规格, drug.规格);
    rs.WriteText(药品字典::单位, drug.单位);
    rs.WriteText(药品字典::剂型, drug.剂型);
    rs.WriteText(药品字典::生产厂家, drug.生产厂家);
    rs.WriteText(药品字典::批准文号, drug.批准文号);
    rs.WriteText(药品字典::商品名简码, drug.商品名简码);
    rs.WriteText(药品字典::通用名简码, drug.通用名简码);
    // The write results above are not looked at one by one: a failed write spoils the record, and
    // Update then reports it.
    if (!rs.Update())
        return Fail(error, ReasonOf(rs, db));
    return true;
}

} // namespace

bool OpenDrugDictionaryList(Database &db, const QString &words, ListQuery *list, QString *error)
{
    using namespace 药品字典;
    return StartList(ListQuery(db, Table, {商品名, 通用名, 规格, 单位, 剂型, 生产厂家, 批准文号, 商品名简码, 药品ID},
                               JoinedFieldsLike(FourNames(), words), ListOrderByName(商品名)),
                     list, error);
}

bool SearchDictionaryDrugs(Database &db, const QString &words, QList<DrugRecord> *drugs, QString *error)
{
    return ReadRecords(db, ByWords(words), ReadDrugRecord, drugs, error);
}

bool FindDictionaryDrug(Database &db, const QString &drugId, DrugRecord *drug, bool *found, QString *error)
{
    return ReadFirstRecord(db, ById(drugId), ReadDrugRecord, drug, found, error);
}

bool AddDictionaryDrug(Database &db, const DrugRecord &drug, QString *error)
{
    RecordSet rs(db);
    // AddNew must come before the writes, as it makes the row they fill; it is not tried when the
    // open fails.
    if (!rs.Open(QStringLiteral("select * from 药品字典 ")) || !rs.AddNew())
        return Fail(error, ReasonOf(rs, db));
    return WriteDrug(rs, db, drug, error);
}

bool UpdateDictionaryDrug(Database &db, const QString &drugId, const DrugRecord &drug, QString *error)
{
    RecordSet rs(db);
    if (!rs.Open(ById(drugId)))
        return Fail(error, ReasonOf(rs, db));
    return WriteDrug(rs, db, drug, error);
}

bool DeleteDictionaryDrug(Database &db, const QString &drugId, QString *error)
{
    RecordSet rs(db);
    if (!rs.Open(QStringLiteral("delete * from 药品字典 where 药品ID = ") + SqlNumber(drugId)))
        return Fail(error, ReasonOf(rs, db));
    return true;
}

} // namespace Tables
