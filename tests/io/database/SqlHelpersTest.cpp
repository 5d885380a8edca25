// The SQL helpers on a real SQLite database: CREATE TABLE texts, the run of
// one statement, the Access types, quoted identifiers and bound values.
#include "io/database/SqlHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SqliteBinding.h"
#include "io/database/ExchangeSchema.h"

namespace {

class SqliteTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(LoadSqliteLibrary(), 1);
        ASSERT_EQ(pSqlite3Open(":memory:", &db), SQLITE_OK);
    }
    void TearDown() override {
        if (db) pSqlite3Close(db);
    }
    // The rows of a query, each field as text ("NULL" for a null).
    std::vector<std::vector<std::string>> Rows(const std::string& sql) {
        std::vector<std::vector<std::string>> rows;
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(pSqlite3Prepare(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK);
        while (st && pSqlite3Step(st) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int c = 0; c < pSqlite3ColumnCount(st); ++c) {
                const unsigned char* text = pSqlite3ColumnText(st, c);
                row.emplace_back(pSqlite3ColumnType(st, c) == SQLITE_NULL ? "NULL" : reinterpret_cast<const char*>(text));
            }
            rows.push_back(row);
        }
        if (st) pSqlite3Finalize(st);
        return rows;
    }
    sqlite3* db = nullptr;
};

TEST(BuildCreateTableSqlTest, JoinsPairsAndFinishesByMode) {
    const std::vector<std::string> names{"CAT_INDEX", "LIST_A", "LIST_B"};
    const std::vector<std::string> types{"INT", "TEXT", "TEXT"};
    struct Case {
        std::size_t count;
        int mode;
        std::string expected;
    };
    const Case cases[] = {
        {3, 0, "CREATE TABLE Tree_Cats (CAT_INDEX INT,LIST_A TEXT,LIST_B TEXT);"},
        {1, 0, "CREATE TABLE Tree_Cats (CAT_INDEX INT);"},
        {0, 1, "CREATE TABLE Tree_Cats ()"},
        {9, 1, "CREATE TABLE Tree_Cats (CAT_INDEX INT,LIST_A TEXT,LIST_B TEXT)"},  // never past the lists
    };
    for (const Case& c : cases) {
        std::string sql = BuildCreateTableSql("Tree_Cats", names, types, c.count);
        FinishCreateTableSql(sql, c.mode);
        EXPECT_EQ(sql, c.expected);
    }
    EXPECT_EQ(BuildCreateTableSql("T", names, types, 0), "CREATE TABLE T (");
}

TEST(ConvertSqlTypesForAccessTest, MapsTypesAndNeverNames) {
    std::vector<std::string> types{"REAL", "DOUBLE", "FLOAT", "TEXT", "INT", "INTEGER", "BLOB", "Text"};
    EXPECT_EQ(ConvertSqlTypesForAccess(types), 6);
    EXPECT_EQ(types, (std::vector<std::string>{"double", "double", "double", "varchar(255)", "long", "long", "BLOB",
                                               "Text"}));
    // Column names that hold a type word keep it.
    const std::string volumes = ExchangeColumns(ExchangeTable::Volumes).CreateTableSql(SqlDialect::Access);
    EXPECT_NE(volumes.find("INT_1Q double"), std::string::npos) << volumes;
    const std::string meta = ExchangeColumns(ExchangeTable::Meta).CreateTableSql(SqlDialect::Access);
    EXPECT_EQ(meta, "CREATE TABLE Meta (FILENO long,[GUID] varchar(255),DOCPATH varchar(255),"
                    "TEMPLATEPATH varchar(255),TEMPLATEID varchar(255));");
    const std::string cust = ExchangeColumns(ExchangeTable::TractCust).CreateTableSql(SqlDialect::Access);
    EXPECT_NE(cust.find("DOUBLE_DEF_VALUE double"), std::string::npos) << cust;
}

TEST(QuoteSqlIdentifierTest, QuotesPerDialect) {
    EXPECT_EQ(QuoteSqlIdentifier("CUST001_a\"b", SqlDialect::Sqlite), "\"CUST001_a\"\"b\"");
    EXPECT_EQ(QuoteSqlIdentifier("CUST001_x]y", SqlDialect::Access), "[CUST001_x_y]");
}

TEST_F(SqliteTest, ExecuteRunsOnlyTheFirstStatementAndStepOneWantsDone) {
    sqlite3_stmt* st = reinterpret_cast<sqlite3_stmt*>(1);
    EXPECT_EQ(ExecuteSqliteText("CREATE TABLE a (X INT); CREATE TABLE b (Y INT);", db, &st, 1), 1);
    EXPECT_EQ(st, nullptr);
    EXPECT_EQ(Rows("SELECT name FROM sqlite_master ORDER BY name"), (std::vector<std::vector<std::string>>{{"a"}}));
    // A query gives a row, not done: 0, and the statement is finalized.
    EXPECT_EQ(ExecuteSqliteString("SELECT 1", db, &st, 1), 0);
    EXPECT_EQ(ExecuteSqliteString("NOT SQL", db, &st, 1), 0);
    EXPECT_EQ(st, nullptr);
    // Without stepping the caller gets the prepared statement.
    ASSERT_EQ(ExecuteSqliteString("INSERT INTO a VALUES(?)", db, &st, 0), 1);
    ASSERT_NE(st, nullptr);
    pSqlite3BindInt64(st, 1, 42);
    EXPECT_EQ(pSqlite3Step(st), SQLITE_DONE);
    pSqlite3Finalize(st);
    EXPECT_EQ(Rows("SELECT X FROM a"), (std::vector<std::vector<std::string>>{{"42"}}));
}

TEST_F(SqliteTest, PreparedStatementBindsEveryKindAndReportsTheCause) {
    ASSERT_TRUE(RunSqlite(db, "CREATE TABLE t (I INT, R FLOAT, T TEXT, B BLOB, N TEXT)"));
    SqliteStatement insert(db, InsertPlaceholders("t", 5));
    ASSERT_TRUE(insert.IsPrepared());
    const std::string awkward = "it's; DROP TABLE t; --";
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(insert.Run({SqlValue::Int(i), SqlValue::Double(1.5), SqlValue::Str(awkward),
                                SqlValue::Bytes(std::string("a\0b", 3)), SqlValue{}}));
    EXPECT_EQ(Rows("SELECT I, R, T, length(B), N FROM t"),
              (std::vector<std::vector<std::string>>{{"0", "1.5", awkward, "3", "NULL"},
                                                     {"1", "1.5", awkward, "3", "NULL"}}));
    std::string error;
    EXPECT_FALSE(RunSqlite(db, "INSERT INTO nowhere VALUES(1)", &error));
    EXPECT_NE(error.find("no such table"), std::string::npos) << error;
    SqliteStatement bad(db, "SELEC 1");
    EXPECT_FALSE(bad.IsPrepared());
    EXPECT_FALSE(bad.Run({}));
    EXPECT_FALSE(bad.Error().empty());
}

}  // namespace
