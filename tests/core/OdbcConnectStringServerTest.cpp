// The PostgreSQL connection string against a real server: a PostgreSQL
// started for the test (as the postgres user when the test runs as root) in
// a temporary folder on a loopback port, reached through "PostgreSQL ANSI".
#include "core/OdbcConnectString.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/Odbc.h"
#include "tests/support/OdbcDrivers.h"
#include "tests/support/TestPostgres.h"
#include "tests/support/TestSupport.h"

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

// A certificate authority and a server certificate it signed for 127.0.0.1,
// and a second authority that signed nothing of the server's.
bool MakeCertificates(const std::filesystem::path& d) {
    const std::string q = "'" + d.string() + "/";
    const std::string script =
        "cd " + q + "' && "
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=QvTestCA -keyout ca.key -out ca.pem && "
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=OtherCA -keyout other.key -out other.pem && "
        "openssl req -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -keyout server.key -out server.csr && "
        "printf 'subjectAltName=IP:127.0.0.1\\n' > san.ext && "
        "openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 1 -extfile san.ext "
        "-out server.pem";
    return std::system(("(" + script + ") >/dev/null 2>&1").c_str()) == 0;
}

TEST(PostgreSqlConnectionTest, VerifyFullTrustsOnlyTheServerItsAuthoritySigned) {
    qvtest::UsePrivateOdbcDrivers();
    if (qvtest::OdbcDriverLibrary("psqlodbca.so").empty()) GTEST_SKIP() << "psqlODBC (odbc-postgresql) is not installed";
    const std::filesystem::path certs = qvtest::MakeTempDir("pgssl");
    ASSERT_TRUE(MakeCertificates(certs));
    TestPostgres server;
    server.UseSsl((certs / "server.pem").string(), (certs / "server.key").string());
    std::string why;
    if (!server.Start(why)) {
        if (why == "the PostgreSQL server binaries are not installed") GTEST_SKIP() << why;
        FAIL() << why;
    }
    const std::string port = std::to_string(server.Port());
    auto opens = [&](int ssl, const std::string& ca, std::string* state) {
        CDatabase db;
        try {
            const bool ok = db.OpenEx(BuildOdbcConnectString(4, "postgres", "", TestPostgres::kUser,
                                                             TestPostgres::kPassword, port, "127.0.0.1", 0, ssl, ca));
            db.Close();
            return ok;
        } catch (const CDBException& e) {
            if (state) *state = e.m_strStateNativeOrigin + " " + e.what();
            return false;
        }
    };
    std::string state;
    // "require" encrypts but takes whatever certificate answers: any server would do.
    EXPECT_TRUE(opens(1, "", &state)) << state;
    EXPECT_TRUE(opens(2, (certs / "ca.pem").string(), &state)) << state;
    // A server whose certificate the named authority did not sign is refused.
    state.clear();
    EXPECT_FALSE(opens(2, (certs / "other.pem").string(), &state));
    EXPECT_EQ(state.substr(0, 2), "08") << state;
    // Without a file the system's authorities judge, and none of them signed
    // the test's server: libpq checks the certificate rather than look for a
    // root.crt of the user's.
    if (SystemCertificateBundle().empty()) return;
    state.clear();
    EXPECT_FALSE(opens(2, "", &state));
    EXPECT_EQ(state.find("root.crt"), std::string::npos) << state;
    EXPECT_NE(state.find("certificate verify failed"), std::string::npos) << state;
}

}  // namespace
