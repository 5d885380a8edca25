// The PostgreSQL connection string against a real server: a PostgreSQL
// started for the test (as the postgres user when the test runs as root) in
// a temporary folder on a loopback port, reached through "PostgreSQL ANSI".
#include "core/OdbcConnectString.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Odbc.h"
#include "tests/support/OdbcDrivers.h"
#include "tests/support/TestPostgres.h"

namespace {

using qvtest::TestPostgres;

TEST(PostgreSqlConnectionTest, ConnectsWithAQuotedPasswordAndRefusesSslFromAServerWithout) {
    qvtest::UsePrivateOdbcDrivers();
    if (qvtest::OdbcDriverLibrary("psqlodbca.so").empty()) GTEST_SKIP() << "psqlODBC (odbc-postgresql) is not installed";
    TestPostgres server;
    std::string why;
    if (!server.Start(why)) {
        if (why == "the PostgreSQL server binaries are not installed") GTEST_SKIP() << why;
        FAIL() << why;
    }
    const std::string port = std::to_string(server.Port());
    const std::string plain = BuildOdbcConnectString(4, "postgres", "", TestPostgres::kUser, TestPostgres::kPassword,
                                                     port, "127.0.0.1", 0, 0);
    CDatabase db;
    try {
        ASSERT_TRUE(db.OpenEx(plain));
    } catch (const CDBException& e) {
        FAIL() << e.m_strStateNativeOrigin << " " << e.what();
    }
    db.ExecuteSQL("CREATE TABLE cruise (id int, name text)");
    OdbcParam id;
    id.kind = OdbcParam::Integer;
    id.integer = 1;
    OdbcParam name;
    name.kind = OdbcParam::Text;
    name.bytes = "Smith's; tract";
    db.ExecuteSQL("INSERT INTO cruise VALUES(?,?)", {id, name});
    CRecordset rs(&db);
    rs.Open("SELECT name FROM cruise");
    std::string value;
    ASSERT_FALSE(rs.IsEOF());
    EXPECT_TRUE(rs.GetFieldValue(0, value));
    EXPECT_EQ(value, "Smith's; tract");
    rs.Close();
    db.Close();

    // A wrong password is refused without the message repeating the string.
    CDatabase wrong;
    try {
        wrong.OpenEx(BuildOdbcConnectString(4, "postgres", "", TestPostgres::kUser, "not;it", port, "127.0.0.1", 0, 0));
        ADD_FAILURE() << "a wrong password should be refused";
    } catch (const CDBException& e) {
        EXPECT_EQ(std::string(e.what()).find("not;it"), std::string::npos);
    }

    // SSL required from a server that has none fails with the driver's SQLSTATE.
    CDatabase ssl;
    try {
        ssl.OpenEx(BuildOdbcConnectString(4, "postgres", "", TestPostgres::kUser, TestPostgres::kPassword, port,
                                          "127.0.0.1", 0, 1));
        ADD_FAILURE() << "SSL should be refused by a server without it";
    } catch (const CDBException& e) {
        EXPECT_EQ(e.m_strStateNativeOrigin.substr(0, 2), "08") << e.what();
        EXPECT_EQ(std::string(e.what()).find(TestPostgres::kPassword), std::string::npos);
    }
}

}  // namespace
