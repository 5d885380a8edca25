// Time of the way-point exchange at its largest: a 25,000-line SOLO file
// imported into a target list that already holds 25,000 other way points
// (with the duplicate removal over all 50,000), a 25,000-line SOLO file
// whose points all lie at one place, and a 25,000-point shape export
// followed by its import. The counters show the records that came through,
// so a bench that stopped doing the work would show it.
#include <benchmark/benchmark.h>

#include <cstdio>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchFolders.h"
#include "core/ProgramGlobals.h"
#include "document/model/QuorvelDoc.h"
#include "io/gis/PointShapeFile.h"
#include "io/gis/WaypointFiles.h"

namespace {

constexpr int kPoints = 25000;

// A grid of way points about 100 m apart, each with its own ids.
std::vector<StratumPlotSizes> Waypoints(double latitude0) {
    std::vector<StratumPlotSizes> list(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        StratumPlotSizes& r = list[static_cast<std::size_t>(i)];
        r.latitude = latitude0 + (i / 160) * 0.001;
        r.longitude = -87.0 + (i % 160) * 0.001;
        r.plotId = std::to_string(i + 1);
        r.stratumName = "S" + std::to_string(i % 7);
        r.assignmentType = static_cast<std::uint8_t>(i % 4);
    }
    return list;
}

void BM_SoloImportIntoFullTarget(benchmark::State& state) {
    const BenchFolders folders("qv_bench_way");
    const auto& root = folders.Root();
    RunMode = 1;
    auto doc = std::make_unique<CQuorvelDoc>();
    const std::string path = (root / "in.way").string();
    {
        const std::string text = ExportWaypointFile(Waypoints(35.0), 0, 0, 0, 0);
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    const std::vector<StratumPlotSizes> existing = Waypoints(35.0005);
    std::size_t count = 0;
    for (auto _ : state) {
        doc->WaypointPlotSizeList = existing;
        std::vector<StratumPlotSizes> work;
        ImportSoloWaypoints(*doc, work, doc->WaypointPlotSizeList, path, 0);
        count = doc->WaypointPlotSizeList.size();
    }
    state.counters["target_records"] = static_cast<double>(count);
    doc.reset();
}
BENCHMARK(BM_SoloImportIntoFullTarget)->Unit(benchmark::kMillisecond)->Iterations(3);

// The most way points a SOLO file may hold, all at one place: each its own
// plot (argument 0), or all one plot (1). The duplicates search meets every
// point in the one cell.
void BM_SoloImportAtOnePlace(benchmark::State& state) {
    const BenchFolders folders("qv_bench_way");
    const bool onePlot = state.range(0) == 1;
    RunMode = 1;
    auto doc = std::make_unique<CQuorvelDoc>();
    const std::string path = (folders.Root() / "one_place.way").string();
    {
        std::string lines;
        for (int i = 1; i <= kMaxWaypoints; ++i)
            lines += (onePlot ? std::string("7") : std::to_string(i)) + ", 4530.000000, -08430.000000, 5, A\r\n";
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(lines.data(), 1, lines.size(), f);
        std::fclose(f);
    }
    std::size_t count = 0;
    for (auto _ : state) {
        doc->WaypointPlotSizeList.clear();
        std::vector<StratumPlotSizes> work;
        ImportSoloWaypoints(*doc, work, doc->WaypointPlotSizeList, path, 0);
        count = doc->WaypointPlotSizeList.size();
    }
    state.counters["target_records"] = static_cast<double>(count);
    doc.reset();
}
BENCHMARK(BM_SoloImportAtOnePlace)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ShapeExportAndImport(benchmark::State& state) {
    const BenchFolders folders("qv_bench_way");
    const auto& root = folders.Root();
    RunMode = 1;
    auto doc = std::make_unique<CQuorvelDoc>();
    const std::vector<StratumPlotSizes> list = Waypoints(35.0);
    const std::string path = (root / "points.shp").string();
    std::size_t count = 0;
    for (auto _ : state) {
        ExportPointShapeFile(list, path);
        std::vector<StratumPlotSizes> scratch, target;
        ImportPointShapeFile(path, -1, 0, *doc, scratch, target);
        count = target.size();
    }
    state.counters["imported"] = static_cast<double>(count);
    doc.reset();
}
BENCHMARK(BM_ShapeExportAndImport)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
