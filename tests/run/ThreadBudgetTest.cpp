// A compilation sized to the processors the program may use: run in a child
// process whose affinity mask holds two processors (one on a machine that
// has one), a one-stratum compile with its threads left open keeps no more
// threads busy than that, the caller's among them; the tree pages read ahead
// of the check pass take no thread of their own.
#include "run/RunCompilation.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/GeneratedCruise.h"
#include "document/model/QuorvelDoc.h"
#include "platform/InOrderPool.h"
#include "platform/UsableProcessors.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/run/CompiledRunFiles.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/RunTestAlone.h"
#include "tests/support/ScopedEnv.h"

extern char** environ;

namespace {

constexpr const char* kChild = "QV_THREAD_BUDGET_CHILD";

// The process's threads now, as the kernel counts them.
int LiveThreads() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Threads:", 0) == 0) return std::atoi(line.c_str() + 8);
    return -1;
}

// The most threads the process held at once while it ran, counted by a
// thread of its own (which is among them) every tenth of a millisecond.
class PeakThreads {
public:
    PeakThreads() : counter_([this] {
        while (!stop_.load()) {
            peak_.store(std::max(peak_.load(), LiveThreads()));
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }) {}
    ~PeakThreads() { Stop(); }
    int Stop() {
        stop_.store(true);
        if (counter_.joinable()) counter_.join();
        return peak_.load();
    }

private:
    std::atomic<bool> stop_{false};
    std::atomic<int> peak_{0};
    std::thread counter_;
};

// Run as the child below: says what the pools decided and how many threads
// the compile added to the caller's, on one line of standard output.
TEST(ThreadBudget, DISABLED_ChildReportsTheThreadsOfACompile) {
    if (std::getenv(kChild) == nullptr) GTEST_SKIP() << "run as the child of the test below";
    qvtest::InstanceFolders folders;
    qvtest::RecordingPresenter messages;
    auto doc = GeneratedStratum(400, 20);
    const int before = LiveThreads();
    PeakThreads peak;
    const CompiledRunFiles run = CompileRunFiles(*doc, 0);
    const int most = peak.Stop();
    ASSERT_TRUE(run.Run.Compiled) << run.Run.Failure;
    // The counting thread was one of the most.
    std::printf("processors=%zu compilation=%d machine=%zu tree=%d added=%d\n", platform::UsableProcessors(),
                CompilationThreadCount(0), platform::MachineThreads(), run.Run.TreeThreads, most - 1 - before);
    std::fflush(stdout);
}

// The first two processors of the mask the test runs under (one when it
// has one); how many were taken.
int UpToTwoProcessors(cpu_set_t& two) {
    cpu_set_t mine;
    CPU_ZERO(&mine);
    if (sched_getaffinity(0, sizeof mine, &mine) != 0) return 0;
    CPU_ZERO(&two);
    int taken = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu)
        if (CPU_ISSET(cpu, &mine)) {
            CPU_SET(cpu, &two);
            ++taken;
        }
    return taken;
}

// This test program run again under the mask two, the child test alone; its
// standard output.
std::string RunChildUnder(const cpu_set_t& two) {
    qvtest::TestAloneOptions options;
    options.dropVariable = "QUORVEL_THREADS";
    options.processors = &two;
    return qvtest::RunTestAlone("ThreadBudget.DISABLED_ChildReportsTheThreadsOfACompile", kChild, options);
}

TEST(ThreadBudget, CompileUnderTwoProcessorsKeepsToTwoThreads) {
    cpu_set_t two;
    const int k = UpToTwoProcessors(two);
    ASSERT_GE(k, 1);
    const std::string text = RunChildUnder(two);
    const std::size_t line = text.find("processors=");
    ASSERT_NE(line, std::string::npos) << text;
    int processors = 0, compilation = 0, machine = 0, tree = 0, added = -1;
    ASSERT_EQ(std::sscanf(text.c_str() + line, "processors=%d compilation=%d machine=%d tree=%d added=%d", &processors,
                          &compilation, &machine, &tree, &added),
              5)
        << text;
    EXPECT_EQ(processors, k);
    EXPECT_EQ(compilation, k);
    EXPECT_EQ(machine, k);
    // On two the trees went on threads, on one worker beside the caller's
    // thread. The count of threads is sampled, so a loaded machine may miss
    // a thread but never sees one more than there were.
    EXPECT_EQ(tree, k);
    EXPECT_GE(added, 0) << text;
    EXPECT_LE(added, k - 1) << text;
}

}  // namespace
