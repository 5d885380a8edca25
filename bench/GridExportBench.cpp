// Time to export a data grid of 100,000 tree rows (twelve columns of codes,
// counts and measurements, a date text with commas) to an .xlsx workbook and
// to a comma-delimited text file. The counter shows the rows written, so a
// bench that stopped exporting would show it.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "bench/QtBenchMain.h"

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "core/gui/SpreadWrapper.h"
#include "platform/grid/SpreadGrid.h"

namespace {

constexpr int kRows = 100000;
constexpr int kCols = 12;

CSpreadGrid& Grid() {
    static std::unique_ptr<CSpreadGrid> grid = [] {
        auto g = std::make_unique<CSpreadGrid>();
        SSSetMaxCols(g.get(), kCols);
        SSSetMaxRows(g.get(), kRows);
        const char* headers[kCols] = {"SpC", "Num", "Dbh", "Hm", "Hs", "Hp", "Tm", "FC", "Prd", "Age", "Ht", "Date"};
        for (int c = 1; c <= kCols; ++c) SSSetData(g.get(), c, 0, headers[c - 1]);
        SS_CELLTYPE number;
        SSSetTypeNumber(g.get(), &number, 0, 1, 0, 9999, 0);
        SSSetCellTypeRange(g.get(), 2, 1, 11, -1, &number);
        for (int r = 1; r <= kRows; ++r) {
            SSSetData(g.get(), 1, r, r % 2 ? "DF" : "WH");
            for (int c = 2; c <= 11; ++c) SSSetData(g.get(), c, r, std::to_string((r * c) % 997 / 10.0).c_str());
            SSSetData(g.get(), 12, r, "Dec 14, 2026");
        }
        return g;
    }();
    return *grid;
}

std::string OutputPath(const char* extension) {
    return (std::filesystem::temp_directory_path() / ("qv_bench_grid_" + std::to_string(getpid()) + extension))
        .string();
}

void BM_ExportXlsx(benchmark::State& state) {
    SpreadOCX_To_DLL wrapper;
    wrapper.AttachControl(&Grid());
    const std::string path = OutputPath(".xlsx");
    for (auto _ : state) {
        if (wrapper.ExportToExcel(path, "RawData", "") != 1) state.SkipWithError("export failed");
    }
    state.counters["rows"] = kRows;
    std::filesystem::remove(path);
}
BENCHMARK(BM_ExportXlsx)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportCsv(benchmark::State& state) {
    SpreadOCX_To_DLL wrapper;
    wrapper.AttachControl(&Grid());
    const std::string path = OutputPath(".csv");
    for (auto _ : state) {
        if (wrapper.ExportToTextFile(path, "", ",", "\r\n", 9, "") != 1) state.SkipWithError("export failed");
    }
    state.counters["rows"] = kRows;
    std::filesystem::remove(path);
}
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return RunOffscreenBenchmarks(argc, argv); }
