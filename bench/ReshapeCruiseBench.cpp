// A cruise of 100,000 trees (5,000 plots of 20 trees in ten strata) split
// into one document per stratum, and made into a remeasurement cruise (every
// tree written twice through the cruise text and read back).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchFolders.h"
#include "bench/GeneratedCruise.h"
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "document/commands/dialogs/EntryDialogs.h"
#include "document/file/DocumentFile.h"
#include "document/commands/MeasurementCruises.h"
#include "document/model/QuorvelDoc.h"
#include "document/commands/SplitDocuments.h"
#include "io/rewrite/CruiseTextCodec.h"

namespace {

constexpr std::uint32_t kPlots = 5000;
constexpr int kTreesPerPlot = 20;

// Takes the proposed number of plots: a remeasurement proposes them all.
class TakeProposal : public IAuditPlotNumber {
public:
    int DoModal() override { return static_cast<int>(IDOK); }
};

std::unique_ptr<CQuorvelDoc> TenStrataCruise(const std::filesystem::path& path) {
    std::unique_ptr<CQuorvelDoc> doc = GeneratedStratum(kPlots, kTreesPerPlot);
    for (std::uint32_t p = 0; p < kPlots; ++p) {
        doc->ReadPlotHeader(p);
        doc->StratumId = "S" + std::to_string(p % 10 + 1);
        doc->PlotId = std::to_string(p + 1);
        doc->WritePlotHeader(p);
    }
    for (int s = 1; s <= 10; ++s) {
        doc->StratumNames.push_back("S" + std::to_string(s));
        doc->StratumAreas.push_back(50.0);
    }
    doc->DbhPrecision = 1001;
    doc->SetPathName(path.string());
    doc->OnFileSave();
    return doc;
}

void BM_SplitIntoTenStrata(benchmark::State& state) {
    BenchFolders folders("qv_split_bench");
    RunMode = 1;  // unattended: no questions
    DocumentRoot = folders.Root().string();
    std::unique_ptr<CQuorvelDoc> doc = TenStrataCruise(folders.Root() / "Big.qvd");
    for (auto _ : state) {
        std::vector<std::string> paths;
        std::string sub = "TenStrata";
        SplitBatchMode = 4;
        const int done = SaveSplitDocuments(*doc, &paths, nullptr, nullptr, &sub, nullptr, -1);
        SplitBatchMode = 0;
        if (done != 1 || paths.size() != 10) state.SkipWithError("the split did not write ten files");
    }
    state.SetItemsProcessed(state.iterations() * kPlots * kTreesPerPlot);
}

void BM_MakeRemeasurementCruise(benchmark::State& state) {
    BenchFolders folders("qv_remeasure_bench");
    RunMode = 1;
    DocumentRoot = folders.Root().string();
    InstallCruiseTextCodec();
    EntryDialogs().CAuditPlotNumber = [] { return std::make_unique<TakeProposal>(); };
    const std::filesystem::path start = folders.Root() / "Big.qvd";
    std::unique_ptr<CQuorvelDoc> doc = TenStrataCruise(start);
    for (auto _ : state) {
        state.PauseTiming();
        doc->OnOpenDocument(start.string());
        doc->SetPathName(start.string());
        state.ResumeTiming();
        CreateCruiseAudit(*doc, -1);
        if (doc->AlternateMeasurement != 1 || doc->PlotCount != kPlots)
            state.SkipWithError("no remeasurement cruise was made");
    }
    state.SetItemsProcessed(state.iterations() * kPlots * kTreesPerPlot);
}

}  // namespace

BENCHMARK(BM_SplitIntoTenStrata)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_MakeRemeasurementCruise)->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK_MAIN();
