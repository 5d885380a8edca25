#pragma once
// A run timed side by side with the same run on one thread: the rounds
// alternate one thread and many (which goes first alternates too), and the
// counters give each one's least and median wall time and process time (every
// thread's processor time) in milliseconds, the ratios of the medians, the
// threads, the processors the program may use, the machine's load average
// (one minute) before and after the rounds and the process's peak memory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "platform/UsableProcessors.h"

// The processors the program may use, capped by QUORVEL_THREADS.
inline int BenchThreads()
{
    return static_cast<int>(platform::ThreadBudget(0));
}

// The process's peak resident memory so far, in megabytes.
inline double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The processor time of every thread of the process so far, in milliseconds.
inline double ProcessCpuMilliseconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The median of the values (0 with none); sorts them.
inline double Median(std::vector<double>& v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : (v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2.0);
}

// run(threads, side) makes the run once on that many threads; side is 0 for
// the one-thread run and 1 for the run on threads, so the two runs keep
// their results apart even where threads is 1 (QUORVEL_THREADS=1, one
// processor).
template <class Run>
void AlternateWithOneThread(benchmark::State& state, int threads, int rounds, Run run)
{
    std::vector<double> one, many, oneCpu, manyCpu;
    double loadBefore = 0.0, loadAfter = 0.0;
    getloadavg(&loadBefore, 1);
    for (auto _ : state) {
        for (int r = 0; r < rounds; ++r) {
            const int order[2][2] = {{0, 1}, {1, 0}};
            for (const int side : order[r % 2]) {
                const double cpuStart = ProcessCpuMilliseconds();
                const auto start = std::chrono::steady_clock::now();
                run(side == 0 ? 1 : threads, side);
                const double ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                (side == 0 ? one : many).push_back(ms);
                (side == 0 ? oneCpu : manyCpu).push_back(ProcessCpuMilliseconds() - cpuStart);
            }
        }
    }
    getloadavg(&loadAfter, 1);
    // Each list's least and median as counters; the median returned.
    const auto minAndMedian = [&state](const std::string& name, std::vector<double>& v) {
        const double median = Median(v);
        state.counters[name + "_min_ms"] = v.empty() ? 0.0 : v.front();
        state.counters[name + "_median_ms"] = median;
        return median;
    };
    const double oneMedian = minAndMedian("one", one), manyMedian = minAndMedian("many", many);
    state.counters["speedup"] = manyMedian > 0.0 ? oneMedian / manyMedian : 0.0;
    const double oneCpuMedian = minAndMedian("one_cpu", oneCpu), manyCpuMedian = minAndMedian("many_cpu", manyCpu);
    state.counters["cpu_ratio"] = oneCpuMedian > 0.0 ? manyCpuMedian / oneCpuMedian : 0.0;
    state.counters["threads"] = threads;
    state.counters["rounds"] = rounds;
    state.counters["cores"] = static_cast<double>(platform::UsableProcessors());
    state.counters["load_before"] = loadBefore;
    state.counters["load_after"] = loadAfter;
    state.counters["peak_mb"] = PeakMegabytes();
}
