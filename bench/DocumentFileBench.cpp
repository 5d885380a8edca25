// Time to open and to save a document of 100,000 trees (5,000 fixed-area
// plots of 20): every plot header and tree page goes between the file and
// the scratch files. The counters show the plots read back, so a bench
// that stopped doing the work would show it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/BenchFolders.h"
#include "bench/GeneratedCruise.h"
#include "core/ProgramGlobals.h"
#include "document/model/QuorvelDoc.h"

namespace {

constexpr std::uint32_t kPlots = 5000;
constexpr int kTreesPerPlot = 20;

void BM_OpenDocument(benchmark::State& state)
{
    BenchFolders folders("qv_bench_docfile_open");
    RunMode = 1;
    const std::string path = (folders.Root() / "trees.qvd").string();
    GeneratedStratum(kPlots, kTreesPerPlot)->OnSaveDocument(path);
    std::uint32_t plots = 0;
    for (auto _ : state) {
        CQuorvelDoc doc;
        doc.OnOpenDocument(path);
        plots = doc.PlotCount;
    }
    state.counters["plots"] = plots;
}
BENCHMARK(BM_OpenDocument)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_SaveDocument(benchmark::State& state)
{
    BenchFolders folders("qv_bench_docfile_save");
    RunMode = 1;
    auto doc = GeneratedStratum(kPlots, kTreesPerPlot);
    const std::string path = (folders.Root() / "trees.qvd").string();
    for (auto _ : state)
        doc->OnSaveDocument(path);
    CQuorvelDoc back;
    back.OnOpenDocument(path);
    state.counters["plots"] = back.PlotCount;
}
BENCHMARK(BM_SaveDocument)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
