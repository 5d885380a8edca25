// The PostgreSQL connection string against a real server: a PostgreSQL
// started for the test (as the postgres user when the test runs as root) in
// a temporary folder on a loopback port, reached through "PostgreSQL ANSI".
#include "core/OdbcConnectString.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Odbc.h"
#include "tests/support/OdbcDrivers.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs a program with its arguments (no shell); its exit status, -1 when it could not start.
int Run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string PostgresBinary(const char* name) {
    std::string best;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec)) {
        const fs::path candidate = entry.path() / "bin" / name;
        if (fs::exists(candidate) && candidate.string() > best) best = candidate.string();
    }
    return best;
}

int FreeLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) == 0)
        port = ntohs(addr.sin_port);
    close(fd);
    return port;
}

// One server for the test; stopped and removed by the destructor, also when
// an expectation fails.
class TestPostgres {
public:
    static constexpr const char* kUser = "quorvel";
    static constexpr const char* kPassword = "pa;ss}w'rd {x";

    bool Start(std::string& why) {
        const std::string initdb = PostgresBinary("initdb");
        pgCtl_ = PostgresBinary("pg_ctl");
        if (initdb.empty() || pgCtl_.empty()) {
            why = "the PostgreSQL server binaries are not installed";
            return false;
        }
        char pattern[] = "/tmp/qv-pg-XXXXXX";
        if (!mkdtemp(pattern)) {
            why = "no temporary folder";
            return false;
        }
        folder_ = pattern;
        if (geteuid() == 0) {
            // initdb refuses root: the server runs as the postgres user.
            const passwd* pg = getpwnam("postgres");
            if (!pg) {
                why = "no postgres user to run the server as";
                return false;
            }
            runAs_ = {"runuser", "-u", "postgres", "--"};
            if (chown(folder_.c_str(), pg->pw_uid, pg->pw_gid) != 0) {
                why = "the server folder cannot be handed to the postgres user";
                return false;
            }
        }
        const std::string pwfile = folder_ + "/pw";
        std::ofstream(pwfile) << kPassword << "\n";
        if (geteuid() == 0) {
            const passwd* pg = getpwnam("postgres");
            if (chown(pwfile.c_str(), pg->pw_uid, pg->pw_gid) != 0) return false;
        }
        port_ = FreeLoopbackPort();
        if (Command({initdb, "-D", folder_ + "/data", "-U", kUser, "--pwfile=" + pwfile, "-A", "scram-sha-256",
                     "--no-sync", "--no-instructions"}) != 0) {
            why = "initdb failed";
            return false;
        }
        // A start that times out may still leave a server behind: stop it in any case.
        started_ = true;
        if (Command({pgCtl_, "-D", folder_ + "/data", "-l", folder_ + "/log", "-w", "-t", "20", "-o",
                     "-p " + std::to_string(port_) + " -k " + folder_ + " -c listen_addresses=127.0.0.1 -c ssl=off",
                     "start"}) != 0) {
            why = "the server did not start";
            return false;
        }
        return true;
    }

    ~TestPostgres() {
        if (started_) Command({pgCtl_, "-D", folder_ + "/data", "-m", "immediate", "-w", "stop"});
        if (!folder_.empty()) {
            std::error_code ec;
            fs::remove_all(folder_, ec);
        }
    }

    int Port() const { return port_; }

private:
    int Command(std::vector<std::string> args) {
        args.insert(args.begin(), runAs_.begin(), runAs_.end());
        return Run(args);
    }
    std::vector<std::string> runAs_;
    std::string folder_, pgCtl_;
    int port_ = 0;
    bool started_ = false;
};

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
