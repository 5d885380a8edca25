// 100,000 tree rows of the exchange layout (132 columns and two custom
// columns) written as a Trees CSV file and read back into a SQLite
// exchange database: the database half of a batch export. And the whole
// batch export of a generated cruise of 100,000 trees into SQLite: load,
// split, cruise text with the CSV rows beside it, code tables, read-back.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchFolders.h"
#include "bench/GeneratedCruise.h"
#include "core/QuietMessageBox.h"
#include "document/file/DocumentFile.h"
#include "io/database/BatchExport.h"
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

class YesPresenter : public MessagePresenter {
public:
    int ShowMessage(const std::string&, unsigned) override { return IDYES; }
};

class BenchHost : public BatchExportHost {
public:
    std::string folder;
    bool ChooseOptions(BatchExportOptions& o) override {
        o.target = 1;
        o.volumeTable = false;
        o.package = 0;
        return true;
    }
    std::string ChooseFolder(const std::string&, const std::string&) override { return folder; }
    bool SaveDocument(CQuorvelDoc&) override { return true; }
    int CheckDocumentHeader(const std::string&) override { return 1; }
    void RestoreDocument(CQuorvelDoc&, const std::string&) override {}
};

void BM_BatchExportToSqlite(benchmark::State& state) {
    BenchFolders folders("qv_batch_export_bench");
    DocumentRoot = folders.Root().string();
    const int plots = static_cast<int>(state.range(0)) / 20;
    const std::string path = (folders.Root() / "generated.qvd").string();
    {
        std::unique_ptr<CQuorvelDoc> doc = GeneratedStratum(static_cast<std::uint32_t>(plots), 20);
        if (doc->WriteDocumentToPath(path) != 1) {
            state.SkipWithError("the generated cruise could not be saved");
            return;
        }
    }
    YesPresenter presenter;
    SetMessagePresenter(&presenter);
    BenchHost host;
    host.folder = (folders.Root() / "Export").string();
    CQuorvelDoc doc;
    doc.ResetDocumentDefaults(0);
    for (auto _ : state) {
        std::string failure;
        if (BatchExportExternalData(doc, {path}, host, &failure) != 1) {
            state.SkipWithError(failure.c_str());
            break;
        }
    }
    SetMessagePresenter(nullptr);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_BatchExportToSqlite)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TreesToSqlite)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
