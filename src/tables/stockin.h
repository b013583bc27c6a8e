#pragma once

// The stock-in lines (药品入库): the stock-in window's last stock-in of a drug and the posting of a receipt, the
// stock-in query and the stock-in line editor.

#include "db/database.h"
#include "db/listquery.h"
#include "text/money.h"

#include <QDate>
#include <QList>
#include <QString>

#include <vector>

// Table 药品入库: its name and the names of its fields.
namespace 药品入库 {
inline const QString Table = QStringLiteral("药品入库");
inline const QString ID = QStringLiteral("ID");
inline const QString 序号 = QStringLiteral("序号");
inline const QString 药品ID = QStringLiteral("药品ID");
inline const QString 商品名 = QStringLiteral("商品名");
inline const QString 通用名 = QStringLiteral("通用名");
inline const QString 商品名简码 = QStringLiteral("商品名简码");
inline const QString 通用名简码 = QStringLiteral("通用名简码");
inline const QString 规格 = QStringLiteral("规格");
inline const QString 剂型 = QStringLiteral("剂型");
inline const QString 生产厂家 = QStringLiteral("生产厂家");
inline const QString 批准文号 = QStringLiteral("批准文号");
inline const QString 采购单价 = QStringLiteral("采购单价");
inline const QString 采购数量 = QStringLiteral("采购数量");
inline const QString 单位 = QStringLiteral("单位");
inline const QString 处方价 = QStringLiteral("处方价");
inline const QString 医改价 = QStringLiteral("医改价");
inline const QString 批号 = QStringLiteral("批号");
inline const QString 有效期 = QStringLiteral("有效期");
inline const QString 票据日期 = QStringLiteral("票据日期");
inline const QString 票据号码 = QStringLiteral("票据号码");
inline const QString 供货单位 = QStringLiteral("供货单位");
inline const QString 入库日期 = QStringLiteral("入库日期");
inline const QString 合计价格 = QStringLiteral("合计价格");
inline const QString 现有库存 = QStringLiteral("现有库存");
} // namespace 药品入库

// One row of 药品入库, every field as text.
struct StockInRecord
{
    QString ID;
    QString 序号;
    QString 药品ID;
    QString 商品名;
    QString 通用名;
    QString 商品名简码;
    QString 通用名简码;
    QString 规格;
    QString 剂型;
    QString 生产厂家;
    QString 批准文号;
    QString 采购单价;
    QString 采购数量;
    QString 单位;
    QString 处方价;
    QString 医改价;
    QString 批号;
    QString 有效期;
    QString 票据日期;
    QString 票据号码;
    QString 供货单位;
    QString 入库日期;
    QString 合计价格;
    QString 现有库存;
};

// What the stock-in query looks for: the words of `names` in that order anywhere in the four names joined
// (blanks match anything), `supplier` anywhere in 供货单位, and 入库日期 from `from` to `to`, both included.
struct StockInSearch
{
    QString names;
    QString supplier;
    QDate from;
    QDate to;
};

// The figures of a stored line that the line editor corrects, written as typed.
struct StockInCorrection
{
    QString 采购数量;
    QString 采购单价;
    QString 单位;
    QString 批号;
    QString 有效期;
    QString 合计价格;
};

namespace Tables {

// The drug's newest stock-in line. *found tells whether there is one; an ID that is not a number fails.
[[nodiscard]] bool FindLastStockIn(Database &db, const QString &drugId, StockInRecord *line, bool *found,
                                   QString *error);
// The statement that defines the stock-in query's list: every line (showAll) or those the search finds, newest
// first.
QString StockInQueryStatement(bool showAll, const StockInSearch &search);
// That list, its first page read: its fields are those of StockInRecord but 序号. Its sum, *amounts: the lines'
// 合计价格 as the list shows them.
[[nodiscard]] bool OpenStockInList(Database &db, bool showAll, const StockInSearch &search, ListQuery *list,
                                   ListSum *amounts, QString *error);
// The line with this ID; *found is false when there is none (which is no failure).
[[nodiscard]] bool ReadStockInRecord(Database &db, const QString &id, StockInRecord *record, bool *found,
                                     QString *error);

// Posts a receipt in one transaction: every line stored as a stock-in record (all but ID and 现有库存), then
// each line's drug brought into the stock: an existing stock row takes the line's prices, its stock-in
// recounted from the stored lines and its stock raised by the quantity; a drug without one gets a new
// row from the line. On failure nothing is stored and *error says why; a price or an amount past the money range
// (MoneyTextFits) is such a failure.
[[nodiscard]] bool PostReceipt(Database &db, const QList<StockInRecord> &lines, QString *error);
// Rewrites the line's corrected figures; fails when the line is no longer there or a price or an amount is past
// the money range. The stock is not touched.
[[nodiscard]] bool CorrectStockInRecord(Database &db, const QString &id, const StockInCorrection &correction,
                                        QString *error);
// Deletes the one line; the stock is not touched.
[[nodiscard]] bool DeleteStockInRecord(Database &db, const QString &id, QString *error);

} // namespace Tables
