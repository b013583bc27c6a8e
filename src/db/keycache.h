#pragma once

#include <QByteArray>
#include <QString>

// The raw 32-byte key of an encrypted database file, derived from the password and the file's salt
// (its first 16 bytes) the way the engine does, once per process: deriving costs tens of
// milliseconds and every window opens its own connection.
// Returns an empty array when the file cannot be read.
QByteArray RawKeyFor(const QString &path, const QString &password);
// The engine's derivation of a file's 32-byte key from the password and the file's 16-byte salt.
QByteArray DeriveRawKey(const QString &password, const QByteArray &salt);
