#pragma once
// A PostgreSQL server for one test: started (as the postgres user when the
// test runs as root, since initdb refuses root) in a temporary folder on a
// loopback port, with a UTF8 database; stopped and removed by the
// destructor, also when an expectation fails.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

extern char** environ;

namespace qvtest {

// Runs a program with its arguments (no shell); its exit status, -1 when it could not start.
inline int RunProgram(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string PostgresBinary(const char* name) {
    std::string best;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ec)) {
        const std::filesystem::path candidate = entry.path() / "bin" / name;
        if (std::filesystem::exists(candidate) && candidate.string() > best) best = candidate.string();
    }
    return best;
}

inline int FreeLoopbackPort() {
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

class TestPostgres {
public:
    static constexpr const char* kUser = "quorvel";
    static constexpr const char* kPassword = "pa;ss}w'rd {x";

    // Before Start: the server speaks SSL with this certificate and key (PEM files).
    void UseSsl(const std::string& certFile, const std::string& keyFile) {
        sslCert_ = certFile;
        sslKey_ = keyFile;
    }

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
        std::string ssl = " -c ssl=off";
        if (!sslCert_.empty()) {
            // The server reads its key only when the key is its own and private.
            namespace fs = std::filesystem;
            std::error_code ec;
            fs::copy_file(sslCert_, folder_ + "/server.crt", fs::copy_options::overwrite_existing, ec);
            fs::copy_file(sslKey_, folder_ + "/server.key", fs::copy_options::overwrite_existing, ec);
            fs::permissions(folder_ + "/server.key", fs::perms::owner_read | fs::perms::owner_write,
                            fs::perm_options::replace, ec);
            if (geteuid() == 0) {
                const passwd* pg = getpwnam("postgres");
                for (const char* f : {"/server.crt", "/server.key"})
                    if (chown((folder_ + f).c_str(), pg->pw_uid, pg->pw_gid) != 0) return false;
            }
            ssl = " -c ssl=on -c ssl_cert_file=" + folder_ + "/server.crt -c ssl_key_file=" + folder_ + "/server.key";
        }
        // A UTF8 database, as the users' servers hold, whatever locale the test runs in.
        if (Command({initdb, "-D", folder_ + "/data", "-U", kUser, "--pwfile=" + pwfile, "-A", "scram-sha-256",
                     "-E", "UTF8", "--locale=C", "--no-sync", "--no-instructions"}) != 0) {
            why = "initdb failed";
            return false;
        }
        // The port was free when it was picked, but another program on the
        // machine (another test run, a connection going out) may take it
        // before the server binds it: the server then stops at once, saying
        // so in its log, and starts again on another port.
        for (int attempt = 0; attempt < 5; ++attempt) {
            port_ = FreeLoopbackPort();
            const std::string log = folder_ + "/log" + std::to_string(attempt);
            // A start that times out may still leave a server behind: stop it in any case.
            started_ = true;
            // pg_ctl returns as soon as the server takes connections; the
            // limit only ends a wait for a server that will never come.
            if (Command({pgCtl_, "-D", folder_ + "/data", "-l", log, "-w", "-t", "300", "-o",
                         "-p " + std::to_string(port_) + " -k " + folder_ + " -c listen_addresses=127.0.0.1" + ssl,
                         "start"}) == 0)
                return true;
            const std::string said = ReadFileBytes(log);
            if (said.find("could not bind") == std::string::npos &&
                said.find("could not create any TCP/IP sockets") == std::string::npos)
                break;
            Command({pgCtl_, "-D", folder_ + "/data", "-m", "immediate", "-w", "stop"});
        }
        why = "the server did not start";
        return false;
    }

    ~TestPostgres() {
        if (started_) Command({pgCtl_, "-D", folder_ + "/data", "-m", "immediate", "-w", "stop"});
        if (!folder_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(folder_, ec);
        }
    }

    int Port() const { return port_; }

    // Runs the SQL file with psql as the test user, the client speaking
    // UTF-8; what psql printed (unaligned, tuples only), errors included.
    std::string Psql(const std::string& sqlFile) const {
        setenv("PGPASSWORD", kPassword, 1);
        setenv("PGCLIENTENCODING", "UTF8", 1);
        return RunCommand("psql -X -q -At -h 127.0.0.1 -p " + std::to_string(port_) + " -U " + kUser +
                          " -d postgres -v ON_ERROR_STOP=1 -f " + sqlFile + " 2>&1");
    }

private:
    int Command(std::vector<std::string> args) {
        args.insert(args.begin(), runAs_.begin(), runAs_.end());
        return RunProgram(args);
    }
    std::vector<std::string> runAs_;
    std::string folder_, pgCtl_, sslCert_, sslKey_;
    int port_ = 0;
    bool started_ = false;
};

}  // namespace qvtest
