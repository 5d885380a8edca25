#include "core/SqliteUserFile.h"

int OpenSqliteUserFile(const UserFile& file, sqlite3** db) {
    *db = nullptr;
    if (!file.IsOpen() || file.WorkingPath().empty()) return SQLITE_ERROR;
    int rc = SQLITE_ERROR;
    if (pSqlite3OpenV2 != nullptr)
        rc = pSqlite3OpenV2(file.WorkingPath().c_str(), db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    else if (pSqlite3Open != nullptr)
        rc = pSqlite3Open(file.WorkingPath().c_str(), db);
    if (rc != SQLITE_OK && *db != nullptr) {
        if (pSqlite3Close != nullptr) pSqlite3Close(*db);
        *db = nullptr;
    }
    return rc;
}
