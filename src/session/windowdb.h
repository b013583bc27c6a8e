#pragma once

class Database;

// Opens a window's own connection to the program's database with the session's password. False, with the
// reason in db.LastError(), when the file cannot be opened. A window need not test it: every read and write
// on a connection that failed fails in turn with that reason, which the window reports there.
bool ConnectWindowDatabase(Database &db);
