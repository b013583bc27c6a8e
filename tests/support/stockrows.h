#pragma once

// Rows of 库存表 as the tests of the stock table and the stock windows arrange them.

#include "support/dbfixture.h"
#include "text/text.h"

struct StockRow
{
    QString id;
    QString name;
    QString totalIn = QStringLiteral("100");
    QString totalOut = QStringLiteral("0");
    QString stock = QStringLiteral("100");
    QString alert = QString();
    QString changed = QStringLiteral("2014-01-01 08:00:00");
    QString generic = QStringLiteral("通用名");
    QString tradeInitials = QString();
    QString genericInitials = QString();
    QString maker = QStringLiteral("华北制药");
    QString spec = QStringLiteral("10g*12");
};

// One row of 库存表; an empty number stays without a value.
inline void InsertStock(DatabaseFixture &db, const StockRow &r)
{
    auto number = [](const QString &t) { return t.isEmpty() ? QStringLiteral("null") : t; };
    db.Exec(
        QStringLiteral("insert into 库存表 (药品ID,商品名,通用名,商品名简码,通用名简码,规格,生产厂家,处方单位,处方价,"
                       "医改价,累计入库,累计出库,最新库存,报警量,修改时间) values (%1,%2,%3,%4,%5,%6,%7,'盒',"
                       "'2.50','2.00',%8,%9,%10,%11,%12)")
            .arg(SqlQuote(r.id), SqlQuote(r.name), SqlQuote(r.generic), SqlQuote(r.tradeInitials),
                 SqlQuote(r.genericInitials), SqlQuote(r.spec), SqlQuote(r.maker), number(r.totalIn),
                 number(r.totalOut))
            .arg(number(r.stock), number(r.alert), SqlQuote(r.changed)));
}
