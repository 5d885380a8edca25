// Time to fill and to store a volume table of the largest size, 687,500 cells
// in 250 pages, through the grid editor with the program's layout file, every
// value cell holding a number. The target is under 10 seconds for each. The
// counters show the rows and the pages written, so a grid that stopped
// filling would show it.
#include <benchmark/benchmark.h>

#include "bench/QtBenchMain.h"

#include <cstdio>
#include <memory>
#include <string>

#include "bench/BenchFolders.h"
#include "core/ProgramGlobals.h"
#include "document/model/QuorvelDoc.h"
#include "document/stores/SideStoreFiles.h"
#include "ui/dialogs/volumes/VolumeTableDlgs.h"

namespace {

// 2750 dbh classes x 250 height classes would not pass the setup's limits;
// the grid takes any table of 250 pages: 1375 dbh classes x 500 height classes.
VolumeTableHeaderRecord LargestTable() {
    VolumeTableHeaderRecord r = NewVolumeTableHeaderRecord(0, 0, 0);
    r.firstDbh = 1, r.lastDbh = 1375, r.dbhWidth = 1;
    r.heightAxis = 1, r.firstHeight = 1, r.lastHeight = 500, r.heightWidth = 1;
    r.formClassAxis = 0;
    return r;
}

struct TableBench {
    BenchFolders folders{"qv_bench_vtable"};
    std::unique_ptr<CQuorvelDoc> doc;
    VolumeTableHeaderRecord record = LargestTable();

    TableBench() {
        ProgramFolder = std::string(QV_SOURCE_DIR) + "/resources";
        doc = std::make_unique<CQuorvelDoc>();
        OpenVolumeTableStores(*doc, 1, 0);
        WriteVolumeTableHeaderRecord(doc->VolumeTableHeaderFile, 0, record);
    }
    ~TableBench() { CloseVolumeStoreFiles(*doc); }

    void Prepare(CVolumeTableSS& dlg) {
        dlg.headerFile = &doc->VolumeTableHeaderFile;
        dlg.dataFile = &doc->VolumeTableDataFile;
        dlg.tableNumber = 0;
        dlg.record = record;
    }
};

void TypeEveryValue(CVolumeTableSS& dlg, std::int64_t rows) {
    char text[32];
    for (std::int64_t row = 1; row <= rows; ++row) {
        std::snprintf(text, sizeof text, "%.2f", 1.0 + double(row % 1000));
        for (int c = kVolumeTableFirstValueColumn; c <= kVolumeTableGridColumns; ++c)
            dlg.Cells().SetCellText(c, row, text);
    }
}

void BM_StoreLargestTable(benchmark::State& state) {
    TableBench bench;
    std::int64_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CVolumeTableSS dlg;
        bench.Prepare(dlg);
        if (!dlg.FillGrid()) state.SkipWithError("the grid was not filled");
        rows = dlg.Grid().GetMaxRows();
        TypeEveryValue(dlg, rows);
        state.ResumeTiming();
        if (!dlg.StoreGrid()) state.SkipWithError("the grid was not stored");
    }
    state.counters["rows"] = double(rows);
    VolumeTableHeaderRecord r;
    ReadVolumeTableHeaderRecord(bench.doc->VolumeTableHeaderFile, 0, r);
    int pages = 0;
    for (std::int32_t e : r.pageTable) pages += e > 0;
    state.counters["pages"] = pages;
}
BENCHMARK(BM_StoreLargestTable)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FillLargestTable(benchmark::State& state) {
    TableBench bench;
    {
        // Store every value once so the fill reads 250 full pages.
        CVolumeTableSS dlg;
        bench.Prepare(dlg);
        dlg.FillGrid();
        TypeEveryValue(dlg, dlg.Grid().GetMaxRows());
        dlg.StoreGrid();
    }
    std::int64_t rows = 0;
    for (auto _ : state) {
        CVolumeTableSS dlg;
        bench.Prepare(dlg);
        if (!dlg.FillGrid()) state.SkipWithError("the grid was not filled");
        rows = dlg.Grid().GetMaxRows();
        if (dlg.Cells().CellText(12, rows).empty()) state.SkipWithError("the last row is empty");
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_FillLargestTable)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return RunOffscreenBenchmarks(argc, argv); }
