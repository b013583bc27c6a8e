/*
 * Joins the database path with the session's password to connect.
 */
#include "session/windowdb.h"

#include "db/database.h"
#include "session/session.h"

bool ConnectWindowDatabase(Database &db)
{
    return db.Connect(DatabasePath(), Session().databasePassword);
}
