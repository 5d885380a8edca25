// Time of a ten-stratum tract run: ten generated stratum documents of 200
// (or 1,000) fixed-area plots of 20 trees each, saved to files and compiled side by
// side (QUORVEL_THREADS caps the threads; 1 compiles them one after another
// through the run driver's tract passes), then combined into the tract's
// tables. The counters show the strata compiled, the threads and the
// report's size, so a bench that stopped doing the work would show it.
// BM_TractRunAgainstOneThread times the run on the machine's threads
// against one thread, round by round, and checks that both write the same
// report; it also gives the CPU the calling thread spends on a run on
// threads (its start, the joins in stratum order and its end: the part no
// thread count shortens; and the loads of the strata past the first round,
// which it makes while the first round compiles), as a median per stratum.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <ctime>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "run/RunDriver.h"
#include "core/RunFiles.h"
#include "run/StratifiedTractRun.h"
#include "bench/AlternatingRounds.h"
#include "bench/BenchFolders.h"
#include "bench/GeneratedCruise.h"
#include "core/ProgramGlobals.h"
#include "document/model/QuorvelDoc.h"

namespace {

constexpr int kStrata = 10;
constexpr int kTreesPerPlot = 20;

// Ten stratum documents of plots plots each, saved under root.
std::vector<std::string> SavedStrata(const std::filesystem::path& root, std::uint32_t plots)
{
    std::vector<std::string> files;
    for (int k = 0; k < kStrata; ++k) {
        auto doc = GeneratedStratum(plots, kTreesPerPlot);
        doc->TractArea = 100.0 + 10.0 * k;
        doc->DbhPrecision = 1001;
        files.push_back((root / ("stratum" + std::to_string(k) + ".qvd")).string());
        doc->OnSaveDocument(files.back());
    }
    return files;
}

std::string ReadAll(const std::string& path)
{
    std::string text;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[65536];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
            text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

void BM_TenStratumTractRun(benchmark::State& state)
{
    BenchFolders folders("qv_bench_tract");
    // An interactive run writes the whole tract report (a hidden server run
    // would leave most tables out).
    RunMode = 0;
    // Plots per stratum: the bench's argument.
    const std::vector<std::string> files = SavedStrata(folders.Root(), static_cast<std::uint32_t>(state.range(0)));
    CQuorvelDoc doc;
    CRunDriver driver;
    driver.SetDocument(&doc);
    StratifiedTractOutcome outcome;
    for (auto _ : state) {
        StratifiedTractRequest request;
        request.Files = files;
        request.SplitChoice = 1;
        outcome = CStratifiedTractRun(driver).Run(request);
    }
    state.counters["strata"] = outcome.Strata;
    state.counters["threads"] = outcome.Threads;
    std::error_code ec;
    state.counters["report_bytes"] =
        static_cast<double>(std::filesystem::file_size(doc.WorkFilePath(run_files::kReport), ec));
    driver.SetDocument(nullptr);
}
// 200 plots a stratum (4,000 trees), and 1,000 (20,000 trees), where the
// compilations outweigh loading the documents one after another.
BENCHMARK(BM_TenStratumTractRun)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TractRunAgainstOneThread(benchmark::State& state)
{
    BenchFolders folders("qv_bench_tract_rounds");
    RunMode = 0;
    const std::vector<std::string> files = SavedStrata(folders.Root(), static_cast<std::uint32_t>(state.range(0)));
    const int threads = BenchThreads();
    CQuorvelDoc doc;
    CRunDriver driver;
    driver.SetDocument(&doc);
    std::string reports[2];
    std::vector<double> callerCpu;  // ms, the runs on threads
    const auto threadCpuMs = [] {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
    };
    AlternateWithOneThread(state, threads, 5, [&](int t, int side) {
        StratifiedTractRequest request;
        request.Files = files;
        request.SplitChoice = 1;
        request.Threads = t;
        const double cpu = threadCpuMs();
        CStratifiedTractRun(driver).Run(request);
        if (side == 1) callerCpu.push_back(threadCpuMs() - cpu);
        reports[side] = ReadAll(doc.WorkFilePath(run_files::kReport));
    });
    state.counters["caller_cpu_ms_per_stratum"] = Median(callerCpu) / kStrata;
    if (reports[0] != reports[1])
        state.SkipWithError("the threads' report differs from one thread's");
    state.counters["report_bytes"] = static_cast<double>(reports[0].size());
    driver.SetDocument(nullptr);
}
BENCHMARK(BM_TractRunAgainstOneThread)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
