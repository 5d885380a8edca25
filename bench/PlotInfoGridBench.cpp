// Time to open the plot header grid on a document of 5,000 plots: every
// header read from the scratch file and written into its grid row, with the
// program's layout file. The target is well under a second. The counter
// shows the rows filled, so a grid that stopped filling would show it.
#include <benchmark/benchmark.h>

#include "bench/QtBenchMain.h"

#include <memory>
#include <string>

#include "bench/BenchFolders.h"
#include "core/ProgramGlobals.h"
#include "document/model/QuorvelDoc.h"
#include "ui/dialogs/plots/PlotEditorCommands.h"
#include "ui/dialogs/plots/PlotInfoGridDlg.h"

namespace {

constexpr int kPlots = 5000;

void BM_OpenPlotGrid(benchmark::State& state) {
    BenchFolders folders("qv_bench_plotgrid");
    ProgramFolder = std::string(QV_SOURCE_DIR) + "/resources";
    auto doc = std::make_unique<CQuorvelDoc>();
    doc->StratumNames = {"North", "South"};
    doc->StratumAreas = {1.0, 1.0};
    doc->PlotCount = kPlots;
    for (int i = 0; i < kPlots; ++i) {
        doc->PlotId = "P" + std::to_string(i + 1);
        doc->StratumId = i % 2 ? "North" : "South";
        doc->PlotStatus = 1;
        doc->PlotSize = 0.1;
        doc->Latitude = 45.0 + i * 1e-4;
        doc->Longitude = -120.0;
        doc->DbhMeasurementPrecision = 1001;
        doc->WritePlotHeader(static_cast<std::uint32_t>(i));
    }
    int rows = 0;
    for (auto _ : state) {
        std::unique_ptr<CPlotInfoSSDlg> view = OpenPlotLevelView(*doc, false);
        rows = view ? view->Grid().GetMaxRows() : 0;
        if (rows != kPlots) state.SkipWithError("the grid was not filled");
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_OpenPlotGrid)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return RunOffscreenBenchmarks(argc, argv); }
