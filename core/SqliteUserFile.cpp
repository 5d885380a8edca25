#include "core/SqliteUserFile.h"

#include "core/SqliteBinding.h"
#include "platform/UserFile.h"

sqlite3* OpenSqliteIn(UserFile& file, std::string* error) {
    const auto fail = [&](const std::string& cause) -> sqlite3* {
        if (error) *error = cause;
        return nullptr;
    };
    if (!file.IsOpen()) return fail("the file " + file.Target() + " is not open");
    if (LoadSqliteLibrary() != 1)
        return fail("the SQLite library (" + std::string(kSqliteLibraryName) + ") could not be loaded");
    const std::string& path = file.WorkingPath();
    sqlite3* db = nullptr;
    // Without the engine's open with flags, its plain open takes the file
    // that is there, as the one writer made it.
    const int opened = pSqlite3OpenV2 != nullptr ? pSqlite3OpenV2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr)
                                                 : pSqlite3Open(path.c_str(), &db);
    if (opened != SQLITE_OK) {
        const std::string cause = db != nullptr ? pSqlite3Errmsg(db) : "out of memory";
        if (db != nullptr) pSqlite3Close(db);
        return fail(cause);
    }
    return db;
}
