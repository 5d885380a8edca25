// Time to compile a generated stratum: 1,000 fixed-area plots of 20 trees
// each (20,000 trees of four species in two groups) through the check pass,
// the fits and the compute passes with their statistics. The counters show
// the stratum's trees and cubic volume per acre, so a bench that stopped
// doing the work would show it. BM_TreesOnThreads times the same stratum
// with its trees on the machine's threads (QUORVEL_THREADS caps them)
// against one thread, round by round, and checks that both write the same
// report.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include "bench/AlternatingRounds.h"
#include "bench/BenchFolders.h"
#include "core/ProgramGlobals.h"
#include "document/model/QuorvelDoc.h"
#include "engine/CruiseCalc.h"
#include "engine/compilation/StandTallies.h"
#include "engine/compilation/StratumCompilation.h"
#include "bench/GeneratedCruise.h"
#include "reports/TextReportWriter.h"

namespace {

constexpr std::uint32_t kPlots = 1000;
constexpr int kTreesPerPlot = 20;

void BM_CompileGeneratedStratum(benchmark::State& state)
{
    BenchFolders folders("qv_bench_compile");
    RunMode = 1;
    auto doc = GeneratedStratum(kPlots, kTreesPerPlot);
    double trees = 0.0, cubic = 0.0;
    for (auto _ : state) {
        auto calc = std::make_unique<CCruiseCalc>();
        int errors = 0;
        CompileStratum(*doc, *calc, nullptr, &errors, 0);
        trees = calc->Tally->StratumMeans[kAllProducts][NumberOfTrees];
        cubic = calc->Tally->StratumMeans[kAllProducts][TotalCvob];
        benchmark::DoNotOptimize(calc.get());
    }
    state.counters["trees_per_acre"] = trees;
    state.counters["cvob_per_acre"] = cubic;
    doc.reset();
}
BENCHMARK(BM_CompileGeneratedStratum)->Unit(benchmark::kMillisecond)->Iterations(3);

// The stratum's report compiled on the given threads (outside the timed
// rounds, so that writing it does not count in their figures), whole, as an
// interactive run writes it (a hidden server run leaves most tables out).
std::string ReportOn(CQuorvelDoc& doc, int threads)
{
    const int runMode = RunMode;
    RunMode = 0;
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* report = open_memstream(&buffer, &size);
    if (report == nullptr) {
        RunMode = runMode;
        return {};
    }
    {
        auto calc = std::make_unique<CCruiseCalc>();
        calc->TreeThreads = threads;
        calc->ReportFile = report;
        TextReportWriter writer;
        int errors = 0;
        CompileStratum(doc, *calc, nullptr, &errors, 0, &writer);
    }
    std::fclose(report);
    std::string text(buffer, size);
    std::free(buffer);
    RunMode = runMode;
    return text;
}

void BM_TreesOnThreads(benchmark::State& state)
{
    BenchFolders folders("qv_bench_compile_threads");
    RunMode = 1;
    auto doc = GeneratedStratum(kPlots, kTreesPerPlot);
    const int threads = BenchThreads();
    double cubic[2] = {};
    AlternateWithOneThread(state, threads, 7, [&](int t, int side) {
        auto calc = std::make_unique<CCruiseCalc>();
        calc->TreeThreads = t;
        int errors = 0;
        CompileStratum(*doc, *calc, nullptr, &errors, 0);
        cubic[side] = calc->Tally->StratumMeans[kAllProducts][TotalCvob];
    });
    // The same stratum, the same report, byte for byte.
    const std::string one = ReportOn(*doc, 1), many = ReportOn(*doc, threads);
    if (cubic[0] != cubic[1] || one.empty() || one != many)
        state.SkipWithError("the threads' report differs from one thread's");
    state.counters["cvob_per_acre"] = cubic[0];
    state.counters["report_bytes"] = static_cast<double>(one.size());
    doc.reset();
}
BENCHMARK(BM_TreesOnThreads)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The processor time of the calling thread so far, in milliseconds.
double CallerCpuMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The processor time (every thread's, and the calling thread's alone) and
// the page faults one compile of the stratum costs on the given threads:
// figures that hold on a busy machine, where the wall time does not. The
// calling thread's time is the compile's serial floor on many threads.
void BM_CompileCost(benchmark::State& state)
{
    BenchFolders folders("qv_bench_compile_cost");
    RunMode = 1;
    auto doc = GeneratedStratum(kPlots, kTreesPerPlot);
    const int threads = static_cast<int>(state.range(0));
    auto usage = [] {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        return std::pair<double, double>(ProcessCpuMilliseconds(), static_cast<double>(u.ru_minflt + u.ru_majflt));
    };
    const auto before = usage();
    const double callerBefore = CallerCpuMilliseconds();
    for (auto _ : state) {
        auto calc = std::make_unique<CCruiseCalc>();
        calc->TreeThreads = threads;
        int errors = 0;
        CompileStratum(*doc, *calc, nullptr, &errors, 0);
        benchmark::DoNotOptimize(calc.get());
    }
    const auto after = usage();
    const double n = static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = (after.first - before.first) / n;
    state.counters["caller_cpu_ms"] = (CallerCpuMilliseconds() - callerBefore) / n;
    state.counters["faults"] = (after.second - before.second) / n;
    double load = 0.0;
    getloadavg(&load, 1);
    state.counters["load"] = load;
    doc.reset();
}
BENCHMARK(BM_CompileCost)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
