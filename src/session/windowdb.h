#pragma once

class Database;

// Opens a window's own connection to the program's database with the session's password. False, with the
// reason in db.LastError(), when the file cannot be opened.
bool ConnectWindowDatabase(Database &db);
