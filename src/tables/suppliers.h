#pragma once

// The suppliers (供货商).

#include <QString>

// Table 供货商: its name and the names of its fields.
namespace 供货商 {
inline const QString Table = QStringLiteral("供货商");
inline const QString ID = QStringLiteral("ID");
inline const QString 供货商全称 = QStringLiteral("供货商全称");
} // namespace 供货商

// The supplier combo of the stock-in query.

#include "db/database.h"

#include <QStringList>

// Every 供货商全称 in table order.
bool ListSupplierNames(Database &db, QStringList *names, QString *error);
