#include "core/OdbcConnectString.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/TextFields.h"
#include "platform/SettingsStore.h"

namespace {

const std::string kAccessTail =
    ";MaxBufferSize=16384;UserCommitSync=Yes;PageTimeout=5;ImplicitCommitSync=Yes;Threads=3;SafeTransactions=0;"
    "FIL=MS Access;UID=;PWD=";

struct BuildCase {
    const char* what;
    int type;
    std::string database, driver, user, password, port, server;
    int trusted, ssl;
    std::string expected;  // the whole string, or a piece when `contains`
    bool contains = false;
    std::string absent = {};
};

class BuildOdbcConnectStringCases : public ::testing::TestWithParam<BuildCase> {};

TEST_P(BuildOdbcConnectStringCases, GivesTheFamilysString) {
    const BuildCase& c = GetParam();
    const std::string s = BuildOdbcConnectString(c.type, c.database, c.driver, c.user, c.password, c.port,
                                                 c.server, c.trusted, c.ssl);
    if (c.contains) {
        EXPECT_NE(s.find(c.expected), std::string::npos) << s;
    } else {
        EXPECT_EQ(s, c.expected);
    }
    if (!c.absent.empty()) {
        EXPECT_EQ(s.find(c.absent), std::string::npos) << s;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Families, BuildOdbcConnectStringCases,
    ::testing::Values(
        BuildCase{"access both kinds", 3, "/d/x.accdb", "", "", "", "", "", 0, 0,
                  "Driver=Microsoft Access Driver (*.mdb, *.accdb);DBQ=/d/x.accdb" + kAccessTail},
        BuildCase{"access mdb", 0, "/d/x.mdb", "", "", "", "", "", 0, 0,
                  "Driver=Microsoft Access Driver (*.mdb);DBQ=/d/x.mdb" + kAccessTail},
        BuildCase{"code 12 is mdb", 12, "/d/x.mdb", "", "", "", "", "", 0, 0,
                  "Driver=Microsoft Access Driver (*.mdb);DBQ=/d/x.mdb" + kAccessTail},
        BuildCase{"unlisted code is mdb", 99, "a", "", "", "", "", "", 0, 0,
                  "Driver=Microsoft Access Driver (*.mdb);DBQ=a" + kAccessTail},
        BuildCase{"mysql defaults", 2, "db", "", "u", "p", "", "", 0, 0,
                  "Driver=MySQL ODBC 5.3 ANSI Driver;DESCRIPTION=Default MySQL;SERVER=localhost;UID=u;PWD=p;"
                  "DATABASE=db;PORT=3306"},
        BuildCase{"mysql port kept", 2, "db", "", "", "", "3307", "h", 0, 0, ";SERVER=h;", true},
        BuildCase{"mysql port last", 2, "db", "", "", "", "3307", "", 0, 0,
                  "Driver=MySQL ODBC 5.3 ANSI Driver;DESCRIPTION=Default MySQL;SERVER=localhost;UID=;PWD=;"
                  "DATABASE=db;PORT=3307"},
        BuildCase{"blank port written", 2, "db", "", "", "", " ", "", 0, 0, ";PORT={ }", true},
        BuildCase{"postgres plain", 4, "db", "", "u", "p", "", "", 0, 0,
                  "Driver=PostgreSQL ANSI;DESCRIPTION=Default PostgreSQL;SERVER=localhost;UID=u;PWD=p;DATABASE=db;"
                  "PORT=5432;SSLmode=disable;ReadOnly=0;",
                  true, "SSLmode=require"},
        BuildCase{"postgres ssl", 4, "db", "", "u", "p", "", "", 0, 1, ";SSLmode=require;ReadOnly=0", true,
                  "SSLmode=disable"},
        BuildCase{"ssl leaves user texts alone", 4, "SSLmode=disable", "", "", "", "", "", 0, 1,
                  "DATABASE=SSLmode=disable;", true},
        BuildCase{"sql server login", 1, "db", "", "sa", "pw", "9999", "", 0, 0,
                  "Driver=SQL Server;Description=Default MS SQL;Server=localhost\\SQLEXPRESS;UID=sa;PWD={pw};"
                  "Database=db"},
        BuildCase{"sql server trusted", 1, "db", "", "sa", "pw", "", "srv", 1, 0,
                  "Driver=SQL Server;Description=Default MS SQL;Server=srv;Trusted_Connection=Yes;Database=db"},
        BuildCase{"excel folder", 10, "C:\\data\\book.xlsx", "", "", "", "", "", 0, 0,
                  ";DBQ=C:\\data\\book.xlsx;ReadOnly=0;DefaultDir=C:\\data;MaxBufferSize=4096;PageTimeout=5;"
                  "FIL=excel 12.0;UID=;PWD=",
                  true},
        BuildCase{"excel without folder", 10, "book.xlsx", "", "", "", "", "", 0, 0, ";DefaultDir=;", true},
        BuildCase{"full string unchanged", 11, "DSN=x;UID=y", "drv", "u", "p", "", "", 0, 0, "DSN=x;UID=y"},
        BuildCase{"full string empty", 11, "", "", "", "", "", "", 0, 0, ""},
        BuildCase{"driver replaces default", 4, "db", "My Driver", "", "", "", "", 0, 0, "Driver=My Driver;", true},
        // Values that would end or add a keyword are brace-quoted.
        BuildCase{"password with semicolon", 4, "db", "", "u", "a;b", "", "", 0, 0, ";PWD={a;b};", true},
        BuildCase{"password with brace", 2, "db", "", "u", "x}y;z", "", "", 0, 0, ";PWD={x}}y;z};", true},
        BuildCase{"sql server brace doubled", 1, "db", "", "u", "p}q", "", "", 0, 0, ";PWD={p}}q};", true},
        BuildCase{"path with semicolon", 3, "/d/a;b.accdb", "", "", "", "", "", 0, 0, ";DBQ={/d/a;b.accdb};",
                  true}),
    [](const ::testing::TestParamInfo<BuildCase>& info) {
        std::string name;
        for (char ch : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

TEST(PostgreSqlSslTest, VerifyFullNamesTheAuthorityFile) {
    const std::string verified =
        BuildOdbcConnectString(4, "db", "", "u", "p", "", "db.example", 0, 2, "/etc/qv/ca;1.pem");
    EXPECT_NE(verified.find(";SSLmode=verify-full;pqopt={sslrootcert=/etc/qv/ca;1.pem};ReadOnly=0"),
              std::string::npos)
        << verified;
    EXPECT_EQ(verified.find("SSLmode=require"), std::string::npos);
    // Without a file of its own the system's bundle is named: libpq alone
    // would look for ~/.postgresql/root.crt instead.
    const std::string systemRoots = BuildOdbcConnectString(4, "db", "", "u", "p", "", "db.example", 0, 2);
    const std::string bundle = SystemCertificateBundle();
    if (bundle.empty()) GTEST_SKIP() << "no system bundle of authorities";
    EXPECT_NE(systemRoots.find(";SSLmode=verify-full;pqopt={sslrootcert=" + bundle + "};ReadOnly=0"),
              std::string::npos)
        << systemRoots;
}

TEST(OdbcValueTest, QuotesOnlyWhatNeedsIt) {
    EXPECT_EQ(OdbcValue("plain value"), "plain value");
    EXPECT_EQ(OdbcValue(""), "");
    EXPECT_EQ(OdbcValue("a;b"), "{a;b}");
    EXPECT_EQ(OdbcValue("{x}"), "{{x}}}");
    EXPECT_EQ(OdbcValue(" lead"), "{ lead}");
}

TEST(ConnectionListHelpersTest, SplitsAndFindsEntries) {
    std::vector<std::string> list{"stale"};
    SplitAtSemicolons(BuildOdbcConnectString(2, "cruise", "", "u", "p", "", "", 0, 0), list);
    ASSERT_EQ(list.size(), 7u);
    EXPECT_EQ(FindListEntryWithPrefix(list, " database "), "DATABASE=cruise");
    EXPECT_EQ(FindListEntryWithPrefix(list, "nothing"), "");
    EXPECT_EQ(FindListEntryWithPrefix(list, ""), list.front());

    SplitAtSemicolons(" a ;;b;", list);
    EXPECT_EQ(list, (std::vector<std::string>{"a", "", "b", ""}));
    SplitAtSemicolons("", list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(FindListEntryWithPrefix(list, "a"), "");
}

TEST(SettingFieldsTest, JoinEndsEveryFieldAndSplitGivesThemBack) {
    const std::array<std::string, 10> given{"a", "b", "", "d", "e", "f", "g", "h", "i", "j"};
    const std::string joined = JoinSettingFields(given);
    EXPECT_EQ(joined, "a;b;;d;e;f;g;h;i;j;");
    std::array<std::string, 10> back;
    back.fill("default");
    SplitSettingFields(joined, back);
    EXPECT_EQ(back, given);
    SplitSettingFields("", back);
    EXPECT_EQ(back[0], "");
    EXPECT_EQ(back[1], "b");  // an unset position keeps what the caller put there
}

class KxrConnectStringTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::remove(CSettingsStore(SettingsScope::User).FilePath()); }
    void TearDown() override { SetUp(); }
    void Set(const char* name, const std::string& value) {
        store.WriteString(kKxrSettingsSection, name, value);
    }
    CSettingsStore store{SettingsScope::User, kKxrSettingsProfile};
};

TEST_F(KxrConnectStringTest, MissingSectionGivesEmptyKeywords) {
    EXPECT_EQ(BuildKxrDatabaseConnectString(), "Driver=;Server=;Database=;UID=;PWD=");
}

TEST_F(KxrConnectStringTest, ZeroMeansTrustedLoginAnyOtherValueUserAndPassword) {
    Set("DBLocation", "srv\\SQLEXPRESS");
    Set("DBSelected", "kxr");
    Set("UserName", "bob");
    Set("Password", "p;w");
    Set("IsWindowsAuthentication", "0");
    EXPECT_EQ(BuildKxrDatabaseConnectString(),
              "Driver=SQL Server;Server=srv\\SQLEXPRESS;Database=kxr;Trusted_Connection = yes");
    Set("IsWindowsAuthentication", "1");
    EXPECT_EQ(BuildKxrDatabaseConnectString(),
              "Driver=SQL Server;Server=srv\\SQLEXPRESS;Database=kxr;UID=bob;PWD={p;w}");
    Set("UserName", std::string(600, 'x'));  // does not fit the partner's buffer
    EXPECT_NE(BuildKxrDatabaseConnectString().find(";UID=;"), std::string::npos);
}

}  // namespace
