// Time to compile a generated cruise of 100,000 trees (5,000 fixed-area
// plots of 20 trees) without the report-workbook module and with it bound,
// accumulating every tree and writing the workbook of the default reports.
// The run is a server run with a hidden window, so the module asks nothing
// and writes the workbook beside the document.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include <unistd.h>

#include "QuorvelExport/ReportOptions.h"
#include "core/ProgramGlobals.h"
#include "platform/SettingsStore.h"
#include "document/MainFrameLink.h"
#include "document/QuorvelDoc.h"
#include "engine/CruiseCalc.h"
#include "engine/ExportClient.h"
#include "engine/StandTallies.h"
#include "engine/StratumCompilation.h"
#include "bench/BenchFolders.h"
#include "bench/GeneratedCruise.h"

namespace {

constexpr std::uint32_t kPlots = 5000;
constexpr int kTreesPerPlot = 20;

void Compile(benchmark::State& state, const std::string& module, bool everyVolumeSheet = false)
{
    const BenchFolders folders("qv_bench_export");
    // The run's settings and its workbook stay inside the bench's folder.
    setenv("QUORVEL_ROOT", folders.Root().c_str(), 1);
    if (everyVolumeSheet) {
        // The default reports and the six class sheets of the volume and value family.
        qx::ReportOptions options;
        options.ReportStandClassGroupProdDbh = options.ReportTractClassGroupProdDbh = 1;
        options.ReportStandClassGroupProdValue = options.ReportTractClassGroupProdValue = 1;
        options.ReportStandClassGroupProd = options.ReportTractClassGroupProd = 1;
        CSettingsStore store(SettingsScope::Machine);
        qx::WriteReportOptionInts(options, store);
    }
    RunMode = 1;
    auto doc = GeneratedStratum(kPlots, kTreesPerPlot);
    doc->SetPathName((folders.Root() / "Bench.qvd").string());
    MainFrameDocumentSettings settings;
    settings.ExportDll = module;
    MainFrameSettings = &settings;
    bool used = false;
    for (auto _ : state) {
        auto calc = std::make_unique<CCruiseCalc>();
        int errors = 0;
        CompileStratum(*doc, *calc, nullptr, &errors, 0);
        used = calc->Export->Used;
        benchmark::DoNotOptimize(calc.get());
    }
    MainFrameSettings = nullptr;
    state.counters["module_used"] = used ? 1 : 0;
    doc.reset();
}

void BM_CompileWithoutExportModule(benchmark::State& state) { Compile(state, ""); }
void BM_CompileWithExportModule(benchmark::State& state) { Compile(state, QV_EXPORT_MODULE); }
void BM_CompileWithEveryVolumeSheet(benchmark::State& state) { Compile(state, QV_EXPORT_MODULE, true); }
BENCHMARK(BM_CompileWithoutExportModule)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_CompileWithExportModule)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_CompileWithEveryVolumeSheet)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
