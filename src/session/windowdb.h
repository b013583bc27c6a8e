#pragma once

class Database;

// Opens a window's own connection to the program's database with the session's password. False, with the
// reason in db.LastError(), when the file cannot be opened. A window need not test it: every read and write
// on a connection that failed first connects again, and fails in turn with the reason while it still cannot,
// which the window reports there; once the cause is gone, the same window reads again.
bool ConnectWindowDatabase(Database &db);
