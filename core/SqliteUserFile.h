#pragma once
// A SQLite database written by the one writer (platform/UserFile.h). The
// engine opens files by name, so it is given the file the user file's new
// bytes go to (its working file), never the target: the rule of the one
// writer holds for a database as for any file, and the database takes the
// target's place at the user file's Commit, once the engine has closed it.
#include <string>

struct sqlite3;
class UserFile;

// Opens the engine on the working file of an open user file (a whole file:
// empty, or the target's copy with UserFile::kFromTarget). The file is the
// one writer's: it is opened, never created, here. Null with *error when it
// cannot be opened; the caller closes the handle before Commit.
sqlite3* OpenSqliteIn(UserFile& file, std::string* error);
