#pragma once

#include "app/skins.h"

#include <QColor>
#include <QFile>
#include <QRegularExpression>
#include <QString>

// The background colour a built-in skin gives every dialog.
inline QColor DialogBackgroundOf(int skin)
{
    const QString sheet = QString::fromUtf8(BuiltInSkin(skin));
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("QDialog \\{ background-color: (#[0-9a-f]{6})")).match(sheet);
    return m.hasMatch() ? QColor(m.captured(1)) : QColor();
}

// True when the process has the file mapped, i.e. loaded it as code.
inline bool ProcessHasMapped(const QString &path)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return QString::fromUtf8(maps.readAll()).contains(path);
}
