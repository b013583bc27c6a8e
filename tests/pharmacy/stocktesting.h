#pragma once

// Stock rows and list grids as the stock windows' tests arrange and read them.

#include "session/session.h"
#include "support/dbfixture.h"
#include "support/listrows.h"
#include "support/modalrunner.h"
#include "support/stockrows.h"
#include "text/text.h"
#include "ui/grid.h"

#include <QTableView>
#include <QTest>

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
