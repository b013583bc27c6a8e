/*
 * Looks up, lists, issues, edits and deletes the rows of 库存表. Reads that return records share one
 * row reader, and the sorted list is handed out as a page-wise query. Issuing reads the current
 * figures, computes new ones and writes them with an update statement, while editing changes the
 * fields through an open recordset. The drug's ID is the key throughout and is always quoted as
 * text.
 */
#include "tables/stock.h"

#include "db/database.h"
#include "db/listquery.h"
#include "db/recordset.h"
#include "tables/tablesupport.h"
#include "text/money.h"
#include "text/text.h"

#include <QtNumeric>

namespace Tables {

namespace {

// The key is compared as text: "07" is not the drug "7".
QString ById(const QString &drugId)
{
    return QStringLiteral("select * from 库存表 where 药品ID = ") + SqlQuote(drugId);
}

StockRecord ReadStockRecord(RecordSet &rs)
{
    StockRecord r;
    r.药品ID = rs.ReadText(库存表::药品ID);
    r.商品名 = rs.ReadText(库存表::商品名);
    r.通用名 = rs.ReadText(库存表::通用名);
    r.商品名简码 = rs.ReadText(库存表::商品名简码);
    r.通用名简码 = rs.ReadText(库存表::通用名简码);
    r.规格 = rs.ReadText(库存表::规格);
    r.生产厂家 = rs.ReadText(库存表::生产厂家);
    r.处方单位 = rs.ReadText(库存表::处方单位);
    r.处方价 = rs.ReadText(库存表::处方价);
    r.医改价 = rs.ReadText(库存表::医改价);
    r.累计入库 = rs.ReadText(库存表::累计入库);
    r.累计出库 = rs.ReadText(库存表::累计出库);
    r.最新库存 = rs.ReadText(库存表::最新库存);
    r.报警量 = rs.ReadText(库存表::报警量);
    r.修改时间 = rs.ReadText(库存表::修改时间);
    return r;
}

} // namespace

bool FindStock(Database &db, const QString &drugId, StockRecord *row, bool *found, QString *error)
{
    return ReadFirstRecord(db, ById(drugId), ReadStockRecord, row, found, error);
}

bool FindStockInHandByWords(Database &db, const QString &words, QList<StockRecord> *rows, QString *error)
{
    // The words match across the four joined names as in the dictionary search, and only drugs
    // with a stock above zero are returned.
    return ReadRecords(db,
                       QStringLiteral("select * from 库存表 where 商品名&通用名&商品名简码&通用名简码 like ") +
                           SqlLikePattern(words) + QStringLiteral("and 最新库存 >0"),
                       ReadStockRecord, rows, error);
}

bool OpenStockList(Database &db, const QString &search, StockSortOrder sortOrder, ListQuery *list, QString *error)
{
    using namespace 库存表;
    // All orders run downwards, so the largest total or the latest change comes first. The default
    // branch covers every sort value other than the two totals.
    ListOrder order;
    order.descending = true;
    switch (sortOrder) {
    case StockSortOrder::ByTotalIn:
        order.key = 累计入库;
        break;
    case StockSortOrder::ByTotalOut:
        order.key = 累计出库;
        break;
    default:
        order.key = 修改时间;
        break;
    }
    return StartList(ListQuery(db, Table,
                               {商品名, 规格, 处方单位, 处方价, 医改价, 累计入库, 累计出库, 最新库存, 报警量, 修改时间,
                                生产厂家, 药品ID},
                               JoinedFieldsLike(QStringLiteral("商品名&通用名&商品名简码&通用名简码"), search), order),
                     list, error);
}

bool ListShortStock(Database &db, QList<StockRecord> *rows, QString *error)
{
    // The comparison is strict: a stock equal to its 报警量 is not listed. A row with a Null in
    // either field is left out too, as a comparison with Null is not true.
    return ReadRecords(db, QStringLiteral("select * from 库存表 where 最新库存 < 报警量"), ReadStockRecord, rows,
                       error);
}

// Moves the quantity from 最新库存 to 累计出库, so their sum stays the same: stock 10 and issued 4 with
// quantity 3 become 7 and 7.
bool IssueStock(Database &db, const QString &drugId, qint64 quantity, QString *error)
{
    RecordSet rs(db);
    if (!OpenAndRead(rs, db, ById(drugId), error))
        return false;
    const qint64 stock = rs.ReadInteger(库存表::最新库存);
    const qint64 issued = rs.ReadInteger(库存表::累计出库);
    // Closed here because the same recordset runs the update statement below.
    rs.Close();
    qint64 newStock = 0, newIssued = 0;
    // Both functions return true when the result does not fit in 64 bits. They are checked before
    // anything is written, so an overflow leaves the row as it was.
    if (qSubOverflow(stock, quantity, &newStock) || qAddOverflow(issued, quantity, &newIssued))
        return Fail(error, QStringLiteral("药品的库存数值超出范围"));
    // One statement sets both figures and the time, so they change together. The new 修改时间 also
    // moves the drug to the front of the list in its default order.
    const QString update = QStringLiteral("update 库存表 set 最新库存 =") + SqlQuote(Convert::ToText(newStock)) +
                           QStringLiteral(",累计出库 = ") + SqlQuote(Convert::ToText(newIssued)) +
                           QStringLiteral(",修改时间 =") + SqlQuote(FormatDateTime(Clock::Now())) +
                           QStringLiteral(" where 药品ID =") + SqlQuote(drugId);
    if (!rs.Open(update))
        return Fail(error, ReasonOf(rs, db));
    return true;
}

// Rewrites only the six fields below. 累计入库 and 修改时间 keep their values, so an edit does not move
// the drug in the list sorted by time.
bool SaveStockItem(Database &db, const StockRecord &row, QString *error)
{
    // The prices are checked before the table is opened, so one that does not fit is refused with
    // nothing touched.
    if (!MoneyFieldsFit({{库存表::处方价, row.处方价}, {库存表::医改价, row.医改价}}, error))
        return false;
    RecordSet rs(db);
    if (!OpenAndRead(rs, db, ById(row.药品ID), error))
        return false;
    if (!rs.HasRecord())
        return Fail(error, QStringLiteral("库存表中没有药品ID为%1的记录，可能已被删除。").arg(row.药品ID));
    // Every write is tried; the first failure spoils the record and Update reports it.
    rs.WriteText(库存表::最新库存, row.最新库存);
    rs.WriteText(库存表::累计出库, row.累计出库);
    rs.WriteText(库存表::处方单位, row.处方单位);
    rs.WriteText(库存表::处方价, row.处方价);
    rs.WriteText(库存表::医改价, row.医改价);
    rs.WriteText(库存表::报警量, row.报警量);
    if (!rs.Update())
        return Fail(error, ReasonOf(rs, db));
    rs.Close();
    return true;
}

bool DeleteStockRow(Database &db, const QString &drugId, QString *error)
{
    RecordSet rs(db);
    // The ID is quoted as in the look-up, so deleting "7" leaves a row keyed "07" alone.
    if (!rs.Open(QStringLiteral("delete * from 库存表 where 药品ID = ") + SqlQuote(drugId), RecordSet::Kind::Sql))
        return Fail(error, ReasonOf(rs, db));
    return true;
}

} // namespace Tables
