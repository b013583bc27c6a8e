#pragma once

#include "receptionfixture.h"
#include "support/visitrows.h"

#include <QCheckBox>
#include <QDate>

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
