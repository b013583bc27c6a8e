/*
 * Keeps the process's single session record and the run directory, from which the database path is
 * derived.
 */
#include "session/session.h"

#include "settings.h"

#include <QCoreApplication>
#include <QDir>

namespace {
SessionState g_session;
QString g_runDirectory;
} // namespace

SessionState &Session()
{
    return g_session;
}

void ResetSession()
{
    // The run directory lies outside the record and survives a reset.
    g_session = SessionState();
}

QString DatabasePassword()
{
    return QStringLiteral(QST_DATABASE_PASSWORD);
}

QString InitialPassword()
{
    return QStringLiteral(QST_INITIAL_PASSWORD);
}

QString WebSiteAddress()
{
    return QStringLiteral(QST_WEB_ADDRESS);
}

QString RunDirectory()
{
    // Empty means no override, so setting an empty directory restores the default.
    if (!g_runDirectory.isEmpty())
        return g_runDirectory;
    return QCoreApplication::applicationDirPath();
}

void SetRunDirectory(const QString &dir)
{
    g_runDirectory = dir;
}

QString DatabasePath()
{
    return QDir(RunDirectory()).filePath(DatabaseFileName);
}
