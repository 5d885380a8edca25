// 100,000 tree rows of the exchange layout (132 columns and two custom
// columns) written as a Trees CSV file and read back into a SQLite
// exchange database: the database half of a batch export.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchFolders.h"
#include "io/database/ExchangeCsv.h"
#include "io/database/ExchangeCsvLoad.h"
#include "io/database/ExchangeDatabase.h"

namespace {

void WriteTreesCsv(const std::string& path, const ExchangeColumnList& trees, int rows) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fputs((trees.CsvHeader() + "\r\n").c_str(), f);
    std::vector<std::string> fields(trees.Count(), "0");
    for (int r = 0; r < rows; ++r) {
        fields[0] = "1";
        fields[1] = std::to_string(r / 10 + 1);
        fields[2] = std::to_string(r % 10 + 1);
        fields[3] = r % 2 ? "WO" : "LP";
        fields[5] = std::to_string(6 + r % 18) + ".4";
        fields[trees.Count() - 1] = r % 3 ? "note, with comma" : "";
        std::fputs((CsvLine(fields) + "\r\n").c_str(), f);
    }
    std::fclose(f);
}

void BM_TreesToSqlite(benchmark::State& state) {
    BenchFolders folders("qv_exchange_bench");
    const int rows = static_cast<int>(state.range(0));
    ExchangeColumnList trees = ExchangeColumns(ExchangeTable::Trees);
    trees.AddCustom("CUST001_Grade", "INT");
    trees.AddCustom("CUST002_Note", "TEXT");
    const std::string csv = (folders.Root() / "trees.csv").string();
    const std::string db = (folders.Root() / "trees.db").string();
    for (auto _ : state) {
        WriteTreesCsv(csv, trees, rows);
        SqliteExchangeDatabase database;
        std::string error;
        if (!database.Open(db) || !database.CreateTable(trees) ||
            !LoadExchangeCsvIntoTable(trees, csv, database, &error) || !database.Commit()) {
            state.SkipWithError(error.empty() ? database.Error().c_str() : error.c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

}  // namespace

BENCHMARK(BM_TreesToSqlite)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
