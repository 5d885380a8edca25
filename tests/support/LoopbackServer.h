#pragma once
// The Python servers of tests/platform/web_test_server.py (HTTP, HTTPS, FTP)
// on a loopback port, for the web transfer tests.
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace qvtest {

// One of the Python servers of web_test_server.py on a loopback port.
class LoopbackServer {
public:
    LoopbackServer(const std::string& kind, const std::filesystem::path& folder, const std::string& cert = {}) {
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            close(out[0]);
            const std::string script = std::string(QV_SOURCE_DIR) + "/tests/platform/web_test_server.py";
            execl("/usr/bin/python3", "python3", script.c_str(), kind.c_str(), folder.c_str(),
                  cert.empty() ? nullptr : cert.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        FILE* in = fdopen(out[0], "r");
        char line[64] = {};
        if (in && std::fgets(line, sizeof line, in)) std::sscanf(line, "PORT %d", &port_);
        if (in) std::fclose(in);
    }
    ~LoopbackServer() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    int Port() const { return port_; }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace qvtest
