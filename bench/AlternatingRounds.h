#pragma once
// A run timed side by side with the same run on one thread: the rounds
// alternate one thread and many (which goes first alternates too), and the
// counters give each one's least and median wall time in milliseconds, the
// ratio of the medians, the threads, the machine's processors, its load
// average (one minute) before and after the rounds and the process's peak
// memory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include <sys/resource.h>

// The machine's threads, capped by QUORVEL_THREADS.
inline int BenchThreads()
{
    int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    if (const char* cap = std::getenv("QUORVEL_THREADS"))
        threads = std::max(1, std::min(threads, std::atoi(cap)));
    return threads;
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

// run(threads) makes the run once on that many threads.
template <class Run>
void AlternateWithOneThread(benchmark::State& state, int threads, int rounds, Run run)
{
    std::vector<double> one, many;
    double loadBefore = 0.0, loadAfter = 0.0;
    getloadavg(&loadBefore, 1);
    for (auto _ : state) {
        for (int r = 0; r < rounds; ++r) {
            const int order[2][2] = {{1, threads}, {threads, 1}};
            for (const int t : order[r % 2]) {
                const auto start = std::chrono::steady_clock::now();
                run(t);
                const double ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                (t == 1 ? one : many).push_back(ms);
            }
        }
    }
    getloadavg(&loadAfter, 1);
    const auto minAndMedian = [](std::vector<double>& v, double& least, double& median) {
        median = Median(v);
        least = v.empty() ? 0.0 : v.front();
    };
    double oneMin = 0.0, oneMedian = 0.0, manyMin = 0.0, manyMedian = 0.0;
    minAndMedian(one, oneMin, oneMedian);
    minAndMedian(many, manyMin, manyMedian);
    state.counters["one_min_ms"] = oneMin;
    state.counters["one_median_ms"] = oneMedian;
    state.counters["many_min_ms"] = manyMin;
    state.counters["many_median_ms"] = manyMedian;
    state.counters["speedup"] = manyMedian > 0.0 ? oneMedian / manyMedian : 0.0;
    state.counters["threads"] = threads;
    state.counters["rounds"] = rounds;
    state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
    state.counters["load_before"] = loadBefore;
    state.counters["load_after"] = loadAfter;
    state.counters["peak_mb"] = PeakMegabytes();
}
