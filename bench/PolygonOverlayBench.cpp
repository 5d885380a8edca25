// Point tests of the stand-boundary overlay: 100,000 plots against one
// 1,000-vertex boundary, 1,000 stands over 100,000 plots, and one whole
// overlay run on a document (1,000 stands, 20,000 plots in the scratch file).
// The counters show how many plots fell inside, so a bench that stopped
// doing the work would show it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "bench/BenchFolders.h"
#include "core/ProgramGlobals.h"
#include "document/model/QuorvelDoc.h"
#include "io/gis/GeoPolygon.h"
#include "io/gis/MapProjection.h"
#include "io/gis/PolygonOverlay.h"

namespace {

constexpr double kE0 = 500000.0, kN0 = 3900000.0;

// A clockwise star-shaped ring of n vertices about (cx, cy).
std::vector<GeoPoint> StarRing(std::mt19937& rng, int n, double cx, double cy, double r0, double r1) {
    std::uniform_real_distribution<double> radius(r0, r1);
    std::vector<GeoPoint> ring;
    for (int i = 0; i < n; ++i) {
        const double a = -i * 6.283185307179586 / n;
        const double r = radius(rng);
        ring.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return ring;
}

std::unique_ptr<GeoPolygon> Build(const std::vector<GeoPoint>& ring) {
    std::vector<double> x, y;
    for (const auto& p : ring) x.push_back(p.x), y.push_back(p.y);
    auto g = std::make_unique<GeoPolygon>();
    g->BuildFromArrays(x.data(), y.data(), static_cast<int>(x.size()), 0, 1, 0.0, 0.0, 0);
    return g;
}

std::vector<GeoPoint> Points(std::mt19937& rng, int n, double x0, double y0, double size) {
    std::uniform_real_distribution<double> d(0.0, size);
    std::vector<GeoPoint> pts;
    for (int i = 0; i < n; ++i) pts.emplace_back(x0 + d(rng), y0 + d(rng));
    return pts;
}

void BM_HundredThousandPlotsOneThousandVertexBoundary(benchmark::State& state) {
    std::mt19937 rng(1);
    const auto ring = Build(StarRing(rng, 1000, kE0, kN0, 3000.0, 5000.0));
    const auto plots = Points(rng, 100000, kE0 - 5000.0, kN0 - 5000.0, 10000.0);
    int inside = 0;
    for (auto _ : state) {
        inside = 0;
        for (const auto& p : plots) inside += ring->ContainsPoint(p.x, p.y);
        benchmark::DoNotOptimize(inside);
    }
    state.counters["inside"] = inside;
}
BENCHMARK(BM_HundredThousandPlotsOneThousandVertexBoundary)->Unit(benchmark::kMillisecond);

// The overlay's own loop: each stand against the plots of its box, found
// through the plots sorted by x (the index built inside the timing).
void BM_ThousandStandsHundredThousandPlots(benchmark::State& state) {
    std::mt19937 rng(2);
    std::vector<std::unique_ptr<GeoPolygon>> stands;
    for (int i = 0; i < 1000; ++i)
        stands.push_back(Build(StarRing(rng, 40, kE0 + (i % 40) * 500.0, kN0 + (i / 40) * 500.0, 150.0, 250.0)));
    const auto plots = Points(rng, 100000, kE0 - 250.0, kN0 - 250.0, 20000.0);
    std::vector<double> x, y;
    for (const auto& p : plots) x.push_back(p.x), y.push_back(p.y);
    int inside = 0;
    for (auto _ : state) {
        inside = 0;
        const PlotPositionIndex index(x, y, std::vector<char>(x.size(), 1));
        for (const auto& s : stands)
            index.ForEachInBox(s->minX, s->minY, s->maxX, s->maxY,
                               [&](std::uint32_t p) { inside += s->ContainsPoint(x[p], y[p]); });
        benchmark::DoNotOptimize(inside);
    }
    state.counters["inside"] = inside;
}
BENCHMARK(BM_ThousandStandsHundredThousandPlots)->Unit(benchmark::kMillisecond);

class GridSource : public PolygonOverlaySource {
public:
    explicit GridSource(std::mt19937& rng) {
        for (int i = 0; i < 1000; ++i) {
            auto ring = StarRing(rng, 40, kE0 + (i % 40) * 500.0, kN0 + (i / 40) * 500.0, 150.0, 250.0);
            ring.push_back(ring.front());
            stands_.push_back(std::move(ring));
        }
        const auto text = std::string(
            "PROJCS[\"WGS_1984_UTM_Zone_16N\",GEOGCS[\"GCS_WGS_1984\",DATUM[\"D_WGS_1984\",SPHEROID[\"WGS_1984\","
            "6378137.0,298.257223563]],PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]],PROJECTION["
            "\"Transverse_Mercator\"],PARAMETER[\"False_Easting\",500000.0],PARAMETER[\"False_Northing\",0.0],"
            "PARAMETER[\"Central_Meridian\",-87.0],PARAMETER[\"Scale_Factor\",0.9996],PARAMETER["
            "\"Latitude_Of_Origin\",0.0],UNIT[\"Meter\",1.0]]");
        prj_ = text;
    }
    int PolygonCount() override { return static_cast<int>(stands_.size()); }
    GeoBox Extent() override { return GeoBox(); }
    int ReadProjectionText(std::string& text) override {
        text = prj_;
        return 1;
    }
    int OpenTable() override { return 1; }
    int RecordCount() override { return PolygonCount(); }
    int FindField(const std::string&) override { return 0; }
    std::string FieldValue(int record, int) override { return "S" + std::to_string(record); }
    int ReadPolygonParts(int index, std::vector<std::vector<GeoPoint>>& parts) override {
        parts.assign(1, stands_[index]);
        return 1;
    }

private:
    std::vector<std::vector<GeoPoint>> stands_;
    std::string prj_;
};

void BM_OverlayRunThousandStandsTwentyThousandPlots(benchmark::State& state) {
    BenchFolders folders("qv_bench_overlay");
    RunMode = 1;
    std::mt19937 rng(3);
    GridSource source(rng);
    auto doc = std::make_unique<CQuorvelDoc>();
    // Plot positions: UTM 16N metres back to degrees through the dispatcher.
    MapProjection utm;
    ParseProjectionText(utm, [&] {
        std::string t;
        source.ReadProjectionText(t);
        return t;
    }());
    ProjectionInitInverse(utm);
    for (const auto& p : Points(rng, 20000, kE0 - 250.0, kN0 - 250.0, 20000.0)) {
        ProjectionInverse(utm, p.x, p.y, doc->Longitude, doc->Latitude, 1);
        doc->StratumId = "Old";
        doc->WritePlotHeader(doc->PlotCount++);
    }
    PolygonOverlayOptions options;
    options.calculateAreas = 1;
    options.standIdColumn = "StandId";
    int applied = 0;
    for (auto _ : state) applied = OverlayPolygonSource(source, *doc, options);
    state.counters["applied"] = applied;
    state.counters["strata"] = static_cast<double>(doc->StratumNames.size());
    doc.reset();
}
BENCHMARK(BM_OverlayRunThousandStandsTwentyThousandPlots)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
