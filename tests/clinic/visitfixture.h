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

// Arrears as earlier builds stored them (an SQL literal), for both repayment windows: the figure the windows
// show, the sum of a list of that visit alone as its summary gives it, and, for arrears that are no amount,
// the reason their repayment is refused (empty: repaying all the figure shown is stored and leaves 0).
inline void StoredArrearsForms()
{
    QTest::addColumn<QString>("arrears");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("sum");
    QTest::addColumn<QString>("refused");
    QTest::newRow("9.995") << "9.995"
                           << "10.00"
                           << "10.00" << QString();
    QTest::newRow("9.995 as text") << "'9.995'"
                                   << "10.00"
                                   << "10.00" << QString();
    QTest::newRow("1.005") << "1.005"
                           << "1.01"
                           << "1.01" << QString();
    QTest::newRow("0.285") << "0.285"
                           << "0.29"
                           << "0.29" << QString();
    QTest::newRow("2.675") << "2.675"
                           << "2.68"
                           << "2.68" << QString();
    QTest::newRow("0.015") << "0.015"
                           << "0.02"
                           << "0.02" << QString();
    QTest::newRow("123456789.125") << "123456789.125"
                                   << "123456789.13"
                                   << "123456789.13" << QString();
    QTest::newRow("0.00999999999999979") << "0.00999999999999979"
                                         << "0.01"
                                         << "0.01" << QString();
    QTest::newRow("1e20") << "1e20"
                          << "100000000000000000000" << MoneySum::BeyondRangeText
                          << "门诊号1的欠费“100000000000000000000”无法读作金额（超出金额范围）";
    QTest::newRow("99999999999999999") << "99999999999999999"
                                       << "99999999999999999" << MoneySum::BeyondRangeText
                                       << "门诊号1的欠费“99999999999999999”无法读作金额（超出金额范围）";
    QTest::newRow("no number") << "'1.2.3'"
                               << "1.2.3" << MoneySum::NoNumberText << "门诊号1的欠费“1.2.3”无法读作金额（不是数字）";
}

// A row of StoredArrearsForms: its figures, and visit 1 of 张三 stored owing its arrears.
struct StoredArrearsCase
{
    explicit StoredArrearsCase(VisitFixture &f)
        : arrears(Fetched("arrears")), shown(Fetched("shown")), sum(Fetched("sum")), refused(Fetched("refused"))
    {
        f.Add(f.Visit(1, QStringLiteral("张三"), arrears));
        before = f.Stored(1, "欠费");
    }
    static QString Fetched(const char *column)
    {
        return *static_cast<QString *>(QTest::qData(column, qMetaTypeId<QString>()));
    }
    QString arrears, shown, sum, refused;
    QString before; // 欠费 as stored
};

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
