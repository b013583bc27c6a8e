#include "tables/stock.h"

#include "db/database.h"
#include "tables/tablesupport.h"
#include "text/text.h"

// The reception's drugs in stock and the stock they issue; the stock-in's view of a drug's stock.

namespace {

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
    *row = StockRecord();
    if (found)
        *found = false;
    RecordSet rs(db);
    if (!Tables::OpenAndRead(rs, db, ById(drugId), error))
        return false;
    if (rs.HasRecord()) {
        *row = ReadStockRecord(rs);
        if (found)
            *found = true;
    }
    return true;
}

bool FindStockInHandByWords(Database &db, const QString &words, QList<StockRecord> *rows, QString *error)
{
    rows->clear();
    RecordSet rs(db);
    if (!Tables::OpenAndRead(rs, db,
                             QStringLiteral("select * from 库存表 where 商品名&通用名&商品名简码&通用名简码 like ") +
                                 SqlLikePattern(words) + QStringLiteral("and 最新库存 >0"),
                             error))
        return false;
    for (; rs.HasRecord(); rs.MoveNext())
        rows->append(ReadStockRecord(rs));
    return true;
}

bool IssueStock(Database &db, const QString &drugId, qint64 quantity, QString *error)
{
    RecordSet rs(db);
    if (!Tables::OpenAndRead(rs, db, ById(drugId), error))
        return false;
    const qint64 stock = rs.ReadInteger(库存表::最新库存);
    const qint64 issued = rs.ReadInteger(库存表::累计出库);
    rs.Close();
    const QString update =
        QStringLiteral("update 库存表 set 最新库存 =") + SqlQuote(Convert::ToText(stock - quantity)) +
        QStringLiteral(",累计出库 = ") + SqlQuote(Convert::ToText(issued + quantity)) + QStringLiteral(",修改时间 =") +
        SqlQuote(FormatDateTime(Clock::Now())) + QStringLiteral(" where 药品ID =") + SqlQuote(drugId);
    if (!rs.Open(update))
        return Tables::Fail(error, Tables::ReasonOf(rs, db));
    return true;
}
