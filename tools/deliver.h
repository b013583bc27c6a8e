#pragma once

#include <QString>

// Writes a new database file holding the empty tables and the delivered rows, encrypted with the
// password. Refuses to overwrite an existing file.
bool WriteDeliveredDatabase(const QString &path, const QString &password, QString *error = nullptr);
