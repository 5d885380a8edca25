// The FVS input database build of a generated cruise of 100,000 trees in
// ten strata (5,000 plots of 20 trees), as the command runs it: the document
// loaded and written again as one document per stratum, each stratum
// compiled in build mode and its rows written through the SQLite ODBC
// driver, the summary written.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/BenchFolders.h"
#include "bench/GeneratedCruise.h"
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "document/file/DocumentFile.h"
#include "document/model/QuorvelDoc.h"
#include "io/growth/FvsDatabaseBuild.h"

namespace {

// No to keeping the single-stratum documents; OK to anything else.
class AnswerPresenter : public MessagePresenter {
public:
    int ShowMessage(const std::string&, unsigned) override { return IDNO; }
};

// Registers the SQLite ODBC driver under the name the build asks for, in a
// private driver list; false when the driver is not installed.
bool RegisterSqliteDriver(const std::filesystem::path& folder) {
    for (const char* library : {"/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so",
                                "/usr/lib/aarch64-linux-gnu/odbc/libsqlite3odbc.so"}) {
        if (!std::filesystem::exists(library)) continue;
        std::ofstream(folder / "odbcinst.ini") << "[SQLite3]\nDriver=" << library << "\n";
        std::ofstream(folder / "odbc.ini").close();
        setenv("ODBCSYSINI", folder.c_str(), 1);
        setenv("ODBCINI", (folder / "odbc.ini").c_str(), 1);
        return true;
    }
    return false;
}

void BM_FvsBuild(benchmark::State& state) {
    BenchFolders folders("qv_fvs_build_bench");
    if (!RegisterSqliteDriver(folders.Root())) {
        state.SkipWithError("the SQLite ODBC driver is not installed");
        return;
    }
    DocumentRoot = folders.Root().string();
    const int strata = 10;
    const int trees = static_cast<int>(state.range(0));
    const std::string path = (folders.Root() / "generated.qvd").string();
    {
        std::unique_ptr<CQuorvelDoc> doc =
            GeneratedStrata(strata, static_cast<std::uint32_t>(trees / 20 / strata), 20);
        doc->CruiseDate = "06/14/2023";
        doc->FvsSettings.variant = "ne";
        const char* fvs[4] = {"WO", "RO", "LP", "SP"};
        for (std::size_t s = 0; s < 4; ++s) doc->FvsSettings.groupTexts[s] = fvs[s];
        if (doc->WriteDocumentToPath(path) != 1) {
            state.SkipWithError("the generated cruise could not be saved");
            return;
        }
    }
    AnswerPresenter presenter;
    SetMessagePresenter(&presenter);
    FvsBuildRequest request;
    request.files = {path};
    request.target = (folders.Root() / "FVS_Submit.db").string();
    request.messageFile = (folders.Root() / "FVS_SubmitMsgs.txt").string();
    request.openMessageFile = false;
    CQuorvelDoc doc;
    doc.ResetDocumentDefaults(0);
    for (auto _ : state) {
        const FvsBuildOutcome out = ExportStrataToFvsDatabase(doc, request);
        if (!out.reachedEnd || out.stands != strata || out.refusedRows != 0) {
            state.SkipWithError(("the build did not complete: " + out.stopped).c_str());
            break;
        }
    }
    SetMessagePresenter(nullptr);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_FvsBuild)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
