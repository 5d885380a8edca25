// Time to compile a generated stratum: 1,000 fixed-area plots of 20 trees
// each (20,000 trees of four species in two groups) through the check pass,
// the fits and the compute passes with their statistics. The counters show
// the stratum's trees and cubic volume per acre, so a bench that stopped
// doing the work would show it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include <unistd.h>

#include "bench/BenchFolders.h"
#include "core/ProgramGlobals.h"
#include "document/QuorvelDoc.h"
#include "engine/CruiseCalc.h"
#include "engine/StandTallies.h"
#include "engine/StratumCompilation.h"

namespace {

constexpr std::uint32_t kPlots = 1000;
constexpr int kTreesPerPlot = 20;

std::unique_ptr<CQuorvelDoc> GeneratedStratum()
{
    auto doc = std::make_unique<CQuorvelDoc>();
    doc->ResetDocumentDefaults(0);
    const char* codes[4] = {"WO", "RO", "LP", "SP"};
    for (int s = 0; s < 4; ++s) {
        doc->SpeciesCodes[static_cast<std::size_t>(s)] = codes[s];
        doc->SpeciesGroup[static_cast<std::size_t>(s)] = s < 2 ? 3 : 5;
    }
    doc->CruiseType = 0;
    doc->ConfidencePercent = 95;
    doc->TractArea = 500.0;
    std::mt19937 random(20240601);
    std::uniform_real_distribution<float> dbh(6.0f, 24.0f);
    for (std::uint32_t p = 0; p < kPlots; ++p) {
        doc->CurrentPlot = static_cast<std::int32_t>(p);
        doc->InitNewPlotHeader(0);
        doc->PlotKind = 0;
        doc->PlotSize = 0.2;
        doc->PwPlotKind = 2;
        doc->PlotStatus = 1;
        doc->ResetTreeRows(static_cast<int>(doc->RowsPerPage), 1, 0, "");
        for (int r = 0; r < kTreesPerPlot && r < doc->RowsPerPage; ++r) {
            const float d = dbh(random);
            doc->TreeSpecies[static_cast<std::size_t>(r)] = codes[r % 4];
            doc->TreeDbh[static_cast<std::size_t>(r)] = d;
            doc->TreeMerchHeight[static_cast<std::size_t>(r)] = 20.0f + 2.0f * d;
            doc->TreeCount[static_cast<std::size_t>(r)] = 1;
        }
        const std::uint32_t page = doc->NextPageNumber++;
        doc->WriteTreePage(page);
        for (auto& slot : doc->PageList)
            slot = 0xFFFFFFFFu;
        doc->PageList[0] = page;
        doc->PagesInUse = 1;
        doc->WritePlotHeader(p);
    }
    doc->PlotCount = kPlots;
    return doc;
}

void BM_CompileGeneratedStratum(benchmark::State& state)
{
    const auto root = UseBenchFolders("qv_bench_compile_", "B_");
    RunMode = 1;
    auto doc = GeneratedStratum();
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
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}
BENCHMARK(BM_CompileGeneratedStratum)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
