#pragma once

// Starts the program: the application with its Chinese texts and font, then the main window, whose
// start-up may end the program before it shows; returns when the program ends.
int RunProgram(int argc, char **argv);

class Database;
class QString;
// Opens the database for the main window and looks it over (the file as long as its pages say, every table and
// field there and readable, the file and its folder writable). An empty text when all is well; otherwise what is
// wrong, for the user: the file, the cause (missing, wrong password or not this program's, truncated, damaged, a
// table or field missing, no permission, in use by another program) and what to do. *notice is what the user is to
// know of a file that opens all the same (visit numbers held twice, which keep their unique index from being made),
// or empty. What a backup killed on the way left in the backup folder goes too.
QString OpenDatabaseAtStartup(Database &db, const QString &path, const QString &password, QString *notice);
