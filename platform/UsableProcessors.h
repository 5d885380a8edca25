#pragma once
// The processors the program may use: those of its affinity mask (taskset,
// a scheduler's placement), no more than its control group's CPU quota (a
// container's limit) allows, and no more than the caps put on its threads.
// Every pool of threads is sized from here, the threads beside its workers
// counted in.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The processors a cgroup v2 cpu.max text ("quota period", or "max period")
// allows: its quota over its period, rounded up; 0 when it sets no limit or
// cannot be read.
std::size_t ProcessorsOfCpuMax(std::string_view text);
// The same of cgroup v1's cpu.cfs_quota_us and cpu.cfs_period_us texts (a
// quota of -1: no limit).
std::size_t ProcessorsOfCfsQuota(std::string_view quota, std::string_view period);
// The least number of processors the quotas of the process's control groups
// allow, from the group the process is in (cgroupText, as /proc/self/cgroup
// reads) up to the hierarchy's root, under root (/sys/fs/cgroup); 0 when
// none sets a limit.
std::size_t ProcessorsOfCgroups(const std::string& root, std::string_view cgroupText);
// The processors of the calling thread's affinity mask, no more than the
// process's CPU quota allows; at least 1.
std::size_t UsableProcessors();

// Tests: UsableProcessors() reports count processors in place of the
// machine's while one lives (nested ones restore the count before them), so
// a test gets the thread counts it checks on any machine: threads share the
// processors there are and give the same results, only later. The program
// never makes one.
class ScopedUsableProcessors {
public:
    explicit ScopedUsableProcessors(std::size_t count);
    ~ScopedUsableProcessors();
    ScopedUsableProcessors(const ScopedUsableProcessors&) = delete;
    ScopedUsableProcessors& operator=(const ScopedUsableProcessors&) = delete;

private:
    std::size_t before_;
};

// The cap QUORVEL_THREADS puts on the program's threads: the whole number
// above 0 it holds, or 0 when it holds none.
std::size_t ThreadCapFromEnvironment();
// The threads a run may take: the usable processors, no more than the
// "Compilation threads" setting (0: none) and QUORVEL_THREADS allow.
std::size_t ThreadBudget(std::size_t setting);

}  // namespace platform

// The same count for a module that carries a copy of this library of its
// own (the report module): a test that loaded the module calls the module's
// entry of this name. Returns the count before (0: the machine's).
extern "C" std::size_t QvSetUsableProcessorsForTests(std::size_t count);
