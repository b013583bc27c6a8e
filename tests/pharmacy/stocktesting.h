#pragma once

// Stock rows and list grids as the stock windows' tests arrange and read them.

#include "session/session.h"
#include "support/dbfixture.h"
#include "support/modalrunner.h"
#include "text/text.h"
#include "ui/grid.h"

#include <QTableView>
#include <QTest>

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
};

// One row of 库存表; an empty number stays without a value.
inline void InsertStock(DatabaseFixture &db, const StockRow &r)
{
    auto number = [](const QString &t) { return t.isEmpty() ? QStringLiteral("null") : t; };
    db.Exec(
        QStringLiteral("insert into 库存表 (药品ID,商品名,通用名,商品名简码,通用名简码,规格,生产厂家,处方单位,处方价,"
                       "医改价,累计入库,累计出库,最新库存,报警量,修改时间) values (%1,%2,%3,%4,%5,'10g*12',%6,'盒',"
                       "'2.50','2.00',%7,%8,%9,%10,%11)")
            .arg(SqlQuote(r.id), SqlQuote(r.name), SqlQuote(r.generic), SqlQuote(r.tradeInitials),
                 SqlQuote(r.genericInitials), SqlQuote(r.maker), number(r.totalIn), number(r.totalOut), number(r.stock))
            .arg(number(r.alert), SqlQuote(r.changed)));
}

// The texts of one column of the data rows.
inline QStringList ColumnTexts(Grid *grid, int col)
{
    QStringList texts;
    for (int r = 1; r < grid->RowCount(); ++r)
        texts << grid->CellText(r, col);
    return texts;
}

// A double-click on a data row (from 1), as the user does it: a click, then the second press.
inline void DoubleClickRow(Grid *grid, int row)
{
    QTableView *body = grid->BodyView();
    const QPoint at = body->visualRect(body->model()->index(row - 1, 1)).center();
    QTest::mouseClick(body->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(body->viewport(), Qt::LeftButton, {}, at);
}

// A double-click on the heading row.
inline void DoubleClickHeading(Grid *grid)
{
    QTableView *heading = grid->HeadingView();
    const QPoint at = heading->visualRect(heading->model()->index(0, 1)).center();
    QTest::mouseClick(heading->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(heading->viewport(), Qt::LeftButton, {}, at);
}

inline void LogInAs(const QString &role)
{
    Session().loggedIn = 1;
    Session().currentUserName = role;
    Session().currentRole = role;
}
