#pragma once
// FVS runs from the SQLite input database: one run per stand (or per plot)
// row, each with its keyword and standard-input files, started without a
// shell in a working folder of its own, at most one per processor at once.
// The command waits for the runs (progress, Cancel), keeps each run's
// output database under the run's key, and offers to merge the output files.
#include <functional>
#include <string>
#include <vector>

// The folder of the FVS programs ("FVS" + variant code, with or without
// ".exe"); set at start-up from the settings, tests point it elsewhere.
extern std::string FvsProgramFolder;
// The report folder: QuorvelPC/FVS below the user's documents.
std::string FvsReportFolder();

// A progress sink for the waiting command: (runs ended, runs in all), and
// (0, 0) now and then while the database's rows are read; false asks to
// cancel. The user interface installs a maker of one.
using FvsRunProgress = std::function<bool(int ended, int total)>;
extern std::function<FvsRunProgress()> MakeFvsRunProgress;

struct FvsRunRequest {
    int byPlot = 0;
    std::string database;      // the SQLite input database
    std::string reportFolder;  // empty: FvsReportFolder()
    int parallel = 0;          // runs at once; 0: one per processor
    FvsRunProgress progress;
};

struct FvsRunOutcome {
    bool prepared = false;            // every row's run files were written
    std::vector<std::string> keys;    // the run list, in row order
    int started = 0;
    int ended = 0;
    bool cancelled = false;
    std::vector<std::string> failedStarts;  // keys whose program did not start
};

// A key may name files: letters, digits, '-', '_' and '.' only.
bool IsFvsRunKey(const std::string& key);
// The keyword file of one run: the row's keywords trimmed, the level's
// template and "Stop", with the key and the database path put in.
std::string FvsKeywordFileText(int byPlot, const std::string& keywords, const std::string& key,
                               const std::string& database);

// Reads the rows, writes every run's files, starts the runs and waits for
// them. Messages go through the message boxes; the outcome says how far it got.
FvsRunOutcome RunFvsReports(const FvsRunRequest& request);
// Appends each run's files to the merged files, one per kind (only the last
// run's "Stop" stays in the merged keyword file).
void MergeFvsRunFiles(const std::string& reportFolder, const std::vector<std::string>& keys);
// Deletes each run's files.
void RemoveFvsRunFiles(const std::string& reportFolder, const std::vector<std::string>& keys);

// The command "Generate FVS Reports": the level question, the database
// choice (Cancel stops), the runs, the merge and removal questions and the
// closing message.
void GenerateFvsReports(int byPlot);
void OnGenerateFvsReports();
