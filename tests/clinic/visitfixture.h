#pragma once

#include "receptionfixture.h"
#include "support/visitrows.h"
#include "tables/visits.h"
#include "text/money.h"

#include <QCheckBox>
#include <QDate>
#include <QItemSelectionModel>
#include <QTableView>

// A fresh database, a session logged in with the role, and visits dated in the current year, so that the
// windows' default date range (1 January to today) lists them.
struct VisitFixture
{
    explicit VisitFixture(const QString &role = RoleDoctor)
    {
        Session().institutionName = TestInstitution;
        Session().productTitle = ProductTitle;
        Session().currentRole = role;
        Session().currentUserName = QStringLiteral("王医生");
        Session().loggedIn = 1;
    }

    static QString Today() { return FormatDate(QDate::currentDate()); }
    static QString YearStart() { return FormatDate(QDate(QDate::currentDate().year(), 1, 1)); }

    // A visit of this year with the arrears (an SQL literal).
    VisitRow Visit(int number, const QString &name, const QString &arrears = QStringLiteral("null"))
    {
        VisitRow v;
        v.number = number;
        v.name = name;
        v.date = Today();
        v.arrears = arrears;
        return v;
    }

    void Add(const VisitRow &v) { AddVisitRow(db, v); }

    QString Stored(int number, const QString &expression)
    {
        return db.Value(
            QStringLiteral("select ifnull(%1,'') from 病历资料库 where 门诊号 = %2").arg(expression).arg(number));
    }

    template <class W> void Run(const std::function<void(W *)> &body)
    {
        runner.ThenAs<W>(body);
        Window::Load<W>();
    }

    DatabaseFixture db;
    MessageAnswerer answers;
    ModalRunner runner;
};

// The repayments that reals got wrong, for both repayment windows: the stored arrears, the amount typed and
// what is left.
inline void RepaymentFigures()
{
    QTest::addColumn<QString>("arrears");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("left");
    QTest::newRow("30 less 10.1") << "30"
                                  << "10.1"
                                  << "19.9";
    QTest::newRow("10.00 less 9.99") << "10.00"
                                     << "9.99"
                                     << "0.01";
    QTest::newRow("1000000.00 less 999999.99") << "1000000.00"
                                               << "999999.99"
                                               << "0.01";
    QTest::newRow("full-width") << "300000.00"
                                << "２９９９９９.９９"
                                << "0.01";
}

// Another program sharing the database file, repaying through a connection of its own.
struct OtherProgram
{
    explicit OtherProgram(VisitFixture &f) { connected = db.Connect(f.db.Path(), Session().databasePassword); }

    void Repay(const QString &visitNumber, qint64 yuan)
    {
        RepaymentOutcome outcome;
        QString error;
        QVERIFY2(Tables::RepayVisit(db, visitNumber, Money::FromCents(yuan * 100), QDateTime::currentDateTime(),
                                    &outcome, &error),
                 qPrintable(error));
        QCOMPARE(outcome, RepaymentOutcome::Stored);
    }

    Database db;
    bool connected = false;
};

inline QCheckBox *CheckOf(QWidget *w, const char *name)
{
    return FindControl<QCheckBox>(w, QString::fromUtf8(name));
}

// The cells of a grid's row, columns from..to.
inline QStringList RowCells(Grid *grid, int row, int from, int to)
{
    QStringList cells;
    for (int c = from; c <= to; ++c)
        cells << grid->CellText(row, c);
    return cells;
}

// A click of the mouse on a row of the list, where the user sees it.
inline void ClickRow(Grid *list, int row)
{
    QTableView *body = list->BodyView();
    const QModelIndex index = body->model()->index(row - list->FixedRows(), 0);
    body->scrollTo(index);
    QTest::mouseClick(body->viewport(), Qt::LeftButton, Qt::NoModifier, body->visualRect(index).center());
}

// The list row the user sees highlighted (0 when none), checked against the grid's own cursor.
inline int HighlightedRow(Grid *list)
{
    const QModelIndexList rows = list->BodyView()->selectionModel()->selectedRows();
    const int shown = rows.size() == 1 ? rows.first().row() + list->FixedRows() : 0;
    return shown == qMax(list->CursorRow(), 0) ? shown : -1;
}
