// Time to compile a generated cruise of 1,000,000 trees in ten strata
// (5,000 fixed-area plots of 20 trees each per stratum) with its report,
// error file and report file written, on 1 thread and on the processors
// the program may use. The counters show the threads used, the report's size and the
// process's peak resident memory; run one thread count per process
// (--benchmark_filter) to read each one's peak alone. BM_AgainstOneThread
// times the run on those processors (QUORVEL_THREADS caps them)
// against one thread, round by round.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <memory>
#include <thread>

#include "bench/AlternatingRounds.h"
#include "bench/BenchFolders.h"
#include "bench/GeneratedCruise.h"
#include "core/ProgramGlobals.h"
#include "document/model/QuorvelDoc.h"
#include "engine/compilation/CompilationPlots.h"
#include "run/RunCompilation.h"

namespace {

constexpr int kStrata = 10;
constexpr std::uint32_t kPlotsPerStratum = 5000;
constexpr int kTreesPerPlot = 20;

void BM_CompileTenStrata(benchmark::State& state)
{
    BenchFolders folders("qv_bench_strata");
    RunMode = 1;
    auto doc = GeneratedStrata(kStrata, kPlotsPerStratum, kTreesPerPlot);
    CompilationRunOptions options;
    options.Threads = static_cast<int>(state.range(0));
    CompilationRunResult run;
    for (auto _ : state) {
        run = RunCompilation(*doc, options);
        benchmark::DoNotOptimize(run);
    }
    if (!run.Compiled)
        state.SkipWithError(run.Failure.c_str());
    state.counters["threads"] = run.Threads;
    state.counters["strata"] = static_cast<double>(run.Strata.size());
    state.counters["trees"] = static_cast<double>(kStrata) * kPlotsPerStratum * kTreesPerPlot;
    state.counters["peak_rss_mb"] = PeakMegabytes();
    doc.reset();
}
BENCHMARK(BM_CompileTenStrata)
    ->Arg(1)
    ->Arg(BenchThreads())
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

void BM_AgainstOneThread(benchmark::State& state)
{
    BenchFolders folders("qv_bench_strata_rounds");
    RunMode = 1;
    auto doc = GeneratedStrata(kStrata, kPlotsPerStratum, kTreesPerPlot);
    const int threads = BenchThreads();
    bool compiled = true;
    AlternateWithOneThread(state, threads, 5, [&](int t, int) {
        CompilationRunOptions options;
        options.Threads = t;
        compiled = RunCompilation(*doc, options).Compiled && compiled;
    });
    if (!compiled)
        state.SkipWithError("a run failed");
    state.counters["peak_rss_mb"] = PeakMegabytes();
    doc.reset();
}
BENCHMARK(BM_AgainstOneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Reading the cruise: every plot header (the part of a run that stays on
// one thread) and the list of its tree pages (the pages themselves are
// decoded as the compute passes load them).
void BM_ReadPlotsOnce(benchmark::State& state)
{
    BenchFolders folders("qv_bench_strata_read");
    RunMode = 1;
    auto doc = GeneratedStrata(kStrata, kPlotsPerStratum, kTreesPerPlot);
    std::size_t plots = 0;
    double headerMs = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        CompilationPlots read(*doc);
        headerMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        const PlotPages pages = read.ReadPages(std::string());
        plots = read.Count();
        benchmark::DoNotOptimize(plots);
        benchmark::DoNotOptimize(&pages);
    }
    state.counters["plots"] = static_cast<double>(plots);
    state.counters["headers_ms"] = headerMs;
    doc.reset();
}
BENCHMARK(BM_ReadPlotsOnce)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
