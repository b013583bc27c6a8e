#pragma once

// The suppliers (供货商).

#include <QString>

// Table 供货商: its name and the names of its fields.
namespace 供货商 {
inline const QString Table = QStringLiteral("供货商");
inline const QString ID = QStringLiteral("ID");
inline const QString 供货商全称 = QStringLiteral("供货商全称");
} // namespace 供货商

// The suppliers window and the stock-in's supplier list.

#include <QList>

class Database;

struct SupplierRecord
{
    QString ID;
    QString 供货商全称;
};

// Every supplier, in table order.
[[nodiscard]] bool ListSuppliers(Database &db, QList<SupplierRecord> *suppliers, QString *error);
// Adds a supplier of this full name (the caller has checked that it is not there yet).
[[nodiscard]] bool AddSupplier(Database &db, const QString &name, QString *error);
// Deletes the supplier of this ID; an ID that is not a number deletes nothing and fails.
[[nodiscard]] bool DeleteSupplier(Database &db, const QString &id, QString *error);

// The supplier combo of the stock-in query.

#include "db/database.h"

#include <QStringList>

// Every 供货商全称 in table order.
[[nodiscard]] bool ListSupplierNames(Database &db, QStringList *names, QString *error);
