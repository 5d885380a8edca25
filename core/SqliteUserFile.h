#pragma once
// A database the program writes, opened by the database engine (which opens
// files by name only) at the file the one writer made ready for it: the
// working path of an open UserFile, that is a new file beside the target
// for a whole file (put in place by the UserFile's Commit), or the target
// itself, checked, for a file changed where it stands. The engine never
// follows a link at that name.
#include "core/SqliteBinding.h"
#include "platform/UserFile.h"

// Opens (creating it when empty) the UserFile's working path for reading and
// writing; SQLITE_OK, or the engine's error code (*db is then null). The
// library must be loaded. Close the database before the UserFile's Commit or
// Abandon: closing any descriptor of a file drops the engine's locks on it.
int OpenSqliteUserFile(const UserFile& file, sqlite3** db);
