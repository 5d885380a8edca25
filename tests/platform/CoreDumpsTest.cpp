// The program's start-up switch that keeps passwords in memory off the disk
// after a crash: checked in a child process, so the test program keeps its own
// settings.
#include "platform/CoreDumps.h"

#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(CoreDumpsTest, AProcessThatDisablesThemWritesNoCoreAndCannotTurnThemBackOn) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Exit codes name the first check that failed.
        if (!DisableCoreDumps()) _exit(1);
        rlimit limit{};
        if (getrlimit(RLIMIT_CORE, &limit) != 0 || limit.rlim_cur != 0 || limit.rlim_max != 0) _exit(2);
        if (prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) != 0) _exit(3);
        const rlimit raised{RLIM_INFINITY, RLIM_INFINITY};
        // Root may raise a hard limit; anyone else may not.
        if (geteuid() != 0 && setrlimit(RLIMIT_CORE, &raised) == 0) _exit(4);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
