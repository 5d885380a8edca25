#include "core/SqliteBinding.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Runs one statement that returns no rows.
int RunStatement(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    int rc = pSqlite3Prepare(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = pSqlite3Step(stmt);
    pSqlite3Finalize(stmt);
    return rc;
}

TEST(SqliteBinding, RoundTripThroughTheBoundEntries) {
    ASSERT_EQ(LoadSqliteLibrary(), 1);
    ASSERT_NE(pSqlite3Exec, nullptr);
    ASSERT_NE(pSqlite3BindBlob64, nullptr);

    sqlite3* db = nullptr;
    ASSERT_EQ(pSqlite3Open(":memory:", &db), SQLITE_OK);
    EXPECT_EQ(RunStatement(db, "CREATE TABLE plots(id INTEGER, area REAL, name TEXT, shape BLOB, note TEXT)"),
              SQLITE_DONE);

    sqlite3_stmt* insert = nullptr;
    ASSERT_EQ(pSqlite3Prepare(db, "INSERT INTO plots VALUES(5000000000, 0.25, 'North 1', ?, NULL)", -1, &insert,
                              nullptr),
              SQLITE_OK);
    const unsigned char shape[] = {0, 1, 2, 0xFF, 0};
    ASSERT_EQ(pSqlite3BindBlob(insert, 1, shape, sizeof shape, SQLITE_TRANSIENT), SQLITE_OK);
    EXPECT_EQ(pSqlite3Step(insert), SQLITE_DONE);
    EXPECT_EQ(pSqlite3Finalize(insert), SQLITE_OK);

    sqlite3_stmt* select = nullptr;
    ASSERT_EQ(pSqlite3Prepare(db, "SELECT id, area, name, shape, note FROM plots", -1, &select, nullptr), SQLITE_OK);
    ASSERT_EQ(pSqlite3Step(select), SQLITE_ROW);
    ASSERT_EQ(pSqlite3ColumnCount(select), 5);
    EXPECT_STREQ(pSqlite3ColumnName(select, 2), "name");
    EXPECT_EQ(pSqlite3ColumnType(select, 0), SQLITE_INTEGER);
    EXPECT_EQ(pSqlite3ColumnInt64(select, 0), 5000000000LL);
    EXPECT_EQ(pSqlite3ColumnType(select, 1), SQLITE_FLOAT);
    EXPECT_EQ(pSqlite3ColumnDouble(select, 1), 0.25);
    EXPECT_EQ(pSqlite3ColumnType(select, 2), SQLITE_TEXT);
    EXPECT_STREQ(reinterpret_cast<const char*>(pSqlite3ColumnText(select, 2)), "North 1");
    EXPECT_EQ(pSqlite3ColumnType(select, 3), SQLITE_BLOB);
    ASSERT_EQ(pSqlite3ColumnBytes(select, 3), static_cast<int>(sizeof shape));
    EXPECT_EQ(std::memcmp(pSqlite3ColumnBlob(select, 3), shape, sizeof shape), 0);
    EXPECT_EQ(pSqlite3ColumnType(select, 4), SQLITE_NULL);
    EXPECT_EQ(pSqlite3ColumnInt(select, 1), 0);  // 0.25 read as an int
    EXPECT_EQ(pSqlite3Step(select), SQLITE_DONE);
    pSqlite3Finalize(select);
    EXPECT_EQ(pSqlite3Close(db), SQLITE_OK);

    // A caller may load and release as often as it likes.
    EXPECT_EQ(UnloadSqliteLibrary(), 0);
    EXPECT_EQ(LoadSqliteLibrary(), 1);
}

TEST(SqliteBinding, MissingLibraryLeavesThePointersAlone) {
    auto before = pSqlite3Open;
    EXPECT_EQ(LoadSqliteLibraryNamed("libsqlite3-not-here.so.0"), 0);
    EXPECT_EQ(pSqlite3Open, before);
    // A library without the SQLite entries counts as missing too.
    EXPECT_EQ(LoadSqliteLibraryNamed("libm.so.6"), 0);
    EXPECT_EQ(pSqlite3Open, before);
}

}  // namespace
