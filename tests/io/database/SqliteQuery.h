#pragma once
// The rows of a query on an open SQLite database as text: fields joined by
// "|", rows ended by "\n", a NULL written "NULL".
#include <string>

#include "core/SqliteBinding.h"

namespace qvtest {

inline std::string QueryRows(sqlite3* db, const std::string& sql) {
    std::string out;
    sqlite3_stmt* st = nullptr;
    if (pSqlite3Prepare(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return "prepare failed: " + sql;
    while (pSqlite3Step(st) == SQLITE_ROW) {
        for (int c = 0; c < pSqlite3ColumnCount(st); ++c) {
            const unsigned char* t = pSqlite3ColumnText(st, c);
            out += (c ? "|" : "") + std::string(t ? reinterpret_cast<const char*>(t) : "NULL");
        }
        out += "\n";
    }
    pSqlite3Finalize(st);
    return out;
}

}  // namespace qvtest
