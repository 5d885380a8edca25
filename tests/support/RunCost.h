#pragma once
// The cost of a piece of work on hostile input, measured in a forked child so
// that neither the time nor the memory of other tests counts: CPU seconds
// (not wall time: the machine is shared) and the growth of the resident set
// above what the child held when it began.
#include <cstdio>
#include <cstring>
#include <functional>

#include <sys/resource.h>
#include <time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qvtest {

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer an allocation that fails ends the process, and freed
// blocks stay resident a while (its quarantine), so memory bounds widen and
// out-of-memory tests do not run.
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif

// The CPU time a virtual machine counts for a child grows with its host's
// load: with the whole suite running beside them, children took three times
// and more the CPU seconds they take on a quiet machine. The CPU bounds below
// guard against work that takes minutes, so they allow for it.
inline constexpr double kLoadedMachineCpu = 3.0;

// Bounds on a child's memory growth and CPU time, widened under AddressSanitizer.
inline double MegabytesAllowed(double megabytes) { return kAddressSanitizer ? megabytes * 3.0 : megabytes; }
inline double CpuSecondsAllowed(double seconds) {
    return seconds * kLoadedMachineCpu * (kAddressSanitizer ? 4.0 : 1.0);
}

// The processor time the calling thread has taken so far, in seconds: the
// cost of work done on it, which a loaded machine does not stretch as it
// stretches the wall time (CpuSecondsAllowed allows for what it does).
inline double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

struct RunCost {
    bool finished = false;  // the child ran body to its end (not killed by the CPU limit or a signal)
    int result = -1;        // body's result, 0..255
    double cpuSeconds = 0.0;
    double grownMegabytes = 0.0;
};

namespace detail {

inline double CpuSecondsOfSelf() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
           static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

inline double ResidentMegabytes() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}  // namespace detail

// Bounds this process's address space to what it maps now and extraBytes
// more, so that a larger allocation fails (for a child that must run out of
// memory); false when the bound cannot be set.
inline bool BoundAddressSpace(std::size_t extraBytes) {
    long pages = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
        std::fclose(f);
    }
    rlimit space{};
    if (pages <= 0 || getrlimit(RLIMIT_AS, &space) != 0) return false;
    space.rlim_cur = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + extraBytes;
    return setrlimit(RLIMIT_AS, &space) == 0;
}

// Runs body in a child process with a CPU limit of cpuLimitSeconds.
inline RunCost MeasureInChild(const std::function<int()>& body, int cpuLimitSeconds = 20) {
    RunCost cost;
    int fds[2];
    if (pipe(fds) != 0) return cost;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return cost;
    if (pid == 0) {
        close(fds[0]);
        rlimit cpu{static_cast<rlim_t>(cpuLimitSeconds), static_cast<rlim_t>(cpuLimitSeconds)};
        setrlimit(RLIMIT_CPU, &cpu);
        // The child may start with the parent's peak: begin the peak anew.
        if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
            std::fputs("5", f);
            std::fclose(f);
        }
        const double startMb = detail::ResidentMegabytes();
        const double startCpu = detail::CpuSecondsOfSelf();
        RunCost out;
        out.result = body() & 0xFF;
        out.cpuSeconds = detail::CpuSecondsOfSelf() - startCpu;
        rusage use{};
        getrusage(RUSAGE_SELF, &use);
        out.grownMegabytes = static_cast<double>(use.ru_maxrss) / 1024.0 - startMb;
        out.finished = true;
        (void)!write(fds[1], &out, sizeof out);
        _exit(0);
    }
    close(fds[1]);
    RunCost got;
    if (read(fds[0], &got, sizeof got) == static_cast<ssize_t>(sizeof got)) cost = got;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return cost;
}

}  // namespace qvtest
