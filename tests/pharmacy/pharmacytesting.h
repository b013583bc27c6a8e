#pragma once

#include "support/dbfixture.h"
#include "support/modalrunner.h"

#include <QString>
#include <QStringList>

class StockInWindow;

// A dictionary drug as the tests arrange it.
struct TestDrug
{
    QString tradeName;
    QString genericName = QStringLiteral("通用");
    QString tradeInitials = QString();
    QString genericInitials = QString();
    QString specification = QStringLiteral("0.5g*10");
    QString unit = QStringLiteral("盒");
    QString dosageForm = QStringLiteral("片剂");
    QString maker = QStringLiteral("华北制药");
    QString approvalNumber = QStringLiteral("国药准字H1");
};

// Adds the drug to the dictionary and returns its 药品ID.
QString AddDrug(DatabaseFixture &db, const TestDrug &drug);
void AddSupplier(DatabaseFixture &db, const QString &name);
// A stored stock-in line of the drug with this quantity (the other fields as a posting would leave them).
void AddStockInRecord(DatabaseFixture &db, const QString &drugId, const QString &quantity);
// A stock row of the drug.
void AddStockRow(DatabaseFixture &db, const QString &drugId, const QString &tradeName, const QString &stock,
                 const QString &cumulative, const QString &prescriptionPrice = QStringLiteral("1.00"),
                 const QString &reformPrice = QStringLiteral("0.80"));

// Chooses the supplier in the stock-in window's combo, as the user does with the mouse.
void ChooseSupplier(StockInWindow *window, const QString &name);

// The line boxes of a receipt line, typed after the drug was picked.
struct LineInput
{
    QString quantity = QString();
    QString unitPrice = QStringLiteral("2.5");
    QString unit = QStringLiteral("盒");
    QString prescriptionPrice = QStringLiteral("4.00");
    QString reformPrice = QString(); // empty: as the price box proposed it
    QString batch = QStringLiteral("B001");
    QString expiry = QStringLiteral("20160131");
};

// Fills the line boxes and presses 添加到票据.
void EnterLine(StockInWindow *window, const LineInput &input);
// Picks the drug (as the picker hands it over), then enters the line.
void AddLine(StockInWindow *window, const QString &drugId, const LineInput &input);

// One field of a row found by a condition, as text.
QString Field(DatabaseFixture &db, const QString &table, const QString &field, const QString &condition);

// A stored stock-in line, as a posting leaves it.
struct StoredLine
{
    QString tradeName = QStringLiteral("阿莫西林");
    QString genericName = QStringLiteral("阿莫西林胶囊");
    QString drugId = QStringLiteral("1");
    QString specification = QStringLiteral("0.25g*24");
    QString unitPrice = QStringLiteral("2.00");
    QString quantity = QStringLiteral("10");
    QString unit = QStringLiteral("盒");
    QString batch = QStringLiteral("B001");
    QString expiry = QStringLiteral("2016-01-31");
    QString billDate = QStringLiteral("2014-03-01");
    QString supplier = QStringLiteral("国药控股");
    QString stockInDate = QStringLiteral("2014-03-02");
    QString amount = QStringLiteral("20.00");
};
// Stores the line and returns its ID.
QString AddStoredLine(DatabaseFixture &db, const StoredLine &line);
