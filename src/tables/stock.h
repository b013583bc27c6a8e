#pragma once

// The stock (库存表): one row a drug in stock. The reception's drugs in stock and the stock they issue, the
// stock-in's view of a drug's stock, the stock list, the stock item editor and the low-stock alert.

#include <QList>
#include <QString>

class Database;
class ListQuery;

// Table 库存表: its name and the names of its fields.
namespace 库存表 {
inline const QString Table = QStringLiteral("库存表");
inline const QString 药品ID = QStringLiteral("药品ID");
inline const QString 商品名 = QStringLiteral("商品名");
inline const QString 通用名 = QStringLiteral("通用名");
inline const QString 商品名简码 = QStringLiteral("商品名简码");
inline const QString 通用名简码 = QStringLiteral("通用名简码");
inline const QString 规格 = QStringLiteral("规格");
inline const QString 生产厂家 = QStringLiteral("生产厂家");
inline const QString 处方单位 = QStringLiteral("处方单位");
inline const QString 处方价 = QStringLiteral("处方价");
inline const QString 医改价 = QStringLiteral("医改价");
inline const QString 累计入库 = QStringLiteral("累计入库");
inline const QString 累计出库 = QStringLiteral("累计出库");
inline const QString 最新库存 = QStringLiteral("最新库存");
inline const QString 报警量 = QStringLiteral("报警量");
inline const QString 修改时间 = QStringLiteral("修改时间");
} // namespace 库存表

// The orders of the stock list (SessionState::stockSortOrder), each descending. Start, the order before the
// user chose one, lists by 修改时间 as ByLastUse does.
enum class StockSortOrder { Start = 0, ByTotalIn = 1, ByTotalOut = 2, ByLastUse = 3 };

// One row of 库存表, every field as text.
struct StockRecord
{
    QString 药品ID;
    QString 商品名;
    QString 通用名;
    QString 商品名简码;
    QString 通用名简码;
    QString 规格;
    QString 生产厂家;
    QString 处方单位;
    QString 处方价;
    QString 医改价;
    QString 累计入库;
    QString 累计出库;
    QString 最新库存;
    QString 报警量;
    QString 修改时间;
};

namespace Tables {

// The stock row of a drug (the key is compared as text). *found (when asked for) tells whether there is one;
// without one *row is empty.
[[nodiscard]] bool FindStock(Database &db, const QString &drugId, StockRecord *row, bool *found, QString *error);
// The drugs with stock above zero whose names or initials hold the words, in table order.
[[nodiscard]] bool FindStockInHandByWords(Database &db, const QString &words, QList<StockRecord> *rows, QString *error);
// The stock list, read a page at a time (its fields: 商品名, 规格, 处方单位, 处方价, 医改价, 累计入库, 累计出库,
// 最新库存, 报警量, 修改时间, 生产厂家, 药品ID): the rows whose four joined names match the search (blanks as
// wildcards), newest, most stocked in or most issued first by the sort order; rows of equal keys in table
// order. False, with the reason, when the first page could not be read.
[[nodiscard]] bool OpenStockList(Database &db, const QString &search, StockSortOrder sortOrder, ListQuery *list,
                                 QString *error);
// The drugs whose stock is below their alert level, in table order.
[[nodiscard]] bool ListShortStock(Database &db, QList<StockRecord> *rows, QString *error);

// Lowers the drug's stock by `quantity`, adds it to what was issued and stamps the time. Run it inside the
// caller's transaction when several drugs are issued together.
[[nodiscard]] bool IssueStock(Database &db, const QString &drugId, qint64 quantity, QString *error);
// Stores the edited fields of the drug's row: 最新库存, 累计出库, 处方单位, 处方价, 医改价, 报警量, as texts
// (an empty text leaves a numeric field without a value). A missing row is a failure, and so is a price past the
// money range (MoneyTextFits).
[[nodiscard]] bool SaveStockItem(Database &db, const StockRecord &row, QString *error);
// Deletes the drug's stock row (the dictionary and the stock-in records stay).
[[nodiscard]] bool DeleteStockRow(Database &db, const QString &drugId, QString *error);

} // namespace Tables
