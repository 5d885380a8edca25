// The processors a CPU quota allows, from the control group files' texts and
// from a small hierarchy of them, and the budget the caps make of them.
#include "platform/UsableProcessors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/ScopedEnv.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

TEST(UsableProcessors, CpuMaxQuotaOverPeriodRoundedUp) {
    const struct {
        const char* text;
        std::size_t processors;
    } cases[] = {
        {"max 100000\n", 0},          // no limit
        {"200000 100000\n", 2},
        {"150000 100000\n", 2},       // a share of a processor is a whole one
        {"50000 100000", 1},
        {"100000 100000", 1},
        {"  400000\t100000  \n", 4},
        {"800000 200000\n", 4},
        {"", 0},
        {"200000\n", 0},              // no period
        {"200000 0\n", 0},
        {"-1 100000\n", 0},
        {"two 100000\n", 0},
        {"200000 100000 7\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(platform::ProcessorsOfCpuMax(c.text), c.processors);
    }
    EXPECT_EQ(platform::ProcessorsOfCfsQuota("-1\n", "100000\n"), 0u);
    EXPECT_EQ(platform::ProcessorsOfCfsQuota("250000\n", "100000\n"), 3u);
    EXPECT_EQ(platform::ProcessorsOfCfsQuota("", "100000\n"), 0u);
}

class CgroupFolders : public ::testing::Test {
protected:
    // A folder of this test's own: ctest runs the tests of one program side by side.
    fs::path root = qvtest::MakeTempDir("cgroup_root");
    void TearDown() override { fs::remove_all(root); }
    void Write(const std::string& relative, const std::string& text) {
        const fs::path path = root / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    std::size_t Limit(const std::string& cgroupText) {
        return platform::ProcessorsOfCgroups(root.string(), cgroupText);
    }
};

// The tightest quota on the way from the process's group up to the root
// holds; a group the hierarchy does not show (a container's own view)
// leaves the root's.
TEST_F(CgroupFolders, TightestQuotaFromTheGroupUpToTheRoot) {
    EXPECT_EQ(Limit("0::/\n"), 0u);
    Write("cpu.max", "600000 100000\n");
    Write("jobs/cpu.max", "300000 100000\n");
    Write("jobs/one/cpu.max", "max 100000\n");
    EXPECT_EQ(Limit("0::/\n"), 6u);
    EXPECT_EQ(Limit("0::/jobs/one\n"), 3u);
    Write("jobs/one/cpu.max", "150000 100000\n");
    EXPECT_EQ(Limit("0::/jobs/one\n"), 2u);
    EXPECT_EQ(Limit("0::/elsewhere/two\n"), 6u);
    EXPECT_EQ(Limit("0::/../jobs\n"), 6u);
}

TEST_F(CgroupFolders, VersionOneQuotaOfTheCpuController) {
    Write("cpu,cpuacct/docker/a/cpu.cfs_quota_us", "150000\n");
    Write("cpu,cpuacct/docker/a/cpu.cfs_period_us", "100000\n");
    Write("cpu,cpuacct/cpu.cfs_quota_us", "-1\n");
    Write("cpu,cpuacct/cpu.cfs_period_us", "100000\n");
    EXPECT_EQ(Limit("12:memory:/docker/a\n4:cpu,cpuacct:/docker/a\n"), 2u);
    EXPECT_EQ(Limit("12:memory:/docker/a\n"), 0u);
    EXPECT_EQ(Limit("4:cpu,cpuacct:/\n"), 0u);
}

TEST(UsableProcessors, BudgetIsTheProcessorsCappedBySettingAndEnvironment) {
    const std::size_t machine = platform::UsableProcessors();
    ASSERT_GE(machine, 1u);
    {
        // Six processors whatever the machine has, so every cap below them shows.
        const platform::ScopedUsableProcessors six(6);
        EXPECT_EQ(platform::UsableProcessors(), 6u);
        qvtest::ScopedEnv unset("QUORVEL_THREADS", nullptr);
        EXPECT_EQ(platform::ThreadBudget(0), 6u);
        EXPECT_EQ(platform::ThreadBudget(9), 6u);
        EXPECT_EQ(platform::ThreadBudget(4), 4u);
        EXPECT_EQ(platform::ThreadBudget(1), 1u);
        {
            const platform::ScopedUsableProcessors two(2);
            EXPECT_EQ(platform::ThreadBudget(4), 2u);
        }
        EXPECT_EQ(platform::ThreadBudget(0), 6u);
        qvtest::ScopedEnv three("QUORVEL_THREADS", "3");
        EXPECT_EQ(platform::ThreadBudget(0), 3u);
        EXPECT_EQ(platform::ThreadBudget(2), 2u);
    }
    EXPECT_EQ(platform::UsableProcessors(), machine);
}

}  // namespace
