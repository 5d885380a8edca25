// The tree data-entry forms: a 500-row page with every column filled and
// saved, the next plot of a 100,000-tree cruise opened, and the tree data
// listing of that cruise built; the stump form's page and listing likewise.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

#include "bench/BenchFolders.h"
#include "bench/GeneratedCruise.h"
#include "core/ProgramGlobals.h"
#include "document/model/QuorvelDoc.h"
#include "ui/grids/HtInFeetInput.h"
#include "ui/grids/StumpHtInFeetInput.h"
#include "ui/grids/TreeDataListing.h"

namespace {

constexpr std::uint32_t kPlots = 5000;
constexpr int kTreesPerPlot = 20;

void PrepareForm(PlotEntryForm& form, CQuorvelDoc& doc, int rows) {
    form.document = &doc;
    form.fields.treesPerPage = rows;
    form.fields.maxPages = 50;
    form.fields.plotCount = static_cast<int>(doc.PlotCount);
    form.fields.currentPlot = doc.CurrentPlot;
    form.fields.plotSize = doc.PlotSize;
    form.fields.pwPlotKind = 2;
    form.fields.existingPlot = 1;
}

void FillAllColumns(CQuorvelDoc& doc) {
    doc.CustomTreeFieldsDefined = 1;
    for (std::size_t f = 0; f < 4; ++f) {
        doc.CustomTreeFieldInUse[f] = 1;
        doc.CustomTreeFieldTypes[f] = static_cast<std::int16_t>(f);  // numeric, character, lists
        doc.CustomTreeTexts2[f] = "A\tB\tC";
    }
    for (std::size_t r = 0; r < 500; ++r) {
        const float x = static_cast<float>(r % 40);
        doc.TreeSpecies[r] = r % 2 ? "RO" : "LP";
        doc.TreeCount[r] = 1;
        doc.TreeDbh[r] = 6.0f + x / 2;
        doc.TreeMerchHeight[r] = doc.TreeSawHeight[r] = doc.TreePulpHeight[r] = doc.TreeHeight[r] = 30.0f + x;
        doc.TreeTm[r] = 6;
        doc.TreeFormClass[r] = 78;
        doc.TreeProduct[r] = static_cast<std::uint16_t>(r % 5);
        doc.TreeAge[r] = 40;
        doc.TreeRadialGrowth[r] = doc.TreeBarkThickness[r] = 0.5f;
        doc.TreeRp[r] = doc.TreeOp[r] = 1;
        doc.TreePo[r] = 1;
        doc.TreeCategoryA[r] = 1;
        doc.TreeDefect[r] = 5;
        doc.TreeExtraFloat1[r] = 1.0f;
        for (std::size_t f = 0; f < 4; ++f) {
            doc.CustomTreeValues[f][r] = x;
            doc.CustomTreeTexts[f][r] = "B";
            doc.CustomTreeBytes1[f][r] = 1;
        }
    }
}

// A 500-row page with every column filled, open in the form.
template <class Form, int Template>
struct FullPage {
    BenchFolders folders{"qv_treeform"};
    CQuorvelDoc doc;
    Form form{Template, nullptr};
    FullPage() {
        doc.ResetDocumentDefaults(0);
        FillAllColumns(doc);
        PrepareForm(form, doc, 500);
        form.Create();
    }
    ~FullPage() { form.close(); }
};

using StandardPage = FullPage<CHtInFeetInput, 157>;
using StumpPage = FullPage<CStumpHtInFeetInput, 182>;

template <class Page>
void BM_FillPage500(benchmark::State& state) {
    Page page;
    for (auto _ : state)
        for (int r = 0; r < 500; ++r) page.form.FillTreeRow(r + 1, r, 0);
}
BENCHMARK(BM_FillPage500<StandardPage>)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FillPage500<StumpPage>)->Unit(benchmark::kMillisecond)->Iterations(5);

template <class Page>
void BM_SavePage500(benchmark::State& state) {
    Page page;
    for (auto _ : state) page.form.SaveGridPage();
}
BENCHMARK(BM_SavePage500<StandardPage>)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SavePage500<StumpPage>)->Unit(benchmark::kMillisecond)->Iterations(5);

CQuorvelDoc& Cruise() {
    static BenchFolders folders("qv_treeform_cruise");
    static std::unique_ptr<CQuorvelDoc> doc = GeneratedStratum(kPlots, kTreesPerPlot);
    return *doc;
}

// What a move to the next plot costs: its header and page read, a new form
// built and shown on it.
void BM_OpenNextPlot(benchmark::State& state) {
    CQuorvelDoc& doc = Cruise();
    std::uint32_t plot = 0;
    for (auto _ : state) {
        plot = (plot + 1) % kPlots;
        doc.CurrentPlot = static_cast<std::int32_t>(plot);
        doc.ReadPlotHeader(plot);
        doc.ReadTreePage(doc.PageList[0]);
        CHtInFeetInput form(157, nullptr);
        PrepareForm(form, doc, doc.RowsPerPage);
        form.Create();
        form.close();
    }
}
BENCHMARK(BM_OpenNextPlot)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_BuildListing(benchmark::State& state) {
    CQuorvelDoc& doc = Cruise();
    std::vector<int> plots(kPlots);
    for (std::uint32_t p = 0; p < kPlots; ++p) plots[p] = static_cast<int>(p);
    for (auto _ : state) {
        auto form = CreateTreeDataListing(doc, plots, state.range(0) == 1);
        benchmark::DoNotOptimize(form.get());
        form->close();
    }
    state.counters["trees"] = kPlots * kTreesPerPlot;
}
BENCHMARK(BM_BuildListing)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BuildStumpListing(benchmark::State& state) {
    CQuorvelDoc& doc = Cruise();
    std::vector<int> plots(kPlots);
    for (std::uint32_t p = 0; p < kPlots; ++p) plots[p] = static_cast<int>(p);
    for (auto _ : state) {
        auto form = CreateStumpDataListing(doc, plots);
        benchmark::DoNotOptimize(form.get());
        form->close();
    }
    state.counters["stumps"] = kPlots * kTreesPerPlot;
}
BENCHMARK(BM_BuildStumpListing)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ProgramFolder = QV_RESOURCES_DIR;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
