// 100,000 exchange tree rows on 1,000 plots imported into a fresh document,
// once from a CSV file set and once from a SQLite database: the external
// cruise import's reading, grouping and paging at scale.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchFolders.h"
#include "document/model/QuorvelDoc.h"
#include "io/database/ExchangeCsv.h"
#include "io/database/ExchangeCsvLoad.h"
#include "io/database/ExchangeDatabase.h"
#include "io/database/ExternalCruiseImport.h"

namespace {

constexpr int kPlots = 1000;
constexpr int kTreesPerPlot = 100;

struct Tables {
    std::vector<std::pair<ExchangeColumnList, std::vector<std::vector<std::string>>>> list;
};

Tables MakeCruise() {
    Tables t;
    t.list.push_back({ExchangeColumns(ExchangeTable::Meta), {{"1", kExchangeFormatId, "", "", ""}}});
    std::vector<std::string> tract(ExchangeColumns(ExchangeTable::Tract).Count(), "0");
    tract[1] = "ENGLISH";
    tract[2] = "Bench tract";
    tract[9] = "500";
    tract[0] = "1";
    t.list.push_back({ExchangeColumns(ExchangeTable::Tract), {tract}});
    const ExchangeColumnList& plotColumns = ExchangeColumns(ExchangeTable::Plots);
    std::vector<std::vector<std::string>> plots;
    for (int p = 1; p <= kPlots; ++p) {
        std::vector<std::string> row(plotColumns.Count(), "0");
        row[0] = "1";
        row[1] = std::to_string(p);
        row[2] = "P" + std::to_string(p);
        row[3] = p % 2 ? "PINE" : "OAK";
        row[8] = "0.2";
        row[10] = "0.2";
        plots.push_back(row);
    }
    t.list.push_back({plotColumns, plots});
    const ExchangeColumnList& treeColumns = ExchangeColumns(ExchangeTable::Trees);
    std::vector<std::vector<std::string>> trees;
    for (int r = 0; r < kPlots * kTreesPerPlot; ++r) {
        std::vector<std::string> row(treeColumns.Count(), "0");
        row[0] = "1";
        row[1] = std::to_string(r / kTreesPerPlot + 1);
        row[2] = std::to_string(r % kTreesPerPlot + 1);
        row[3] = r % 2 ? "WO" : "LP";
        row[4] = "1";
        row[5] = std::to_string(6 + r % 18) + ".4";
        trees.push_back(row);
    }
    t.list.push_back({treeColumns, trees});
    return t;
}

std::string WriteCsv(const std::filesystem::path& dir, const Tables& t) {
    for (const auto& [columns, rows] : t.list) {
        std::FILE* f = std::fopen((dir / ("Bench_" + columns.table + "-1.csv")).string().c_str(), "wb");
        std::fputs((columns.CsvHeader() + "\r\n").c_str(), f);
        for (const auto& row : rows) std::fputs((CsvLine(row) + "\r\n").c_str(), f);
        std::fclose(f);
    }
    return (dir / "Bench_Trees-1.csv").string();
}

std::string WriteSqlite(const std::filesystem::path& dir, const Tables& t) {
    const std::string path = (dir / "bench.db").string();
    SqliteExchangeDatabase db;
    db.Open(path);
    for (const auto& [columns, rows] : t.list) {
        db.CreateTable(columns);
        for (const auto& row : rows) {
            std::vector<SqlValue> values;
            for (std::size_t i = 0; i < row.size(); ++i) values.push_back(ExchangeFieldValue(row[i], columns.types[i]));
            db.Insert(columns, values);
        }
    }
    db.Commit();
    return path;
}

void RunImport(benchmark::State& state, bool sqlite) {
    BenchFolders folders("qv_cruise_import_bench");
    const Tables cruise = MakeCruise();
    const std::string path = sqlite ? WriteSqlite(folders.Root(), cruise) : WriteCsv(folders.Root(), cruise);
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<CQuorvelDoc>();
        doc->ResetDocumentDefaults(1);
        state.ResumeTiming();
        const int code = ImportExternalCruiseFromPath(*doc, path);
        if (code != 0 || doc->PlotCount != static_cast<std::uint32_t>(kPlots)) {
            state.SkipWithError(("import failed with code " + std::to_string(code)).c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kPlots * kTreesPerPlot);
}

void BM_ImportCsvSet(benchmark::State& state) { RunImport(state, false); }
void BM_ImportSqlite(benchmark::State& state) { RunImport(state, true); }

}  // namespace

BENCHMARK(BM_ImportCsvSet)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
