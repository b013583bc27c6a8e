/*
 * Stores receipt lines in 药品入库, carries them into 库存表, and reads, lists, corrects and deletes the
 * stored lines. Two tables pair column names with StockInRecord members, so one loop can copy a
 * record to or from a row. PostReceipt is the one path that also writes the stock: it stores the
 * whole receipt, then calls BringLineIntoStock for each line, all inside one transaction.
 */
#include "tables/stockin.h"

#include "db/database.h"
#include "db/jetsql.h"
#include "db/recordset.h"
#include "tables/stock.h"
#include "tables/tablesupport.h"
#include "text/text.h"

#include <cmath>

namespace {

using Member = QString StockInRecord::*;

struct StoredField
{
    const QString &field;
    Member member;
};

// The stock-in record's fields, in the order they are written.
const StoredField StockInFields[] = {
    {药品入库::序号, &StockInRecord::序号},
    {药品入库::药品ID, &StockInRecord::药品ID},
    {药品入库::商品名, &StockInRecord::商品名},
    {药品入库::通用名, &StockInRecord::通用名},
    {药品入库::商品名简码, &StockInRecord::商品名简码},
    {药品入库::通用名简码, &StockInRecord::通用名简码},
    {药品入库::规格, &StockInRecord::规格},
    {药品入库::剂型, &StockInRecord::剂型},
    {药品入库::生产厂家, &StockInRecord::生产厂家},
    {药品入库::批准文号, &StockInRecord::批准文号},
    {药品入库::采购单价, &StockInRecord::采购单价},
    {药品入库::采购数量, &StockInRecord::采购数量},
    {药品入库::单位, &StockInRecord::单位},
    {药品入库::处方价, &StockInRecord::处方价},
    {药品入库::医改价, &StockInRecord::医改价},
    {药品入库::批号, &StockInRecord::批号},
    {药品入库::有效期, &StockInRecord::有效期},
    {药品入库::票据日期, &StockInRecord::票据日期},
    {药品入库::供货单位, &StockInRecord::供货单位},
    {药品入库::入库日期, &StockInRecord::入库日期},
    {药品入库::票据号码, &StockInRecord::票据号码},
    {药品入库::合计价格, &StockInRecord::合计价格},
};

// A new stock row takes these from the line of the drug's first stock-in.
const StoredField NewStockFields[] = {
    {库存表::商品名, &StockInRecord::商品名},
    {库存表::通用名, &StockInRecord::通用名},
    {库存表::商品名简码, &StockInRecord::商品名简码},
    {库存表::通用名简码, &StockInRecord::通用名简码},
    {库存表::药品ID, &StockInRecord::药品ID},
    {库存表::生产厂家, &StockInRecord::生产厂家},
    {库存表::规格, &StockInRecord::规格},
    {库存表::处方单位, &StockInRecord::单位},
    {库存表::处方价, &StockInRecord::处方价},
    {库存表::医改价, &StockInRecord::医改价},
    {库存表::累计入库, &StockInRecord::采购数量},
    {库存表::最新库存, &StockInRecord::采购数量},
};

// The stock-in record of the current row: every field of the table.
StockInRecord CurrentStockInRecord(RecordSet &rs)
{
    StockInRecord r;
    // ID and 现有库存 are read apart because StockInFields is also the list PostReceipt writes; an
    // entry there would have them written too.
    r.ID = rs.ReadText(药品入库::ID);
    r.现有库存 = rs.ReadText(药品入库::现有库存);
    for (const StoredField &f : StockInFields)
        r.*f.member = rs.ReadText(f.field);
    return r;
}

// Expects the whole receipt to be stored already, and runs once per line, not per drug. Say 最新库存
// is 20, earlier lines total 100 and the receipt has two lines of the drug, 10 and 5: both calls
// recount 累计入库 as 115, while 最新库存 goes to 30, then 35. For a drug without earlier lines or a stock
// row, the first call creates the row with 10 and the second brings both figures to 15.
bool BringLineIntoStock(Database &db, const StockInRecord &line, QString *error)
{
    const QString id = line.药品ID;
    const QString now = FormatDateTime(Clock::Now());

    // The drug's stock row, found through the index on 药品ID (the key is compared byte for byte).
    RecordSet stock(db);
    // 库存表 is matched by the ID as quoted text, 药品入库 below by the same ID as a number.
    if (!Tables::OpenAndRead(stock, db, QStringLiteral("select * from 库存表 where 药品ID = ") + SqlQuote(id), error))
        return false;

    if (stock.RecordCount() > 0) {
        // Cumulative stock-in recounted from the stored lines, this receipt's included.
        RecordSet stored(db);
        if (!Tables::OpenAndRead(stored, db, QStringLiteral(" select * from 药品入库 where 药品ID =") + SqlNumber(id),
                                 error))
            return false;
        double cumulative = 0.0;
        // The fraction is dropped after each addition, not once at the end: 2.5 and 2.5 give 2,
        // then 4.
        for (; stored.HasRecord(); stored.MoveNext())
            cumulative = std::trunc(cumulative + Convert::ToNumber(stored.ReadText(药品入库::采购数量)));

        // Raised from the stored figure, not recounted from the stock-in lines, which know nothing
        // of the stock issued since.
        const double raised = Convert::ToNumber(stock.ReadText(库存表::最新库存)) + Convert::ToNumber(line.采购数量);
        // Written as a negated less-than so that NaN, for which less-than is false, is refused as
        // well. The limit lies below the largest qint64, about 9.22e18, so the cast below cannot
        // overflow.
        if (!(std::fabs(cumulative) < 1e18) || !(std::fabs(raised) < 1e18))
            return Tables::Fail(error, QStringLiteral("药品“") + line.商品名 + QStringLiteral("”的库存数值超出范围"));
        stock.WriteText(库存表::处方价, line.处方价);
        stock.WriteText(库存表::医改价, line.医改价);
        stock.WriteInteger(库存表::累计入库, qint64(cumulative));
        stock.WriteText(库存表::最新库存, Convert::ToText(raised));
        stock.WriteText(库存表::修改时间, now);
        if (!stock.Update())
            return Tables::Fail(error, Tables::ReasonOf(stock, db));
        return true;
    }
    stock.Close();

    // First stock-in of the drug: its stock row is created from the line.
    RecordSet added(db);
    if (!added.Open(QStringLiteral("select * from 库存表 ")) || !added.AddNew())
        return Tables::Fail(error, Tables::ReasonOf(added, db));
    // 采购数量 fills both 累计入库 and 最新库存, so a first line of 10 starts both at 10; 单位 becomes 处方单位.
    // 累计出库 and 报警量 are not written here.
    for (const StoredField &f : NewStockFields)
        added.WriteText(f.field, line.*f.member);
    added.WriteText(库存表::修改时间, now);
    if (!added.Update())
        return Tables::Fail(error, Tables::ReasonOf(added, db));
    return true;
}

QString StockInRecordById(const QString &id)
{
    return QStringLiteral("select * from 药品入库 where ID = ") + SqlNumber(id);
}

// Holds no "where", since OpenStockInList passes the bare condition to ListQuery and
// StockInQueryStatement puts the word in front. The pattern brings its own quotes, so keywords may
// touch it.
QString StockInSearchCondition(const StockInSearch &search)
{
    return QStringLiteral("商品名&通用名&商品名简码&通用名简码 like ") + SqlLikePattern(search.names) +
           QStringLiteral(" and 供货单位 like") + SqlLikePattern(search.supplier) +
           QStringLiteral("and 入库日期 between #") + FormatDate(search.from) + QStringLiteral("# and #") +
           FormatDate(search.to) + QLatin1Char('#');
}

} // namespace

namespace Tables {

// Sorting by ID downwards puts the newest line first, and ReadFirstRecord keeps that row alone.
bool FindLastStockIn(Database &db, const QString &drugId, StockInRecord *line, bool *found, QString *error)
{
    return Tables::ReadFirstRecord(db,
                                   QStringLiteral("select * from 药品入库 where 药品ID = ") + SqlNumber(drugId) +
                                       QStringLiteral(" order by ID desc"),
                                   CurrentStockInRecord, line, found, error);
}

bool PostReceipt(Database &db, const QList<StockInRecord> &lines, QString *error)
{
    // Amounts are checked for the whole receipt before the transaction starts, so a refused price
    // has written nothing.
    for (const StockInRecord &line : lines)
        if (!MoneyFieldsFit({{药品入库::采购单价, line.采购单价},
                             {药品入库::处方价, line.处方价},
                             {药品入库::医改价, line.医改价},
                             {药品入库::合计价格, line.合计价格}},
                            error))
            return false;
    // Must span both passes: each failing return below leaves before Commit, so the lines and the
    // stock changes stand or fall together.
    Transaction transaction(db);
    if (!transaction.IsActive())
        return Tables::Fail(error, db.LastError().isEmpty() ? QStringLiteral("数据库未连接") : db.LastError());

    // All lines are stored first, so that each drug's cumulative stock-in below counts them.
    RecordSet records(db);
    if (!records.Open(QStringLiteral("select * from 药品入库 ")))
        return Tables::Fail(error, Tables::ReasonOf(records, db));
    for (const StockInRecord &line : lines) {
        if (!records.AddNew())
            return Tables::Fail(error, Tables::ReasonOf(records, db));
        // A write that fails makes the Update fail with its reason.
        for (const StoredField &f : StockInFields)
            records.WriteText(f.field, line.*f.member);
        if (!records.Update())
            return Tables::Fail(error, Tables::ReasonOf(records, db));
    }
    records.Close();

    for (const StockInRecord &line : lines)
        if (!BringLineIntoStock(db, line, error))
            return false;

    if (!transaction.Commit())
        return Tables::Fail(error, db.LastError());
    return true;
}

QString StockInQueryStatement(bool showAll, const StockInSearch &search)
{
    if (showAll)
        return QStringLiteral("select * from 药品入库 order by ID desc");
    return QStringLiteral("select * from 药品入库 where ") + StockInSearchCondition(search) +
           QStringLiteral("  order by ID desc");
}

bool OpenStockInList(Database &db, bool showAll, const StockInSearch &search, ListQuery *list, ListSum *amounts,
                     QString *error)
{
    using namespace 药品入库;
    // ID is the row id: newest first is the row ids downwards.
    ListOrder order;
    order.rowIdDescending = true;
    order.keysFirst = true;
    ListQuery query(db, Table, {药品ID,   商品名,   通用名,   商品名简码, 通用名简码, 规格,     剂型, 生产厂家,
                                批准文号, 采购单价, 采购数量, 单位,       处方价,     医改价,   批号, 有效期,
                                票据日期, 供货单位, 入库日期, 票据号码,   现有库存,   合计价格, ID},
                    showAll ? QString() : StockInSearchCondition(search), order);
    *amounts = query.AddCentsSum(合计价格);
    // The sum is asked for before this call, because `query` is moved from here and the first page
    // is read at once.
    return Tables::StartList(std::move(query), list, error);
}

bool ReadStockInRecord(Database &db, const QString &id, StockInRecord *record, bool *found, QString *error)
{
    return Tables::ReadFirstRecord(db, StockInRecordById(id), CurrentStockInRecord, record, found, error);
}

// 采购数量 and 合计价格 are stored as given, neither worked out from the other. The drug's next posted
// line recounts 累计入库 with the corrected quantity, while 最新库存 is just raised by that new line.
bool CorrectStockInRecord(Database &db, const QString &id, const StockInCorrection &correction, QString *error)
{
    if (!MoneyFieldsFit({{药品入库::采购单价, correction.采购单价}, {药品入库::合计价格, correction.合计价格}}, error))
        return false;
    RecordSet rs(db);
    if (!rs.Open(StockInRecordById(id), RecordSet::Kind::Sql))
        return Tables::Fail(error, Tables::ReasonOf(rs, db));
    // No row can mean a deleted line or a failed read; the record set's own reason tells them
    // apart.
    if (!rs.HasRecord())
        return Tables::Fail(error, rs.LastError().isEmpty() ? QStringLiteral("这条入库记录已不存在（可能已被删除）。")
                                                            : rs.LastError());
    rs.WriteText(药品入库::采购数量, correction.采购数量);
    rs.WriteText(药品入库::采购单价, correction.采购单价);
    rs.WriteText(药品入库::单位, correction.单位);
    rs.WriteText(药品入库::批号, correction.批号);
    rs.WriteText(药品入库::有效期, correction.有效期);
    rs.WriteText(药品入库::合计价格, correction.合计价格);
    if (!rs.Update())
        return Tables::Fail(error, Tables::ReasonOf(rs, db));
    return true;
}

// Success means the statement ran; whether a line had this ID is not reported.
bool DeleteStockInRecord(Database &db, const QString &id, QString *error)
{
    RecordSet rs(db);
    if (!rs.Open(QStringLiteral("delete * from 药品入库 where ID =") + SqlNumber(id), RecordSet::Kind::Sql))
        return Tables::Fail(error, Tables::ReasonOf(rs, db));
    return true;
}

} // namespace Tables
