#pragma once
// Runs one disabled test of this test program in a process of its own, for
// a test whose set-up lasts for its process (a driver list unixODBC read
// once, a processor mask): the child sees `variable`=1 in its environment.
// Gives the child's standard output and error; a child that failed or did
// not run fails the calling test.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace qvtest {

struct TestAloneOptions {
    const char* dropVariable = nullptr;  // a variable of this environment the child does not get
    const cpu_set_t* processors = nullptr;  // the processors the child may run on
};

inline std::string RunTestAlone(const std::string& test, const std::string& variable,
                                const TestAloneOptions& options = {}) {
    std::vector<std::string> env;
    const std::string dropped = options.dropVariable ? std::string(options.dropVariable) + "=" : std::string();
    for (char** e = environ; *e != nullptr; ++e)
        if (dropped.empty() || std::strncmp(*e, dropped.c_str(), dropped.size()) != 0) env.emplace_back(*e);
    env.push_back(variable + "=1");
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = "/proc/self/exe", filter = "--gtest_filter=" + test,
                disabled = "--gtest_also_run_disabled_tests";
    char* argv[] = {program.data(), filter.data(), disabled.data(), nullptr};
    int out[2];
    if (pipe(out) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        // Only what is safe between fork and exec.
        close(out[0]);
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        if (options.processors && sched_setaffinity(0, sizeof *options.processors, options.processors) != 0)
            _exit(120);
        execve(program.c_str(), argv, envp.data());
        _exit(121);
    }
    close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
    EXPECT_NE(text.find("[  PASSED  ] 1 test"), std::string::npos) << text;
    return text;
}

}  // namespace qvtest
