#include "tables/stock.h"

#include "db/database.h"
#include "db/recordset.h"
#include "text/text.h"

// The stock list, the stock item editor and the low-stock alert.

namespace {

StockRecord ReadStockRecord(RecordSet &rs)
{
    StockRecord row;
    row.药品ID = rs.ReadText(库存表::药品ID);
    row.商品名 = rs.ReadText(库存表::商品名);
    row.通用名 = rs.ReadText(库存表::通用名);
    row.商品名简码 = rs.ReadText(库存表::商品名简码);
    row.通用名简码 = rs.ReadText(库存表::通用名简码);
    row.规格 = rs.ReadText(库存表::规格);
    row.生产厂家 = rs.ReadText(库存表::生产厂家);
    row.处方单位 = rs.ReadText(库存表::处方单位);
    row.处方价 = rs.ReadText(库存表::处方价);
    row.医改价 = rs.ReadText(库存表::医改价);
    row.累计入库 = rs.ReadText(库存表::累计入库);
    row.累计出库 = rs.ReadText(库存表::累计出库);
    row.最新库存 = rs.ReadText(库存表::最新库存);
    row.报警量 = rs.ReadText(库存表::报警量);
    row.修改时间 = rs.ReadText(库存表::修改时间);
    return row;
}

bool Failed(RecordSet &rs, QString *error)
{
    if (error)
        *error = rs.LastError().isEmpty() ? QStringLiteral("库存表读写失败") : rs.LastError();
    return false;
}

// Runs the select and reads every row it gives; a read that stops half-way is a failure.
bool ReadStockRows(Database &db, const QString &sql, QList<StockRecord> *rows, QString *error)
{
    RecordSet rs(db);
    rows->clear();
    if (!rs.Open(sql, RecordSet::Kind::Sql))
        return Failed(rs, error);
    const int count = rs.RecordCount();
    if (!rs.LastError().isEmpty())
        return Failed(rs, error);
    rows->reserve(count);
    for (int i = 1; i <= count; ++i) {
        rows->append(ReadStockRecord(rs));
        rs.MoveNext();
    }
    rs.Close();
    return true;
}

} // namespace

bool ListStock(Database &db, const QString &search, int sortOrder, QList<StockRecord> *rows, QString *error)
{
    QString order;
    switch (sortOrder) {
    case StockSortOrder::ByTotalIn:
        order = QStringLiteral("order by 累计入库 desc");
        break;
    case StockSortOrder::ByTotalOut:
        order = QStringLiteral("order by 累计出库 desc");
        break;
    default:
        order = QStringLiteral("order by 修改时间 desc");
        break;
    }
    return ReadStockRows(db,
                         QStringLiteral("select * from 库存表 where 商品名&通用名&商品名简码&通用名简码 like ") +
                             SqlLikePattern(search) + order,
                         rows, error);
}

bool ReadStockItem(Database &db, const QString &drugId, StockRecord *row, bool *found, QString *error)
{
    QList<StockRecord> rows;
    *row = StockRecord();
    *found = false;
    if (!ReadStockRows(db, QStringLiteral("select * from 库存表 where 药品ID =") + SqlQuote(drugId), &rows, error))
        return false;
    if (!rows.isEmpty()) {
        *row = rows.first();
        *found = true;
    }
    return true;
}

bool SaveStockItem(Database &db, const StockRecord &row, QString *error)
{
    RecordSet rs(db);
    if (!rs.Open(QStringLiteral("select * from 库存表 where 药品ID =") + SqlQuote(row.药品ID), RecordSet::Kind::Sql))
        return Failed(rs, error);
    const int count = rs.RecordCount();
    if (!rs.LastError().isEmpty())
        return Failed(rs, error);
    if (count == 0) {
        if (error)
            *error = QStringLiteral("库存表中没有药品ID为%1的记录，可能已被删除。").arg(row.药品ID);
        return false;
    }
    // Every write is tried; the first failure spoils the record and Update reports it.
    rs.WriteText(库存表::最新库存, row.最新库存);
    rs.WriteText(库存表::累计出库, row.累计出库);
    rs.WriteText(库存表::处方单位, row.处方单位);
    rs.WriteText(库存表::处方价, row.处方价);
    rs.WriteText(库存表::医改价, row.医改价);
    rs.WriteText(库存表::报警量, row.报警量);
    if (!rs.Update())
        return Failed(rs, error);
    rs.Close();
    return true;
}

bool DeleteStockRow(Database &db, const QString &drugId, QString *error)
{
    RecordSet rs(db);
    if (!rs.Open(QStringLiteral("delete * from 库存表 where 药品ID = ") + SqlQuote(drugId), RecordSet::Kind::Sql))
        return Failed(rs, error);
    return true;
}

bool ListShortStock(Database &db, QList<StockRecord> *rows, QString *error)
{
    return ReadStockRows(db, QStringLiteral("select * from 库存表 where 最新库存 < 报警量"), rows, error);
}
