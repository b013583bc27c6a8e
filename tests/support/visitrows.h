#pragma once

#include "support/dbfixture.h"

#include <QList>
#include <QString>
#include <QStringList>

// A stored visit as a test arranges it. Numeric fields hold SQL literals ("null" leaves them unset).
struct VisitRow
{
    int number = 1;
    QString date = QStringLiteral("2014-03-07");
    QString name = QStringLiteral("张三");
    QString sex = QStringLiteral("男");
    QString age = QStringLiteral("45");
    QString address = QStringLiteral("东街12号");
    QString phone = QStringLiteral("13800000000");
    QString card = QStringLiteral("NH001");
    QString patientId = QStringLiteral("7");
    QString temperature = QStringLiteral("36.8");
    QString heartRate = QStringLiteral("78");
    QString systolic = QStringLiteral("120");
    QString diastolic = QStringLiteral("80");
    QString complaint = QStringLiteral("咳嗽三天");
    QString symptoms = QStringLiteral("咽红");
    QString diagnosis = QStringLiteral("急性咽炎");
    QString total = QStringLiteral("12.50");
    QString reformTotal = QStringLiteral("10.00");
    QString arrears = QStringLiteral("null");
    QString repaid = QStringLiteral("null");
    QString repaidTime; // empty: unset
    // Up to 14 lines of 10 cells (drugName, specification, quantity, unit, prices, usage, amounts, drugId).
    QList<QStringList> lines;
};

// Inserts the visit on the fixture's connection; the initials are the name's, upper-cased.
void AddVisitRow(DatabaseFixture &db, const VisitRow &v);

// A line of a visit: 10 cells.
QStringList VisitLine(const QString &drugName, const QString &specification, const QString &quantity,
                      const QString &unit, const QString &usage, const QString &amount = QStringLiteral("5.00"),
                      const QString &reformAmount = QStringLiteral("4.00"));
