#pragma once
// Compiling an open cruise document into its run files: the error file
// "error.tab" and the report file "tables.xxx" in the instance's Work
// folder (both named with the instance prefix), one computation object per
// compiled stratum, the user volume stores loaded, and the text report
// written by the compilation.
#include <cstdio>
#include <string>
#include <vector>

#include "run/RunFileFailure.h"
#include "reports/TextReportWriter.h"

class CCruiseCalc;
class CQuorvelDoc;
struct MainFrameDocumentSettings;
struct LogAverageOptionSet;

struct CompilationRunOptions {
    // Compile each stratum of the document's stratum list on its own land
    // area (when every compiled plot belongs to a listed stratum), rather
    // than the whole document on the tract area.
    bool ByStratum = true;
    ReportSuppressions Suppressions;
    // The batch export's Volumes file: while set, every compiled group writes
    // its volume lines there (FILENO and stratum key given here). Not owned.
    std::FILE* VolumesFile = nullptr;
    int VolumesDocumentNumber = 1;
    std::string VolumesStratumKey;
    // The run's tree average accumulator, when the run makes one.
    TreeAverageTable* TreeAverages = nullptr;
    // The tree average procedure's class settings, when it is switched on
    // (the run driver's options; not owned).
    const LogAverageOptionSet* TreeAverageClassSettings = nullptr;
    // Cap on the threads that compile the strata side by side (the
    // "Compilation threads" setting); 0 leaves the machine's count. See
    // CompilationThreadCount.
    int Threads = 0;
    // The error file ends with the run driver's closing form feed.
    bool CloseErrorFile = false;
};

struct CompilationRunResult {
    bool Compiled = false;      // false: a run file could not be created or written
    std::string Failure;        // then the message shown, naming the file and the cause
    int ErrorCount = 0;         // entries written to the error file
    std::string ReportPath;     // tables.xxx
    std::string ErrorPath;      // error.tab
    std::vector<std::string> Strata;  // strata compiled in order; one empty name for the whole document
    // The error file holds entries (more than 5 bytes): the view shows it
    // instead of the report.
    bool ShowErrors = false;
    // The report-workbook module was bound, took the run's calls and wrote
    // its workbook: the run driver then starts the user's export program.
    bool ExportModuleUsed = false;
    // The module took the run's calls but ended without writing its workbook
    // (its run end gave 3: refused, or broken on the way, as it said), or a
    // stratum by stratum run of several strata left it unbound and said so
    // (kMsgStrataWorkbookNotWritten).
    bool WorkbookNotWritten = false;
    // A Volumes line could not be written.
    bool VolumesWriteFailed = false;
    // Threads that compiled the strata (1: one after another).
    int Threads = 1;
    // Most threads that computed one stratum's trees (1: on the stratum's
    // own thread).
    int TreeThreads = 1;
};

// Keeps the main window's report module setting for one compilation, empty
// unless the module is wanted, and puts it back however the compilation ends.
class ExportModuleSetting {
public:
    explicit ExportModuleSetting(bool wanted);
    ~ExportModuleSetting();
    ExportModuleSetting(const ExportModuleSetting&) = delete;
    ExportModuleSetting& operator=(const ExportModuleSetting&) = delete;

private:
    MainFrameDocumentSettings* settings_;
    std::string kept_;
};

// What a stratum by stratum run of more than one stratum says instead of
// writing the report workbook.
inline constexpr const char* kMsgStrataWorkbookNotWritten =
    "The report workbook was not written: this run compiles each stratum on its own, and each stratum's "
    "workbook would replace the one before it under the same name. Run the strata as a stratified tract run "
    "to have every stratum in one workbook.";

// A run that cannot create or write one of its files stops, shows one
// message and leaves the run files of the last good run as they were.
CompilationRunResult RunCompilation(CQuorvelDoc& doc, const CompilationRunOptions& options = {});

// Strata may be compiled side by side when nothing of the run is shared
// between them beyond what each reads: no run-wide accumulator or output
// file, and no outside module that keeps state of its own (the export
// module, the stem-profile plug-in, the procedure modules, the growth
// simulator and the external database updater of the custom reports).
bool CompilesSideBySide(const CQuorvelDoc& doc, const CompilationRunOptions& options);

// Threads that compile a run's strata: the processors the program may use
// (its affinity mask and CPU quota), capped by setting when it is above 0
// and by the environment variable QUORVEL_THREADS when that holds a whole
// number above 0; at least 1. With
// 1 the strata are compiled one after another on the calling thread.
int CompilationThreadCount(int setting);

// Hands the procedure's class settings to the computation object of a run
// that makes tree averages: they replace the document's class width,
// roundups and midpoints when the averages go by dbh class and the override
// option is on.
void GiveTreeAverageClassSettings(CCruiseCalc& calc, const LogAverageOptionSet& options);
