#include "tables/stockin.h"

// The stock-in query and the stock-in line editor.

#include "db/jetsql.h"
#include "db/recordset.h"
#include "text/text.h"

namespace {

QString ReasonOf(const RecordSet &rs, const Database &db)
{
    if (!rs.LastError().isEmpty())
        return rs.LastError();
    return db.LastError().isEmpty() ? QStringLiteral("数据库未能读写") : db.LastError();
}

StockInRecord CurrentStockInRecord(RecordSet &rs)
{
    StockInRecord r;
    r.ID = rs.ReadText(药品入库::ID);
    r.序号 = rs.ReadText(药品入库::序号);
    r.药品ID = rs.ReadText(药品入库::药品ID);
    r.商品名 = rs.ReadText(药品入库::商品名);
    r.通用名 = rs.ReadText(药品入库::通用名);
    r.商品名简码 = rs.ReadText(药品入库::商品名简码);
    r.通用名简码 = rs.ReadText(药品入库::通用名简码);
    r.规格 = rs.ReadText(药品入库::规格);
    r.剂型 = rs.ReadText(药品入库::剂型);
    r.生产厂家 = rs.ReadText(药品入库::生产厂家);
    r.批准文号 = rs.ReadText(药品入库::批准文号);
    r.采购单价 = rs.ReadText(药品入库::采购单价);
    r.采购数量 = rs.ReadText(药品入库::采购数量);
    r.单位 = rs.ReadText(药品入库::单位);
    r.处方价 = rs.ReadText(药品入库::处方价);
    r.医改价 = rs.ReadText(药品入库::医改价);
    r.批号 = rs.ReadText(药品入库::批号);
    r.有效期 = rs.ReadText(药品入库::有效期);
    r.票据日期 = rs.ReadText(药品入库::票据日期);
    r.票据号码 = rs.ReadText(药品入库::票据号码);
    r.供货单位 = rs.ReadText(药品入库::供货单位);
    r.入库日期 = rs.ReadText(药品入库::入库日期);
    r.合计价格 = rs.ReadText(药品入库::合计价格);
    r.现有库存 = rs.ReadText(药品入库::现有库存);
    return r;
}

bool ReadStockInRecords(Database &db, const QString &sql, std::vector<StockInRecord> *records, QString *error)
{
    records->clear();
    RecordSet rs(db);
    if (!rs.Open(sql, RecordSet::Kind::Sql)) {
        *error = ReasonOf(rs, db);
        return false;
    }
    const int count = rs.RecordCount();
    // A read that stopped part-way is a failure, never a shorter list.
    if (!rs.LastError().isEmpty()) {
        *error = rs.LastError();
        return false;
    }
    records->reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        records->push_back(CurrentStockInRecord(rs));
        rs.MoveNext();
    }
    return true;
}

QString StockInRecordById(const QString &id)
{
    return QStringLiteral("select * from 药品入库 where ID = ") + SqlNumber(id);
}

} // namespace

bool ListStockInRecords(Database &db, std::vector<StockInRecord> *records, QString *error)
{
    return ReadStockInRecords(db, QStringLiteral("select * from 药品入库 order by ID desc"), records, error);
}

bool FindStockInRecords(Database &db, const StockInSearch &search, std::vector<StockInRecord> *records, QString *error)
{
    const QString sql = QStringLiteral("select * from 药品入库 where 商品名&通用名&商品名简码&通用名简码 like ") +
                        SqlLikePattern(search.names) + QStringLiteral(" and 供货单位 like") +
                        SqlLikePattern(search.supplier) + QStringLiteral("and 入库日期 between #") +
                        FormatDate(search.from) + QStringLiteral("# and #") + FormatDate(search.to) +
                        QStringLiteral("#  order by ID desc");
    return ReadStockInRecords(db, sql, records, error);
}

bool ReadStockInRecord(Database &db, const QString &id, StockInRecord *record, bool *found, QString *error)
{
    std::vector<StockInRecord> records;
    if (!ReadStockInRecords(db, StockInRecordById(id), &records, error))
        return false;
    *found = !records.empty();
    *record = *found ? records.front() : StockInRecord();
    return true;
}

bool CorrectStockInRecord(Database &db, const QString &id, const StockInCorrection &correction, QString *error)
{
    RecordSet rs(db);
    if (!rs.Open(StockInRecordById(id), RecordSet::Kind::Sql)) {
        *error = ReasonOf(rs, db);
        return false;
    }
    if (!rs.HasRecord()) {
        *error = rs.LastError().isEmpty() ? QStringLiteral("这条入库记录已不存在（可能已被删除）。") : rs.LastError();
        return false;
    }
    rs.WriteText(药品入库::采购数量, correction.采购数量);
    rs.WriteText(药品入库::采购单价, correction.采购单价);
    rs.WriteText(药品入库::单位, correction.单位);
    rs.WriteText(药品入库::批号, correction.批号);
    rs.WriteText(药品入库::有效期, correction.有效期);
    rs.WriteText(药品入库::合计价格, correction.合计价格);
    if (!rs.Update()) {
        *error = ReasonOf(rs, db);
        return false;
    }
    return true;
}

bool DeleteStockInRecord(Database &db, const QString &id, QString *error)
{
    RecordSet rs(db);
    if (!rs.Open(QStringLiteral("delete * from 药品入库 where ID =") + SqlNumber(id), RecordSet::Kind::Sql)) {
        *error = ReasonOf(rs, db);
        return false;
    }
    return true;
}
