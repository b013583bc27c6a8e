#pragma once

// The suppliers (供货商): the suppliers window, the stock-in's supplier list and the supplier combo of the
// stock-in query.

#include <QList>
#include <QString>
#include <QStringList>

class Database;

// Table 供货商: its name and the names of its fields.
namespace 供货商 {
inline const QString Table = QStringLiteral("供货商");
inline const QString ID = QStringLiteral("ID");
inline const QString 供货商全称 = QStringLiteral("供货商全称");
} // namespace 供货商

// One row of 供货商, every field as text.
struct SupplierRecord
{
    QString ID;
    QString 供货商全称;
};

namespace Tables {

// Every supplier, in table order.
[[nodiscard]] bool ListSuppliers(Database &db, QList<SupplierRecord> *suppliers, QString *error);
// Every 供货商全称 in table order.
[[nodiscard]] bool ListSupplierNames(Database &db, QStringList *names, QString *error);

// Adds a supplier of this full name (the caller has checked that it is not there yet).
[[nodiscard]] bool AddSupplier(Database &db, const QString &name, QString *error);
// Deletes the supplier of this ID; an ID that is not a number deletes nothing and fails.
[[nodiscard]] bool DeleteSupplier(Database &db, const QString &id, QString *error);

} // namespace Tables
