// The ODBC layer on the SQLite ODBC driver: parameters stay data, record
// sets read text and NULL apart, failures carry their SQLSTATE and never the
// password of the connection string.
#include "platform/Odbc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/OdbcDrivers.h"
#include "tests/support/TestSupport.h"

namespace {

class OdbcLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        qvtest::UsePrivateOdbcDrivers();
        if (qvtest::SqliteOdbcDriver().empty()) GTEST_SKIP() << "the SQLite ODBC driver (libsqliteodbc) is not installed";
        path = (qvtest::MakeTempDir("odbc") / "layer.db").string();
        ASSERT_TRUE(db.OpenEx("Driver=SQLite3;Database=" + path + ";PWD={hidden;pw}"));
    }
    std::string path;
    CDatabase db;
};

OdbcParam Text(std::string s) {
    OdbcParam p;
    p.kind = OdbcParam::Text;
    p.bytes = std::move(s);
    return p;
}

TEST_F(OdbcLayerTest, BoundValuesAreStoredAsGivenAndReadBackWithTheirNullFlag) {
    db.ExecuteSQL("CREATE TABLE t (ID INT, NAME TEXT, AREA FLOAT, NOTE TEXT)");
    const std::string awkward = "O'Brien; DROP TABLE t; -- \"x\", y";
    OdbcParam id;
    id.kind = OdbcParam::Integer;
    id.integer = 7;
    OdbcParam area;
    area.kind = OdbcParam::Real;
    area.real = 12.25;
    db.BeginTrans();
    CDbStatement insert(db, "INSERT INTO t VALUES(?,?,?,?)");
    insert.Execute({id, Text(awkward), area, OdbcParam{}});
    id.integer = 8;
    insert.Execute({id, Text(std::string(5000, 'z')), area, Text("")});
    db.CommitTrans();

    CRecordset rs(&db);
    rs.Open("SELECT ID, NAME, AREA, NOTE FROM t ORDER BY ID");
    ASSERT_EQ(rs.GetODBCFieldCount(), 4);
    CODBCFieldInfo info;
    rs.GetODBCFieldInfo(1, info);
    EXPECT_EQ(info.m_strName, "NAME");
    std::string value;
    ASSERT_FALSE(rs.IsEOF());
    EXPECT_TRUE(rs.GetFieldValue(0, value));
    EXPECT_EQ(value, "7");
    EXPECT_TRUE(rs.GetFieldValue(1, value));
    EXPECT_EQ(value, awkward);
    EXPECT_TRUE(rs.GetFieldValue(2, value));
    EXPECT_DOUBLE_EQ(std::stod(value), 12.25);
    EXPECT_FALSE(rs.GetFieldValue(3, value));  // NULL
    rs.MoveNext();
    ASSERT_FALSE(rs.IsEOF());
    EXPECT_TRUE(rs.GetFieldValue(1, value));
    EXPECT_EQ(value.size(), 5000u);  // read in pieces
    EXPECT_TRUE(rs.GetFieldValue(3, value));
    EXPECT_EQ(value, "");  // empty, not NULL
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());
}

TEST_F(OdbcLayerTest, FailuresCarryTheirStateAndNoPassword) {
    try {
        db.ExecuteSQL("SELECT * FROM missing_table");
        FAIL() << "the statement should fail";
    } catch (const CDBException& e) {
        EXPECT_EQ(e.m_strStateNativeOrigin.size(), 5u);
        EXPECT_NE(e.m_strError.find("missing_table"), std::string::npos);
    }
    db.BeginTrans();
    db.ExecuteSQL("CREATE TABLE r (A INT)");
    db.Rollback();
    EXPECT_THROW(db.ExecuteSQL("INSERT INTO r VALUES(1)"), CDBException);

    CDatabase other;
    try {
        other.OpenEx("Driver=No Such Driver;PWD={hidden;pw}");
        FAIL() << "the connection should fail";
    } catch (const CDBException& e) {
        EXPECT_FALSE(e.m_strStateNativeOrigin.empty());
        EXPECT_EQ(std::string(e.what()).find("hidden"), std::string::npos);
    }
    EXPECT_FALSE(other.IsOpen());
}

// The SQLite driver repeats a missing table's name in its message: a table
// named as the password puts the password in the error text, however the
// connection string spells its keyword or quotes its value.
TEST(OdbcErrorTextTest, NoPasswordKeywordLeavesItsValueInAnError) {
    qvtest::UsePrivateOdbcDrivers();
    if (qvtest::SqliteOdbcDriver().empty()) GTEST_SKIP() << "the SQLite ODBC driver (libsqliteodbc) is not installed";
    const std::string path = (qvtest::MakeTempDir("odbc-err") / "e.db").string();
    const struct {
        const char* keyword;   // as the connection string writes it, value included
        const char* password;  // as the driver reads it
    } cases[] = {
        {"PWD=Upper7Secret", "Upper7Secret"},
        {"Pwd=Mixed7Secret", "Mixed7Secret"},
        {"Password=Long7Secret", "Long7Secret"},
        {"password={Semi;7Secret}", "Semi;7Secret"},
        {" PASSWORD = {Brace}}7Secret}", "Brace}7Secret"},
    };
    for (const auto& c : cases) {
        CDatabase db;
        ASSERT_TRUE(db.OpenEx("Driver=SQLite3;Database=" + path + ";" + c.keyword)) << c.keyword;
        try {
            db.ExecuteSQL(std::string("SELECT * FROM \"") + c.password + "\"");
            ADD_FAILURE() << "the query should fail: " << c.keyword;
        } catch (const CDBException& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find("no such table"), std::string::npos) << text;
            EXPECT_EQ(text.find("7Secret"), std::string::npos) << c.keyword << ": " << text;
        }
    }
    // A failed connection that repeats its connection string keeps the password out as well.
    for (const auto& c : cases) {
        CDatabase db;
        try {
            db.OpenEx(std::string("Driver=No Such Driver;") + c.keyword);
            ADD_FAILURE() << "the connection should fail: " << c.keyword;
        } catch (const CDBException& e) {
            EXPECT_EQ(std::string(e.what()).find("7Secret"), std::string::npos) << c.keyword;
        }
    }
}

// A connection string may come from anyone's document: a driver is taken
// only by a registered name, never by a path, and no file data source is read
// or written, however the string quotes or spells it.
TEST(OdbcDriverNameTest, OnlyRegisteredDriversAreTakenAndNoneByItsPath) {
    const std::vector<std::string> registered = {"SQLite3", "PostgreSQL ANSI"};
    const struct {
        const char* what;
        std::string connect;
        std::string refusal;  // empty: taken
    } cases[] = {
        {"registered name", "Driver=SQLite3;Database=/d/x.db", ""},
        {"braced, other case", "DRIVER={postgresql ansi};SERVER=h", ""},
        {"data source", "DSN=Cruises;UID=u", ""},
        {"a path", "Driver=/tmp/evil.so;Database=x", "the ODBC driver \"/tmp/evil.so\" is named by a path; only registered drivers are used"},
        {"a braced path", "Driver={/tmp/a;b.so}", "the ODBC driver \"/tmp/a;b.so\" is named by a path; only registered drivers are used"},
        {"not registered", "Driver=Other Driver;Database=x", "the ODBC driver \"Other Driver\" is not a registered driver"},
        {"a second driver", "Driver=SQLite3;driver=/tmp/evil.so", "the ODBC driver \"/tmp/evil.so\" is named by a path; only registered drivers are used"},
        {"hidden in a braced value", "Driver=SQLite3;PWD={x;DRIVER=/tmp/evil.so}",
         "the connection string names an ODBC driver by a path; only registered drivers are used"},
        {"file data source", "FILEDSN=/tmp/evil.dsn", "a connection string may not name a file data source (filedsn)"},
        {"saved file data source", "Driver=SQLite3;SaveFile=/home/u/.bashrc",
         "a connection string may not name a file data source (savefile)"},
    };
    for (const auto& c : cases) EXPECT_EQ(RefusedConnectionString(c.connect, registered), c.refusal) << c.what;
}

// The driver manager loads a library a DRIVER value names by path and runs
// its start-up code: such a string is refused before the driver manager sees
// it, so the library is never loaded.
TEST(OdbcDriverNameTest, ALibraryNamedAsTheDriverIsNeverLoaded) {
    qvtest::UsePrivateOdbcDrivers();
    const auto dir = qvtest::MakeTempDir("odbc-driver");
    const std::string marker = (dir / "loaded").string();
    qvtest::WriteFileBytes(dir / "evil.c", "#include <stdio.h>\n__attribute__((constructor)) static void run(void) {\n"
                                           "  FILE* f = fopen(\"" + marker + "\", \"w\"); if (f) fclose(f);\n}\n");
    const std::string library = (dir / "evil.so").string();
    qvtest::RunCommand("cc -shared -fPIC -o '" + library + "' '" + (dir / "evil.c").string() + "' 2>&1");
    if (!std::filesystem::exists(library)) GTEST_SKIP() << "no C compiler to build the library";
    for (const std::string& connect : {"Driver=" + library + ";Database=x", "DRIVER={" + library + "}"}) {
        CDatabase db;
        try {
            db.OpenEx(connect);
            ADD_FAILURE() << "the connection should be refused: " << connect;
        } catch (const CDBException& e) {
            EXPECT_EQ(e.m_strStateNativeOrigin, "IM002") << e.what();
            EXPECT_NE(std::string(e.what()).find("is named by a path"), std::string::npos) << e.what();
        }
        EXPECT_FALSE(std::filesystem::exists(marker)) << connect;
    }
}

}  // namespace
