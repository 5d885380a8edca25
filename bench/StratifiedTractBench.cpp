// Time of a ten-stratum tract run: ten generated stratum documents of 200
// (or 1,000) fixed-area plots of 20 trees each, saved to files and compiled side by
// side (QUORVEL_THREADS caps the threads; 1 compiles them one after another
// through the run driver's tract passes), then combined into the tract's
// tables. The counters show the strata compiled, the threads and the
// report's size, so a bench that stopped doing the work would show it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "run/RunDriver.h"
#include "core/RunFiles.h"
#include "run/StratifiedTractRun.h"
#include "bench/BenchFolders.h"
#include "bench/GeneratedCruise.h"
#include "core/ProgramGlobals.h"
#include "document/model/QuorvelDoc.h"

namespace {

constexpr int kStrata = 10;
constexpr int kTreesPerPlot = 20;

void BM_TenStratumTractRun(benchmark::State& state)
{
    BenchFolders folders("qv_bench_tract");
    // An interactive run writes the whole tract report (a hidden server run
    // would leave most tables out).
    RunMode = 0;
    // Plots per stratum: the bench's argument.
    const auto kPlots = static_cast<std::uint32_t>(state.range(0));
    std::vector<std::string> files;
    for (int k = 0; k < kStrata; ++k) {
        auto doc = GeneratedStratum(kPlots, kTreesPerPlot);
        doc->TractArea = 100.0 + 10.0 * k;
        doc->DbhPrecision = 1001;
        files.push_back((folders.Root() / ("stratum" + std::to_string(k) + ".qvd")).string());
        doc->OnSaveDocument(files.back());
    }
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

}  // namespace

BENCHMARK_MAIN();
